// The built-in player's visits to the shop (--autoplay): now and then, before it taps start on the main
// page, it opens the shop with the shop button, goes to the dearest page whose price it can pay and that
// has a skin to draw, buys a random unlock there, waits until the new skin is worn, and closes the shop
// with its close button, so the level starts in the new skin. Without the coins it looks and closes.
#pragma once

#include "engine/core/Component.h"
#include "engine/sched/Sequence.h"

namespace game {

class ShopVisitor : public engine::Behaviour<ShopVisitor> {
public:
    static inline engine::Ref<ShopVisitor> instance;

    // Chance of a visit each time the main page waits for the start.
    float visitChance = 0.3f;
    // Seconds between two taps of a visit, as a person looks before tapping.
    float lookSeconds = 0.6f;

    void Awake() override;

    // Asked before the start is tapped: true while it must wait, because the shop is open or the
    // built-in player has just chosen to visit it (the visit then runs, and the next ask is false).
    static bool HoldsStart();

private:
    bool Consider();
    engine::Sequence Visit();

    bool visiting_ = false;
    // The visit for this showing of the main page is over.
    bool visited_ = false;
};

}  // namespace game
