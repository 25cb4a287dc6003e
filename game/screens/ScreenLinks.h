// The calls the screens make into the shop and the advertisement facade, each in one place. Until the
// shop exists, opening it finds no shop and does nothing; until the advertisement facade exists, no
// advertisement is requested.
#pragma once

namespace game::ScreenLinks {

// ShopManager.instance.OnOpenShop()
void OpenShop();
// AdSdk.PlayAd(ShowInsert) without callback: an interstitial request.
void PlayInterstitial();

}  // namespace game::ScreenLinks
