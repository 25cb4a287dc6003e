/*
 * Ties the scene name "AdsController" to its component type in the content registry.
 */
#include "game/ads/AdsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/ads/AdsController.h"

namespace game {

void RegisterAdsComponents() { engine::ComponentRegistry::Register<AdsController>("AdsController"); }

}  // namespace game
