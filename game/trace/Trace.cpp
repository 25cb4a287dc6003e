#include "game/trace/Trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {
namespace {

bool SameFile(int a, int b) {
    struct stat sa {}, sb {};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Opens `file` for appending. When it is the file standard output or standard error already writes to
// (`--trace /dev/stdout > log 2>&1`), the trace shares that stream's position instead of keeping one of
// its own, so neither overwrites the other's lines.
int OpenForAppend(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fd;
    for (const int standard : {STDOUT_FILENO, STDERR_FILENO}) {
        if (!SameFile(fd, standard)) continue;
        ::close(fd);
        return ::fcntl(standard, F_DUPFD_CLOEXEC, 0);
    }
    return fd;
}

}  // namespace

bool Trace::Open(const std::filesystem::path& file) {
    Close();
    failed_ = false;
    path_ = file;
    const int fd = OpenForAppend(file);
    if (fd >= 0) file_ = ::fdopen(fd, "w");  // the descriptor already appends; "w" neither truncates nor changes its flags
    if (!file_) {
        if (fd >= 0) ::close(fd);
        engine::Log::Error("Trace: cannot write " + file.string());
        return false;
    }
    // Unbuffered: each line leaves in one write, so lines of other writers to the same file fall between
    // trace lines, never inside one.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

void Trace::Close() {
    if (!file_) return;
    std::FILE* file = std::exchange(file_, nullptr);
    if (std::fclose(file) != 0) Fail("closing");
}

void Trace::Fail(const char* step) {
    engine::Log::Error("Trace: " + std::string(step) + " " + path_.string() + " failed (" + std::strerror(errno) +
                       "); the trace ends here");
    failed_ = true;
    if (file_) std::fclose(std::exchange(file_, nullptr));
}

void Trace::Write(std::string_view event, const Fields& fields) {
    // Microseconds are plenty and keep frame sums such as 10.600000000000023 printing as 10.6.
    const double t = std::round(engine::Time::timeAsDouble() * 1e6) / 1e6;
    Fields line = {{"t", t}, {"event", event}};
    if (fields.is_object())
        for (const auto& [key, value] : fields.items()) line[key] = value;
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) Fail("writing");
}

}  // namespace game
