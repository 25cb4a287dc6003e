/*
 * Runs the shop screen from opening and page choice through previews and purchases to closing. A
 * tab leads to OnSelectShopTap, which fills the fixed cells from a catalogue page; a tapped cell
 * leads to OnSelectSkinItemEvent, which previews or wears the skin and resets the buttons. Random
 * unlocks pass through pending_: ReserveCandidate adds an entry, RandomUnlockSkin grants it and
 * wears it a moment later, and FinishUnlocksUnderWay does both at once when the screen goes away.
 * ReadyPage must have set currentShopItemPage before a purchase handler reads a price or reward
 * from it.
 */
#include "game/shop/ShopManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdsController.h"
#include "game/characters/FactoryHepler.h"
#include "game/characters/JoystickController.h"
#include "game/flow/GameManager.h"
#include "game/infra/ArrayHelper.h"
#include "game/save/PlayerData.h"
#include "game/screens/FlyCoinsEffect.h"
#include "game/screens/MainPage.h"
#include "game/trace/GameTrace.h"
#include "game/trace/Trace.h"

namespace game {
namespace {

constexpr float kFrameCheckDelay = 0.05f;
// Time between granting a drawn skin and wearing it. During it the entry stays in pending_ with
// granted set, so closing the shop then has only the wearing left to do.
constexpr float kWearDelay = 0.2f;
constexpr float kTipsSeconds = 2.0f;
constexpr float kCoinsCountUpSeconds = 1.5f;
constexpr const char* kRandomUnlockSequence = "RandomUnlockSkin";

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

void SkinGranted(const std::string& skin, const char* how) {
    Trace::Emit("skin_granted", [&] { return Trace::Fields{{"skin", skin}, {"how", how}}; });
}

}  // namespace

void ShopManager::Awake() {
    PlayerData::Get().ReInit();
    instance = this;
    if (shopDataConfig) shopDataConfig->InitConfig();
    closeBtn->onClick.AddListener([this] { CloseShop(); });
    videoGetRewardBtn->onClick.AddListener([this] { OnClickEarn(); });
    videoToRandomUnlockBtn->onClick.AddListener([this] { TryRandomUnlockSkinWithAd(); });
    unlockWithCoinsBtn->onClick.AddListener([this] { TryCoinsUnlockSkin(); });
    onlyUnlockWithAdsBtn->onClick.AddListener([this] { OnClickUnlockOnlyAdsBtn(); });
    canvasGroup->gameObject().SetActive(false);
}

void ShopManager::OnDisable() {
    // Hiding the screen stops its sequences: what was paid for is still granted.
    if (!pending_.empty()) FinishUnlocksUnderWay();
}

// The screen's object is activated first. Turning on the tab of the worn skin's rarity then fills
// the page through OnSelectShopTap, and the notification dots come last because their test reads
// the cells on display.
void ShopManager::OnOpenShop() {
    canvasGroup->gameObject().SetActive(true);
    GameTrace::Screen("shop");
    if (JoystickController::instance) JoystickController::instance->SetJoystickStates(false);
    UpdateCoinsText();
    canvasGroup->alpha = 1;
    const ItemRarity rarity = GetItemRarity(PlayerData::Get().PlayerType);
    for (const engine::Ref<ShopTab>& tab : shopTabs) {
        if (tab && tab->itemRarity == rarity) {
            tab->SetIsOn();
            break;
        }
    }
    UpdateShopTapNotific();
}

// Choosing the page already on display changes nothing. On another page, an existing selection is
// dropped and no cell is selected; with no selection, as after CloseShop, the worn skin's cell is
// selected if this page has it.
void ShopManager::OnSelectShopTap(ItemRarity rarity) {
    if (rarity == itemRarity) return;
    engine::Log::Info("----OnSelectShopTap------" + std::string(ItemRarityName(rarity)));
    itemRarity = rarity;
    // The cells must carry the new page's items before CellOf below, which searches them by the
    // skin they show.
    ReadyPage();
    const std::string& worn = PlayerData::Get().PlayerType;
    LoadSkinPreview(worn);
    if (currentSelectShopItem) {
        currentSelectShopItem = nullptr;
        SwitchBtnInfo();
    } else if (ShopItemUI* cell = CellOf(worn)) {
        OnSelectSkinItemEvent(cell);
    } else {
        engine::Log::Info("playerSkin : " + worn);
        SwitchBtnInfo();
        return;
    }
    Invoke("ReCkeckFream", kFrameCheckDelay, [this] { ReCkeckFream(); });
}

// The number of cells drives the loop, and at() throws if the page has fewer items than that.
// Items beyond the last cell are not shown.
void ShopManager::ReadyPage() {
    currentShopItemPage = &shopDataConfig->GetShopItemPage(itemRarity);
    for (size_t i = 0; i < shopItemsCommon.size(); ++i) {
        shopItemsCommon[i]->Init(currentShopItemPage->shopItems.at(i), currentShopItemPage->pageColor);
        shopItemsCommon[i]->SetFrameActive(false);
    }
    coinCostText->text = std::to_string(currentShopItemPage->costGetSkin);
    adRewardText->text = std::to_string(currentShopItemPage->adRandomunlockReward);
}

// Works once per opening: openOnce is cleared here and set again by CloseShop, so later page
// changes leave the frames alone. A worn skin that belongs to another page has no cell here, and
// then no frame is lit.
void ShopManager::ReCkeckFream() {
    if (!openOnce) return;
    openOnce = false;
    HideAllFrames();
    if (ShopItemUI* cell = CellOf(PlayerData::Get().PlayerType)) cell->SetFrameActive(true);
}

// Three outcomes depend on the cell. Without its face shown it becomes the selection, but gets no
// frame and leaves the preview as it was; with the face shown but not unlocked it is previewed and
// framed; unlocked, it is also worn at once.
void ShopManager::OnSelectSkinItemEvent(ShopItemUI* shopItemUI) {
    if (!shopItemUI) {
        engine::Log::Info("shopItemUI==null");
        return;
    }
    if (!shopItemUI->getShopItem()) {
        engine::Log::Info("shopItemUI getShopItem ==null");
        return;
    }
    const std::string name = shopItemUI->getShopItem()->GetSkinName();
    const bool open = shopItemUI->inShowFace();
    currentSelectShopItem = shopItemUI;
    HideAllFrames();
    if (open) {
        LoadSkinPreview(name);
        if (shopItemUI->isUnlock()) Wear(name);
        shopItemUI->SetFrameActive(true);
    }
    SwitchBtnInfo();
}

// Models are reused by object name, which is why a new one is renamed to its skin. If no model can
// be made, the function returns before touching currentSkin, so the previous preview stays
// visible.
void ShopManager::LoadSkinPreview(const std::string& skinName) {
    engine::Ref<Skin> model;
    for (const engine::Ref<Skin>& made : shopSkinBuffer)
        if (made && made->gameObject().name() == skinName) model = made;
    if (!model) {
        engine::GameObject* object = FactoryHepler::instance ? FactoryHepler::instance->GetNewSkin(skinName, RoleType::Player) : nullptr;
        if (!object) return;
        object->SetName(skinName);
        object->transform().SetParent(skinPreView.Get(), false);
        object->transform().SetLocalPosition({0, 0, 0});
        object->transform().SetLocalRotation(engine::Quat::Identity());
        model = object->GetComponent<Skin>();
        if (!model) return;
        shopSkinBuffer.push_back(model);
        model->SetKinematic();
        model->SetPlayerPuppet();
        model->SetLayer(kPreviewLayer);
    }
    // The old model is hidden before the new one is shown. When both are the same model it ends up
    // active, and a random dance is started again.
    if (currentSkin) currentSkin->gameObject().SetActive(false);
    currentSkin = model;
    currentSkin->gameObject().SetActive(true);
    currentSkin->PlayDanceRandom();
}

// Hides the four unlock buttons, then shows those that apply. A fully owned page gets none, and a
// selected skin still to be earned by videos gets only its own button. Otherwise page 0 offers the
// random-unlock video and the coin unlock, while page 3, for example, offers the coin-reward video
// and the coin unlock.
void ShopManager::SwitchBtnInfo() {
    engine::Log::Info(std::string("---------SwitchBtnInfo----------- currentSelectShopItem != null ") +
                      TrueFalse(static_cast<bool>(currentSelectShopItem)));
    for (engine::Button* button : {videoGetRewardBtn.Get(), videoToRandomUnlockBtn.Get(), unlockWithCoinsBtn.Get(),
                                   onlyUnlockWithAdsBtn.Get()})
        button->gameObject().SetActive(false);
    if (!currentShopItemPage || CheckPageAllGot(currentShopItemPage->id)) return;
    if (currentSelectShopItem && !currentSelectShopItem->isUnlock() && currentSelectShopItem->isVideoUnlock()) {
        onlyUnlockWithAdsBtn->gameObject().SetActive(true);
        return;
    }
    videoToRandomUnlockBtn->gameObject().SetActive(currentShopItemPage->id == 0);
    videoGetRewardBtn->gameObject().SetActive(currentShopItemPage->id > 0);
    unlockWithCoinsBtn->gameObject().SetActive(true);
    CheckBtnStates();
}

// Only the random-unlock video button is ever greyed out here: it needs both a skin to draw and a
// cached video. The coin button stays tappable, since a tap without enough coins brings up the
// hint.
void ShopManager::CheckBtnStates() {
    if (!currentShopItemPage) return;
    videoToRandomUnlockBtn->interactable = CurrentPageCanRandomUnLock() && AdsController::instance().CacheVideoAds();
}

// The pending_ test keeps a reserved skin from being drawn a second time before it is granted. It
// also keeps skin names unique in pending_, which lets Pending look entries up by name.
bool ShopManager::SkinCanToUnLock(const ShopItemUI* shopItemUI) const {
    if (!shopItemUI || !shopItemUI->getShopItem()) return false;
    const ShopItem& item = *shopItemUI->getShopItem();
    return !shopItemUI->isUnlock() && shopItemUI->levelUpLocked() && item.onlyAdsUnlockTimes < 1 &&
           std::none_of(pending_.begin(), pending_.end(),
                        [&](const PendingUnlock& unlock) { return unlock.skin == item.GetSkinName(); });
}

bool ShopManager::CurrentPageCanRandomUnLock() const {
    return std::any_of(shopItemsCommon.begin(), shopItemsCommon.end(),
                       [this](const engine::Ref<ShopItemUI>& cell) { return SkinCanToUnLock(cell.Get()); });
}

// Ownership is read from the player's record and not from the cells, so this also answers for
// pages that are not on display.
bool ShopManager::CheckPageAllGot(int pageId) const {
    const ShopItemPage& page = shopDataConfig->GetShopItemPage(static_cast<ItemRarity>(pageId));
    const PlayerData& record = PlayerData::Get();
    return std::all_of(page.shopItems.begin(), page.shopItems.end(),
                       [&](const ShopItem& item) { return record.HadSkin(item.GetSkinName()); });
}

bool ShopManager::PageHadUnlockItem(int pageId) const {
    if (CheckPageAllGot(pageId)) return false;
    const ShopItemPage& page = shopDataConfig->GetShopItemPage(static_cast<ItemRarity>(pageId));
    return PlayerData::Get().Coins >= page.costGetSkin && CurrentPageCanRandomUnLock();
}

// The dots are worked out afresh on each call and do not follow the record by themselves. Code
// that changes the balance or reserves a skin has to call this afterwards.
void ShopManager::UpdateShopTapNotific() {
    for (size_t i = 0; i < shopTabs.size(); ++i) shopTabs[i]->SetNotific(PageHadUnlockItem(static_cast<int>(i)));
}

// Reserves first, pays second, and starts the sequence last. A balance equal to the price is
// enough: with 500 coins and a price of 500 the skin is drawn and 0 remain. The deduction is made
// in memory here and is stored by the flush in Grant.
void ShopManager::TryCoinsUnlockSkin() {
    const int price = currentShopItemPage->costGetSkin;
    if (PlayerData::Get().Coins >= price) {
        // Nothing is paid unless a skin can be drawn for it.
        ShopItemUI* cell = ReserveCandidate("coins");
        if (!cell) {
            engine::Log::Info("TryCoinsUnlockSkin: no skin of this page can be drawn");
            return;
        }
        PlayerData::Get().Coins -= price;
        // The entry was added by ReserveCandidate just above, so the lookup finds it. Grant needs
        // the price to report the coins spent; a video unlock leaves it at 0.
        Pending(cell->getShopItem()->GetSkinName())->price = price;
        UpdateCoinsText();
        StartCoroutine(RandomUnlockSkin(cell->getShopItem()->GetSkinName()), kRandomUnlockSequence);
        // The reservation may have taken the page's last candidate and the payment has lowered the
        // balance, so the video button and the dots are both brought up to date.
        CheckBtnStates();
        UpdateShopTapNotific();
    } else {
        engine::Log::Info("aaaaxxx");
        try {
            StartCoroutine(showTips());
        } catch (const std::exception&) {
        }
    }
}

engine::Sequence ShopManager::showTips() {
    tips->SetActive(true);
    co_await engine::WaitForSeconds(kTipsSeconds);
    tips->SetActive(false);
}

// Nothing is reserved while the video plays. The draw is made when the reward is confirmed, from
// the page on display at that moment, and an unearned video leaves no entry behind.
void ShopManager::TryRandomUnlockSkinWithAd() {
    const engine::Ref<ShopManager> self(this);
    AdsController::instance().PlayVideoAds([self](bool earned) {
        if (!self) return;
        if (!earned) {
            engine::Log::Info("ssssssssssssssss3");
            return;
        }
        self->StartRandomUnlock();
    });
}

void ShopManager::StartRandomUnlock() {
    ShopItemUI* cell = ReserveCandidate("video");
    if (!cell) {
        engine::Log::Info("TryRandomUnlockSkinWithAd: no skin of this page can be drawn");
        return;
    }
    // A video answered after the shop closed grants at once.
    if (!isActiveAndEnabled()) {
        // The entry just reserved is in pending_, so this call grants and wears it without a
        // sequence.
        FinishUnlocksUnderWay();
        return;
    }
    StartCoroutine(RandomUnlockSkin(cell->getShopItem()->GetSkinName()), kRandomUnlockSequence);
}

// Adding to pending_ can move its elements, so a pointer obtained from Pending must not be kept
// across a wait, during which another unlock may be reserved.
ShopItemUI* ShopManager::ReserveCandidate(const char* how) {
    std::vector<ShopItemUI*> candidates;
    for (const engine::Ref<ShopItemUI>& cell : shopItemsCommon)
        if (SkinCanToUnLock(cell.Get())) candidates.push_back(cell.Get());
    if (candidates.empty()) return nullptr;
    ShopItemUI* picked = ArrayHelper::Random(candidates);
    pending_.push_back({picked->getShopItem()->GetSkinName(), engine::Ref<ShopItemUI>(picked), how});
    return picked;
}

ShopManager::PendingUnlock* ShopManager::Pending(const std::string& skin) {
    for (PendingUnlock& unlock : pending_)
        if (unlock.skin == skin) return &unlock;
    return nullptr;
}

// The name is taken by value because the sequence outlives the caller's temporary string. After
// each wait the entry is looked up again, since FinishUnlocksUnderWay may have completed and
// removed it; the sequence then ends without granting twice.
engine::Sequence ShopManager::RandomUnlockSkin(std::string skin) {
    HideAllFrames();
    co_await engine::WaitForEndOfFrame{};
    PendingUnlock* unlock = Pending(skin);
    if (!unlock) co_return;
    Grant(*unlock);
    // Copied out of the entry because it is used after the next wait, when the entry pointer may
    // no longer be valid.
    const engine::Ref<ShopItemUI> cell = unlock->cell;
    // The cell may have been refilled by a page change since the draw, so it is touched only if it
    // still shows this skin.
    const bool shown = cell && cell->getShopItem() && cell->getShopItem()->GetSkinName() == skin;
    if (shown) {
        cell->SetFrameActive(true);
        cell->RefrenUI();
    }
    co_await engine::WaitForSeconds(kWearDelay);
    if (!Pending(skin)) co_return;
    // Removed before the skin is worn, so the unlock no longer counts as under way when the
    // buttons are set.
    std::erase_if(pending_, [&](const PendingUnlock& u) { return u.skin == skin; });
    // If the player changed page during the delay, the cell now holds another item. The skin is
    // then worn directly, leaving the selection and the preview of the new page untouched.
    if (cell && cell->getShopItem() && cell->getShopItem()->GetSkinName() == skin) {
        OnSelectSkinItemEvent(cell.Get());
    } else {
        Wear(skin);
    }
    SwitchBtnInfo();
}

// Can be called again for the same entry: the granted flag makes later calls do nothing, so
// ownership, save and trace events happen once.
void ShopManager::Grant(PendingUnlock& unlock) {
    if (unlock.granted) return;
    unlock.granted = true;
    PlayerData& record = PlayerData::Get();
    record.GotNewSkin(unlock.skin);
    // The price and the skin are stored together: a run killed in between keeps neither.
    record.FlushData();
    // The balance was already reduced at purchase. With 1000 coins and a price of 300, this
    // reports a balance of 700 and a change of -300.
    if (unlock.price > 0) GameTrace::Coins(record.Coins, -unlock.price);
    SkinGranted(unlock.skin, unlock.how);
}

// The entries are moved to a local list first, so pending_ is already empty while they are
// processed and a second call finds nothing to do. Skins are worn in the order they were reserved,
// which leaves the last one on.
void ShopManager::FinishUnlocksUnderWay() {
    std::vector<PendingUnlock> underWay = std::move(pending_);
    // A moved-from vector is only guaranteed to be valid, not empty, so it is cleared explicitly.
    pending_.clear();
    for (PendingUnlock& unlock : underWay) {
        Grant(unlock);
        Wear(unlock.skin);
    }
    StopCoroutine(kRandomUnlockSequence);
}

// Assigns through a reference into the player's record. Choosing the skin already worn returns
// early, so the trace shows changes and not repeated taps.
void ShopManager::Wear(const std::string& skinName) {
    std::string& worn = PlayerData::Get().PlayerType;
    if (worn == skinName) return;
    worn = skinName;
    Trace::Emit("skin_worn", [&] { return Trace::Fields{{"skin", skinName}}; });
}

void ShopManager::OnClickEarn() {
    const engine::Ref<ShopManager> self(this);
    AdsController::instance().PlayVideoAds([self](bool earned) {
        engine::Log::Info(TrueFalse(earned));
        if (!self) return;
        if (!earned) {
            engine::Log::Info("ssssssssssssssss1");
            return;
        }
        // The reward is added before the next two calls because the dots compare the new balance
        // with the page prices.
        self->UpdateCoinsTextWithFly(self->currentShopItemPage->adRandomunlockReward);
        self->CheckBtnStates();
        self->UpdateShopTapNotific();
    });
}

// Captures the catalogue item and not the cell, which may show another page's skin by the time the
// video ends. If the selection is missing or is not a video skin, the item is null and the answer
// changes nothing.
void ShopManager::OnClickUnlockOnlyAdsBtn() {
    // The skin selected now is the one the video is for, whatever is selected when the answer comes.
    const ShopItemUI* selected = currentSelectShopItem.Get();
    const ShopItem* item = selected && selected->isVideoUnlock() ? selected->getShopItem() : nullptr;
    const engine::Ref<ShopManager> self(this);
    AdsController::instance().PlayVideoAds([self, item](bool earned) {
        if (!earned) {
            engine::Log::Info("ssssssssssssssss2");
            return;
        }
        if (!self || !item) return;
        const std::string skin = item->GetSkinName();
        PlayerData& record = PlayerData::Get();
        // The progress call comes first in the condition, so it runs even for a skin already
        // owned. If 3 videos are needed, a returned 2 leaves the skin locked and 3 grants it; the
        // ownership test stops a further video from granting it again.
        if (record.SetSkinAdGetProgress(skin, 1) >= item->onlyAdsUnlockTimes && !record.HadSkin(skin)) {
            record.GotNewSkin(skin);
            record.FlushData();
            SkinGranted(skin, "ads");
        }
        if (ShopItemUI* cell = self->CellOf(skin)) cell->RefrenUI();
        self->SwitchBtnInfo();
    });
}

void ShopManager::UpdateCoinsText() {
    // A count-up still running would end on the balance it started for.
    coinsCountUp_.Kill();
    coinsText->text = std::to_string(PlayerData::Get().Coins);
    if (MainPage::instance) MainPage::instance->UpdateCoins();
}

// The reward is booked and saved before any animation, so closing the shop midway loses nothing.
// From 200 coins with a reward of 100, the record holds 300 at once while the shop's label counts
// from 200 to 300.
void ShopManager::UpdateCoinsTextWithFly(int reward) {
    PlayerData& record = PlayerData::Get();
    const int start = record.Coins;
    record.Coins += reward;
    record.FlushData();
    GameTrace::Coins(record.Coins, reward);
    if (MainPage::instance) MainPage::instance->UpdateCoins();
    const engine::Ref<ShopManager> self(this);
    const auto countUp = [self, start] {
        if (self) self->UpdateCoinsAnim(static_cast<float>(start), kCoinsCountUpSeconds);
    };
    if (FlyCoinsEffect::instance) {
        FlyCoinsEffect::instance->ShowFlyEffect(videoGetRewardBtn->transform().position(), coinsText->transform().position(),
                                                countUp, nullptr, kCoinsCountUpSeconds);
    } else {
        countUp();
    }
}

// A previous count-up is stopped first so that two never write the label together. Fractions are
// cut off, so 249.7 appears as 249.
void ShopManager::UpdateCoinsAnim(float startNum, float time) {
    const float end = static_cast<float>(PlayerData::Get().Coins);
    // The getter and the setter share this value on the heap because both outlive this call.
    auto shown = std::make_shared<float>(startNum);
    const engine::Ref<engine::Text> label = coinsText;
    coinsCountUp_.Kill();
    coinsCountUp_ = world().tweens().To([shown] { return *shown; },
                                        [shown, label](float value) {
                                            *shown = value;
                                            if (label) label->text = std::to_string(static_cast<int>(std::trunc(value)));
                                        },
                                        end, time);
    world().tweens().Bind(coinsCountUp_, *coinsText);
}

// Unlocks are completed before SetPlayer, so the player is dressed in the skin just drawn. Hiding
// the screen comes last, and OnDisable then finds pending_ empty. Clearing the selection lets the
// next page shown select the worn skin's cell.
void ShopManager::CloseShop() {
    FinishUnlocksUnderWay();
    currentSelectShopItem = nullptr;
    openOnce = true;
    // The hint's sequence stops with the screen; it must not be left showing for the next opening.
    tips->SetActive(false);
    if (GameManager::instance) GameManager::instance->SetPlayer();
    canvasGroup->gameObject().SetActive(false);
}

void ShopManager::HideAllFrames() {
    for (const engine::Ref<ShopItemUI>& cell : shopItemsCommon) cell->SetFrameActive(false);
}

ShopItemUI* ShopManager::CellOf(const std::string& skinName) const {
    for (const engine::Ref<ShopItemUI>& cell : shopItemsCommon)
        if (cell && cell->getShopItem() && cell->getShopItem()->GetSkinName() == skinName) return cell.Get();
    return nullptr;
}

// The catalogue is checked against the number of cells because ReadyPage needs an item for each
// one. Without a factory in the scene, the template test answers false for every skin it is asked
// about.
engine::ContentErrors ShopManager::CheckContent(const engine::World& world) {
    const engine::Ref<ShopManager> shop = world.FindObjectOfType<ShopManager>(true);
    if (!shop) return {};
    if (!shop->shopDataConfig) return {{"", engine::ObjectPath(shop->gameObject()), "ShopManager.shopDataConfig", "the shop names no catalogue"}};
    const engine::Ref<FactoryHepler> factory = world.FindObjectOfType<FactoryHepler>(true);
    std::vector<ItemRarity> tabs;
    for (const engine::Ref<ShopTab>& tab : shop->shopTabs)
        if (tab) tabs.push_back(tab->itemRarity);
    const ShopDataConfig& config = *shop->shopDataConfig;
    return ShopCatalogue::CheckAgainstShop(config, ShopCatalogue::FileOf(config), shop->shopItemsCommon.size(), tabs,
                                           [&](const std::string& skin) { return factory && factory->FindTemplate(skin); });
}

}  // namespace game
