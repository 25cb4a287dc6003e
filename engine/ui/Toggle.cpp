#include "engine/ui/Toggle.h"

#include "engine/core/World.h"

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
}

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
    if (isOn_ == on) return;
    isOn_ = on;
    ShowState();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowState() {
    if (graphic) graphic->SetEnabled(isOn_);
    if (offGraphic) offGraphic->SetEnabled(!isOn_);
}

}  // namespace engine
