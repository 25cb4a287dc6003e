// The coin flight: coins pop up around a start point one after another, 0.2 s apart, each growing in
// 0.8 s and then flying 0.8 s to an end point, where it hides. The first arrival and the last one call
// back (the last first when they coincide), then the flight's copy of the coin template is gone. The
// template is the component's first child; its children are the coins, laid out around its origin.
// Several flights may run at once, each on its own copy.
#pragma once

#include <functional>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sched/Sequence.h"

namespace game {

class FlyCoinsEffect : public engine::Behaviour<FlyCoinsEffect> {
public:
    static inline engine::Ref<FlyCoinsEffect> instance;

    // The coin template: the first child, found at creation.
    engine::Ref<engine::Transform> animTf;

    void Awake() override;

    // Starts a flight from startPos to endPos (world positions) and returns 1.5 at once; `time` is not
    // read. Either callback may be empty.
    float ShowFlyEffect(engine::Vec3 startPos, engine::Vec3 endPos, std::function<void()> onFirstArrivedEvent,
                        std::function<void()> overAnim, float time);

    // A flight effect whose template is missing or holds no coin would never call back, so a level end
    // waiting for it would never go on: such content is refused when the scene loads.
    static engine::ContentErrors CheckContent(const engine::World& world, std::string_view sceneFile);

    static void Fields(engine::FieldList<FlyCoinsEffect>&) {}

private:
    engine::Sequence Fly(engine::Vec3 startPos, engine::Vec3 endPos, std::function<void()> onFirstArrivedEvent,
                         std::function<void()> overAnim);
};

}  // namespace game
