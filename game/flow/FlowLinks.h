// The calls the level flow makes into the screens, advertising, the joystick, the cameras and the sound,
// each in one place. The main page and the level-end screen are not part of the game yet: until each
// lands, its call here does nothing, except that a run may stand in for the two screens (see ScreenStandIn).
#pragma once

#include <string_view>

#include "game/infra/CameraSwitcher.h"

namespace game {

using CameraType = CameraSwitcher::CameraType;

// What a run without the main page and the level-end screen does in their place.
class ScreenStandIn {
public:
    virtual ~ScreenStandIn() = default;
    // The main page was asked to show (the level is being prepared).
    virtual void OnShowMainPage() = 0;
    // The level-end screen was asked to show a result after `invokeResult` seconds.
    virtual void OnShowResult(bool isWin, float invokeResult) = 0;
};

namespace FlowLinks {

// AdsController.instance.InitAds()
void InitAds();
// MainPage.instance.ShowMainPage()
void ShowMainPage();
// LevelEndScene.instance.ShowResult(isWin, invokeResult)
void ShowResult(bool isWin, float invokeResult);
// JoystickController.instance.SetJoystickStates(on)
void SetJoystickStates(bool on);
// CameraSwitcher.Instance.SwitchCamera(type)
void SwitchCamera(CameraType type);
// CameraSwitcher.Instance.SetMoveFllowTarget(type, target)
void SetMoveFllowTarget(CameraType type, engine::Transform* target);
// SoundManager.instance.PlayAudio(name)
void PlayAudio(std::string_view name);

// Installs (or, with nullptr, removes) the stand-in for the two screens; the caller keeps it alive.
void SetScreenStandIn(ScreenStandIn* standIn);

}  // namespace FlowLinks
}  // namespace game
