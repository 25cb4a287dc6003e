// The round as the player sees it, through the real scene's cameras and HUD: for every board size and
// for a portrait and a landscape window (drawn between bars at the canvas's shape), every camera of a
// round shows every platform and the billboard, the board spans most of the picture's width, and no
// platform lies under the idle stick or the countdown digit. The follow cameras are checked with the
// player on each corner of the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelFlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ViewRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/arena/Billboard.h"
#include "game/arena/Board.h"
#include "game/infra/CameraSwitcher.h"

namespace integration {
namespace {

using Type = game::CameraSwitcher::CameraType;

struct ScreenBox {
    float left, bottom, right, top;
    bool Overlaps(const ScreenBox& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// The screen rectangle of a UI element's rect (or of a part of it, in its local units).
ScreenBox OnScreen(const engine::RectTransform& rt, engine::UiRect local) {
    const engine::UiAffine m = rt.LocalToScreen();
    const engine::Vec2 a = m.Apply({local.x, local.y}), b = m.Apply({local.x + local.width, local.y + local.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class Framing : public ::testing::Test {
protected:
    Framing() : game_(RunOptions{.characters = true, .level = 1}) {}

    // Lays the board out, sets the picture's size, switches to `type` with no blend or lag, and lets
    // the framing and the cameras take one step.
    void Show(int side, engine::ViewRect view, Type type) {
        game_.manager().currentBoardCtrl->ReadyBoard(side);
        engine::Camera::SetScreenSize(view.width, view.height);
        game_.app().ui().SetScreenSize({static_cast<float>(view.width), static_cast<float>(view.height)});
        camera_ = engine::Camera::main();
        camera_->brain().blendTime = 0;
        for (const char* name : {"Main Menu Camera", "Move Camera", "Stand Camera", "Game Over Camera",
                                 "Level Complete Camera", "Tutorial Camera"})
            game_.app().world().Find(std::string("Cameras/") + name)->GetComponent<engine::VirtualCamera>()->damping = 0;
        game::CameraSwitcher::Instance()->SwitchCamera(type);
        Step();
    }
    void Step() {
        game_.Frame();
        game_.Frame();
        game_.app().ui().UpdateLayout();
    }

    engine::Vec3 Project(engine::Vec3 world) const { return camera_->WorldToScreenPoint(world); }

    std::vector<engine::Vec3> PlatformCorners(const game::Platform& platform) const {
        const engine::Transform* parent = platform.transform().parent();
        const engine::Vec3 c = parent->TransformPoint(platform.startLocalPos) + engine::Vec3{0, 0.25f, 0};
        return {c + engine::Vec3{-1.05f, 0, -1.05f}, c + engine::Vec3{1.05f, 0, -1.05f},
                c + engine::Vec3{-1.05f, 0, 1.05f}, c + engine::Vec3{1.05f, 0, 1.05f}};
    }

    // Everything checked for the view on screen now; `what` names the case in failures. Returns the
    // board's width as a fraction of the picture's.
    float Check(const std::string& what, engine::ViewRect view) {
        const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
        const auto inside = [&](engine::Vec3 p) { return p.z > 0 && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h; };

        const engine::GameObject* hud = game_.app().world().Find("Hud");
        const engine::Ref<engine::RectTransform> stickRt =
            hud->transform().Find("Joystick")->gameObject().GetComponent<engine::RectTransform>();
        const engine::Ref<engine::VirtualJoystick> stick = stickRt->gameObject().GetComponent<engine::VirtualJoystick>();
        const engine::UiRect area = stickRt->rect();
        const engine::Vec2 rest{area.x + area.width * stick->restPoint.x, area.y + area.height * stick->restPoint.y};
        const ScreenBox stickBox =
            OnScreen(*stickRt, {rest.x - stick->radius, rest.y - stick->radius, stick->radius * 2, stick->radius * 2});
        const engine::Ref<engine::RectTransform> digitRt =
            hud->transform().Find("CountDown/Label")->gameObject().GetComponent<engine::RectTransform>();
        const ScreenBox digitBox = OnScreen(*digitRt, digitRt->rect());

        float minX = w, maxX = 0;
        int index = 0;
        for (const engine::Ref<game::Platform>& platform : game_.manager().currentBoardCtrl->GetBoard()) {
            ScreenBox box{w, h, 0, 0};
            const engine::Transform* parent = platform->transform().parent();
            EXPECT_TRUE(inside(Project(parent->TransformPoint(platform->startLocalPos))))
                << what << ": the centre of platform " << index;
            for (const engine::Vec3& corner : PlatformCorners(*platform)) {
                const engine::Vec3 s = Project(corner);
                box = {std::min(box.left, s.x), std::min(box.bottom, s.y), std::max(box.right, s.x),
                       std::max(box.top, s.y)};
            }
            minX = std::min(minX, box.left);
            maxX = std::max(maxX, box.right);
            EXPECT_FALSE(box.Overlaps(stickBox)) << what << ": platform " << index << " under the idle stick";
            EXPECT_FALSE(box.Overlaps(digitBox)) << what << ": platform " << index << " under the countdown";
            ++index;
        }
        const engine::Transform& frame = *game_.manager().currentBillboardCtrl->transform().Find("Frame");
        for (const float x : {-0.5f, 0.5f})
            for (const float y : {-0.5f, 0.5f})
                EXPECT_TRUE(inside(Project(frame.TransformPoint({x, y, 0})))) << what << ": billboard corner";
        return (maxX - minX) / w;
    }

    HeadlessGame game_;
    engine::Ref<engine::Camera> camera_;
};

TEST_F(Framing, EveryRoundCameraShowsTheWholeBoardClearOfTheStickAndCountdown) {
    struct Window {
        const char* name;
        int width, height;
        float minimumSpan;  // of the picture between the bars
    };
    const Window windows[] = {{"portrait", 720, 1280, 0.70f}, {"landscape", 1280, 720, 0.70f}};
    const Type cameras[] = {Type::MainMenuCamera, Type::MoveCamera, Type::GameOver, Type::LevelComplete};
    game_.Frame();  // the level is prepared before the first frame: the player has its skin
    engine::Transform* player = game_.manager().playerController->MoveObject();
    ASSERT_NE(player, nullptr);
    game::CameraSwitcher::Instance()->SetMoveFllowTarget(Type::MoveCamera, player);
    for (const Window& window : windows) {
        const engine::ViewRect view = engine::FitAspect(window.width, window.height, engine::kCanvasAspect);
        for (int side = 3; side <= 6; ++side) {
            for (const Type type : cameras) {
                Show(side, view, type);
                const std::vector<engine::Ref<game::Platform>>& board = game_.manager().currentBoardCtrl->GetBoard();
                // The player stands on each corner platform in turn (and the followers pan after it).
                for (const size_t corner : {size_t{0}, size_t(side - 1), board.size() - side, board.size() - 1}) {
                    const engine::Transform* parent = board[corner]->transform().parent();
                    player->SetPosition(parent->TransformPoint(board[corner]->startLocalPos) + engine::Vec3{0, 0.3f, 0});
                    Step();
                    const std::string what = std::string(window.name) + " " + std::to_string(side) + "x" +
                                             std::to_string(side) + " camera " + std::to_string(int(type)) +
                                             " player on platform " + std::to_string(corner);
                    const float span = Check(what, view);
                    EXPECT_GE(span, window.minimumSpan) << what;
                    if (corner == 0) std::printf("%s: board spans %.0f %% of the width\n", what.c_str(), span * 100);
                }
            }
        }
    }
}

}  // namespace
}  // namespace integration
