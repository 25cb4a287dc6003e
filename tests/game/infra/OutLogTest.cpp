// The log file and the error window, as a maintainer reads them: what reaches "outLog.txt" and in which
// order, what the red window lists, and that neither an unwritable folder nor another thread's messages
// can break the game. The window is drawn on the immediate-mode layer's headless backend.
#include "game/infra/OutLog.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/ImmediateWindow.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using game::OutLog;

constexpr float kWidth = 720, kHeight = 1280;

// Counts the frames the game goes through.
class FrameCounter : public engine::Behaviour<FrameCounter> {
public:
    void Update() override { ++frames; }
    int frames = 0;
};

class OutLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        static int runs = 0;
        folder_ = fs::temp_directory_path() / ("matchfall-outlog-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        engine::DataFolder::SetOverride(folder_);
        OutLog::mLines.clear();
        OutLog::mWriteTxt.clear();
    }
    void TearDown() override {
        if (log_) world_.DestroyImmediate(log_->gameObject());
        engine::DataFolder::ClearOverride();
        fs::remove_all(folder_);
        engine::Log::SetEcho(true);
    }

    OutLog& StartLog() {
        log_ = &world_.CreateObject("OutLog").AddComponent<OutLog>();
        return *log_;
    }
    void Frame() {
        world_.Frame(1.0f / 60.0f);
        window_.Frame({kWidth, kHeight}, 1.0f / 60.0f);
    }
    std::vector<std::string> FileLines() const {
        std::vector<std::string> lines;
        std::ifstream in(folder_ / "outLog.txt");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static bool WindowDrawn() {
        const ImGuiWindow* window = ImGui::FindWindowByName("##5173");
        return window && window->Active;
    }

    fs::path folder_;
    engine::ImmediateWindow window_;  // before the world: the log draws in it until the world goes
    engine::World world_;
    OutLog* log_ = nullptr;
};

TEST_F(OutLogTest, AFreshRunDeletesTheOldFileBeforeTheFirstMessage) {
    testing_support::WriteFile(folder_ / "outLog.txt", "a line of the last run\n");
    const OutLog& log = StartLog();
    EXPECT_EQ(log.outpath, folder_ / "outLog.txt");
    EXPECT_FALSE(fs::exists(log.outpath));
    engine::Log::Info("first of this run");
    EXPECT_FALSE(fs::exists(log.outpath)) << "written in the frame after the message";
    Frame();
    EXPECT_EQ(FileLines(), std::vector<std::string>{"first of this run"});
}

TEST_F(OutLogTest, EveryTypeReachesTheFileAndOnlyErrorsAndExceptionsTheWindowWithTheirStack) {
    struct Case {
        LogType type;
        bool inWindow;
    };
    const Case cases[] = {{LogType::Log, false}, {LogType::Warning, false}, {LogType::Assert, false},
                          {LogType::Error, true}, {LogType::Exception, true}};
    StartLog();
    std::string stackSeen;
    const int spy = engine::Log::AddHook([&](const std::string&, const std::string& stack, LogType) { stackSeen = stack; });
    for (const Case& c : cases) {
        OutLog::mLines.clear();
        const std::string text = "message of type " + std::to_string(static_cast<int>(c.type));
        switch (c.type) {
            case LogType::Log: engine::Log::Info(text); break;
            case LogType::Warning: engine::Log::Warning(text); break;
            case LogType::Assert: engine::Log::Assertion(text); break;
            case LogType::Error: engine::Log::Error(text); break;
            case LogType::Exception: engine::Log::Exception(text, "at Frame()\nat Main()\n"); break;
        }
        Frame();
        EXPECT_EQ(FileLines().back(), text);
        EXPECT_EQ(WindowDrawn(), c.inWindow) << text;
        if (!c.inWindow) {
            EXPECT_TRUE(OutLog::mLines.empty()) << text;
            continue;
        }
        ASSERT_EQ(OutLog::mLines.size(), 2u) << text;
        EXPECT_EQ(OutLog::mLines[0], text);
        EXPECT_FALSE(stackSeen.empty());
        EXPECT_EQ(OutLog::mLines[1], stackSeen);
        // 50-pixel edges all round.
        EXPECT_FLOAT_EQ(log_->rcWindow_.x, 50);
        EXPECT_FLOAT_EQ(log_->rcWindow_.y, 50);
        EXPECT_FLOAT_EQ(log_->rcWindow_.width, kWidth - 100);
        EXPECT_FLOAT_EQ(log_->rcWindow_.height, kHeight - 100);
        const ImGuiWindow* window = ImGui::FindWindowByName("##5173");
        EXPECT_FLOAT_EQ(window->Pos.x, 50);
        EXPECT_FLOAT_EQ(window->Size.y, kHeight - 100);
    }
    engine::Log::RemoveHook(spy);
    // The file holds each message once, without stack traces.
    EXPECT_EQ(FileLines().size(), std::size(cases));
}

TEST_F(OutLogTest, WithoutAnErrorNothingIsDrawn) {
    StartLog();
    engine::Log::Info("all is well");
    engine::Log::Warning("a warning is no error");
    Frame();
    EXPECT_FALSE(WindowDrawn());
    const ImDrawData* drawn = ImGui::GetDrawData();
    EXPECT_TRUE(!drawn || drawn->TotalVtxCount == 0);
}

TEST_F(OutLogTest, ThirtyErrorsLeaveTheNewest21Lines) {
    StartLog();
    for (int i = 0; i < 30; ++i)
        engine::Log::Exception("error " + std::to_string(i), "stack " + std::to_string(i));
    Frame();
    // Sixty lines logged, the newest 21 kept: from the stack of error 19 to the stack of error 29.
    ASSERT_EQ(OutLog::mLines.size(), 21u);
    EXPECT_EQ(OutLog::mLines.front(), "stack 19");
    EXPECT_EQ(OutLog::mLines[1], "error 20");
    EXPECT_EQ(OutLog::mLines.back(), "stack 29");
    EXPECT_TRUE(WindowDrawn());
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.front(), "error 0");
    EXPECT_EQ(lines.back(), "error 29");
}

TEST_F(OutLogTest, AnUnwritableFolderKeepsTheQueueAtItsBoundAndTheGameRunning) {
    // A file where the folder should be: nothing can be created in it, not even by root.
    const fs::path folder = folder_ / "data";
    testing_support::WriteFile(folder, "not a folder");
    engine::DataFolder::SetOverride(folder);
    StartLog();
    FrameCounter& counter = world_.CreateObject("Game").AddComponent<FrameCounter>();
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 500; ++i) engine::Log::Info("message " + std::to_string(frame * 500 + i));
        Frame();
        EXPECT_LE(OutLog::mWriteTxt.size(), static_cast<size_t>(OutLog::MAX_LOG));
    }
    EXPECT_EQ(OutLog::mWriteTxt.size(), static_cast<size_t>(OutLog::MAX_LOG));
    EXPECT_EQ(counter.frames, 3);
    // The failure is shown once, not once a frame.
    ASSERT_EQ(OutLog::mLines.size(), 2u);
    EXPECT_NE(OutLog::mLines[0].find("cannot write"), std::string::npos) << OutLog::mLines[0];

    // Once the folder can be written, the newest 1000 messages follow one note of how many were dropped:
    // the first 500 and the failure's own line, logged after them.
    fs::remove(folder);
    fs::create_directories(folder);
    Frame();
    EXPECT_TRUE(OutLog::mWriteTxt.empty());
    std::ifstream in(folder / "outLog.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1001u);
    EXPECT_NE(lines[0].find("501 older messages were dropped"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "message 500");
    EXPECT_EQ(lines[lines.size() - 1], "message 1499");
    EXPECT_EQ(counter.frames, 4);
}

TEST_F(OutLogTest, AMessageLoggedOnAnotherThreadArrivesInOrderOnTheMainThread) {
    StartLog();
    engine::Log::Info("before");
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) engine::Log::Info("worker " + std::to_string(i));
        engine::Log::Error("worker failed");
    });
    worker.join();
    // Nothing of the worker's is in the lists until the main thread takes it.
    EXPECT_EQ(OutLog::mWriteTxt.size(), 1u);
    EXPECT_TRUE(OutLog::mLines.empty());
    engine::Log::Info("after");
    Frame();
    std::vector<std::string> expected{"before"};
    for (int i = 0; i < 100; ++i) expected.push_back("worker " + std::to_string(i));
    expected.push_back("worker failed");
    expected.push_back("after");
    EXPECT_EQ(FileLines(), expected);
    ASSERT_EQ(OutLog::mLines.size(), 2u);
    EXPECT_EQ(OutLog::mLines[0], "worker failed");
    EXPECT_TRUE(WindowDrawn());
}

TEST_F(OutLogTest, AWorkerMessageWaitsForTheNextFrameWhenTheMainThreadLogsNothing) {
    StartLog();
    std::thread([] { engine::Log::Info("from a worker"); }).join();
    EXPECT_TRUE(OutLog::mWriteTxt.empty());
    Frame();
    EXPECT_EQ(FileLines(), std::vector<std::string>{"from a worker"});
}

}  // namespace
