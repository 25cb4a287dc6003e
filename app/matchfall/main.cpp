// matchfall: the desktop game. Windowed when a display is there, headless with --headless.
// Exit codes: 0 done, 2 bad command line (an output that cannot be written at start included), 3 content
// error (before the first frame), 4 an output (trace or screenshot) failed to write while running.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/CommandLine.h"
#include "game/ads/EmbeddedAdManager.h"
#include "game/characters/AutoPilot.h"
#include "game/flow/GameSession.h"
#include "game/screens/PauseOverlay.h"
#include "game/screens/ScreenPilot.h"
#include "game/shop/ShopOpener.h"
#include "game/trace/Trace.h"

namespace {

// Each call builds the table afresh. main calls it once to parse and once for the help text, so
// both always agree on the flags. The two trailing numbers of a row are the accepted range, such
// as 0.001 to 1e9 for seconds.
engine::CommandLine GameFlags() {
    using engine::FlagKind;
    return engine::CommandLine({
        {"help", FlagKind::Switch, "", "print this list and exit"},
        {"headless", FlagKind::Switch, "", "run without window, GL or audio device, at 1/60 s frames as fast as possible"},
        {"seconds", FlagKind::Number, "T", "stop after T game seconds, at least 0.001 (default: no limit)", 0.001, 1e9},
        {"seed", FlagKind::Integer, "S", "seed of the shared random generator (default: from the clock)", 0, 9223372036854775807.0},
        {"data-dir", FlagKind::Text, "DIR", "folder of prefs.json and the log (default: $XDG_DATA_HOME/matchfall)"},
        {"trace", FlagKind::Text, "FILE", "write one JSON line per game event to FILE"},
        {"level", FlagKind::Integer, "L", "set the saved level to L at start", 1, 1000000},
        {"levels", FlagKind::Integer, "N", "play N levels, then exit", 1, 1000000},
        {"autoplay", FlagKind::Switch, "", "a built-in player steers to target platforms, kicks bots and taps the screens' buttons"},
        {"screenshot", FlagKind::Text, "FILE", "render --frames frames, write a PNG of the last one to FILE and exit"},
        {"frames", FlagKind::Integer, "N", "frames to render before --screenshot (default 60)", 1, 1000000},
        {"shop", FlagKind::Text, "PAGE", "open the skin shop at start on a page (Good, Fine, Rare, Epic, Best) or a skin (Skin_Epic_6)"},
        {"ad-manager", FlagKind::Text, "CLASSPATH", "play ads through the native ad manager classes in CLASSPATH (a folder or jar) in an embedded Java VM"},
    });
}

// The reason an output flag's file cannot be used, or an empty string: it must not replace the saved
// progress, and it must be writable before the run starts.
std::string OutputProblem(const engine::ParsedFlags& flags, const std::string& flag) {
    // An absent flag is no problem, so main can pass both output flags without testing for them
    // first.
    if (!flags.Has(flag)) return {};
    const std::string path = flags.Text(flag);
    // This compares against the store that is open now, so Prefs must already be opened on the
    // run's data folder.
    if (engine::Prefs::Instance().IsStoreFile(path))
        return "--" + flag + " " + path + " would overwrite the saved progress in " +
               engine::Prefs::Instance().FilePath().parent_path().string() + "; choose another file";
    if (const std::string problem = engine::CheckOutputPath(path); !problem.empty()) return "--" + flag + ": " + problem;
    return {};
}

}  // namespace

// Start-up runs from cheap checks to costly ones: flags, data folder, seed, outputs, application,
// then content. Each stage relies on the ones before it and returns its own exit code, so the
// first failure decides the result.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto flags = GameFlags().Parse(args, error);
    if (!flags) {
        std::fprintf(stderr, "matchfall: %s\n", error.c_str());
        return 2;
    }
    // Answered before any folder, store or output is touched. The flags must still parse, so a
    // command line that Parse rejects returns 2 even with --help in it.
    if (flags->Has("help")) {
        std::fputs(GameFlags().Help("matchfall", "Matchfall: find the platform with the target picture before the others drop.").c_str(), stdout);
        return 0;
    }
    // An empty string means success, the convention OutputProblem and app.Start() follow too.
    if (flags->Has("ad-manager")) {
        if (const std::string failed = game::StartEmbeddedAdManager(flags->Text("ad-manager")); !failed.empty()) {
            std::fprintf(stderr, "matchfall: --ad-manager: %s\n", failed.c_str());
            return 2;
        }
    }
    // The name and the override must be set before Path() is read below, because that result
    // decides which folder the preferences open.
    engine::DataFolder::SetName("matchfall");
    if (flags->Has("data-dir")) engine::DataFolder::SetOverride(flags->Text("data-dir"));
    engine::Prefs::Instance().Open(engine::DataFolder::Path());
    // Has tells --seed 0 apart from no seed at all. Seeding comes before the application and
    // session exist, so their random draws already follow the given seed.
    if (flags->Has("seed")) {
        engine::Random::Seed(static_cast<uint64_t>(flags->Integer("seed")));
    } else {
        engine::Random::SeedFromClock();
    }

    if (flags->Has("headless") && flags->Has("screenshot")) {
        std::fprintf(stderr, "matchfall: --screenshot needs rendering and cannot be used with --headless\n");
        return 2;
    }
    // Both paths are checked before the trace is opened, so an unusable screenshot path ends the
    // run without starting a trace.
    for (const char* output : {"trace", "screenshot"}) {
        if (const std::string problem = OutputProblem(*flags, output); !problem.empty()) {
            std::fprintf(stderr, "matchfall: %s\n", problem.c_str());
            return 2;
        }
    }
    // Opened before the session is created, so events raised while it starts can be recorded.
    if (flags->Has("trace") && !game::Trace::Open(flags->Text("trace"))) {
        std::fprintf(stderr, "matchfall: --trace: cannot write %s\n", flags->Text("trace").c_str());
        return 2;
    }

    engine::ApplicationOptions options;
    options.title = "Matchfall";
    options.headless = flags->Has("headless");
    // Zero stands for no limit. It cannot clash with a user's value, since the flag accepts
    // nothing below 0.001.
    options.seconds = flags->Number("seconds", 0);
    options.screenshot = flags->Text("screenshot");
    options.frames = static_cast<int>(flags->Integer("frames", 60));
    engine::Application app(options);
    if (const std::string failed = app.Start(); !failed.empty()) {
        std::fprintf(stderr, "matchfall: %s\n", failed.c_str());
        return 3;
    }

    game::SessionOptions session;
    session.contentRoot = engine::Application::ContentRoot().parent_path();
    // Left unset without the flag, so the session can tell "not given" from a number.
    if (flags->Has("level")) session.level = static_cast<int>(flags->Integer("level"));
    if (flags->Has("levels")) session.levels = static_cast<int>(flags->Integer("levels"));
    // The session uses the application's world, so it is declared after app and is destroyed
    // before it.
    game::GameSession game(app.world(), session);
    if (const engine::ContentErrors errors = game.Start(); !errors.empty()) {
        std::fprintf(stderr, "matchfall: the game content has errors:\n%s\n", engine::Describe(errors).c_str());
        return 3;
    }
    // The built-in player steers through the joystick, as a person's stick would, and taps the screens'
    // buttons through the pointer, as a person's finger would.
    if (flags->Has("autoplay")) {
        engine::GameObject& pilot = app.world().CreateObject("AutoPilot");
        pilot.AddComponent<game::AutoPilot>();
        pilot.AddComponent<game::ScreenPilot>();
    }
    // The overlay is looked up at each call rather than captured, so a pause change while none
    // exists is ignored.
    app.SetPauseListener([](bool paused) {
        if (game::PauseOverlay::instance) game::PauseOverlay::instance->Show(paused);
    });
    if (flags->Has("shop")) {
        // Known once the catalogue is loaded.
        if (!game::ShopOpener::PageOf(flags->Text("shop"))) {
            std::fprintf(stderr, "matchfall: --shop takes a page (Good, Fine, Rare, Epic, Best) or a skin of the shop\n");
            return 2;
        }
        // The target is assigned after AddComponent returns, so ShopOpener cannot rely on it
        // during construction.
        app.world().CreateObject("ShopOpener").AddComponent<game::ShopOpener>().target = flags->Text("shop");
    }
    // The lambda holds game by reference, which is valid because game outlives Run.
    const int exitCode = app.Run([&game] { return game.Finished(); });
    // The session ends while the trace is still open, so events raised by ending can still be
    // written.
    game.End();
    game::Trace::Close();
    // Asked only after Close, so a failure while closing counts too. A failed trace replaces
    // whatever code Run returned, even 0.
    if (game::Trace::Failed()) {
        std::fprintf(stderr, "matchfall: the trace %s could not be written to the end\n", flags->Text("trace").c_str());
        return engine::kOutputFailedExitCode;
    }
    return exitCode;
}
