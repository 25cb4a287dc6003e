// An on/off switch: a click flips it and every change of its value reaches onValueChanged with the new
// value. Its on-graphic shows while on, its off-graphic while off (with their objects' subtrees when they
// sit on objects of their own). In a toggle group that allows no
// switch-off, clicking the one that is on leaves it on, and turning one on turns the others off.
#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup final : public Behaviour<ToggleGroup> {
public:
    bool allowSwitchOff = false;
};

class Toggle final : public Behaviour<Toggle, Selectable> {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;
    Ref<Graphic> offGraphic;
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    // Sets the value; listeners hear it only when it changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnEnable() override;
    void Start() override;

protected:
    void Press() override;

private:
    void Set(bool on, bool notify);
    void ShowState();

    bool isOn_ = true;
};

}  // namespace engine
