// Screenshot tests on Mesa's software renderer: what the UI draws lands where its layout says.
#include <gtest/gtest.h>

#include "GlContext.h"
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {
namespace {

using testing::At;
using testing::GlContext;

constexpr int kWidth = 540, kHeight = 960;  // half the reference: half a pixel per canvas unit

struct ScreenshotTest : testing::UiFixture, ::testing::Test {
    static void SetUpTestSuite() {
        FontLoad load = Font::LoadDefault();
        ASSERT_TRUE(load) << load.error;
        Font::SetDefault(load.font);
    }
    static void TearDownTestSuite() { Font::SetDefault(nullptr); }

    void SetUp() override {
        if (!gl.ok()) GTEST_SKIP() << "no GL ES 3 context: " << gl.error();
        ui.SetScreenSize({kWidth, kHeight});
    }
    void TearDown() override {
        // The renderer's GL objects go while the context is still current.
        world.DestroyImmediate(canvas->gameObject());
    }

    std::vector<uint8_t> Shoot(Color clear) {
        gl.Clear(clear.r, clear.g, clear.b);
        Frame();
        ui.Draw(kWidth, kHeight);
        return gl.Read();
    }
    // Share of pixels in a screen box whose red channel is above 128.
    float RedShare(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1) const {
        int red = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) red += At(pixels, kWidth, x, y).r > 128;
        return all ? static_cast<float>(red) / all : 0.0f;
    }
    std::filesystem::path Artifact(const std::string& name) const {
        return std::filesystem::path(MATCHFALL_BINARY_DIR) / "screenshots" / name;
    }

    GlContext gl{kWidth, kHeight};
};

TEST_F(ScreenshotTest, AnImageFilledHalfwayCoversHalfItsRect) {
    // 400 × 200 canvas units at the centre: 200 × 100 pixels from (170, 430) to (370, 530).
    Image& horizontal = Panel("Horizontal", {0.5f, 0.5f}, {0, 200}, {400, 200});
    horizontal.color = {1, 0, 0, 1};
    horizontal.fillMethod = FillMethod::Horizontal;
    horizontal.fillAmount = 0.5f;
    Image& radial = Panel("Radial", {0.5f, 0.5f}, {0, -200}, {400, 200});
    radial.color = {1, 0, 0, 1};
    radial.fillMethod = FillMethod::Radial360;
    radial.fillOrigin = FillOrigin::Bottom;
    radial.fillAmount = 0.5f;

    const auto pixels = Shoot(Color::Black());
    gl.WritePng(Artifact("fill_half.png"), pixels);
    // Horizontal, centre (270, 580): the left half is red, the right half is not.
    EXPECT_GT(RedShare(pixels, 171, 531, 269, 629), 0.99f);
    EXPECT_LT(RedShare(pixels, 271, 531, 369, 629), 0.01f);
    EXPECT_NEAR(RedShare(pixels, 170, 530, 370, 630), 0.5f, 0.01f);
    // Radial from the bottom, clockwise on screen: the left half, around (270, 380).
    EXPECT_GT(RedShare(pixels, 171, 331, 269, 429), 0.99f);
    EXPECT_LT(RedShare(pixels, 271, 331, 369, 429), 0.01f);
    // Nothing outside the rects.
    EXPECT_LT(RedShare(pixels, 0, 0, kWidth, 320), 0.001f);
}

TEST_F(ScreenshotTest, TheLevelTextProducesGlyphPixelsWhereItIsDrawn) {
    RectTransform& box = Element("Level", {0.5f, 0.5f}, {0, 0}, {800, 300});
    Text& level = box.gameObject().AddComponent<Text>();
    level.text = "等级1";
    level.fontSize = 160;
    level.color = {1, 0, 0, 1};

    const auto pixels = Shoot(Color::Black());
    gl.WritePng(Artifact("level_text.png"), pixels);
    // Each glyph's column (half a pixel per unit, centred text) carries ink; outside the box none.
    const TextLayout layout = LayOutText(*Font::Default(), level.text, 160, 1, TextAnchor::MiddleCenter, box.rect(), false);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    for (const PlacedGlyph& g : layout.glyphs) {
        const int x0 = static_cast<int>(270 + g.pen.x * 0.5f);
        const int x1 = static_cast<int>(270 + (g.pen.x + Font::Default()->Advance(g.cp) * 160) * 0.5f);
        const float ink = RedShare(pixels, x0, 480 - 75, x1, 480 + 75);
        EXPECT_GT(ink, 0.08f) << "glyph " << static_cast<int>(g.cp);
        EXPECT_LT(ink, 0.8f) << "glyph " << static_cast<int>(g.cp);  // strokes, not a filled block
    }
    EXPECT_EQ(RedShare(pixels, 0, 0, kWidth, 480 - 80), 0.0f);
    EXPECT_EQ(RedShare(pixels, 0, 480 + 80, kWidth, kHeight), 0.0f);
}

// Builds a main page the way the game's screens are put together, to judge the look by eye; it checks
// that the parts land on screen with their colours.
TEST_F(ScreenshotTest, MainPageShowcase) {
    const Color gold{1.0f, 0.78f, 0.2f, 1};
    Image& sky = Panel("Backdrop", {0.5f, 0.5f}, {0, 0}, {0, 0});
    sky.GetComponent<RectTransform>()->Stretch();
    sky.color = {0.33f, 0.62f, 0.95f, 1};
    sky.topTint = {0.55f, 0.75f, 1.15f, 1};
    sky.raycastTarget = false;

    // Top bar: level on the left, coins on the right.
    Image& levelPill = Panel("LevelPill", {0, 1}, {250, -110}, {400, 110});
    levelPill.color = {0.16f, 0.2f, 0.4f, 0.9f};
    levelPill.topTint = {1.25f, 1.25f, 1.25f, 1};
    levelPill.cornerRadius = 55;
    levelPill.outlineWidth = 5;
    levelPill.outlineColor = {1, 1, 1, 0.35f};
    levelPill.shadowSoftness = 14;
    RectTransform& levelBox = Element("LevelText", {0.5f, 0.5f}, {0, 0}, {400, 110}, &levelPill.transform());
    Text& levelText = levelBox.gameObject().AddComponent<Text>();
    levelText.text = "等级12";
    levelText.fontSize = 60;
    levelText.shadowOffset = {0, -5};
    levelText.shadowSoftness = 4;

    Image& coinPill = Panel("CoinPill", {1, 1}, {-200, -110}, {300, 90});
    coinPill.color = {0.1f, 0.12f, 0.25f, 0.45f};
    coinPill.cornerRadius = 45;
    Image& coin = Panel("CoinIcon", {0, 0.5f}, {20, 0}, {104, 104}, &coinPill.transform());
    coin.color = gold;
    coin.topTint = {1.1f, 1.15f, 1.3f, 1};
    coin.cornerRadius = 52;
    coin.outlineWidth = 8;
    coin.outlineColor = {0.85f, 0.5f, 0.05f, 1};
    coin.shadowSoftness = 8;
    RectTransform& coinsBox = Element("Coins", {0.5f, 0.5f}, {35, 0}, {200, 90}, &coinPill.transform());
    Text& coins = coinsBox.gameObject().AddComponent<Text>();
    coins.text = "1280";
    coins.fontSize = 54;
    coins.outlineWidth = 3;
    coins.outlineColor = {0.1f, 0.1f, 0.2f, 0.8f};

    // Switches: a green pill with the knob on the right when on, a grey one with it on the left when off.
    const char* labels[] = {"震动", "音乐"};
    for (int i = 0; i < 2; ++i) {
        Image& hit = Panel(i ? "Music" : "Vibration", {0, 1}, {140, -270.0f - i * 130}, {220, 100});
        hit.color = Color::Clear();
        Toggle& toggle = hit.gameObject().AddComponent<Toggle>();
        const auto track = [&](const char* name, Color c, float knobX) {
            Image& t = Panel(name, {0.5f, 0.5f}, {45, 0}, {130, 70}, &hit.transform());
            t.color = c;
            t.cornerRadius = 35;
            t.raycastTarget = false;
            Image& k = Panel("Knob", {0.5f, 0.5f}, {knobX, 0}, {58, 58}, &t.transform());
            k.cornerRadius = 29;
            k.shadowSoftness = 5;
            k.shadowOffset = {0, -3};
            k.raycastTarget = false;
            return &t;
        };
        Image* on = track("On", {0.3f, 0.82f, 0.4f, 1}, 30);
        Image* off = track("Off", {0.6f, 0.64f, 0.72f, 1}, -30);
        toggle.graphic = Ref<Graphic>(*on);
        toggle.offGraphic = Ref<Graphic>(*off);
        RectTransform& labelBox = Element("Label", {0, 0.5f}, {50, 0}, {100, 60}, &hit.transform());
        Text& label = labelBox.gameObject().AddComponent<Text>();
        label.text = labels[i];
        label.fontSize = 36;
        label.shadowOffset = {0, -3};
        label.shadowSoftness = 2;
        toggle.SetIsOnWithoutNotify(i == 0);
    }

    // Countdown number popping in.
    RectTransform& countBox = Element("CountDown", {0.5f, 0.5f}, {0, 250}, {400, 400});
    Text& count = countBox.gameObject().AddComponent<Text>();
    count.text = "3";
    count.fontSize = 300;
    count.color = {1, 0.95f, 0.4f, 1};
    count.outlineWidth = 12;
    count.outlineColor = {0.6f, 0.2f, 0.05f, 1};
    count.shadowOffset = {0, -14};
    count.shadowSoftness = 10;
    PulseAnimation& pulse = countBox.gameObject().AddComponent<PulseAnimation>();
    pulse.Play();

    // Joystick area over the lower part, then the buttons above it.
    RectTransform& area = Element("Joystick", {0, 0}, {0, 0}, {0, 0});
    area.Stretch(0, 0, 0, 1100);
    VirtualJoystick& stick = area.gameObject().AddComponent<VirtualJoystick>();
    stick.restPoint = {0.5f, 0.2f};

    const auto makeButton = [&](const std::string& name, const std::string& label, Vec2 pos, Vec2 size, Color c) {
        Image& face = Panel(name, {0.5f, 0}, pos, size);
        face.color = c;
        face.topTint = {1.15f, 1.15f, 1.15f, 1};
        face.cornerRadius = size.y * 0.5f;
        face.outlineWidth = 6;
        face.outlineColor = {1, 1, 1, 0.9f};
        face.shadowSoftness = 18;
        face.shadowOffset = {0, -12};
        Button& b = face.gameObject().AddComponent<Button>();
        RectTransform& labelBox = Element("Label", {0.5f, 0.5f}, {0, 4}, size, &face.transform());
        Text& t = labelBox.gameObject().AddComponent<Text>();
        t.text = label;
        t.fontSize = size.y * 0.42f;
        t.shadowOffset = {0, -4};
        t.shadowSoftness = 3;
        t.shadowColor = {0, 0, 0, 0.4f};
        return &b;
    };
    makeButton("Start", "开始游戏", {0, 620}, {560, 160}, {0.98f, 0.55f, 0.15f, 1});
    Button* shop = makeButton("Shop", "商店", {0, 440}, {320, 110}, {0.25f, 0.7f, 0.45f, 1});
    shop->interactable = false;

    // Let the countdown settle and hold the stick a little up and to the right.
    for (int i = 0; i < 30; ++i) Frame();
    input.InjectPointerDown(7, {420, 110});
    Frame();
    input.InjectPointerMove(7, {450, 135});
    const auto pixels = Shoot(Color::Black());
    ASSERT_TRUE(gl.WritePng(Artifact("main_page.png"), pixels));

    // Backdrop at the bottom-left corner, the start button's orange beside its label, the coin's gold.
    const auto near = [](testing::Pixel p, Color c) {
        return std::abs(p.r / 255.0f - c.r) < 0.15f && std::abs(p.g / 255.0f - c.g) < 0.15f &&
               std::abs(p.b / 255.0f - c.b) < 0.15f;
    };
    EXPECT_TRUE(near(At(pixels, kWidth, 5, 5), sky.color));
    EXPECT_TRUE(near(At(pixels, kWidth, 270 - 120, 310), {0.98f, 0.55f, 0.15f, 1}));
    const Vec2 coinCentre = ScreenCentreOf(*coin.GetComponent<RectTransform>());
    EXPECT_TRUE(near(At(pixels, kWidth, static_cast<int>(coinCentre.x), static_cast<int>(coinCentre.y)), gold));
}

}  // namespace
}  // namespace engine
