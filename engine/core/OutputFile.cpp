/*
 * Writes a whole output file and reports the first failure as text, or probes beforehand whether a
 * path can be opened for writing.
 */
#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot open '" + path.string() + "' for writing: " + std::strerror(errno);
    size_t done = 0;
    int error = 0;
    // A write may take only part of the bytes, so the loop continues from done; EINTR matches no
    // branch and simply retries.
    while (done < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            error = errno;
        } else if (n == 0) {
            // Zero bytes written counts as a full disk, otherwise the loop could spin forever.
            error = ENOSPC;
        }
    }
    struct stat info {};
    // Must be asked before close, while the descriptor is valid.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    // A device (/dev/full) stays; a cut picture must not stay behind as if it were whole.
    if (regular) ::unlink(path.c_str());
    return "cannot write '" + path.string() + "': " + std::strerror(error);
}

std::string CheckOutputPath(const std::filesystem::path& path) {
    // O_EXCL reveals whether the probe created the file; only then is it removed again. An
    // existing file is opened without O_TRUNC and keeps its contents.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool created = fd >= 0;
    if (!created && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return "cannot write '" + path.string() + "': " + std::strerror(errno);
    ::close(fd);
    if (created) ::unlink(path.c_str());
    return {};
}

}  // namespace engine
