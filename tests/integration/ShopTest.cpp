// The skin shop in the real game: its first opening, the cells' looks and the buttons per situation,
// the four ways to unlock, the tab dots, reopening, closing, a restart, and what it saves and traces.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/ActiveRagdoll.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/CameraImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/FlyCoinsEffect.h"
#include "tests/integration/ShopFixture.h"

namespace integration {
namespace {

using game::ItemRarity;
constexpr float kFrame = 1.0f / 60.0f;

// Opening works on a record that owns nothing but Skin_Good_0, so the page, the preview and the
// frame are all derived from that one worn skin.
TEST(Shop, TheFirstOpeningOnANewRecordShowsTheGoodPageWithTheDefaultSkinDancingAndFramedAFrameCheckLater) {
    ShopGame game;
    game.Open();
    auto& shop = game.shop();
    EXPECT_TRUE(shop.isOpen());
    EXPECT_EQ(shop.pageOnDisplay(), ItemRarity::Good);
    for (size_t i = 0; i < shop.shopItemsCommon.size(); ++i)
        EXPECT_EQ(game.cell(i).getShopItem(), &game.page(ItemRarity::Good).shopItems[i]) << "cell " << i;
    // An ASSERT, because the lines after it dereference the preview and would crash on null.
    ASSERT_NE(shop.previewSkin(), nullptr);
    EXPECT_EQ(shop.previewSkin()->gameObject().name(), "Skin_Good_0");
    EXPECT_TRUE(shop.previewSkin()->gameObject().activeInHierarchy());
    EXPECT_EQ(shop.previewSkin()->gameObject().layer(), game::ShopManager::kPreviewLayer);
    // The worn skin's cell is selected; 0.05 s later the frame check leaves exactly its frame.
    game.cell(4).SetFrameActive(true);
    // Cell 4's frame is switched on by hand as a stray. At 0.04 s the check has not run, so cells
    // 0 and 4 both show; at 0.06 s it has, and the stray is gone. The check therefore clears wrong
    // frames as well as setting the right one.
    game.Run(0.04);
    EXPECT_EQ(game.Framed(), (std::vector<size_t>{0, 4}));
    game.Run(0.02);
    EXPECT_EQ(game.Framed(), (std::vector<size_t>{0}));
    // The order is that of Buttons(): reward video, video random unlock, coin unlock, ads item.
    // The first page offers the random unlock for a video where the later pages offer coins for
    // one.
    EXPECT_EQ(game.Buttons(), (std::vector<bool>{false, true, true, false}));
    EXPECT_TRUE(shop.videoToRandomUnlockBtn->interactable) << "page 0 has skins to draw";
    EXPECT_EQ(shop.coinCostText->text, std::to_string(game.page(ItemRarity::Good).costGetSkin));
    EXPECT_EQ(shop.adRewardText->text, std::to_string(game.page(ItemRarity::Good).adRandomunlockReward));
    EXPECT_EQ(game.Events("screen").back()["name"], "shop");
}

TEST(Shop, ThePreviewLayerIsDrawnOnlyByTheShopsCameraAndOnlyWhileTheShopIsOpen) {
    ShopGame game;
    const auto pictures = game.app().world().FindObjectsOfType<engine::CameraImage>(true);
    ASSERT_EQ(pictures.size(), 1u);
    const engine::Camera& preview = *pictures[0]->camera;
    EXPECT_TRUE(preview.rendersToTexture());
    // A culling mask holds one bit per layer, so equality, rather than a test of that bit, also
    // proves that this camera draws no other layer.
    EXPECT_EQ(preview.cullingMask, 1u << game::ShopManager::kPreviewLayer);
    // The preview camera is skipped by address; every other camera found must leave the layer out,
    // or the dancing skin would appear in its picture too.
    for (const auto& camera : game.app().world().FindObjectsOfType<engine::Camera>(true))
        if (camera.Get() != &preview) {
            EXPECT_FALSE(camera->Shows(game::ShopManager::kPreviewLayer)) << camera->gameObject().name();
        }
    // The camera is checked before, during and after an opening, so that one left enabled by
    // CloseShop fails here as well as one enabled from the start.
    EXPECT_FALSE(preview.enabled());
    game.Open();
    EXPECT_TRUE(preview.enabled());
    EXPECT_TRUE(game.shop().previewSkin()->transform().IsChildOf(*game.shop().skinPreView));
    game.shop().CloseShop();
    EXPECT_FALSE(preview.enabled());
}

TEST(Shop, ACellHasOneOfFourLooks) {
    ShopGame game;
    game.Open();
    // Level 3 splits the cases below: required levels 2 and 3 are met and 10 is not. The last case
    // asks for exactly 3, so an equal level has to count as met.
    game.record().Level = 3;
    // The record is keyed by the full skin name, while the items below carry it without "Skin_".
    // The "1/3" badge appears only if the cell looks its progress up under the name with the
    // prefix.
    game.record().SetSkinAdGetProgress("Skin_Test_Ads", 1);
    game.record().GotNewSkin("Skin_Test_OwnedLater");
    struct Case {
        const char* look;
        game::ShopItem item;
        bool open;
        const char* adsBadge;    // empty: hidden
        const char* levelBadge;  // empty: hidden
    };
    const auto item = [](const char* name, int level, int ads) {
        game::ShopItem i;
        i.itemName = name;
        i.unlockLevel = level;
        i.onlyAdsUnlockTimes = ads;
        return i;
    };
    // The cases also fix which rule wins. Owning beats the level: level 10 is asked for at level 3
    // and the cell is still open. An unmet level beats the videos: Test_Ads with level 10 shows
    // "Lv.10" and hides its 1/3.
    const std::vector<Case> cases = {
        {"owned, above its level", item("Test_OwnedLater", 10, 0), true, "", ""},
        {"owned by default", item("Good_0", 0, 0), true, "", ""},
        {"earned by videos", item("Test_Ads", 2, 3), true, "1/3", ""},
        {"earned by videos, level not met", item("Test_Ads", 10, 3), false, "", "Lv.10"},
        {"waiting for a level", item("Test_Level", 10, 0), false, "", "Lv.10"},
        {"for a random unlock", item("Test_Random", 3, 0), false, "", ""},
    };
    // The two colors differ in every channel except alpha, so a cell that swaps face and back
    // color fails.
    const game::PageColor colors{{0.9f, 0.95f, 1, 1}, {0.2f, 0.3f, 0.8f, 1}};
    game::ShopItemUI& cell = game.cell(0);
    for (const Case& c : cases) {
        // One cell is initialised again for each case, so Init must also undo what the case before
        // left: the "1/3" badge of the third case has to be hidden again in the fourth.
        cell.Init(c.item, colors);
        EXPECT_EQ(cell.inShowFace(), c.open) << c.look;
        EXPECT_EQ(cell.skinClosedImage->gameObject().activeSelf(), !c.open) << c.look;
        EXPECT_EQ(cell.skinClosedImage->color, c.open ? engine::Color::White() : colors.backColor) << c.look;
        EXPECT_EQ(cell.backgroundImage->color, colors.faceColor) << c.look;
        EXPECT_EQ(cell.selectFrameImage->color, colors.backColor) << c.look;
        // The first character of the expected text is compared with zero, which makes an empty
        // string mean a hidden badge. The text itself is compared only for a badge that shows, as
        // a hidden one may keep old text.
        EXPECT_EQ(cell.adstf->gameObject().activeSelf(), *c.adsBadge != 0) << c.look;
        if (*c.adsBadge) {
            EXPECT_EQ(cell.adsProgressText->text, c.adsBadge) << c.look;
        }
        EXPECT_EQ(cell.requestLevelTf->gameObject().activeSelf(), *c.levelBadge != 0) << c.look;
        if (*c.levelBadge) {
            EXPECT_EQ(cell.unlockLevelText->text, c.levelBadge) << c.look;
        }
    }
    // Earned by videos stays a video skin once owned.
    game.record().GotNewSkin("Skin_Test_Ads");
    // The third case's item again, now owned: the progress badge goes, but isVideoUnlock still
    // follows the item and not the ownership.
    cell.Init(cases[2].item, colors);
    EXPECT_TRUE(cell.isVideoUnlock());
    EXPECT_FALSE(cell.adstf->gameObject().activeSelf());
}

TEST(Shop, ACellReportsEachTapOnceHoweverOftenItIsBound) {
    ShopGame game;
    game.Open();
    game::ShopItemUI& cell = game.cell(2);
    // The cell was already given its item by the opening, and two more Init calls follow. If Init
    // added a listener without dropping the former one, the count would exceed one and a single
    // tap would be reported several times.
    cell.Init(*cell.getShopItem(), game.page(ItemRarity::Good).pageColor);
    cell.Init(*cell.getShopItem(), game.page(ItemRarity::Good).pageColor);
    EXPECT_EQ(cell.selectBtn->onClick.listenerCount(), 1u);
    game.Tap(2);
    EXPECT_EQ(game.shop().selectedCell(), &cell);
}

TEST(Shop, ATabAlreadyOnStillOpensItsPageAndOnlyTheTabOnShowsItsLabel) {
    ShopGame game;
    // The toggle is set on silently before the opening. Turning it on again is then no change, so
    // an opening that relied on the toggle's change notice to load the page would show none.
    game.tab(ItemRarity::Good).GetComponent<engine::Toggle>()->SetIsOnWithoutNotify(true);
    game.Open();
    EXPECT_EQ(game.shop().pageOnDisplay(), ItemRarity::Good);
    game.Tap(ItemRarity::Best);
    EXPECT_EQ(game.shop().pageOnDisplay(), ItemRarity::Best);
    for (ItemRarity r : {ItemRarity::Good, ItemRarity::Fine, ItemRarity::Rare, ItemRarity::Epic, ItemRarity::Best})
        EXPECT_EQ(game.tab(r).labalInCheckmark->gameObject().activeInHierarchy(), r == ItemRarity::Best)
            << game::ItemRarityName(r);
}

// What a thumb taps: at least 126 canvas pixels square, 21 apart, inside 48 of the sides and the bottom
// and 96 of the top, on the 1080 x 1920 canvas.
TEST(Shop, EveryTargetIsThumbSizedApartAndInsideTheSafeMargins) {
    ShopGame game;
    // With the screen as large as the canvas, the screen corners read below are in canvas pixels
    // and can be compared with the limits directly.
    game.app().input().SetScreenSize(1080, 1920);
    game.Open();
    auto& shop = game.shop();
    struct Target {
        std::string name;
        engine::Component* widget;
        bool unlock;  // of the unlock buttons, only the reward or the random video shows with the coin one
    };
    std::vector<Target> targets = {{"close", shop.closeBtn.Get(), false},
                                   {"reward video", shop.videoGetRewardBtn.Get(), true},
                                   {"video unlock", shop.videoToRandomUnlockBtn.Get(), true},
                                   {"coin unlock", shop.unlockWithCoinsBtn.Get(), true},
                                   {"ads unlock", shop.onlyUnlockWithAdsBtn.Get(), true}};
    // Tells whether two targets can be on the screen together; pairs that cannot are spared the
    // distance check. A pair with a tab, a cell or the close button counts as together. Among the
    // unlock buttons, coins with reward video gives true, coins with ads unlock gives false, and
    // reward video with video unlock gives false. Both orders of a pair are handled, since the
    // coin button may come first or second.
    const auto together = [&](size_t i, size_t j) {
        if (!targets[i].unlock || !targets[j].unlock) return true;
        return targets[i].widget == shop.unlockWithCoinsBtn.Get() ? targets[j].widget != shop.onlyUnlockWithAdsBtn.Get()
               : targets[j].widget == shop.unlockWithCoinsBtn.Get() ? targets[i].widget != shop.onlyUnlockWithAdsBtn.Get()
                                                                     : false;
    };
    for (size_t i = 0; i < shop.shopTabs.size(); ++i) targets.push_back({"tab " + std::to_string(i), shop.shopTabs[i].Get(), false});
    for (size_t i = 0; i < shop.shopItemsCommon.size(); ++i) targets.push_back({"cell " + std::to_string(i), shop.shopItemsCommon[i].Get(), false});
    // Everything is switched on before the layout runs, including unlock buttons that do not show
    // at the same time, so that each target's rectangle is measured in one pass.
    for (const Target& t : targets) t.widget->gameObject().SetActive(true);
    game.app().ui().UpdateLayout();

    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const Target& t : targets) {
        const auto corners = t.widget->gameObject().GetComponent<engine::RectTransform>()->ScreenCorners();
        Box b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        // The box starts as a point at the first corner and grows over the others, which makes the
        // result independent of the order of the corners.
        for (const engine::Vec2 c : corners) b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
        EXPECT_GE(b.x1 - b.x0, 126) << t.name;
        EXPECT_GE(b.y1 - b.y0, 126) << t.name;
        EXPECT_GE(b.x0, 48) << t.name;
        // The upper bounds come to 1032 across and 1824 up. The wider margin of 96 belongs to the
        // top, and it is applied to y1 because y grows upwards.
        EXPECT_LE(b.x1, 1080 - 48) << t.name;
        EXPECT_GE(b.y0, 48) << t.name;
        EXPECT_LE(b.y1, 1920 - 96) << t.name;
        boxes.push_back(b);
    }
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j) {
            if (!together(i, j)) continue;
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            // The largest of the four signed distances is the gap along the axis that separates
            // the boxes best, and it is negative when they overlap. For two boxes in one row, at x
            // 100 to 226 and 250 to 376, the values are -276, 24, -126 and -126, so the gap is 24
            // and passes. Diagonal neighbours need the 21 pixels along one axis only.
            const float gap = std::max({a.x0 - b.x1, b.x0 - a.x1, a.y0 - b.y1, b.y0 - a.y1});
            EXPECT_GE(gap, 21) << targets[i].name << " and " << targets[j].name;
        }
}

TEST(Shop, TheButtonsFollowThePageAndTheSelection) {
    ShopGame game;
    // A high level keeps level requirements from deciding the result, so the video skin tapped
    // below counts as having its level met.
    game.record().Level = 30;
    game.Open();
    struct Case {
        const char* situation;
        ItemRarity page;
        std::vector<size_t> unowned;  // of that page
        std::optional<size_t> tap;
        std::vector<bool> buttons;  // reward video, video unlock, coins, ads item
    };
    // Good_7 is earned by videos, Good_1 by a random unlock.
    const std::vector<Case> cases = {
        {"page 0", ItemRarity::Good, {1, 7}, std::nullopt, {false, true, true, false}},
        {"page 0, a random-unlock skin selected", ItemRarity::Good, {1, 7}, 1, {false, true, true, false}},
        {"a video skin selected, its level met", ItemRarity::Good, {1, 7}, 7, {false, false, false, true}},
        {"pages 1 to 4", ItemRarity::Rare, {0}, std::nullopt, {true, false, true, false}},
        {"every skin of the page owned", ItemRarity::Epic, {}, std::nullopt, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // OwnPageBut only adds skins, and the record is shared by all cases. A later case on the
        // same page can therefore leave the same skins unowned or fewer, but not more; the three
        // Good cases all keep 1 and 7.
        game.OwnPageBut(c.page, c.unowned);
        game.Tap(c.page);
        // The dereferenced value is a size_t and picks the overload that taps a cell, whereas the
        // line above taps a tab.
        if (c.tap) game.Tap(*c.tap);
        EXPECT_EQ(game.Buttons(), c.buttons) << c.situation;
    }
}

TEST(Shop, CoinsShortLogTheHintForTwoSecondsAndChangeNothing) {
    ShopGame game;
    // One coin below the price is the nearest balance that must still be refused.
    game.record().Coins = game.page(ItemRarity::Good).costGetSkin - 1;
    game.Open();
    // A copy taken before the click; a reference would follow the record and make the comparison
    // at the end compare the list with itself.
    const std::vector<std::string> owned = game.record().skinGotList;
    // The log is hooked after the opening, so lines written by the opening are not counted. Count
    // compares whole lines, not parts of them.
    ShopLog log;
    game.shop().unlockWithCoinsBtn->Click();
    EXPECT_EQ(log.Count("aaaaxxx"), 1);
    EXPECT_TRUE(game.shop().tips->activeSelf());
    // The two checks stand close on either side of two seconds: the hint still shows at 1.95 s and
    // is gone at 2.05 s.
    game.Run(1.95);
    EXPECT_TRUE(game.shop().tips->activeSelf());
    game.Run(0.1);
    EXPECT_FALSE(game.shop().tips->activeSelf());
    EXPECT_EQ(game.record().Coins, game.page(ItemRarity::Good).costGetSkin - 1);
    EXPECT_EQ(game.record().skinGotList, owned);
}

TEST(Shop, ACoinUnlockPaysAtOnceOwnsAndFramesAtTheEndOfTheFrameAndIsWornAFifthOfASecondLater) {
    ShopGame game;
    const int price = game.page(ItemRarity::Good).costGetSkin;
    // The 30 coins on top make a remainder that shows exactly the price was taken, and not the
    // whole balance.
    game.record().Coins = price + 30;
    game.Open();
    // This lets the frame check 0.05 s after the opening pass. Otherwise it could still place the
    // worn skin's frame and disturb the frame checks below.
    game.Run(0.1);
    game.shop().unlockWithCoinsBtn->Click();
    // No frame has run since the click, so the payment and both counters must change within the
    // click itself, while the grant waits.
    EXPECT_EQ(game.record().Coins, 30);
    EXPECT_EQ(game.shop().coinsText->text, "30");
    EXPECT_EQ(game::MainPage::instance->coinsText->text, "30");
    EXPECT_EQ(game.record().skinGotList.size(), 1u) << "nothing is granted before the end of the frame";
    EXPECT_TRUE(game.Framed().empty());

    game.Frame();
    ASSERT_EQ(game.record().skinGotList.size(), 2u);
    // The skin is drawn at random, so its name is read from the end of the owned list, where new
    // skins are added, and the other checks compare against it.
    const std::string won = game.record().skinGotList.back();
    ASSERT_EQ(game.Framed().size(), 1u);
    const size_t cell = game.Framed()[0];
    EXPECT_EQ(game.SkinOf(cell), won);
    EXPECT_TRUE(game.cell(cell).inShowFace()) << "its open picture now shows";
    EXPECT_EQ(game.record().PlayerType, "Skin_Good_0");

    // Counted from the grant, 0.15 s lies before the change of clothes at 0.2 s and the further
    // 0.1 s takes it to 0.25 s, past it.
    game.Run(0.15);
    EXPECT_EQ(game.record().PlayerType, "Skin_Good_0");
    game.Run(0.1);
    EXPECT_EQ(game.record().PlayerType, won);
    EXPECT_EQ(game.shop().previewSkin()->gameObject().name(), won);
    EXPECT_EQ(game.shop().selectedCell(), &game.cell(cell));

    const auto granted = game.Events("skin_granted");
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0]["skin"], won);
    EXPECT_EQ(granted[0]["how"], "coins");
    EXPECT_EQ(game.Events("skin_worn").back()["skin"], won);
    // The trace gives the balance after the payment and the signed change, hence a negative delta
    // for a purchase.
    const auto coins = game.Events("coins").back();
    EXPECT_EQ(coins["coins"], 30);
    EXPECT_EQ(coins["delta"], -price);
}

TEST(Shop, AVideoRandomUnlockOnTheFirstPageGrantsASkinAndAnUnearnedVideoNothing) {
    ShopGame game;
    game.Open();
    ShopLog log;
    game.shop().videoToRandomUnlockBtn->Click();
    // The unearned answer comes first, so the earned one also shows that a failed video leaves the
    // button usable for another try.
    game.AnswerVideo(false);
    EXPECT_EQ(log.Count("ssssssssssssssss3"), 1);
    // The wait is longer than the end of the frame plus the 0.2 s until a skin is worn, so a grant
    // made by mistake would have shown up by now.
    game.Run(0.3);
    EXPECT_EQ(game.record().skinGotList.size(), 1u);
    game.shop().videoToRandomUnlockBtn->Click();
    game.AnswerVideo(true);
    game.Run(0.3);
    ASSERT_EQ(game.record().skinGotList.size(), 2u);
    EXPECT_EQ(game.record().PlayerType, game.record().skinGotList.back());
    EXPECT_EQ(game.Events("skin_granted").back()["how"], "video");
    EXPECT_EQ(game.record().Coins, 0);
}

TEST(Shop, CoinsForAVideoOnPage2FlyToTheCounterWhichCountsUpFromTheFirstArrival) {
    ShopGame game;
    game.record().Coins = 40;
    game.Open();
    game.Tap(ItemRarity::Rare);
    const int reward = game.page(ItemRarity::Rare).adRandomunlockReward;
    game.shop().videoGetRewardBtn->Click();
    ShopLog log;
    game.AnswerVideo(true);
    EXPECT_EQ(log.Count("True"), 1);
    // The record is credited in full as soon as the answer arrives. The shop's counter alone lags
    // behind, so code that needs the balance must read the record and not the text.
    EXPECT_EQ(game.record().Coins, 40 + reward);
    EXPECT_EQ(game::MainPage::instance->coinsText->text, std::to_string(40 + reward)) << "the main page jumps";
    EXPECT_EQ(game.shop().coinsText->text, "40");
    EXPECT_EQ(game::FlyCoinsEffect::instance->transform().childCount(), 2) << "the template and one flight";
    // The flight is sampled at three times after the answer: at 1.55 s nothing has arrived, at
    // 2.35 s the counter is strictly between 40 and the full sum, and at 3.15 s it has reached it.
    game.Run(1.55);
    EXPECT_EQ(game.shop().coinsText->text, "40") << "before the first coin arrives";
    game.Run(0.8);
    const int midway = std::stoi(game.shop().coinsText->text);
    EXPECT_GT(midway, 40);
    EXPECT_LT(midway, 40 + reward);
    game.Run(0.8);
    EXPECT_EQ(game.shop().coinsText->text, std::to_string(40 + reward));
    EXPECT_EQ(game.Events("coins").back()["delta"], reward);

    game.shop().videoGetRewardBtn->Click();
    game.AnswerVideo(false);
    EXPECT_EQ(log.Count("ssssssssssssssss1"), 1);
    EXPECT_EQ(game.record().Coins, 40 + reward);
}

TEST(Shop, ASkinEarnedByTwoVideosShowsItsProgressThenIsOwnedWithTheNormalButtonsBack) {
    ShopGame game;
    game.Open();
    // Good_7 is earned by two videos.
    ASSERT_EQ(game.cell(7).getShopItem()->onlyAdsUnlockTimes, 2);
    // Tapping a skin that is not owned previews and frames it but leaves PlayerType alone, so the
    // preview may differ from the skin worn.
    game.Tap(7);
    EXPECT_EQ(game.shop().previewSkin()->gameObject().name(), "Skin_Good_7") << "previewed";
    EXPECT_EQ(game.Framed(), (std::vector<size_t>{7}));
    EXPECT_EQ(game.record().PlayerType, "Skin_Good_0") << "not worn";
    EXPECT_EQ(game.Buttons(), (std::vector<bool>{false, false, false, true}));
    game.shop().onlyUnlockWithAdsBtn->Click();
    game.AnswerVideo(true);
    // The cell is redrawn within the answer, with no frame run in between. One of two videos is
    // not enough, so the ads button stays for the second.
    EXPECT_EQ(game.cell(7).adsProgressText->text, "1/2");
    EXPECT_EQ(game.Buttons(), (std::vector<bool>{false, false, false, true}));
    game.shop().onlyUnlockWithAdsBtn->Click();
    game.AnswerVideo(true);
    EXPECT_TRUE(game.record().HadSkin("Skin_Good_7"));
    EXPECT_FALSE(game.cell(7).adstf->gameObject().activeSelf());
    EXPECT_EQ(game.Buttons(), (std::vector<bool>{false, true, true, false}));
    // Unlike a random unlock, a skin earned by videos is not put on when it is granted; it takes
    // another tap, as the last lines show.
    EXPECT_EQ(game.record().PlayerType, "Skin_Good_0") << "owned, not worn";
    EXPECT_EQ(game.Events("skin_granted").back()["how"], "ads");
    game.Tap(7);
    EXPECT_EQ(game.record().PlayerType, "Skin_Good_7") << "tapped again, it is worn";
}

TEST(Shop, ATabsDotShowsWhileItsPageIsNotAllOwnedAffordableAndThePageOnDisplayHasACandidate) {
    ShopGame game;
    // The price of an Epic skin plus 100 covers the Good and Epic pages but stays below the price
    // of a Best one, which separates the affordable tabs from the one that is not.
    game.record().Coins = game.page(ItemRarity::Epic).costGetSkin + 100;
    game.Open();
    EXPECT_TRUE(game.tab(ItemRarity::Epic).notificShown());
    EXPECT_TRUE(game.tab(ItemRarity::Good).notificShown());
    EXPECT_FALSE(game.tab(ItemRarity::Best).notificShown()) << "the balance does not cover its price";
    game.shop().CloseShop();

    // The Good page left with a video skin and one waiting for a level: no candidate on display.
    game.OwnPageBut(ItemRarity::Good, {7, 8});
    game.Open();
    EXPECT_FALSE(game.shop().CurrentPageCanRandomUnLock());
    // Epic is still affordable and not all owned, yet its dot is dark: the candidate condition
    // looks at the page on display, here Good, and not at the tab's own page.
    EXPECT_FALSE(game.tab(ItemRarity::Epic).notificShown());
    EXPECT_FALSE(game.tab(ItemRarity::Good).notificShown());
    game.shop().CloseShop();

    // Wearing an Epic skin, the shop opens on the Epic page, which has candidates.
    game.record().GotNewSkin("Skin_Epic_0");
    game.record().PlayerType = "Skin_Epic_0";
    game.Open();
    EXPECT_EQ(game.shop().pageOnDisplay(), ItemRarity::Epic);
    EXPECT_TRUE(game.tab(ItemRarity::Epic).notificShown());
    game.shop().CloseShop();

    game.OwnPageBut(ItemRarity::Epic, {});
    // The shop is closed before the record changes and opened again after it, as an opening is
    // what brings the dots up to date.
    game.Open();
    EXPECT_FALSE(game.tab(ItemRarity::Epic).notificShown()) << "all owned";
}

TEST(Shop, ReopeningOnTheLastPageOnlyUpdatesTheCounterAndTheDots) {
    ShopGame game;
    // Owned beforehand, so that tapping cell 2 below wears the skin and the later opening starts
    // on the page that was last shown.
    game.record().GotNewSkin("Skin_Fine_2");
    game.Open();
    game.Tap(ItemRarity::Fine);
    game.Tap(2);
    game.Run(0.1);
    game.shop().CloseShop();

    game.record().Coins = 1234;
    // Two marks are planted on cell 5: a redraw would replace the sprite and a frame check would
    // clear the frame. Both surviving the opening proves that neither ran.
    game.cell(5).skinOpenImage->sprite = "untouched";
    game.cell(5).SetFrameActive(true);
    game.Open();
    // Longer than the 0.05 s delay of the frame check, so a check started by this opening would
    // have run before the frames are read.
    game.Run(0.1);
    EXPECT_EQ(game.shop().pageOnDisplay(), ItemRarity::Fine);
    EXPECT_EQ(game.shop().coinsText->text, "1234");
    EXPECT_EQ(game.cell(5).skinOpenImage->sprite, "untouched") << "no redraw";
    EXPECT_EQ(game.Framed(), (std::vector<size_t>{2, 5})) << "no frame placed: the frames stay as they were";
    EXPECT_TRUE(game.tab(ItemRarity::Fine).notificShown());

    // Leaving the page and coming back makes it differ from the one on display, which brings the
    // full redraw and removes both marks.
    game.Tap(ItemRarity::Good);
    game.Tap(ItemRarity::Fine);
    game.Run(0.1);
    EXPECT_EQ(game.cell(5).skinOpenImage->sprite, "Skin_Fine_5");
    EXPECT_EQ(game.Framed(), (std::vector<size_t>{2})) << "switching tabs frames the worn skin";
}

TEST(Shop, ClosingAfterChoosingAnOwnedSkinDressesThePlayer) {
    RunOptions options;
    // The arena skin is looked up below Characters/Player, so this test needs the characters in
    // the scene.
    options.characters = true;
    ShopGame game(options);
    game.record().GotNewSkin("Skin_Rare_3");
    game.Open();
    game.Tap(ItemRarity::Rare);
    game.Tap(3);
    // The record takes the chosen skin at the tap, while the player in the arena is checked after
    // closing, the step that dresses him.
    EXPECT_EQ(game.record().PlayerType, "Skin_Rare_3");
    game.shop().closeBtn->Click();
    EXPECT_FALSE(game.shop().isOpen());
    EXPECT_EQ(game.WornInArena(), "Skin_Rare_3");
}

// The bodies and ragdolls in a skin, those the frame's end is to remove included.
std::pair<size_t, size_t> BodiesAndRagdolls(const engine::GameObject& skin) {
    return {skin.GetComponentsInChildren<engine::Rigidbody>(true).size(),
            skin.GetComponentsInChildren<engine::ActiveRagdoll>(true).size()};
}

TEST(Shop, ThePlayersSkinIsMadeWithoutARagdollForALevelForThePreviewAndWhenTheShopCloses) {
    RunOptions options;
    options.characters = true;
    ShopGame game(options);
    game.record().GotNewSkin("Skin_Rare_3");
    const engine::Transform& skinRoot = game.app().world().Find("Characters/Player/Skin Root")->transform();
    // A replaced skin stays below the root until the frame ends, so the newest is the last child.
    // WornInArena cannot be used for this, as it runs a frame first and would hide what is there
    // before.
    const auto newest = [&]() -> const engine::GameObject& {
        return skinRoot.GetChild(skinRoot.childCount() - 1)->gameObject();
    };
    // One body and no ragdoll. Parts that were added and merely marked for removal would still be
    // counted, so the skin has to be made without them from the start.
    const std::pair<size_t, size_t> bodyAlone{1, 0};

    // What the level-end screen's continue runs, looked at before the frame ends.
    game.manager().ReadyScene();
    EXPECT_EQ(BodiesAndRagdolls(newest()), bodyAlone);
    game.Open();
    game.Tap(ItemRarity::Rare);
    game.Tap(3);
    ASSERT_EQ(game.shop().previewSkin()->gameObject().name(), "Skin_Rare_3");
    EXPECT_EQ(BodiesAndRagdolls(game.shop().previewSkin()->gameObject()), bodyAlone);
    game.shop().closeBtn->Click();
    EXPECT_EQ(newest().name(), "Skin_Rare_3");
    EXPECT_EQ(BodiesAndRagdolls(newest()), bodyAlone);
    EXPECT_EQ(game.WornInArena(), "Skin_Rare_3");
}

TEST(Shop, AfterARestartTheDefaultSkinIsWornAndOwnedSkinsStayOwned) {
    RunOptions options;
    // The stored record wears Skin_Fine_3. Loading puts the default skin back on but keeps the
    // owned list and the coins, so PlayerType is the one stored value here that does not survive a
    // restart.
    options.record =
        R"({"Level":4,"Coins":55,"PlayerType":"Skin_Fine_3","skinGotList":["Skin_Good_0","Skin_Fine_3"]})";
    ShopGame game(options);
    EXPECT_EQ(game.record().PlayerType, "Skin_Good_0");
    EXPECT_TRUE(game.record().HadSkin("Skin_Fine_3"));
    EXPECT_EQ(game.record().Coins, 55);
}

TEST(Shop, TheBuiltInPlayerVisitsTheShopBuysTheDearestSkinItCanAffordAndStartsInIt) {
    RunOptions options;
    options.characters = true;
    // Coins are the only field given; the rest take their defaults, which is why the owned list
    // has two entries after one purchase.
    options.record = R"({"Coins":1100})";
    ShopGame game(options, true);
    // With the pilot on, the fixture sets the chance of a shop visit to 1, so the visit does not
    // depend on luck. Six seconds have to cover the visit, the purchase, the closing and the start
    // of the level.
    game.Run(6);
    EXPECT_FALSE(game.shop().isOpen());
    ASSERT_EQ(game.record().skinGotList.size(), 2u);
    const std::string bought = game.record().skinGotList.back();
    EXPECT_EQ(game::RarityOfSkinName(bought), ItemRarity::Epic) << "1100 coins pay for an Epic skin, not a Best one";
    EXPECT_EQ(game.record().Coins, 1100 - game.page(ItemRarity::Epic).costGetSkin);
    EXPECT_EQ(game.record().PlayerType, bought);
    EXPECT_EQ(game.WornInArena(), bought);
    std::vector<double> shopOpened;
    for (const auto& screen : game.Events("screen"))
        if (screen["name"] == "shop") shopOpened.push_back(screen["t"].get<double>());
    // Both ASSERTs guard the first elements read in the last line, which compares trace times to
    // show that the shop opened before the round began.
    ASSERT_EQ(shopOpened.size(), 1u);
    ASSERT_FALSE(game.Events("round_start").empty()) << "the level started once the shop closed";
    EXPECT_LT(shopOpened[0], game.Events("round_start").front()["t"].get<double>());
}

// A coin unlock on a page whose unowned skins are all earned by videos or wait for a level would take
// the price and draw from nothing.
TEST(ShopMends, ACoinUnlockWithoutASkinToDrawTakesNoCoins) {
    ShopGame game;
    game.OwnPageBut(ItemRarity::Good, {7, 8});
    game.record().Coins = 5000;
    game.Open();
    // The coin button shows although nothing can be drawn, so the click itself has to find that
    // out before it takes the price.
    EXPECT_EQ(game.Buttons(), (std::vector<bool>{false, true, true, false}));
    game.shop().unlockWithCoinsBtn->Click();
    game.Run(0.3);
    EXPECT_EQ(game.record().Coins, 5000);
    EXPECT_FALSE(game.record().HadSkin("Skin_Good_7"));
    EXPECT_FALSE(game.record().HadSkin("Skin_Good_8"));
    // Setting Coins directly, as above, writes no trace event, so an empty list means that the
    // click neither paid nor paid back.
    EXPECT_TRUE(game.Events("coins").empty());
}

// Two coin unlocks in one frame, before the first has drawn: each pays for a different skin, and one
// with no skin left to draw pays nothing.
TEST(ShopMends, TwoUnlocksBeforeTheFirstHasDrawnNeverPayTwiceForOneSkin) {
    ShopGame game;
    const int price = game.page(ItemRarity::Good).costGetSkin;
    game.record().Coins = 10 * price;
    game.Open();
    game.OwnPageBut(ItemRarity::Good, {1, 2, 7, 8});
    // All three clicks fall within one frame, before any draw. Skins 7 and 8 cannot be drawn, so 1
    // and 2 go to the first two clicks and the third finds nothing: of 10 prices 8 remain.
    for (int i = 0; i < 3; ++i) game.shop().unlockWithCoinsBtn->Click();
    game.Run(0.3);
    EXPECT_EQ(game.record().Coins, 8 * price) << "two skins to draw, two paid";
    EXPECT_TRUE(game.record().HadSkin("Skin_Good_1"));
    EXPECT_TRUE(game.record().HadSkin("Skin_Good_2"));
    EXPECT_EQ(game.Events("skin_granted").size(), 2u);
}

// The random unlock runs on the screen the close button hides: closing stopped it after the payment.
TEST(ShopMends, ClosingTheShopDuringARandomUnlockStillGrantsAndWearsTheSkin) {
    RunOptions options;
    options.characters = true;
    ShopGame game(options);
    game.record().Coins = game.page(ItemRarity::Good).costGetSkin;
    game.Open();
    game.shop().unlockWithCoinsBtn->Click();
    // The close comes after the payment and before the frame that grants the skin, so both the
    // grant and the later change of clothes have to run with the shop closed.
    game.shop().closeBtn->Click();
    game.Run(0.5);
    ASSERT_EQ(game.record().skinGotList.size(), 2u);
    const std::string won = game.record().skinGotList.back();
    EXPECT_EQ(game.record().PlayerType, won);
    EXPECT_EQ(game.WornInArena(), won) << "dressed as the close step does";
    // StoredRecord reads the preference file, so this proves that the grant was also written and
    // does not just sit in memory.
    EXPECT_EQ(game.StoredRecord()["skinGotList"].back(), won);
    EXPECT_EQ(game.record().Coins, 0);
}

// The answer to a video for a video skin came when another cell was selected and credited that one.
TEST(ShopMends, AVideoTowardASkinCreditsTheSkinSelectedWhenItWasAskedFor) {
    ShopGame game;
    game.record().Level = 30;
    game.Open();
    game.Tap(ItemRarity::Fine);
    // Fine_7 is earned by three videos; Fine_6 by a random unlock.
    game.Tap(7);
    game.shop().onlyUnlockWithAdsBtn->Click();
    // The selection moves to another page and another video skin while the video is pending. Cells
    // are reused from page to page, so the request has to remember the skin and not the cell or
    // the current selection.
    game.Tap(ItemRarity::Rare);
    game.Tap(6);  // Rare_6, earned by videos too
    game.AnswerVideo(true);
    EXPECT_EQ(game.record().GetSkinAdGetProgress("Skin_Fine_7"), 1);
    EXPECT_EQ(game.record().GetSkinAdGetProgress("Skin_Rare_6"), 0);
}

// What the shop grants reached the store only with a later save.
TEST(ShopMends, GrantsAreSavedAtOnce) {
    ShopGame game;
    const int price = game.page(ItemRarity::Good).costGetSkin;
    game.record().Coins = price;
    game.Open();
    game.shop().unlockWithCoinsBtn->Click();
    // One frame is enough, as the grant falls at its end. The file is read before the skin is
    // worn, so the save cannot be owed to that later step.
    game.Frame();
    const nlohmann::json afterUnlock = game.StoredRecord();
    EXPECT_EQ(afterUnlock["skinGotList"].size(), 2u);
    EXPECT_EQ(afterUnlock["Coins"], 0);
    // Both sides are parsed and dumped again, which evens out spacing and key order and leaves
    // only differences in content.
    EXPECT_EQ(afterUnlock.dump(), nlohmann::json::parse(game.record().ToJson()).dump()) << "the same stored text";

    game.Tap(ItemRarity::Fine);
    game.shop().videoGetRewardBtn->Click();
    game.AnswerVideo(true);
    // The purchase left a balance of 0, so the stored coins equal the reward exactly.
    EXPECT_EQ(game.StoredRecord()["Coins"], game.page(ItemRarity::Fine).adRandomunlockReward);

    game.Tap(ItemRarity::Good);
    game.Tap(7);
    // Skin_Good_7 takes two videos; the second one grants it, and the stored list must end with it
    // without any frame being run.
    for (int i = 0; i < 2; ++i) {
        game.shop().onlyUnlockWithAdsBtn->Click();
        game.AnswerVideo(true);
    }
    EXPECT_EQ(game.StoredRecord()["skinGotList"].back(), "Skin_Good_7");
}

// The hint's sequence stopped with the screen and left the hint showing at the next opening.
TEST(ShopMends, TheHintDoesNotOutliveAClosing) {
    ShopGame game;
    game.Open();
    // A new record has no coins, so this click is refused and brings up the hint.
    game.shop().unlockWithCoinsBtn->Click();
    ASSERT_TRUE(game.shop().tips->activeSelf());
    game.shop().CloseShop();
    // Three seconds outlast the hint's two, so a hint still showing at the next opening would not
    // be one that merely had time left.
    game.Run(3);
    game.Open();
    EXPECT_FALSE(game.shop().tips->activeSelf());
}

// A count-up still running ended on the balance it started for, after a purchase had lowered it.
TEST(ShopMends, APurchaseDuringACountUpLeavesTheNewBalanceShowing) {
    ShopGame game;
    const int reward = game.page(ItemRarity::Fine).adRandomunlockReward;
    const int price = game.page(ItemRarity::Fine).costGetSkin;
    // The balance is 50 short of the price, so the purchase becomes possible through the video's
    // reward and leaves the reward minus 50.
    game.record().Coins = price - 50;
    game.Open();
    game.Tap(ItemRarity::Fine);
    game.shop().videoGetRewardBtn->Click();
    game.AnswerVideo(true);
    game.Run(1.8);  // the first coin arrived, the counter counts up
    // The purchase comes while the counter is still rising toward the price minus 50 plus the
    // reward. It has to end that count-up as well as set the new text, or the next step would
    // write over it.
    game.shop().unlockWithCoinsBtn->Click();
    const std::string balance = std::to_string(price - 50 + reward - price);
    EXPECT_EQ(game.shop().coinsText->text, balance);
    // Two more seconds go beyond the end of the count-up, so a sequence still running would by now
    // have put the old target back.
    game.Run(2);
    EXPECT_EQ(game.shop().coinsText->text, balance);
}

}  // namespace
}  // namespace integration
