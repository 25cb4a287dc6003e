// The built-in player of --autoplay on the screens. It taps the real buttons through the pointer, where
// they are on screen and only when a tap there would reach them, after a moment's look, as a person
// would: start on the main page, now and then after a visit to the shop (see ShopPilot); at a win the
// rewarded video when a native ad manager answers (waiting for its answer, and taking the normal reward
// when it was not earned), the normal reward otherwise; a full skin claimed, now and then left;
// continue after a loss.
#pragma once

#include <cstdint>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "game/shop/ShopPilot.h"

namespace game {

class ScreenPilot : public engine::Behaviour<ScreenPilot> {
public:
    // Seconds between a button coming up and the tap.
    float reactionMin = 0.4f;
    float reactionMax = 0.9f;
    // Chance of leaving a full skin instead of claiming it.
    float leaveSkinChance = 0.25f;
    // Chance of a look into the shop before a start.
    float shopVisitChance = 0.3f;
    // Seed of the pilot's own choices; the game's shared generator is left to the game.
    uint32_t seed = 20240602u;

    void Update() override;

    static void Fields(engine::FieldList<ScreenPilot>& f) {
        f("reactionMin", &ScreenPilot::reactionMin);
        f("reactionMax", &ScreenPilot::reactionMax);
        f("leaveSkinChance", &ScreenPilot::leaveSkinChance);
        f("shopVisitChance", &ScreenPilot::shopVisitChance);
        f("seed", &ScreenPilot::seed);
    }

private:
    // The button a player would tap on what the screens show now, or null.
    engine::Selectable* Choice();
    // Shown, taking input, and the first thing a tap at its centre reaches.
    static bool Tappable(const engine::Selectable* widget);
    static engine::Vec2 CentreOnScreen(const engine::Selectable& widget);
    float NextUniform(float a, float b);

    uint32_t state_ = 0;
    engine::Ref<engine::Selectable> aim_;
    float tapAt_ = 0;
    bool pressed_ = false;
    engine::Vec2 pressedAt_;
    // Taken once per claim panel: whether this full skin is left.
    engine::Ref<engine::Selectable> claimSeen_;
    bool leaveThisSkin_ = false;
    // The result whose video the pilot asked for.
    int videoAskedFor_ = 0;
    ShopPilot shopPilot_;
};

}  // namespace game
