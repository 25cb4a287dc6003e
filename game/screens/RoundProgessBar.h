// The round HUD: on the main page, a bar of five cells for the levels of the current theme's run (done,
// current) between the heads of the current and the next theme; during a round, the countdown number,
// which pops in on each tick and hides again 0.98 s later.
#pragma once

#include <string>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/platform/Assets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class RoundProgessBar : public engine::Behaviour<RoundProgessBar> {
public:
    static inline engine::Ref<RoundProgessBar> instance;

    // The part of the bar shown on the main page.
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Image> currentModeImage;
    engine::Ref<engine::Image> nextModeImage;
    // The cells in order; child 0 of a cell marks a completed level, child 1 the current one.
    std::vector<engine::Ref<engine::Transform>> progessBar;
    // The countdown label; a pulse animation on its object plays on each tick.
    engine::Ref<engine::Text> countDownText;

    void Awake() override;

    void SetContent(bool states);
    void UpdateBarImage(engine::SpriteRef current, engine::SpriteRef next);
    // Cells before progessCell are marked done, cell progessCell current.
    void UpdateBar(int progessCell);
    void ShowCountDown(const std::string& msg);
    void HideCountDown();

    static void Fields(engine::FieldList<RoundProgessBar>& f) {
        f("content", &RoundProgessBar::content);
        f("currentModeImage", &RoundProgessBar::currentModeImage);
        f("nextModeImage", &RoundProgessBar::nextModeImage);
        f("progessBar", &RoundProgessBar::progessBar);
        f("countDownText", &RoundProgessBar::countDownText);
    }
};

}  // namespace game
