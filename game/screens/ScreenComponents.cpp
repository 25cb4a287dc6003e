#include "game/screens/ScreenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/FadeCanvas.h"
#include "game/screens/FlyCoinsEffect.h"
#include "game/screens/MainPage.h"

namespace game {

void RegisterScreenComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MainPage>("MainPage");
    ComponentRegistry::Register<FlyCoinsEffect>("FlyCoinsEffect");
    ComponentRegistry::Register<FadeCanvas>("FadeCanvas");
}

}  // namespace game
