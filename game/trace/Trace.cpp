#include "game/trace/Trace.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

bool Trace::Open(const std::filesystem::path& file) {
    Close();
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        engine::Log::Error("Trace: cannot write " + file.string());
        return false;
    }
    return true;
}

void Trace::Close() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
}

void Trace::Write(std::string_view event, const Fields& fields) {
    // Microseconds are plenty and keep frame sums such as 10.600000000000023 printing as 10.6.
    const double t = std::round(engine::Time::timeAsDouble() * 1e6) / 1e6;
    Fields line = {{"t", t}, {"event", event}};
    if (fields.is_object())
        for (const auto& [key, value] : fields.items()) line[key] = value;
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::fputs(text.c_str(), file_);
    std::fflush(file_);
}

}  // namespace game
