// Registers the advertisement facade with the content registry, so that a scene file can hold an
// "AdsController" (found by its first use instead of a new one). The program calls it once at start.
#pragma once

namespace game {

void RegisterAdsComponents();

}  // namespace game
