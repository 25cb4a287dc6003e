// The shared part of buttons and toggles: whether the widget takes input (its own switch and every
// enclosing group's), the press it is under, and its look per state: a colour tint on its target
// graphic and a slight squash while pressed, eased over a few frames. A press becomes a click when the
// pointer is released over the same widget while it is still interactable.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPointerTarget.h"

namespace engine {

class Selectable : public Component, public UiPointerTarget {
public:
    bool interactable = true;
    // The graphic tinted by state; the first Graphic on the same object when left empty.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.72f, 0.72f, 0.72f, 0.6f};
    float pressedScale = 0.94f;
    float fadeDuration = 0.08f;

    // Interactable itself and under no group that forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return pointer_ >= 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnUiPointerDown(const UiPointer& pointer) override;
    void OnUiPointerUp(const UiPointer& pointer, bool releasedOver) override;

protected:
    // A completed click.
    virtual void Press() = 0;

private:
    Color TargetTint() const;
    void ApplyLook(bool snap);

    int pointer_ = -1;
    Color tint_ = Color::White();
    float scale_ = 1;
};

}  // namespace engine
