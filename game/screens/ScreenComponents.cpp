/*
 * Ties the names used in content to the screen component classes, and has to run before content
 * that uses those names is loaded.
 */
#include "game/screens/ScreenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/FadeCanvas.h"
#include "game/screens/FlyCoinsEffect.h"
#include "game/screens/LevelEndScene.h"
#include "game/screens/MainPage.h"
#include "game/screens/PauseOverlay.h"
#include "game/screens/RoteCtrl.h"
#include "game/screens/ScreenPilot.h"
#include "game/screens/SkinRewardCtrl.h"

namespace game {

void RegisterScreenComponents() {
    using engine::ComponentRegistry;
    // The string is the key, independent of the C++ name: a class can be renamed freely, but a
    // changed string no longer matches content that uses the old one.
    ComponentRegistry::Register<MainPage>("MainPage");
    ComponentRegistry::Register<LevelEndScene>("LevelEndScene");
    ComponentRegistry::Register<FlyCoinsEffect>("FlyCoinsEffect");
    ComponentRegistry::Register<ScreenPilot>("ScreenPilot");
    ComponentRegistry::Register<PauseOverlay>("PauseOverlay");
    ComponentRegistry::Register<FadeCanvas>("FadeCanvas");
    ComponentRegistry::Register<SkinRewardCtrl>("SkinRewardCtrl");
    ComponentRegistry::Register<RoteCtrl>("RoteCtrl");
}

}  // namespace game
