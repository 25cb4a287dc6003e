#include "engine/ui/Toggle.h"

#include "engine/core/World.h"

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
}

void Toggle::Start() { ShowState(); }

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Press() {
    if (isOn_ && group && !group->allowSwitchOff) return;
    Set(!isOn_, true);
}

void Toggle::Set(bool on, bool notify) {
    if (on && group) {
        for (const Ref<Toggle>& other : world().FindObjectsOfType<Toggle>(true))
            if (other.Get() != this && other->group == group && other->isOn_) other->Set(false, notify);
    }
    const bool changed = isOn_ != on;
    isOn_ = on;
    ShowState();  // also when unchanged: the graphics may have been assigned since
    if (changed && notify) onValueChanged.Invoke(on);
}

namespace {
// A graphic on its own object shows or hides with its whole subtree (a track with its knob); one on
// the toggle's own object can only be switched itself.
void Show(const Toggle& toggle, Graphic& graphic, bool visible) {
    if (&graphic.gameObject() == &toggle.gameObject()) graphic.SetEnabled(visible);
    else graphic.gameObject().SetActive(visible);
}
}  // namespace

void Toggle::ShowState() {
    if (graphic) Show(*this, *graphic, isOn_);
    if (offGraphic) Show(*this, *offGraphic, !isOn_);
}

}  // namespace engine
