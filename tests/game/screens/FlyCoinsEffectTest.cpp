// The coin flight: when each coin shows, grows and arrives, the two callbacks and their order, the copy
// gone after the last coin, flights side by side, and a template without coins refused at load.
#include "game/screens/FlyCoinsEffect.h"

#include "ScreenFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {

using game::FlyCoinsEffect;

// A flight effect whose template holds `coins` coins.
FlyCoinsEffect& MakeEffect(engine::World& world, int coins) {
    world.BeginLoad();
    engine::GameObject& root = world.CreateObject("Flight");
    FlyCoinsEffect& effect = root.AddComponent<FlyCoinsEffect>();
    engine::GameObject& coinTemplate = world.CreateObject("Coins", &root.transform());
    for (int i = 0; i < coins; ++i) {
        engine::GameObject& coin = world.CreateObject("Coin " + std::to_string(i), &coinTemplate.transform());
        coin.transform().SetLocalPosition({10.0f * static_cast<float>(i), 0, 0});
        coin.transform().SetLocalScale({2, 2, 2});
    }
    world.EndLoad();
    return effect;
}

struct Arrivals {
    std::vector<std::pair<std::string, double>> calls;
    std::function<void()> Call(std::string name) {
        return [this, name] { calls.emplace_back(name, engine::Time::timeAsDouble()); };
    }
};

constexpr double kFrame = 1.0 / 60.0;
// A tween starts stepping in the frame after it was made, and the grow and the flight are two tweens.
constexpr double kTweenStartFrames = 2.5 * kFrame;

TEST(FlyCoinsEffect, CreationHidesTheTemplateAndItsCoins) {
    engine::World world;
    FlyCoinsEffect& effect = MakeEffect(world, 3);
    EXPECT_EQ(FlyCoinsEffect::instance.Get(), &effect);
    ASSERT_TRUE(effect.animTf);
    EXPECT_EQ(effect.animTf->gameObject().name(), "Coins");
    EXPECT_FALSE(effect.animTf->gameObject().activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(effect.animTf->GetChild(i)->gameObject().activeSelf());
}

TEST(FlyCoinsEffect, ArrivalTimesAndCallbacks) {
    struct Case {
        int coins;
        double first, last;
    };
    for (const Case c : {Case{1, 1.6, 1.6}, Case{5, 1.6, 2.4}}) {
        engine::World world;
        FlyCoinsEffect& effect = MakeEffect(world, c.coins);
        world.Frame(static_cast<float>(kFrame));
        const double start = engine::Time::timeAsDouble();
        Arrivals arrivals;
        EXPECT_EQ(effect.ShowFlyEffect({100, 200, 0}, {900, 1800, 0}, arrivals.Call("first"),
                                       arrivals.Call("last"), 99.0f),
                  1.5f);
        ASSERT_EQ(effect.transform().childCount(), 2);
        engine::Transform& copy = *effect.transform().GetChild(1);
        EXPECT_TRUE(copy.gameObject().activeSelf());
        EXPECT_EQ(copy.position(), (engine::Vec3{100, 200, 0}));
        // Coin 0 shows at once, growing from nothing; the others wait their turn.
        EXPECT_TRUE(copy.GetChild(0)->gameObject().activeSelf());
        EXPECT_EQ(copy.GetChild(0)->localScale(), (engine::Vec3{0, 0, 0}));
        if (c.coins > 1) {
            EXPECT_FALSE(copy.GetChild(1)->gameObject().activeSelf());
        }
        world.Advance(static_cast<int>(0.8 / kFrame + 0.5));
        EXPECT_EQ(copy.GetChild(0)->localScale(), (engine::Vec3{2, 2, 2}));

        world.Advance(static_cast<int>((c.last + 0.2) / kFrame));
        ASSERT_EQ(arrivals.calls.size(), 2u) << c.coins << " coins";
        if (c.coins == 1) {
            // One coin is the first and the last: the last call comes first.
            EXPECT_EQ(arrivals.calls[0].first, "last");
            EXPECT_EQ(arrivals.calls[1].first, "first");
        }
        for (const auto& [name, at] : arrivals.calls)
            EXPECT_NEAR(at - start, name == "first" ? c.first : c.last, kTweenStartFrames) << name << ", " << c.coins;
        EXPECT_EQ(effect.transform().childCount(), 1) << "the flight's copy is destroyed";
    }
}

TEST(FlyCoinsEffect, ArrivedCoinsHideWhileLaterOnesFlyAndFlightsRunSideBySide) {
    engine::World world;
    FlyCoinsEffect& effect = MakeEffect(world, 5);
    world.Frame(static_cast<float>(kFrame));
    int lastCalls = 0;
    effect.ShowFlyEffect({0, 0, 0}, {500, 500, 0}, {}, [&] { ++lastCalls; }, 1.5f);
    world.Advance(12);  // 0.2 s later, a second flight
    effect.ShowFlyEffect({0, 0, 0}, {500, 500, 0}, {}, [&] { ++lastCalls; }, 1.5f);
    world.Advance(static_cast<int>(1.9 / kFrame));  // first flight: coin 0 arrived, coin 4 still flying
    engine::Transform& copy = *effect.transform().GetChild(1);
    EXPECT_FALSE(copy.GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(copy.GetChild(4)->gameObject().activeSelf());
    EXPECT_EQ(effect.transform().childCount(), 3);
    world.Advance(static_cast<int>(1.0 / kFrame));
    EXPECT_EQ(lastCalls, 2);
    EXPECT_EQ(effect.transform().childCount(), 1);
}

TEST(FlyCoinsEffect, ATemplateWithoutCoinsIsAContentError) {
    struct Case {
        bool withTemplate;
        int coins;
        bool refused;
    };
    for (const Case c : {Case{true, 0, true}, Case{false, 0, true}, Case{true, 1, false}}) {
        engine::World world;
        world.BeginLoad();
        engine::GameObject& ui = world.CreateObject("Ui");
        engine::GameObject& root = world.CreateObject("Flight", &ui.transform());
        root.AddComponent<FlyCoinsEffect>();
        if (c.withTemplate) {
            engine::GameObject& coins = world.CreateObject("Coins", &root.transform());
            for (int i = 0; i < c.coins; ++i) world.CreateObject("Coin", &coins.transform());
        }
        world.EndLoad();
        const engine::ContentErrors errors = FlyCoinsEffect::CheckContent(world, "content/scene/game.json");
        ASSERT_EQ(errors.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(errors[0].file, "content/scene/game.json");
            EXPECT_EQ(errors[0].object, "Ui/Flight");
        }
    }
}

// The shipped coin template: several coins, laid out around its origin.
TEST(FlyCoinsEffect, TheShippedTemplateHasSeveralCoins) {
    screens_test::ScreenWorld screens;
    screens.Load("CoinFlight.json");
    ASSERT_TRUE(FlyCoinsEffect::instance);
    EXPECT_GE(FlyCoinsEffect::instance->animTf->childCount(), 4);
    EXPECT_TRUE(FlyCoinsEffect::CheckContent(screens.world, "content/scene/game.json").empty());
}

}  // namespace
