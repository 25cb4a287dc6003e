/*
 * Keeps string and integer preferences in memory and stores them as one JSON object. Open must
 * come first: it names the file, clears old temporaries and loads the values, moving an unusable
 * file aside. Setters and deletions touch only the map until Save writes a temporary file, flushes
 * it and renames it over the store. A lock on the folder keeps commits and the cleanup of
 * temporaries apart, and a flag blocks saving while an unusable file still sits in the store's
 * place.
 */
#include "engine/core/Prefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Values = std::map<std::string, Prefs::Value>;

// Reads errno at the moment of the call, so use it before anything else can overwrite the failed
// call's code.
std::string ErrnoText() {
    return std::strerror(errno);
}

constexpr std::string_view kTempInfix = ".tmp";

// The file's values, or nothing when it is not one JSON object of strings and 32-bit integers.
std::optional<Values> ParseValues(std::string_view text) {
    // The parser stops at a NUL byte; whatever follows it would be lost at the next save.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which is not an object and is
    // refused by the next check.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) return std::nullopt;
    Values values;
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            // Unsigned values above INT64_MAX do not fit int64_t; they are out of range anyway.
            if (value.is_number_unsigned() &&
                value.get<uint64_t>() > uint64_t{std::numeric_limits<int>::max()}) {
                return std::nullopt;
            }
            // Both limits are inclusive: 2147483647 is kept, while 2147483648 was already refused
            // above and -2147483649 is refused here.
            const int64_t number = value.get<int64_t>();
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                return std::nullopt;
            }
            values.emplace(key, static_cast<int>(number));
        } else {
            // One value of another kind, such as a fraction, a boolean or a nested object, refuses
            // the whole file; skipping it would lose it at the next save.
            return std::nullopt;
        }
    }
    return values;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Refuses folders and pipes before opening, since opening a pipe could block. An empty file
    // passes as empty text, which ParseValues then rejects.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // UTC with fixed-width fields, so names sort by time.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames the file to prefs.json.corrupt-<time>[-n], never replacing an existing file.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    for (int n = 0; n < 1000; ++n) {
        const std::filesystem::path aside = n == 0 ? base : base + "-" + std::to_string(n);
        // RENAME_NOREPLACE makes the existence check and the rename one step, so no other process
        // can slip a file in between. A taken name leads to the next suffix; other errors end the
        // search.
        if (renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno != EEXIST) return std::nullopt;
    }
    // The caller reports errno, so it is set again after the path handling in the loop.
    errno = EEXIST;
    return std::nullopt;
}

// Continues after partial writes and signals. A write of zero bytes counts as failure, so the loop
// cannot spin; empty data succeeds at once.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Flushes the directory entry itself; flushing a file does not make its new name durable.
bool FsyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Holds the advisory lock of the store's folder: games sharing a folder commit one after the other.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Waits until the lock is free, retrying when a signal interrupts. If the folder could not
        // be opened, fd_ stays negative and no lock is taken.
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        // Closing the descriptor also releases the lock.
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Temporary files of commits that never finished (the game was killed): under the folder's lock no
// commit is under way, so every one is stale.
void RemoveStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + std::string(kTempInfix);
    DIR* folder = ::opendir((file.has_parent_path() ? file.parent_path() : ".").c_str());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(prefix)) ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// Decodes each sequence by the length its lead byte announces and checks the resulting code point.
// The bytes C3 A9 give 3 from the lead and 0x29 from the second byte, so 3 << 6 | 0x29 = 0xE9,
// which is valid. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // anything below is overlong
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xe  ? 3
                              : (lead >> 3) == 0x1e ? 4
                                                    : 0;
        // Length 0 means a stray continuation byte or an impossible lead; the second test catches
        // a sequence cut off by the end of the text.
        if (length == 0 || i + length > text.size()) return false;
        // The mask drops the length bits of the lead: 0x1f for two bytes, 0x0f for three, 0x07 for
        // four.
        uint32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return false;
            code = code << 6 | (next & 0x3f);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), surrogates and values above the
        // Unicode range.
        if (length > 1 &&
            (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))) {
            return false;
        }
        i += length;
    }
    return true;
}

// Invalid UTF-8 cannot be written to the JSON file as it is; such bytes are stored as U+FFFD.
void WarnIfNotUtf8(const std::string& key, const std::string& text) {
    if (IsValidUtf8(text)) return;
    Log::Warning("Prefs: \"" + key +
                 "\" holds text that is not valid UTF-8; invalid bytes will be saved as U+FFFD");
}

}  // namespace

Prefs& Prefs::Instance() {
    static Prefs prefs;
    return prefs;
}

// Returns false only when an existing file could not be used; a missing file is a normal first
// start. Opening again discards values that were not saved.
bool Prefs::Open(const std::filesystem::path& folder) {
    file_ = folder / "prefs.json";
    values_.clear();
    unsecuredCorruptFile_ = false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Warning("Prefs: cannot create the folder " + folder.string() + ": " + ec.message());
    {
        // Held just for the cleanup, so that another game's unfinished commit is not mistaken for
        // a stale one.
        const FolderLock lock(folder);
        RemoveStaleTemporaries(file_);
    }
    // Does not follow links, so a dangling link counts as present and is moved aside instead of
    // passing for a missing store.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return true;

    const std::optional<std::string> text = ReadWholeFile(file_);
    std::optional<Values> values = text ? ParseValues(*text) : std::nullopt;
    if (values) {
        values_ = std::move(*values);
        return true;
    }
    KeepCorruptFileAside(text ? "is not a JSON object of strings and integers" : "cannot be read");
    return false;
}

// Returns true once the file is out of the way. On failure the flag makes Save try again before it
// writes, so the unreadable contents are not replaced.
bool Prefs::KeepCorruptFileAside(const std::string& reason) {
    if (const auto aside = MoveAside(file_)) {
        Log::Warning("Prefs: " + file_.string() + " " + reason + "; kept it as " + aside->string() +
                     " and started with empty preferences");
        unsecuredCorruptFile_ = false;
        return true;
    }
    Log::Error("Prefs: " + file_.string() + " " + reason + " and could not be renamed aside (" + ErrnoText() +
               "); it will not be overwritten");
    unsecuredCorruptFile_ = true;
    return false;
}

std::optional<std::map<std::string, Prefs::Value>> Prefs::ParseText(std::string_view text) {
    return ParseValues(text);
}

// Tells whether writing to path could hit the store: prefs.json itself, or a name in its folder
// beginning with that, such as a temporary or a corrupt copy. Before Open there is no store to
// hit.
bool Prefs::IsStoreFile(const std::filesystem::path& path) const {
    if (file_.empty()) return false;
    std::error_code ec;
    // The weak form also resolves paths whose last parts do not exist yet.
    const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    const std::filesystem::path folder = std::filesystem::weakly_canonical(file_.parent_path(), ec);
    if (target.parent_path() == folder && target.filename().string().starts_with(file_.filename().string())) return true;
    // Catches a hard link to the store under an unrelated name; if either file is missing the
    // answer is false.
    return std::filesystem::equivalent(path, file_, ec);
}

bool Prefs::HasKey(const std::string& key) const {
    return values_.contains(key);
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Types are not converted: an integer under this key gives the fallback, just as GetInt does
    // for a string.
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : fallback;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* number = std::get_if<int>(&it->second);
    return number ? *number : fallback;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    // Keys are written to the JSON too, so they are checked like values. The warning does not stop
    // the store, and memory keeps the original bytes.
    WarnIfNotUtf8(key, key);
    WarnIfNotUtf8(key, value);
    values_[key] = value;
}

void Prefs::SetInt(const std::string& key, int value) {
    WarnIfNotUtf8(key, key);
    values_[key] = value;
}

void Prefs::DeleteKey(const std::string& key) {
    values_.erase(key);
}
void Prefs::DeleteAll() {
    // The file keeps its old contents until Save writes an empty object.
    values_.clear();
}

// Returns true only after the data, the rename and the folder entry have all been flushed. A
// failure before the rename leaves the previous file as it was.
bool Prefs::Save() {
    if (file_.empty()) {
        Log::Error("Prefs: Save() called before Open(); nothing was written");
        return false;
    }
    // A corrupt file that could not be kept aside is the only copy of what was there: try again now.
    if (unsecuredCorruptFile_ && !KeepCorruptFileAside("was unreadable at start")) return false;

    nlohmann::json root = nlohmann::json::object();
    for (const auto& entry : values_) {
        std::visit([&root, &entry](const auto& v) { root[entry.first] = v; }, entry.second);
    }
    // Compact output on one line; the replace handler substitutes U+FFFD where the default would
    // throw on invalid UTF-8.
    const std::string text = root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    // A new file of a name no one else uses: a link planted under a temporary's name is not written
    // through, and another game's commit to the same folder has a temporary of its own.
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    // Held until the function returns, so the cleanup in another game's Open cannot remove this
    // temporary before its rename.
    const FolderLock lock(folder);
    // The temporary lies in the store's own folder because rename cannot cross file systems.
    // mkostemp fills in the X characters in place, so the path is copied only afterwards.
    std::string tempName = file_.string() + std::string(kTempInfix) + "-XXXXXX";
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    const std::filesystem::path temp = tempName;
    // Call it while errno still belongs to the failed step; it logs, removes the temporary if one
    // was created and gives Save its false.
    const auto fail = [&](const std::string& step) {
        Log::Error("Prefs: could not save " + file_.string() + " (" + step + ": " + ErrnoText() + ")");
        if (fd >= 0) ::unlink(temp.c_str());
        return false;
    };
    if (fd < 0) return fail("create " + temp.string());
    // mkostemp creates the file for its owner only, hence the fchmod. The fsync must precede the
    // rename, or a crash could leave the store's name on incomplete data.
    if (::fchmod(fd, 0644) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0) {
        // close may change errno, and the message must name the original error.
        const int writeErrno = errno;
        ::close(fd);
        errno = writeErrno;
        return fail("write " + temp.string());
    }
    if (::close(fd) != 0) return fail("close " + temp.string());
    // Replaces the store in one step, so a reader finds either the old file or the complete new
    // one.
    if (::rename(temp.c_str(), file_.c_str()) != 0) return fail("rename over " + file_.string());
    // The rename is durable only once the folder's entry reaches the disk.
    if (!FsyncFolder(folder)) {
        // The new file is already in place here; false means only that it might not survive a
        // power loss.
        Log::Error("Prefs: saved " + file_.string() + " but could not flush its folder: " + ErrnoText());
        return false;
    }
    return true;
}

}  // namespace engine
