// The red error window over the running game, in a real window and GL context (Mesa; offscreen without
// a display): a component that throws shows its exception and stack over the scene, the game stays
// visible around the window's edges, and the picture is kept for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "game/flow/GameSession.h"
#include "game/infra/OutLog.h"
#include "game/save/PlayerData.h"

namespace {

namespace fs = std::filesystem;

// Fails once, a few frames into the game, as a faulty component would.
class FaultyComponent : public engine::Behaviour<FaultyComponent> {
public:
    void Update() override {
        if (failed_ || ++frames_ < 10) return;
        failed_ = true;
        throw std::runtime_error("the board lost a platform it never had");
    }

private:
    int frames_ = 0;
    bool failed_ = false;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb At(const engine::PixelImage& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

TEST(ErrorWindowScreenshot, AnExceptionShowsInRedOverTheGameWithItsStack) {
    engine::Log::SetEcho(false);
    const fs::path folder = fs::temp_directory_path() / ("matchfall-error-window-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    engine::DataFolder::SetOverride(folder);
    engine::Prefs::Instance().Open(folder);
    game::PlayerData::DiscardLoadedForTests();
    engine::Random::Seed(11);
    game::OutLog::mLines.clear();

    const fs::path shot = fs::path(MATCHFALL_BINARY_DIR) / "screenshots" / "error-window.png";
    fs::create_directories(shot.parent_path());
    engine::ApplicationOptions options;
    options.screenshot = shot;
    options.frames = 30;
    {
        engine::Application app(options);
        const std::string failed = app.Start();
        if (!failed.empty()) GTEST_SKIP() << "no window or GL: " << failed;
        game::SessionOptions session;
        session.contentRoot = engine::Application::ContentRoot().parent_path();
        game::GameSession game(app.world(), session);
        ASSERT_TRUE(game.Start().empty());
        app.world().CreateObject("Faulty").AddComponent<FaultyComponent>();
        ASSERT_EQ(app.Run([] { return false; }), 0);
    }
    engine::DataFolder::ClearOverride();
    engine::Log::SetEcho(true);

    // The exception and its stack are the window's two lines.
    ASSERT_EQ(game::OutLog::mLines.size(), 2u);
    EXPECT_NE(game::OutLog::mLines[0].find("the board lost a platform"), std::string::npos);
    EXPECT_NE(game::OutLog::mLines[1].find("FaultyComponent"), std::string::npos) << game::OutLog::mLines[1];

    const engine::ImageLoad loaded = engine::LoadImage(shot);
    ASSERT_TRUE(loaded) << loaded.error;
    const engine::PixelImage& image = loaded.image;
    // Inside the 50-pixel edges the picture is red with white writing; the game shows around it.
    int red = 0, white = 0, inside = 0, redEdge = 0, edge = 0;
    for (int y = 0; y < image.height; y += 2) {
        for (int x = 0; x < image.width; x += 2) {
            const Rgb p = At(image, x, y);
            const bool isRed = p.r > 120 && p.r > p.g + 60 && p.r > p.b + 60;
            const bool inWindow = x > 52 && x < image.width - 52 && y > 52 && y < image.height - 52;
            if (inWindow) {
                ++inside;
                red += isRed;
                white += p.r > 220 && p.g > 220 && p.b > 220;
            } else if (x < 48 || x >= image.width - 48 || y < 48 || y >= image.height - 48) {
                ++edge;
                redEdge += isRed;
            }
        }
    }
    EXPECT_GT(red, inside * 6 / 10) << "red share " << red << " of " << inside;
    EXPECT_GT(white, inside / 200) << "white writing " << white << " of " << inside;
    EXPECT_LT(redEdge, edge / 10) << "the game around the window " << redEdge << " of " << edge;
    fs::remove_all(folder);
}

}  // namespace
