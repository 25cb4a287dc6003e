#include "game/infra/OutLog.h"

#include <imgui.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/core/DataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/ImmediateWindow.h"

namespace game {

namespace {
constexpr std::size_t kWindowLines = 21;
constexpr float kLabelFontSize = 20;
}

// Messages logged off the main thread, in log order, until the main thread takes them. Shared with the
// log hook, which may still run on another thread while the component goes away.
struct OutLog::Inbox {
    std::thread::id mainThread;
    std::mutex mutex;
    std::vector<std::tuple<std::string, std::string, engine::LogType>> messages;

    // Hands everything waiting to HandleLog, oldest first; main thread only.
    void Deliver() {
        std::vector<std::tuple<std::string, std::string, engine::LogType>> waiting;
        {
            std::lock_guard lock(mutex);
            waiting.swap(messages);
        }
        for (const auto& [text, stack, type] : waiting) HandleLog(text, stack, type);
    }
};

// A copy is a new log of its own: it subscribes when it wakes.
OutLog::OutLog(const OutLog& other)
    : engine::Behaviour<OutLog>(other), outpath(other.outpath), Visible(other.Visible), rcWindow_(other.rcWindow_) {}

OutLog::~OutLog() { Unsubscribe(); }

void OutLog::Log(std::initializer_list<std::string_view> objs) {
    std::string text;
    for (std::string_view obj : objs) {
        if (!text.empty()) text += ", ";
        text.append(obj);
    }
    if (mLines.size() >= kWindowLines) mLines.erase(mLines.begin());
    mLines.push_back(std::move(text));
}

void OutLog::Awake() {
    const std::filesystem::path folder = engine::DataFolder::Path();
    outpath = folder / "outLog.txt";
    std::error_code ignored;
    std::filesystem::remove(outpath, ignored);
    std::filesystem::create_directories(folder, ignored);  // a failure shows at the first write

    inbox_ = std::make_shared<Inbox>();
    inbox_->mainThread = std::this_thread::get_id();
    hook_ = engine::Log::AddHook([inbox = inbox_](const std::string& text, const std::string& stack, engine::LogType type) {
        if (std::this_thread::get_id() != inbox->mainThread) {
            std::lock_guard lock(inbox->mutex);
            inbox->messages.emplace_back(text, stack, type);
            return;
        }
        inbox->Deliver();  // what other threads logged earlier comes first
        HandleLog(text, stack, type);
    });
    world().DontDestroyOnLoad(gameObject());
}

void OutLog::Update() {
    if (inbox_) inbox_->Deliver();
    WriteQueued();
    // The window joins the immediate-mode layer with its first line, so that until an error the layer
    // has nothing to do.
    if (!drawer_ && !mLines.empty())
        if (engine::ImmediateWindow* window = engine::ImmediateWindow::Current())
            drawer_ = window->AddDrawer([this] { DrawWindow(); });
}

void OutLog::OnDestroy() { Unsubscribe(); }

void OutLog::Unsubscribe() {
    if (hook_) engine::Log::RemoveHook(std::exchange(hook_, 0));
    if (drawer_) {
        if (engine::ImmediateWindow* window = engine::ImmediateWindow::Current()) window->RemoveDrawer(drawer_);
        drawer_ = 0;
    }
}

void OutLog::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
    QueueForFile(logString);
    if (type == engine::LogType::Error || type == engine::LogType::Exception) {
        Log({logString});
        Log({stackTrace});
    }
}

void OutLog::QueueForFile(std::string message) {
    if (mWriteTxt.size() >= static_cast<std::size_t>(MAX_LOG)) {
        mWriteTxt.pop_front();
        ++dropped_;
    }
    mWriteTxt.push_back(std::move(message));
}

// One open and close for all that waits; on failure everything stays queued for the next frame, and
// the failure is logged once until a write succeeds again.
void OutLog::WriteQueued() {
    if (mWriteTxt.empty() || outpath.empty()) return;
    const std::size_t count = mWriteTxt.size();
    std::string text;
    if (dropped_ > 0)
        text += "outLog: " + std::to_string(dropped_) + " older messages were dropped while the file could not be written\n";
    for (std::size_t i = 0; i < count; ++i) {
        text += mWriteTxt[i];
        text += '\n';
    }
    std::FILE* file = std::fopen(outpath.c_str(), "ab");
    bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const int error = written ? 0 : errno;
    if (file && std::fclose(file) != 0) written = false;
    if (written) {
        mWriteTxt.erase(mWriteTxt.begin(), mWriteTxt.begin() + static_cast<std::ptrdiff_t>(count));
        dropped_ = 0;
        writeFailing_ = false;
        return;
    }
    if (writeFailing_) return;
    writeFailing_ = true;
    engine::Log::Error("OutLog: cannot write " + outpath.string() + ": " + std::strerror(error ? error : EIO) +
                       "; the messages wait, the oldest beyond " + std::to_string(MAX_LOG) + " are dropped");
}

void OutLog::DrawWindow() {
    if (mLines.empty()) return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    rcWindow_ = {EDGE_X, EDGE_Y, screen.x - 2 * EDGE_X, screen.y - 2 * EDGE_Y};
    ImGui::SetNextWindowPos({rcWindow_.x, rcWindow_.y});
    ImGui::SetNextWindowSize({rcWindow_.width, rcWindow_.height});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.75f, 0.05f, 0.05f, 0.85f));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(1.0f, 0.3f, 0.3f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    // The game goes on under the window: it takes no input.
    const std::string id = "##" + std::to_string(WND_ID);
    ImGui::Begin(id.c_str(), nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::SetWindowFontScale(kLabelFontSize / ImGui::GetFont()->FontSize);
    try {
        for (const std::string& line : mLines) ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
    } catch (...) {
        // A label that cannot be drawn is left out; the window still closes below.
    }
    ImGui::End();
    ImGui::PopStyleColor(3);
}

}  // namespace game
