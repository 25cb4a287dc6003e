// The preference store: values survive a save and a reload exactly, an unusable file is kept aside
// rather than overwritten, and a writer killed at any moment leaves a complete old or new file.
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TextFile.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Exercises the preference store against real files in a folder made fresh for each test. Many
// tests write through one Prefs object and read through a second one, so the values compared come
// from disk and not from memory. Damaged content is written straight to prefs.json, and the helper
// here lists the copies that Open then sets aside, sorted because directory order is unspecified.
// Two tests fork real processes: one for commits that compete, one for writers killed in the
// middle of their work. Logged warnings and errors collect in the fixture, where tests count them.
std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // picked.
        char pattern[] = "/tmp/matchfall-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        hook_ =
            engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Warning || type == engine::LogType::Error)
                    problems_.push_back(text);
            });
    }
    void TearDown() override {
        // The hook captures this, so it must be gone before the fixture is destroyed.
        engine::Log::RemoveHook(hook_);
        engine::Log::SetEcho(true);
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path File() const { return folder_ / "prefs.json"; }

    fs::path folder_;
    // Texts of warnings and errors only. Tests clear it just before the step whose messages they
    // count.
    std::vector<std::string> problems_;
    int hook_ = 0;
};

// The type held in value decides which setter writes the entry and which getter must return it.
struct RoundTripCase {
    std::string key;
    engine::Prefs::Value value;
};

TEST_F(PrefsTest, ValuesSurviveSaveAndReloadExactly) {
    const std::vector<RoundTripCase> cases = {
        {"PlayerData", std::string(R"({"Level":1,"PlayerType":"Skin_Good_0"})")},
        {"GuideRunuseKeyx", 1},
        {"zero", 0},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"negative", -42},
        {"empty", std::string()},
        {"中文键", std::string("玩家数据：皮肤、金币")},
        {"emoji", std::string("🎮 game")},
        {"escapes", std::string("quote \" backslash \\ newline \n tab \t nul-free \x01")},
        {"", std::string("empty key")},
    };
    engine::Prefs writer;
    ASSERT_TRUE(writer.Open(folder_));
    for (const auto& c : cases) {
        if (const auto* text = std::get_if<std::string>(&c.value))
            writer.SetString(c.key, *text);
        else
            writer.SetInt(c.key, std::get<int>(c.value));
    }
    ASSERT_TRUE(writer.Save());

    engine::Prefs reader;
    ASSERT_TRUE(reader.Open(folder_));
    for (const auto& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        ASSERT_TRUE(reader.HasKey(c.key));
        // Reading with the wrong type must give the caller's default. Neither 77 nor "fallback"
        // occurs among the values, so seeing one of them proves the default was used.
        if (const auto* text = std::get_if<std::string>(&c.value)) {
            EXPECT_EQ(reader.GetString(c.key, "fallback"), *text);
            EXPECT_EQ(reader.GetInt(c.key, 77), 77) << "a string is not an integer";
        } else {
            EXPECT_EQ(reader.GetInt(c.key, 77), std::get<int>(c.value));
            EXPECT_EQ(reader.GetString(c.key, "fallback"), "fallback") << "an integer is not a string";
        }
    }
    // The file is one plain UTF-8 JSON object: Chinese text is stored as itself, not escaped.
    const std::string text = ReadFile(File());
    EXPECT_NE(text.find("玩家数据"), std::string::npos);
    EXPECT_TRUE(nlohmann::json::parse(text).is_object());
    EXPECT_TRUE(problems_.empty());
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsSavedWithReplacementCharactersAndAWarning) {
    // The flag says whether the bytes are valid UTF-8. The valid rows cover sequences of one to
    // four bytes, so a check that is too strict fails as well.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"\x7f", true},
        {"\xc2\x80", true},
        {"中", true},
        {"🎮", true},
        {"\xff", false},
        {"\xc0\xaf", false} /* overlong */,
        {"\xe4\xb8", false} /* cut short */,
        {"\xed\xa0\x80", false} /* surrogate */,
        {"\xf4\x90\x80\x80", false} /* past U+10FFFF */,
        {"ok\x80", false},
    };
    engine::Prefs prefs;
    ASSERT_TRUE(prefs.Open(folder_));
    for (size_t i = 0; i < cases.size(); ++i) {
        problems_.clear();
        prefs.SetString("k" + std::to_string(i), cases[i].first);
        // The warning comes from SetString itself, one for each bad value, and not from the later
        // Save.
        EXPECT_EQ(problems_.size(), cases[i].second ? 0u : 1u) << "case " << i;
    }
    ASSERT_TRUE(prefs.Save());
    engine::Prefs reader;
    ASSERT_TRUE(reader.Open(folder_));
    for (size_t i = 0; i < cases.size(); ++i) {
        // EF BF BD is U+FFFD, the replacement character, in UTF-8. One occurrence is enough here;
        // how many bytes each one stands for is not fixed by this test.
        const std::string stored = reader.GetString("k" + std::to_string(i));
        if (cases[i].second)
            EXPECT_EQ(stored, cases[i].first) << "case " << i;
        else
            EXPECT_NE(stored.find("\xef\xbf\xbd"), std::string::npos) << "case " << i;
    }
}

TEST_F(PrefsTest, ChangesStayInMemoryUntilSaved) {
    engine::Prefs prefs;
    ASSERT_TRUE(prefs.Open(folder_));
    prefs.SetInt("a", 1);
    prefs.SetString("b", "two");
    ASSERT_TRUE(prefs.Save());

    // The key changes from integer to string, so a set replaces the type along with the value.
    prefs.SetString("a", "now a string");
    prefs.DeleteKey("b");
    EXPECT_EQ(prefs.GetString("a"), "now a string");
    EXPECT_FALSE(prefs.HasKey("b"));
    // A second store opened on the same folder sees the last saved state while the first one still
    // holds newer changes in memory.
    engine::Prefs before;
    ASSERT_TRUE(before.Open(folder_));
    EXPECT_EQ(before.GetInt("a"), 1) << "unsaved changes must not reach the file";
    EXPECT_EQ(before.GetString("b"), "two");

    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(ReadFile(File()), "{}");
    // The temporary file must not outlast a finished save.
    EXPECT_FALSE(fs::exists(folder_ / "prefs.json.tmp"));
}

TEST_F(PrefsTest, OpenCreatesMissingFolders) {
    const fs::path nested = folder_ / "a" / "b";
    engine::Prefs prefs;
    ASSERT_TRUE(prefs.Open(nested));
    // Checked before any save, so it was Open that created both levels.
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(prefs.FilePath(), nested / "prefs.json");
    prefs.SetInt("k", 3);
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(fs::exists(nested / "prefs.json"));
}

TEST_F(PrefsTest, UnusableFileIsKeptAsideAndStoreStartsEmpty) {
    // Three groups: text that does not parse, valid JSON of the wrong shape, and numbers outside
    // int, such as 2147483648, which is INT_MAX + 1. The last row passes its length, 7 + 1 + 7 =
    // 15 bytes, because a string built from the bare literal would end at the NUL and leave the
    // valid object {"a":1}.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not JSON", "this is not json"},
        {"empty file", ""},
        {"truncated", R"({"PlayerData":"{\"Level\":)"},
        {"array", "[1,2,3]"},
        {"bare string", R"("text")"},
        {"float value", R"({"a":1.5})"},
        {"nested object", R"({"a":{"b":1}})"},
        {"boolean value", R"({"a":true})"},
        {"null value", R"({"a":null})"},
        {"integer above int", R"({"a":2147483648})"},
        {"integer below int", R"({"a":-2147483649})"},
        {"huge integer", R"({"a":18446744073709551615})"},
        {"invalid UTF-8", "{\"a\":\"\xff\xfe\"}"},
        {"trailing garbage", R"({"a":1} x)"},
        {"NUL byte and more", std::string("{\"a\":1}\0{\"b\":2}", 15)},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        // Each case starts from an empty folder; otherwise copies kept from earlier cases would
        // break the count of one.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        problems_.clear();
        WriteFile(File(), content);

        engine::Prefs prefs;
        // False means that the old contents were not loaded, not that the store is unusable: the
        // save further down must succeed on this same object.
        EXPECT_FALSE(prefs.Open(folder_));
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("PlayerData"));
        EXPECT_FALSE(fs::exists(File()));
        const auto copies = CorruptCopies(folder_);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), content) << "the bad file must be kept byte for byte";
        ASSERT_EQ(problems_.size(), 1u);
        // The single message has to name both the original path and the copy's path, so that a
        // user can find the kept data.
        EXPECT_NE(problems_[0].find(File().string()), std::string::npos) << problems_[0];
        EXPECT_NE(problems_[0].find(copies[0].string()), std::string::npos) << problems_[0];

        // The next save starts a clean file and leaves the kept copy alone.
        prefs.SetInt("fresh", 1);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(ReadFile(File()), R"({"fresh":1})");
        EXPECT_EQ(ReadFile(copies[0]), content);
    }
}

TEST_F(PrefsTest, EachCorruptFileGetsItsOwnName) {
    // Two bad files within the same second must not share (and overwrite) one name.
    for (const std::string content : {"first bad", "second bad", "third bad"}) {
        // Open moved the previous bad file away, so each round puts a new one under the same name.
        WriteFile(File(), content);
        engine::Prefs prefs;
        EXPECT_FALSE(prefs.Open(folder_));
    }
    const auto copies = CorruptCopies(folder_);
    ASSERT_EQ(copies.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& copy : copies) contents.push_back(ReadFile(copy));
    // The copies come back sorted by file name, which need not be the order they were made in, so
    // the contents are sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad", "second bad", "third bad"}));
}

TEST_F(PrefsTest, UnreadableEntryIsMovedAsideToo) {
    // The folder is not empty, so a save could not simply rename its file over it: the entry has
    // to be moved away whole, with "inner" still inside.
    fs::create_directories(File() / "inner");  // a folder where the file should be
    engine::Prefs prefs;
    EXPECT_FALSE(prefs.Open(folder_));
    ASSERT_EQ(CorruptCopies(folder_).size(), 1u);
    EXPECT_TRUE(fs::is_directory(CorruptCopies(folder_)[0] / "inner"));
    prefs.SetInt("k", 1);
    EXPECT_TRUE(prefs.Save());
}

TEST_F(PrefsTest, SaveReportsFailureInsteadOfPretending) {
    engine::Prefs unopened;
    unopened.SetInt("k", 1);
    // Without an Open there is no folder to write to, and Save has to say so through its result.
    EXPECT_FALSE(unopened.Save());

    engine::Prefs prefs;
    ASSERT_TRUE(prefs.Open(folder_ / "gone"));
    // Open created this folder. Removing it afterwards leaves the store with a path that can no
    // longer be written.
    fs::remove_all(folder_ / "gone");
    prefs.SetInt("k", 1);
    problems_.clear();
    EXPECT_FALSE(prefs.Save());
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_NE(problems_[0].find("could not save"), std::string::npos) << problems_[0];
}

TEST_F(PrefsTest, ALinkUnderATemporaryNameIsNeverWrittenThrough) {
    const fs::path victim = folder_ / "elsewhere.txt";
    WriteFile(victim, "keep me");
    // One link left from before the game started, one planted while it runs.
    fs::create_symlink(victim, folder_ / "prefs.json.tmp");
    engine::Prefs prefs;
    ASSERT_TRUE(prefs.Open(folder_));
    // symlink_status looks at the link itself. A plain exists(path) would follow it to the victim,
    // which is still there, and report true even for a link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ / "prefs.json.tmp"))) << "a stale temporary stays";
    fs::create_symlink(victim, folder_ / "prefs.json.tmp");
    prefs.SetInt("k", 7);
    ASSERT_TRUE(prefs.Save());
    // Two ways to go wrong are covered: writing through the link would change the victim, and
    // renaming the link into place would make prefs.json a link.
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(File()));
    EXPECT_EQ(ReadFile(File()), R"({"k":7})");
}

TEST_F(PrefsTest, GamesSharingAFolderCommitOneAfterTheOther) {
    constexpr int kGames = 2, kCommits = 150;
    std::vector<pid_t> games;
    for (int game = 0; game < kGames; ++game) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Has the kernel kill the child when its parent dies, so an aborted test run leaves no
            // writer behind.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            engine::Log::SetEcho(false);
            engine::Prefs prefs;
            // _exit ends the child without running the exit handlers and buffer flushes it
            // inherited from the test process. The code tells the failed step: 3 for open, 4 for
            // save. The parent prints the raw wait status, where code 4 reads as 1024 (4 * 256).
            if (!prefs.Open(folder_)) _exit(3);
            for (int i = 0; i < kCommits; ++i) {
                prefs.SetInt("game" + std::to_string(game), i);
                if (!prefs.Save()) _exit(4);
            }
            _exit(0);
        }
        games.push_back(child);
    }
    for (const pid_t game : games) {
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a commit failed (status " << status << ")";
    }
    engine::Prefs reader;
    ASSERT_TRUE(reader.Open(folder_));
    // The last commit of all is some game's final one, with value 149, so at least one key must
    // hold 149. The other key may lag or be absent, because the games may overwrite each other's
    // files.
    EXPECT_TRUE(reader.GetInt("game0", -1) == kCommits - 1 || reader.GetInt("game1", -1) == kCommits - 1);
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename(), "prefs.json") << "left behind: " << entry.path();
}

// --- Crash safety: a writer process killed at random moments never leaves a torn file. ---

// A large store so that writing it takes long enough for kills to land mid-write.
std::map<std::string, engine::Prefs::Value> Contents(int generation) {
    std::map<std::string, engine::Prefs::Value> values;
    // Neighbouring generations differ in every entry, so a file mixed from two of them cannot
    // match either. The numbers use -i - 1 and not -i because 0 and -0 would be equal for i = 0;
    // for i = 5 the pair is 5 and -6.
    const std::string fill = generation % 2 == 0 ? "AAAAAAAA-内容甲-" : "BBBBBBBB-内容乙-";
    for (int i = 0; i < 1000; ++i) {
        std::string text;
        // One round is 19 bytes of fill plus the index, so key999 holds 12 * 22 = 264 bytes and
        // all the texts together about 260 KB.
        for (int r = 0; r < 12; ++r) text += fill + std::to_string(i);
        values["key" + std::to_string(i)] = text;
        values["num" + std::to_string(i)] = generation % 2 == 0 ? i : -i - 1;
    }
    values["generation"] = generation;
    return values;
}

void Fill(engine::Prefs& prefs, const std::map<std::string, engine::Prefs::Value>& values) {
    // Starts from nothing, so no key of an earlier generation can slip into this one.
    prefs.DeleteAll();
    for (const auto& [key, value] : values) {
        if (const auto* text = std::get_if<std::string>(&value))
            prefs.SetString(key, *text);
        else
            prefs.SetInt(key, std::get<int>(value));
    }
}

bool Matches(const engine::Prefs& prefs, const std::map<std::string, engine::Prefs::Value>& values) {
    for (const auto& [key, value] : values) {
        // Tested apart from the value, so that a missing key cannot pass by way of the default
        // given to the getters. Only the listed keys are compared; extra keys in the store go
        // unnoticed.
        if (!prefs.HasKey(key)) return false;
        if (const auto* text = std::get_if<std::string>(&value)) {
            if (prefs.GetString(key, "\x01") != *text) return false;
        } else if (prefs.GetInt(key, INT_MIN) != std::get<int>(value)) {
            return false;
        }
    }
    return true;
}

// Commits generation after generation, reporting each completed one through the pipe, until killed.
[[noreturn]] void RunWriter(const fs::path& folder, int firstGeneration, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::Log::SetEcho(false);
    engine::Prefs prefs;
    if (!prefs.Open(folder)) _exit(3);
    // Bounds the writer's life in case the kill never comes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int generation = firstGeneration; std::chrono::steady_clock::now() < deadline; ++generation) {
        Fill(prefs, Contents(generation));
        if (!prefs.Save()) _exit(4);
        // Sent only after Save has returned true, so any number read from the pipe stands for a
        // finished commit. The reverse does not hold: a kill can fall after the commit and before
        // this write.
        if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(5);
    }
    // Reached only if nobody killed the writer. The parent then sees a normal exit instead of a
    // signal and fails.
    _exit(6);
}

TEST_F(PrefsTest, WriterKilledAtRandomMomentsLeavesCompleteOldOrNewFile) {
    {
        // Generation 0 gives the first writer a complete old file to replace.
        engine::Prefs first;
        ASSERT_TRUE(first.Open(folder_));
        Fill(first, Contents(0));
        ASSERT_TRUE(first.Save());
    }
    // A failure replays with the seed it prints.
    const char* given = std::getenv("MATCHFALL_KILL_SEED");
    const unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                                : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::printf("kill timing seed %u (MATCHFALL_KILL_SEED=%u replays it)\n", seed, seed);
    SCOPED_TRACE("kill timing seed " + std::to_string(seed));
    std::mt19937 timing(seed);

    int committed = 0;  // the newest generation known to be complete on disk
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // Never returns, so the child cannot fall through into the parent's part of the loop.
            // With generation 7 on disk the writer starts at 8, and the parent first reads 8 and
            // then 9.
            RunWriter(folder_, committed + 1, pipeFds[1]);
        }
        // The parent must give up its own write end; otherwise the pipe would never report end of
        // file and the draining loop below would block after the child's death.
        close(pipeFds[1]);
        // Two completed commits: the writer is really working, and the time between them is one cycle.
        // The kill then falls at a uniformly random moment of the following cycle.
        int reported = 0;
        ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        const auto firstCommit = std::chrono::steady_clock::now();
        ASSERT_EQ(read(pipeFds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        const auto cycle = std::chrono::steady_clock::now() - firstCommit;
        std::uniform_int_distribution<int64_t> phase(
            0, std::chrono::duration_cast<std::chrono::microseconds>(cycle).count());
        std::this_thread::sleep_for(std::chrono::microseconds(phase(timing)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with status " << WEXITSTATUS(status);
        // Picks up reports sent between the second read and the kill. The loop ends at end of
        // file, which comes once the dead child's write end is closed.
        for (int next; read(pipeFds[0], &next, sizeof next) == sizeof next;) reported = next;
        close(pipeFds[0]);

        // The file is the last reported commit, or the one after it if the kill fell between the
        // rename and the report; a torn, empty or missing file fails here.
        engine::Prefs reader;
        ASSERT_TRUE(reader.Open(folder_)) << "kill " << kill << ": the file was unreadable";
        const int onDisk = reader.GetInt("generation", -1);
        // With 9 as the last report, 9 and 10 are both accepted; 8 would mean that a reported
        // commit was lost.
        ASSERT_TRUE(onDisk == reported || onDisk == reported + 1)
            << "kill " << kill << ": generation " << onDisk << " on disk, " << reported << " reported";
        ASSERT_TRUE(Matches(reader, Contents(onDisk)))
            << "kill " << kill << ": contents differ from a commit";
        // The next writer continues from what was really found, so generation numbers keep rising
        // even when the last commit went unreported.
        committed = onDisk;
    }
    EXPECT_TRUE(CorruptCopies(folder_).empty());
    // What the kills left of unfinished commits is gone at the next start.
    engine::Prefs reader;
    ASSERT_TRUE(reader.Open(folder_));
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename(), "prefs.json") << "left behind: " << entry.path();
}

}  // namespace
