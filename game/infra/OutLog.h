// Copies every message of the engine's log to "outLog.txt" in the data folder (deleted at start, one
// line per message in log order, written in the frame after the message) and shows the newest errors and
// exceptions with their stack traces in a red window over the game. Messages from other threads wait in
// a locked inbox and reach the two lists on the main thread only; the write queue is bounded.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace game {

class OutLog : public engine::Behaviour<OutLog> {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };

    // Shared by every OutLog of the process and touched on the main thread only.
    static inline std::vector<std::string> mLines;     // the window's lines, oldest first, at most 21
    static inline std::deque<std::string> mWriteTxt;   // messages waiting for the file, at most MAX_LOG

    std::filesystem::path outpath;
    bool Visible = false;
    Rect rcWindow_;  // where the window was last drawn

    static constexpr int MAX_LOG = 1000;
    static constexpr int WND_ID = 5173;
    static constexpr float EDGE_X = 50.0f;
    static constexpr float EDGE_Y = 50.0f;

    OutLog() = default;
    OutLog(const OutLog& other);
    ~OutLog() override;

    // Adds one window line: the texts joined with ", ". Main thread only.
    static void Log(std::initializer_list<std::string_view> objs);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Fields(engine::FieldList<OutLog>& f) { f("Visible", &OutLog::Visible); }

private:
    struct Inbox;

    static void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);
    // Queues a message for the file, dropping the oldest (and counting it) once MAX_LOG wait.
    static void QueueForFile(std::string message);
    void WriteQueued();
    void DrawWindow();
    void Unsubscribe();

    std::shared_ptr<Inbox> inbox_;
    int hook_ = 0;
    int drawer_ = 0;
    bool writeFailing_ = false;
    static inline std::size_t dropped_ = 0;  // messages dropped since the file was last written
};

}  // namespace game
