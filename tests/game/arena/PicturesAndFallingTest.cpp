// Dealing pictures onto the layout, the fall of the platforms without the target, their rise, and the
// billboard's reveal.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ArenaFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/arena/Billboard.h"
#include "game/flow/GameManager.h"

namespace {

using arena_test::ArenaWorld;
using engine::Vec3;

// Deals pictures onto a 3 by 3 board, then lets platforms fall and rise, and checks which ones
// take part. Deal passes the target, the picture list and the names to the board; Read turns the
// result into sets of board indices, which later steps use to tell the targets that stay from the
// platforms that drop. The fall depends on the physics world, and the rise is spread over frames,
// so tests advance the world between the calls. The billboard is tested apart, in a world of its
// own.
struct Dealt {
    std::set<int> pictured, targets;
};

// Pictures and target flags are read separately because ResetSprite clears the first and leaves
// the second.
Dealt Read(const game::Board& board) {
    Dealt d;
    for (size_t i = 0; i < board.GetBoard().size(); ++i) {
        const game::Platform& p = *board.GetBoard()[i];
        if (p.IsImageBoard()) d.pictured.insert(static_cast<int>(i));
        if (p.IsTarget) d.targets.insert(static_cast<int>(i));
    }
    return d;
}

// A placed platform is kinematic and without gravity; it counts as released only when both have
// been switched over.
bool Released(const game::Platform& p) { return !p.m_Rigidbody->isKinematic() && p.m_Rigidbody->useGravity(); }

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random deal the same in each run, and it is set before the first
        // deal.
        engine::Random::Seed(7);
        arena.board->ReadyBoard(3);
    }
    void Deal(const std::vector<std::string>& names, const std::string& target = "apple") {
        arena.board->AutoSetBoardImage(arena.Picture(target), arena.pictures, names);
    }
    ArenaWorld arena;
};

TEST_F(PicturesTest, FourNamesOnThreeByThreeLeaveFiveBlankAndLogTheCounts) {
    std::vector<std::string> lines;
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType) {
        lines.push_back(text);
    });
    // Four names give four pictures, and the two that name the target give two targets; 9 - 4 = 5
    // platforms stay blank.
    Deal({"banana", "apple", "rocket", "apple"});
    engine::Log::RemoveHook(hook);
    EXPECT_EQ(lines, std::vector<std::string>{"ids  9  setBoardSpName: 4 "});

    const Dealt d = Read(*arena.board);
    EXPECT_EQ(d.pictured.size(), 4u);
    EXPECT_EQ(d.targets.size(), 2u);
    for (int t : d.targets) EXPECT_EQ(arena.board->GetBoard()[t]->m_PlatformImage->sprite, "apple");
    EXPECT_TRUE(arena.board->canFallBack);

    arena.board->DoFall();
    // Having a picture does not hold a platform up: banana and rocket fall with the five blank
    // ones, seven in all.
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(Released(*arena.board->GetBoard()[i]), !d.targets.count(static_cast<int>(i))) << i;
    // With several targets the board gives the one with the lowest index, which is the first
    // element of the ordered set.
    EXPECT_EQ(arena.board->GetTargetPlatform(), &arena.board->GetBoard()[*d.targets.begin()]->transform());
}

TEST_F(PicturesTest, OnlyBlankPlatformsFallWhenEveryNameIsTheTarget) {
    Deal({"apple", "apple", "apple", "apple"});
    const Dealt d = Read(*arena.board);
    EXPECT_EQ(d.targets, d.pictured);
    EXPECT_EQ(d.targets.size(), 4u);
    arena.board->DoFall();
    int released = 0;
    for (const auto& p : arena.board->GetBoard()) released += Released(*p) ? 1 : 0;
    // The four targets stay, so 9 - 4 = 5 fall.
    EXPECT_EQ(released, 5);
}

TEST_F(PicturesTest, UnknownNamesAndSurplusNamesLeavePlatformsBlank) {
    // No picture is called "missing", so that name uses up no platform and only banana is dealt.
    Deal({"missing", "banana"});
    EXPECT_EQ(Read(*arena.board).pictured.size(), 1u);
    Deal(std::vector<std::string>(12, "banana"));  // more names than platforms
    EXPECT_EQ(Read(*arena.board).pictured.size(), 9u);
    // The target is still apple, but it is not among the names, so no platform is flagged.
    EXPECT_TRUE(Read(*arena.board).targets.empty());
}

TEST_F(PicturesTest, NewDealClearsTheTargetsOfTheLastOne) {
    Deal({"apple", "apple", "apple", "apple"});
    arena.board->ResetSprite();
    EXPECT_EQ(Read(*arena.board).targets.size(), 4u);  // flags survive the picture reset
    // None of these names is the target, so any flag left now would have to come from the deal
    // before.
    Deal({"banana", "banana", "banana", "banana"});
    EXPECT_TRUE(Read(*arena.board).targets.empty());
}

TEST_F(PicturesTest, TutorialReservesPlatformOneForTheTarget) {
    // The board reads the manager's tutorial flag.
    engine::GameObject& managerObject = arena.world.CreateObject("GameManager");
    // Switched off before the component is added, so that the manager does not wake and serves
    // only to carry the flag.
    managerObject.SetActive(false);
    game::GameManager& manager = managerObject.AddComponent<game::GameManager>();
    game::GameManager::instance = &manager;
    manager.inGuiding = true;
    Deal({"banana", "banana", "rocket", "grapes"});
    // The pointer is global while the manager belongs to this test's world, so it is cleared
    // before the checks; a failed check cannot then leave it set for the next test.
    game::GameManager::instance = nullptr;

    const Dealt d = Read(*arena.board);
    // The four names do not include the target, and the tutorial adds it on top: 4 + 1 = 5
    // pictures.
    EXPECT_EQ(d.pictured.size(), 5u);
    EXPECT_EQ(d.targets, std::set<int>{1});
    EXPECT_EQ(arena.board->GetBoard()[1]->m_PlatformImage->sprite, "apple");
}

TEST_F(PicturesTest, RiseBringsBackExactlyTheFallenPlatformsOnceFromOneBelow) {
    Deal({"apple", "banana", "apple", "rocket"});
    const Dealt d = Read(*arena.board);
    arena.board->DoFall();
    arena.world.Advance(60);  // the physics world drops the released platforms

    arena.board->ResetSprite();
    arena.board->RiseUp();
    EXPECT_FALSE(arena.board->canFallBack);
    for (size_t i = 0; i < 9; ++i) {
        const game::Platform& p = *arena.board->GetBoard()[i];
        const Vec3 start = p.startLocalPos;
        EXPECT_FALSE(p.IsImageBoard());
        EXPECT_TRUE(p.m_Rigidbody->isKinematic()) << i;
        // Read before any frame has passed: however far a platform fell, it starts again one below
        // its place, at 0.5 - 1 = -0.5, while the targets are still at 0.5.
        const float expectedY = d.targets.count(static_cast<int>(i)) ? start.y : start.y - 1.0f;
        EXPECT_NEAR(p.transform().localPosition().y, expectedY, 1e-4f) << i;
    }
    arena.world.Advance(30);
    for (size_t i = 0; i < 9; ++i) {
        const game::Platform& p = *arena.board->GetBoard()[i];
        if (d.targets.count(static_cast<int>(i))) continue;
        const float y = p.transform().localPosition().y;
        // Halfway through, a rising platform is strictly between -0.5 and 0.5, which rules out a
        // jump straight to the end.
        EXPECT_GT(y, p.startLocalPos.y - 1.0f);
        EXPECT_LT(y, p.startLocalPos.y);
    }
    // Together with the 30 frames before, this makes 61, enough for the rise to finish.
    arena.world.Advance(31);
    for (const auto& p : arena.board->GetBoard()) {
        EXPECT_NEAR(p->transform().localPosition().y, p->startLocalPos.y, 1e-4f);
        EXPECT_NEAR(p->transform().localPosition().x, p->startLocalPos.x, 1e-4f);
    }

    // A second rise without a deal in between moves nothing.
    arena.board->GetBoard()[0]->transform().SetLocalPosition({9, 9, 9});
    arena.board->RiseUp();
    EXPECT_EQ(arena.board->GetBoard()[0]->transform().localPosition(), Vec3(9, 9, 9));
}

TEST_F(PicturesTest, RiseAfterANewLayoutMovesNothing) {
    Deal({"apple", "banana", "apple", "rocket"});
    arena.board->UnInstall();
    arena.board->ReadyBoard(4);
    // Index 5 is now row 1, column 1 of the 4 by 4 layout, no longer a place of the board that was
    // dealt.
    const auto before = arena.board->GetBoard()[5]->transform().localPosition();
    arena.board->RiseUp();
    EXPECT_EQ(arena.board->GetBoard()[5]->transform().localPosition(), before);
}

TEST_F(PicturesTest, ResetIfNotTargetCallsBackOnlyForARisingPlatform) {
    game::Platform& target = *arena.board->GetBoard()[0];
    game::Platform& other = *arena.board->GetBoard()[1];
    // The second argument marks the platform as a target; the other one keeps its unmarked state.
    target.SetImage(arena.Picture("apple"), true);
    int targetCalls = 0, otherCalls = 0;
    target.ResetIfNotTarget([&] { ++targetCalls; });
    other.ResetIfNotTarget([&] { ++otherCalls; });
    // The two steps bracket the end of the rise: not yet done after 59 frames, done by 61.
    arena.world.Advance(59);
    EXPECT_EQ(otherCalls, 0);
    arena.world.Advance(2);
    EXPECT_EQ(otherCalls, 1);
    // A target has nothing to rise from, so its callback is dropped and not run at once.
    EXPECT_EQ(targetCalls, 0);
    other.ResetIfNotTarget(nullptr);  // no callback is fine
    arena.world.Advance(61);
    EXPECT_NEAR(other.transform().localPosition().y, other.startLocalPos.y, 1e-4f);
}

TEST(Billboard, HiddenUntilRevealedAndKeepsItsPicture) {
    engine::World world;
    engine::GameObject& object = world.CreateObject("Billboard");
    engine::GameObject& image = world.CreateObject("Image", &object.transform());
    game::Billboard& billboard = object.AddComponent<game::Billboard>();
    // The picture child is wired by hand, since no scene is loaded to do it.
    billboard.m_Image = image.AddComponent<engine::SpriteRenderer>();
    const engine::Sprite rocket{"rocket", 256, 256};

    billboard.ResetBill();
    EXPECT_FALSE(image.activeSelf());
    // Choosing the picture must not give it away: the sprite is set while its object stays hidden.
    billboard.SetBillboardSprite(&rocket);
    EXPECT_FALSE(image.activeSelf());
    EXPECT_EQ(billboard.m_Image->sprite, "rocket");
    // The renderer is switched off as well, so the reveal has to turn on both the object and the
    // component.
    billboard.m_Image->SetEnabled(false);
    billboard.ShowBillboardSprite();
    EXPECT_TRUE(image.activeSelf());
    EXPECT_TRUE(billboard.m_Image->enabled());
    EXPECT_EQ(billboard.m_Image->sprite, "rocket");
}

}  // namespace
