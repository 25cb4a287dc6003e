/*
 * Puts plain functions in front of the ads, screens, joystick, cameras and sound, so the level
 * flow can call them without holding references. The screens, joystick and cameras may be absent,
 * and a call to them then does nothing and is not queued for later. Ads and sound are called
 * without such a check.
 */
#include "game/flow/FlowLinks.h"

#include "game/ads/AdsController.h"
#include "game/characters/JoystickController.h"
#include "game/infra/SoundManager.h"
#include "game/screens/LevelEndScene.h"
#include "game/screens/MainPage.h"

namespace game::FlowLinks {
void InitAds() { AdsController::instance().InitAds(); }

void ShowMainPage() {
    if (MainPage::instance) MainPage::instance->ShowMainPage();
}

void ShowResult(bool isWin, float invokeResult) {
    if (LevelEndScene::instance) LevelEndScene::instance->ShowResult(isWin, invokeResult);
}

void SetJoystickStates(bool on) {
    if (JoystickController::instance) JoystickController::instance->SetJoystickStates(on);
}

void SwitchCamera(CameraType type) {
    if (const engine::Ref<CameraSwitcher> cameras = CameraSwitcher::Instance()) cameras->SwitchCamera(type);
}

void SetMoveFllowTarget(CameraType type, engine::Transform* target) {
    if (const engine::Ref<CameraSwitcher> cameras = CameraSwitcher::Instance()) cameras->SetMoveFllowTarget(type, target);
}

void PlayAudio(std::string_view name) { SoundManager::instance().PlayAudio(name); }

}  // namespace game::FlowLinks
