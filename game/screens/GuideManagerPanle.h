// The two one-time tutorial hints: the run hint on the very first round and the target hint at the
// first reveal of a target. Each holds the round sequence (the pause flag) until the joystick moves, and
// is stored as shown in the preference store the moment it shows, so it appears once per installation.
#pragma once

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace game {

class GuideManagerPanle : public engine::Behaviour<GuideManagerPanle> {
public:
    static inline engine::Ref<GuideManagerPanle> instance;

    static constexpr const char* kGuideRunKey = "GuideRunuseKeyx";
    static constexpr const char* kGuidePosHintKey = "GuidePosHintKey2";

    engine::Ref<engine::Transform> guideRun;
    engine::Ref<engine::Transform> guidePosHint;
    // Hidden at creation; its click does nothing.
    engine::Ref<engine::Button> triggerBtn;
    // A hint holds the round sequence.
    bool inPause = false;
    // The target hint was shown in this run: the joystick no longer hides the hints early.
    bool inClosing = false;

    void Awake() override;

    // Shows the run hint and holds, if it was never shown; true when it showed.
    bool ShowGuideRun();
    // Shows the target hint and holds, if it was never shown; the hint hides itself 3 s later.
    bool ShowTargetHint();
    // Releases the hold; hides the run hint at once unless the target hint is on its timer.
    void ContinueGame();
    bool GetPause() const { return inPause; }

    // 1 once the target hint was shown; writing stores and commits the value.
    static int GuidePosHintKey();
    static void SetGuidePosHintKey(int value);

    static void Fields(engine::FieldList<GuideManagerPanle>& f) {
        f("guideRun", &GuideManagerPanle::guideRun);
        f("guidePosHint", &GuideManagerPanle::guidePosHint);
        f("triggerBtn", &GuideManagerPanle::triggerBtn);
    }

private:
    // 1 once the run hint was shown; writing stores and commits the value.
    static int GuideRunKey();
    static void SetGuideRunKey(int value);
    void Hidle();
};

}  // namespace game
