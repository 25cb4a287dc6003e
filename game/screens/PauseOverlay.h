// What the windowed game shows while it stands still (Esc, or the window lost focus): the scene dimmed,
// a pause sign and a hint that a tap or Esc goes on. One per scene, reached through `instance`.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"

namespace game {

class PauseOverlay : public engine::Behaviour<PauseOverlay> {
public:
    static inline engine::Ref<PauseOverlay> instance;

    // The overlay itself: hidden at creation, shown while paused.
    engine::Ref<engine::GameObject> panel;

    void Awake() override;
    void Show(bool paused);

    static void Fields(engine::FieldList<PauseOverlay>& f) { f("panel", &PauseOverlay::panel); }
};

}  // namespace game
