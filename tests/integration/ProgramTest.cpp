// The matchfall program as testers drive it: flags, exit codes, headless runs and screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/FreshFolder.h"
#include "tests/support/GameProgram.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process and judges it by its exit code, its printed output and
// the files it leaves behind. Most tests go through RunProgram, which returns an Outcome; the
// shared-output test calls the shell itself because it needs a real file behind both streams. The
// tests keep four exit codes apart: 0 for a finished run, 2 for a refused command line, 3 for
// faulty content and 4 for an output that fails during the run. Messages are checked on both
// streams merged, so a stray line on either one breaks the one-line checks. A code of -1 means the
// program was never started.
struct Outcome {
    int code = -1;
    std::string output;  // standard output and standard error together
};

// Goes through the shell, so the arguments are split at spaces and the environment text can be
// either NAME=value or an env command. It stands before the time limit and therefore applies to
// the whole command.
Outcome RunProgram(const std::string& arguments, const std::string& environment = "") {
    // A flag the game wrongly takes may start an endless run: the time limit ends it as a failure.
    const std::string command =
        environment + " " + testing_support::TimeLimit(120) + testing_support::GameProgram() + " " + arguments + " 2>&1";
    Outcome out;
    // The pipe carries standard output alone, hence the 2>&1 in the command. It is read to its end
    // before pclose, so a talkative run cannot block on a full pipe while the test waits for it.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // An end by signal is reported the way shells do it, as 128 plus the signal number: 9 becomes
    // 137, which none of the expected codes can match.
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

TEST(Program, HelpListsEveryFlag) {
    const Outcome run = RunProgram("--help");
    EXPECT_EQ(run.code, 0);
    // The argument placeholders belong to the expected text, so renaming one in the help fails
    // here too.
    for (const char* flag : {"--help", "--headless", "--seconds T", "--seed S", "--data-dir DIR", "--trace FILE",
                             "--level L", "--levels N", "--autoplay", "--screenshot FILE", "--frames N", "--shop PAGE"})
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
}

TEST(Program, BadCommandLinesExitTwoWithOneLineNamingTheFault) {
    // Besides unknown flags and missing values the list holds numbers that C's own conversions
    // would take: strtod reads +5 as 5 and 0x10 as 16, yet both must be refused. The last two name
    // outputs in a folder that does not exist, which has to be noticed before the run starts.
    for (const std::string args : {"--bogus", "--seconds", "--seconds ten", "--seed -3", "--levels 0",
                                   "--headless --screenshot x.png", "--seconds 0", "--seconds +5", "--seconds 0x10",
                                   "--headless --trace /no/such/folder/t.jsonl", "--screenshot /no/such/folder/x.png"}) {
        const Outcome run = RunProgram(args);
        EXPECT_EQ(run.code, 2) << args;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
}

// A file that cannot be opened gives an empty list, so callers assert that there are lines before
// they use front or back.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Program, HeadlessRunEndsAfterItsGameSecondsWithExitZero) {
    const fs::path data = testing_support::FreshFolder("program", "headless");
    const fs::path trace = data / "trace.jsonl";
    const Outcome run = RunProgram("--headless --autoplay --seconds 30 --seed 5 --trace " + trace.string() +
                                   " --data-dir " + data.string());
    EXPECT_EQ(run.code, 0) << run.output;
    // Rounds report something at least every 3.3 s, so the last event (the save at the end of the run)
    // shows how long the game ran, give or take the rounding of the summed frame times.
    const std::vector<std::string> lines = Lines(trace);
    ASSERT_FALSE(lines.empty());
    const double last = nlohmann::json::parse(lines.back())["t"].get<double>();
    // The 3.3 s gap plus 0.2 s of slack: the last event must lie after 26.5 s and no later than
    // 30.001 s.
    EXPECT_GT(last, 30 - 3.5);
    EXPECT_LE(last, 30 + 1e-3);
    EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "saved");
}

// With standard output and standard error sent to one file, the trace on /dev/stdout goes on after what
// was there and the log lines fall between trace lines, never inside one.
TEST(Program, TraceSharingAFileWithTheLogKeepsEveryLineWhole) {
    const fs::path data = testing_support::FreshFolder("program", "shared-output");
    const fs::path out = data / "out.txt";
    // The parentheses put echo and the game behind one redirection. On Linux, opening /dev/stdout
    // when it is a file opens that file anew with its own position, so a plain truncating open
    // would wipe "before" and later writes of the two streams would overlap.
    const std::string command = "(echo before; " + testing_support::GameProgram() +
                                " --headless --autoplay --levels 2 --seed 3 --trace /dev/stdout --data-dir " +
                                data.string() + ") > " + out.string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::string> lines = Lines(out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "before");
    int traceLines = 0, logLines = 0, levelsEnded = 0;
    for (const std::string& line : lines) {
        // Log lines start with a bracket and trace lines are JSON objects, so the first character
        // tells them apart. Trace text further along in a log line means that the two were mixed.
        if (line.rfind("[", 0) == 0) {
            ++logLines;
            EXPECT_EQ(line.find("\"event\""), std::string::npos) << line;
            continue;
        }
        if (line == "before") continue;
        // With exceptions turned off a broken line parses to a discarded value, which is not an
        // object; the next check then fails and prints the line instead of throwing.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object() && event.contains("t") && event.contains("event")) << line;
        ++traceLines;
        levelsEnded += event["event"] == "level_completed" || event["event"] == "level_failed";
    }
    // The minimums make sure both streams really wrote to the file; with hardly any lines the
    // checks above would prove little.
    EXPECT_GT(logLines, 10);
    EXPECT_GT(traceLines, 20);
    EXPECT_EQ(levelsEnded, 2);
}

// An output flag pointed at the saved progress, however it is spelt, would replace it.
TEST(Program, AnOutputThatWouldReplaceTheSavedProgressIsRefused) {
    const fs::path data = testing_support::FreshFolder("program", "store-outputs");
    const std::string progress = R"({"PlayerData":"{\"Level\":42}"})";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the first run.
    std::ofstream(data / "prefs.json") << progress;
    fs::create_symlink(data / "prefs.json", data / "link.jsonl");
    // Five spellings, each tried with both flags: the store itself, two temporary names beside it,
    // a link whose own name gives nothing away, and a detour through the parent folder. Comparing
    // path texts would miss the last two.
    for (const std::string& output : {(data / "prefs.json").string(), (data / "prefs.json.tmp").string(),
                                     (data / "prefs.json.tmp-Ab12Cd").string(), (data / "link.jsonl").string(),
                                     (data / ".." / data.filename() / "prefs.json").string()}) {
        for (const char* flag : {"--headless --trace ", "--screenshot "}) {
            const Outcome run = RunProgram(std::string(flag) + output + " --seconds 1 --data-dir " + data.string());
            EXPECT_EQ(run.code, 2) << flag << output << ": " << run.output;
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
            // Other faults exit with 2 as well, so the message has to show that this was the
            // reason.
            EXPECT_NE(run.output.find("would overwrite the saved progress"), std::string::npos) << run.output;
        }
    }
    std::ifstream in(data / "prefs.json");
    // After all ten runs the store must still match byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), progress);
    fs::remove_all(data);
}

// A trace or a screenshot to a full disk is a failed run, not a success with a cut file.
TEST(Program, AnOutputThatFailsToWriteWhileRunningExitsFour) {
    const fs::path data = testing_support::FreshFolder("program", "full-disk");
    // On Linux /dev/full opens normally and fails each write as if the disk were full. The fault
    // therefore appears during the run and gives 4, where a path that cannot be opened gives 2.
    const Outcome trace = RunProgram("--headless --autoplay --seconds 5 --seed 1 --trace /dev/full --data-dir " + data.string());
    EXPECT_EQ(trace.code, 4) << trace.output;
    EXPECT_NE(trace.output.find("the trace /dev/full could not be written"), std::string::npos) << trace.output;
    const Outcome shot = RunProgram("--screenshot /dev/full --frames 3 --data-dir " + data.string(),
                                    "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(shot.code, 4) << shot.output;
    // The success message must not appear when the picture could not be stored.
    EXPECT_EQ(shot.output.find("Screenshot written"), std::string::npos) << shot.output;
    fs::remove_all(data);
}

TEST(Program, MissingContentExitsThreeNamingTheFile) {
    const fs::path data = testing_support::FreshFolder("program", "content");
    // The no-content folder is never created, so loading fails at a content file and the message
    // has to name it.
    const Outcome run = RunProgram("--headless --seconds 1 --data-dir " + data.string(),
                                   "MATCHFALL_CONTENT=" + (data / "no-content").string());
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(run.output.find("pictures.json"), std::string::npos) << run.output;
}

TEST(Program, AThemeWithoutBotSkinsIsAContentErrorNamingFileThemeAndField) {
    const fs::path data = testing_support::FreshFolder("program", "no-bot-skins");
    const fs::path content = data / "content";
    // The edit is made in a copy, so the shipped content stays as it is for the other tests.
    fs::copy(MATCHFALL_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    const fs::path scene = content / "scene" / "game.json";
    std::string text = testing_support::ReadFile(scene);
    const size_t theme = text.find("\"levelThemeType\": \"Meadow\"");
    ASSERT_NE(theme, std::string::npos);
    // Finds the first skin pool list after the Meadow entry, which relies on the theme's type
    // standing before its pools in the file. The length takes in both brackets: a list from
    // position 10 to 15 is 15 + 1 - 10 = 6 characters.
    const size_t pool = text.find("[", text.find("\"currentThemeSkinPools\"", theme));
    text.replace(pool, text.find("]", pool) + 1 - pool, "[]");
    testing_support::WriteFile(scene, text);

    const Outcome run = RunProgram("--headless --seconds 1 --data-dir " + data.string(),
                                   "MATCHFALL_CONTENT=" + content.string());
    EXPECT_EQ(run.code, 3) << run.output;
    // The index counts from zero, so Meadow is the second entry. A fresh folder starts on level 1
    // with the Default theme, so the fault must be reported even though the run would not begin in
    // Meadow.
    for (const char* named : {"content/scene/game.json", "Meadow", "levelConfigs[1].currentThemeSkinPools"})
        EXPECT_NE(run.output.find(named), std::string::npos) << named << " in " << run.output;
}

TEST(Program, AShopFlagNamingNeitherAPageNorASkinExitsTwoWithOneLine) {
    const fs::path data = testing_support::FreshFolder("program", "shop-flag");
    const Outcome run = RunProgram("--headless --seconds 1 --shop Skin_Nobody --data-dir " + data.string());
    EXPECT_EQ(run.code, 2) << run.output;
    // Compares the complete output, so an additional log line fails the test as well.
    EXPECT_EQ(run.output, "matchfall: --shop takes a page (Good, Fine, Rare, Epic, Best) or a skin of the shop\n");
    fs::remove_all(data);
}

// A copy of the shipped content with one line of the shop catalogue changed.
fs::path ContentWithCatalogueLine(const std::string& name, const std::string& from, const std::string& to) {
    const fs::path root = testing_support::FreshFolder("program", name);
    fs::copy(fs::path(MATCHFALL_SOURCE_DIR) / "content", root / "content", fs::copy_options::recursive);
    const fs::path catalogue = root / "content/shop/ShopDataConfig.json";
    std::stringstream text;
    text << std::ifstream(catalogue).rdbuf();
    std::string changed = text.str();
    const size_t at = changed.find(from);
    // An EXPECT, because ASSERT cannot be used in a function that returns a value. The next line
    // then skips the replacement, since replace throws when given npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) changed.replace(at, from.size(), to);
    std::ofstream(catalogue) << changed;
    // The parent of the returned folder is the fresh root, which the caller uses as the data
    // folder and removes afterwards.
    return root / "content";
}

TEST(Program, AFaultOfTheShopCatalogueExitsThreeWithOneLineNamingFileItemAndField) {
    struct Case {
        const char* name;
        std::string from, to, line;
    };
    // Only the first match in the catalogue is changed, so the expected lines depend on its order:
    // the first price of 700 has to belong to the Rare page, and Best_8 has to be entry 44.
    const std::vector<Case> cases = {
        {"price", R"("costGetSkin": 700)", R"("costGetSkin": -700)",
         "content/shop/ShopDataConfig.json: shopItemPages[2] Rare: costGetSkin: the price -700 is negative"},
        {"factory", R"("itemName": "Best_8")", R"("itemName": "Best_9")",
         "content/shop/ShopDataConfig.json: shopItemConfig[44] \"Best_9\": itemName: the skin factory cannot make \"Skin_Best_9\""},
    };
    for (const Case& c : cases) {
        const fs::path content = ContentWithCatalogueLine(c.name, c.from, c.to);
        const Outcome run = RunProgram("--headless --seconds 1 --data-dir " + content.parent_path().string(),
                                       "MATCHFALL_CONTENT=" + content.string());
        EXPECT_EQ(run.code, 3) << c.name << ": " << run.output;
        // The added newline pins the end of the message, so longer text after it does not pass.
        EXPECT_NE(run.output.find(c.line + "\n"), std::string::npos) << c.name << ": " << run.output;
        fs::remove_all(content.parent_path());
    }
}

TEST(Program, ScreenshotWithoutADisplayWritesAPicture) {
    const fs::path data = testing_support::FreshFolder("program", "shot");
    const fs::path png = data / "shot.png";
    const Outcome run = RunProgram("--screenshot " + png.string() + " --frames 3 --data-dir " + data.string(),
                                   "env -u DISPLAY -u WAYLAND_DISPLAY");
    ASSERT_EQ(run.code, 0) << run.output;
    std::ifstream file(png, std::ios::binary);
    char magic[8] = {};
    file.read(magic, 8);
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of one.
    // If the read comes up short the zeroed buffer fails the comparison, and the size check
    // rejects a file with little more than a header.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(fs::file_size(png), 10000u);
}

TEST(Program, AnAdManagerClassPathThatDoesNotServeExitsTwoWithOneLineNamingIt) {
    const fs::path empty = testing_support::FreshFolder("program", "no-manager");
    // Two ways not to serve: a jar that does not exist, and a folder that exists but holds no
    // classes.
    for (const std::string& path : {(empty / "missing.jar").string(), empty.string()}) {
        const Outcome run = RunProgram("--headless --seconds 1 --ad-manager " + path + " --data-dir " + empty.string());
        EXPECT_EQ(run.code, 2) << path;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_NE(run.output.find(path), std::string::npos) << run.output;
    }
}

TEST(Program, HeadlessLevelsRunWithTheAdSimulatorInAnEmbeddedVm) {
    const fs::path data = testing_support::FreshFolder("program", "ad-manager");
    const Outcome run = RunProgram("--headless --autoplay --levels 3 --seed 1 --ad-manager " MATCHFALL_AD_SIMULATOR_JAR
                                   " --trace " + (data / "t.jsonl").string() + " --data-dir " + data.string());
    EXPECT_EQ(run.code, 0) << run.output;
    // A Java exception can be printed without changing the exit code, so the output is searched
    // too.
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
}

}  // namespace
