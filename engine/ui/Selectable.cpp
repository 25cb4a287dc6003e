/*
 * Follows one pointer at a time through pointer_, which is -1 when nothing is held. The pointer
 * events change that state, and Update eases the tint and scale towards whatever it and
 * IsInteractable call for.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(gameObject()).interactable; }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    pointer_ = -1;
    ApplyLook(true);
}

void Selectable::OnDisable() {
    pointer_ = -1;
    ApplyLook(true);
}

Color Selectable::TargetTint() const {
    if (!IsInteractable()) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void Selectable::ApplyLook(bool snap) {
    const Color tint = TargetTint();
    const float scale = isPressed() && IsInteractable() ? pressedScale : 1.0f;
    // Unscaled time keeps the fade independent of the game's time scale. A 0.016 s frame with a
    // fade of 0.08 covers 0.2 of the remaining distance.
    const float t = snap || fadeDuration <= 0 ? 1.0f : Clamp01(Time::unscaledDeltaTime() / fadeDuration);
    tint_ = Lerp(tint_, tint, t);
    scale_ = LerpF(scale_, scale, t);
    if (targetGraphic) targetGraphic->SetStateTint(tint_);
    if (auto rt = GetComponent<RectTransform>()) rt->SetVisualScale(scale_);
}

void Selectable::Update() { ApplyLook(false); }

void Selectable::OnUiPointerDown(const UiPointer& pointer) {
    if (!IsInteractable() || isPressed()) return;
    pointer_ = pointer.id;
}

void Selectable::OnUiPointerUp(const UiPointer& pointer, bool releasedOver) {
    if (pointer.id != pointer_) return;
    // Cleared before Press, so the click's handlers already see the widget as released.
    pointer_ = -1;
    if (releasedOver && IsInteractable()) Press();
}

}  // namespace engine
