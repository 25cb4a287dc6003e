// The round HUD: progress cells and heads, the countdown label's timing, and the two one-time tutorial
// hints with their holds and stored flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Prefs.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PulseAnimation.h"
#include "game/screens/GuideManagerPanle.h"
#include "game/screens/RoundProgessBar.h"

namespace {

// The new object goes in as a child of the given parent, so the order of the calls sets the child
// indexes that GetChild reads later.
engine::GameObject& Child(engine::World& world, engine::GameObject& parent, const std::string& name) {
    return world.CreateObject(name, &parent.transform());
}

class RoundProgessBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component is added before its fields can be set. Its creation step hides the label,
        // so it needs countDownText wired first; the load bracket leaves room for that, and by
        // EndLoad the step has run.
        world.BeginLoad();
        engine::GameObject& root = world.CreateObject("RoundHud");
        bar = &root.AddComponent<game::RoundProgessBar>();
        engine::GameObject& content = Child(world, root, "Content");
        bar->content = &content.transform();
        bar->currentModeImage = Child(world, content, "Current").AddComponent<engine::Image>();
        bar->nextModeImage = Child(world, content, "Next").AddComponent<engine::Image>();
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& cell = Child(world, content, "Cell" + std::to_string(i));
            // Order matters: the done mark must be child 0 and the current mark child 1, as
            // CellChild addresses them by index.
            Child(world, cell, "Done");
            Child(world, cell, "Current");
            bar->progessBar.emplace_back(cell.transform());
        }
        labelParent = &Child(world, root, "CountDown");
        // Starts hidden so that the creation test can tell that the bar itself turned it on.
        labelParent->SetActive(false);
        engine::GameObject& label = Child(world, *labelParent, "Label");
        bar->countDownText = label.AddComponent<engine::Text>();
        pulse = &label.AddComponent<engine::PulseAnimation>();
        world.EndLoad();
    }

    // Reads the mark's own active flag, whatever its parents' state. Cells run from 0 to 4; child
    // 0 is the done mark, child 1 the current one.
    bool CellChild(int cell, int child) const {
        return bar->progessBar[static_cast<size_t>(cell)]->GetChild(child)->gameObject().activeSelf();
    }
    bool LabelShown() const { return bar->countDownText->gameObject().activeSelf(); }

    engine::World world;
    game::RoundProgessBar* bar = nullptr;
    engine::GameObject* labelParent = nullptr;
    engine::PulseAnimation* pulse = nullptr;
};

// No frame is advanced here, so both effects must already be in place when loading ends.
TEST_F(RoundProgessBarTest, CreationHidesTheLabelAndShowsItsParent) {
    EXPECT_EQ(game::RoundProgessBar::instance.Get(), bar);
    EXPECT_FALSE(LabelShown());
    EXPECT_TRUE(labelParent->activeSelf());
}

TEST_F(RoundProgessBarTest, CellsMarkDoneAndCurrentLevels) {
    struct Case {
        int progress;
        int done;  // cells 0..done-1 done
    };
    // One bar takes all three values in turn, so old marks must be cleared too. Progress 2 gives
    // cells 0 and 1 done, cell 2 current, 3 and 4 bare; at 4, cell 2 has to change from current to
    // done.
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{4, 4}}) {
        bar->UpdateBar(c.progress);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(CellChild(i, 0), i < c.done) << "progress " << c.progress << " cell " << i;
            EXPECT_EQ(CellChild(i, 1), i == c.progress) << "progress " << c.progress << " cell " << i;
        }
    }
}

TEST_F(RoundProgessBarTest, HeadsAndContent) {
    const engine::Sprite sun{"head_Default", 256, 256}, tulip{"head_Meadow", 256, 256};
    bar->UpdateBarImage(&sun, &tulip);
    EXPECT_EQ(bar->currentModeImage->sprite, "head_Default");
    EXPECT_EQ(bar->nextModeImage->sprite, "head_Meadow");
    bar->SetContent(false);
    EXPECT_FALSE(bar->content->gameObject().activeSelf());
    bar->SetContent(true);
    EXPECT_TRUE(bar->content->gameObject().activeSelf());
}

TEST_F(RoundProgessBarTest, EachValuePopsInAndHides98HundredthsLater) {
    // One frame is one hundredth of a second, so frame counts read as hundredths. The label is
    // still up after 97 and gone after 99, a frame's margin on each side of 0.98 that keeps float
    // rounding out of the result.
    const float frame = 0.01f;
    bar->ShowCountDown("3");
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(bar->countDownText->text, "3");
    EXPECT_TRUE(pulse->isPlaying());
    world.Advance(97, frame);
    EXPECT_TRUE(LabelShown());
    world.Advance(2, frame);
    EXPECT_FALSE(LabelShown());
    world.Advance(1, frame);  // one second after the first value
    bar->ShowCountDown("2");
    EXPECT_TRUE(LabelShown());
    EXPECT_EQ(bar->countDownText->text, "2");
    // The second value gets a full wait of its own, counted from its own call.
    world.Advance(99, frame);
    EXPECT_FALSE(LabelShown());
}

class GuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("matchfall-guide-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        ASSERT_TRUE(engine::Prefs::Instance().Open(folder));
        // Prefs is shared by the whole process, so a hint flag left by an earlier test would stop
        // the hints from showing in this one.
        engine::Prefs::Instance().DeleteAll();
        Build();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void Build() {
        world.BeginLoad();
        engine::GameObject& root = world.CreateObject("Guide");
        guide = &root.AddComponent<game::GuideManagerPanle>();
        guide->guideRun = &Child(world, root, "GuideRun").transform();
        guide->guidePosHint = &Child(world, root, "GuidePosHint").transform();
        engine::GameObject& trigger = Child(world, root, "Trigger");
        guide->triggerBtn = trigger.AddComponent<engine::Button>();
        world.EndLoad();
    }
    bool RunShown() const { return guide->guideRun->gameObject().activeSelf(); }
    bool HintShown() const { return guide->guidePosHint->gameObject().activeSelf(); }
    // What a fresh start of the game would read from the stored file.
    int StoredAfterRestart(const char* key) {
        // A second Prefs object reads the folder afresh, so a 1 proves the flag reached the disk
        // and not just the shared instance's memory. A key never stored reads as 0.
        engine::Prefs reread;
        EXPECT_TRUE(reread.Open(folder));
        return reread.GetInt(key, 0);
    }

    std::filesystem::path folder;
    engine::World world;
    game::GuideManagerPanle* guide = nullptr;
};

TEST_F(GuideTest, CreationHidesBothHintsAndTheTrigger) {
    EXPECT_FALSE(RunShown());
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(guide->triggerBtn->gameObject().activeSelf());
    EXPECT_FALSE(guide->GetPause());
}

TEST_F(GuideTest, RunHintShowsOnceHoldsAndHidesOnMovement) {
    ASSERT_TRUE(guide->ShowGuideRun());
    EXPECT_TRUE(RunShown());
    EXPECT_TRUE(guide->GetPause());
    // The flag is stored on showing, before the player moves, so quitting during the hint still
    // counts as having seen it.
    EXPECT_EQ(StoredAfterRestart(game::GuideManagerPanle::kGuideRunKey), 1);

    guide->ContinueGame();
    EXPECT_FALSE(guide->GetPause());
    EXPECT_FALSE(RunShown());
    EXPECT_FALSE(guide->ShowGuideRun());
    // A refused hint must not set the hold, as no hint would be on screen to explain it.
    EXPECT_FALSE(guide->GetPause());
}

TEST_F(GuideTest, TargetHintStaysItsFullThreeSecondsAfterTheRelease) {
    EXPECT_EQ(game::GuideManagerPanle::GuidePosHintKey(), 0);
    ASSERT_TRUE(guide->ShowTargetHint());
    EXPECT_TRUE(HintShown());
    EXPECT_TRUE(guide->GetPause());
    EXPECT_EQ(game::GuideManagerPanle::GuidePosHintKey(), 1);
    EXPECT_EQ(StoredAfterRestart(game::GuideManagerPanle::kGuidePosHintKey), 1);

    // The three seconds run from showing, not from the release: 60 frames before it and 119 after
    // make 179, just under 3 s at 60 frames a second, and two more make 181, just past it.
    world.Advance(60);
    guide->ContinueGame();  // released, but the hint is on its timer
    EXPECT_FALSE(guide->GetPause());
    EXPECT_TRUE(HintShown());
    world.Advance(119);
    EXPECT_TRUE(HintShown());
    world.Advance(2);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(guide->ShowTargetHint());
}

}  // namespace
