// The calls the level flow makes into the screens, advertising, the joystick, the cameras and the sound,
// each in one place. A scene without one of these parts (a test's) makes its call do nothing.
#pragma once

#include <string_view>

#include "game/infra/CameraSwitcher.h"

namespace game {

using CameraType = CameraSwitcher::CameraType;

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

}  // namespace FlowLinks
}  // namespace game
