// Showing a theme: which sceneries show, what reaches the render settings, and the configuration lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/themes/LevelThemesController.h"

namespace {

using game::LevelThemeType;

// A scenery whose every value is distinct, so that what reached the settings can be told apart.
template <class Theme>
Theme& AddTheme(engine::World& world, game::LevelThemesController& controller, LevelThemeType type, float tone) {
    engine::GameObject& object = world.CreateObject(std::string(game::LevelThemeTypeName(type)));
    Theme& theme = object.AddComponent<Theme>();
    theme.m_Theme = type;
    theme.m_SkyMaterial = engine::SkyMaterial::Gradient({tone, 0, 0}, {0, tone, 0}, {0, 0, tone});
    // Red tells the themes apart, green and blue the fields: 0.1 is sky, 0.2 equator, 0.3 ground
    // and 0.4 fog. Mixing up two fields or two themes therefore changes a value.
    theme.m_SkyColor = {tone, 0.1f, 0.1f};
    theme.m_EquatorColor = {tone, 0.2f, 0.2f};
    theme.m_GroundColor = {tone, 0.3f, 0.3f};
    theme.m_IsUseFog = true;
    theme.m_FogColor = {tone, 0.4f, 0.4f};
    // With tone 0.2 the Meadow fog runs from 2 to 20 and the shadow distance is 10.
    theme.m_StartDistance = 10 * tone;
    theme.m_EndDistance = 100 * tone;
    theme.m_ShadowDistance = 50 * tone;
    controller.levelThemes.emplace_back(theme);
    return theme;
}

class LevelThemesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Render settings are shared beyond one test, so they are reset both before and after
        // each; otherwise one test's fog or sky would still be there when the next begins.
        engine::RenderSettings::Reset();
        // The controller comes first, because AddTheme appends to its list.
        controller = &world.CreateObject("Themes").AddComponent<game::LevelThemesController>();
        defaultTheme = &AddTheme<game::DefaultLevelTheme>(world, *controller, LevelThemeType::Default, 0.1f);
        meadow = &AddTheme<game::MeadowLevelTheme>(world, *controller, LevelThemeType::Meadow, 0.2f);
        canyon = &AddTheme<game::CanyonLevelTheme>(world, *controller, LevelThemeType::Canyon, 0.3f);
        volcano = &AddTheme<game::LevelTheme>(world, *controller, LevelThemeType::Volcano, 0.6f);
    }
    void TearDown() override { engine::RenderSettings::Reset(); }

    static bool Shown(const game::LevelTheme* t) { return t->gameObject().activeSelf(); }

    engine::World world;
    game::LevelThemesController* controller = nullptr;
    game::LevelTheme *defaultTheme = nullptr, *meadow = nullptr, *canyon = nullptr, *volcano = nullptr;
};

TEST_F(LevelThemesTest, ShowingAThemeHidesTheOthersAndAppliesItsLook) {
    // Creating the component was enough to make it the shared instance; nothing in the set-up
    // assigns it.
    EXPECT_EQ(game::LevelThemesController::instance.Get(), controller);
    controller->SetLevelThemes(LevelThemeType::Meadow);
    EXPECT_EQ(controller->currentThemeConfig, LevelThemeType::Meadow);
    EXPECT_TRUE(Shown(meadow));
    EXPECT_FALSE(Shown(defaultTheme));
    EXPECT_FALSE(Shown(canyon));
    EXPECT_FALSE(Shown(volcano));

    const engine::RenderSettings& s = engine::RenderSettings::Current();
    EXPECT_EQ(s.skybox.top, meadow->m_SkyMaterial.top);
    EXPECT_EQ(s.ambientSkyColor, meadow->m_SkyColor);
    EXPECT_EQ(s.ambientEquatorColor, meadow->m_EquatorColor);
    EXPECT_EQ(s.ambientGroundColor, meadow->m_GroundColor);
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogColor, meadow->m_FogColor);
    EXPECT_FLOAT_EQ(s.fogStartDistance, meadow->m_StartDistance);
    EXPECT_FLOAT_EQ(s.fogEndDistance, meadow->m_EndDistance);
    EXPECT_FLOAT_EQ(s.shadowDistance, meadow->m_ShadowDistance);

    // The theme without a class of its own behaves as the base.
    controller->SetLevelThemes(LevelThemeType::Volcano);
    EXPECT_TRUE(Shown(volcano));
    EXPECT_FALSE(Shown(meadow));
    EXPECT_EQ(engine::RenderSettings::Current().ambientSkyColor, volcano->m_SkyColor);
}

TEST_F(LevelThemesTest, DefaultChangesOnlyTheSky) {
    // Canyon goes first so that the settings hold known values that differ from Default's.
    // Afterwards the shadow distance must still be Canyon's 15, not the 5 that Default carries,
    // while the sky is Default's.
    controller->SetLevelThemes(LevelThemeType::Canyon);
    controller->SetLevelThemes(LevelThemeType::Default);
    const engine::RenderSettings& s = engine::RenderSettings::Current();
    EXPECT_TRUE(Shown(defaultTheme));
    EXPECT_EQ(s.skybox.top, defaultTheme->m_SkyMaterial.top);
    EXPECT_EQ(s.ambientSkyColor, canyon->m_SkyColor);
    EXPECT_EQ(s.fogColor, canyon->m_FogColor);
    EXPECT_FLOAT_EQ(s.shadowDistance, canyon->m_ShadowDistance);
}

TEST_F(LevelThemesTest, BannedDefaultKeepsItsStateWhileTheOthersHide) {
    controller->SetLevelThemes(LevelThemeType::Canyon);
    // The ban comes after Canyon has hidden Default. Asking for Default then still hides Canyon,
    // but neither switches Default back on nor applies its sky, so the last sky stays Canyon's.
    defaultTheme->banTheme = true;
    controller->SetLevelThemes(LevelThemeType::Default);
    EXPECT_FALSE(Shown(defaultTheme));  // hidden by the Canyon show, and left so
    EXPECT_FALSE(Shown(canyon));
    EXPECT_EQ(engine::RenderSettings::Current().skybox.top, canyon->m_SkyMaterial.top);
}

TEST_F(LevelThemesTest, TwoSceneriesOfOneThemeBothShow) {
    // Both sceneries share a type and have to show together, so the match cannot stop at the
    // first. Which of the two looks ends up in the settings is not checked.
    game::LevelTheme& second = AddTheme<game::MeadowLevelTheme>(world, *controller, LevelThemeType::Meadow, 0.25f);
    controller->SetLevelThemes(LevelThemeType::Meadow);
    EXPECT_TRUE(Shown(meadow));
    EXPECT_TRUE(Shown(&second));
}

TEST(LevelConfigs, LookupByThemeAndByPosition) {
    engine::Log::SetEcho(false);
    engine::World world;
    auto& controller = world.CreateObject("Themes").AddComponent<game::LevelThemesController>();
    for (LevelThemeType t : {LevelThemeType::Default, LevelThemeType::Meadow, LevelThemeType::Canyon}) {
        game::LevelConfig config;
        config.levelThemeType = t;
        controller.levelConfigs.push_back(config);
    }
    // Compares addresses: the lookup returns a pointer to the entry in the list, not to a copy.
    // Adding entries can move them, so such a pointer should not be held across a change of the
    // list.
    EXPECT_EQ(controller.GetLevelConfig(LevelThemeType::Canyon), &controller.levelConfigs[2]);
    EXPECT_EQ(controller.GetLevelConfig(LevelThemeType::Volcano), nullptr);
    EXPECT_EQ(controller.GetNextLevelConfig(1), &controller.levelConfigs[1]);

    // Six positions are expected; a shorter list is reported, not read past its end.
    std::vector<std::string> errors;
    // The hook writes to a local list through a reference, so it has to be removed before that
    // list goes out of scope. Messages of other types are not counted.
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) errors.push_back(text);
    });
    // Three entries end at index 2, so position 4 must give null together with one error.
    EXPECT_EQ(controller.GetNextLevelConfig(4), nullptr);
    engine::Log::RemoveHook(hook);
    EXPECT_EQ(errors.size(), 1u);

    while (controller.levelConfigs.size() < 6) controller.levelConfigs.emplace_back();
    // With six entries in place, position 5 is the last and position 6 comes round to entry 0.
    EXPECT_EQ(controller.GetNextLevelConfig(6), &controller.levelConfigs[0]);
    EXPECT_EQ(controller.GetNextLevelConfig(5), &controller.levelConfigs[5]);
}

}  // namespace
