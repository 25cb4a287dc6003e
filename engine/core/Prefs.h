// The key-value preference store: string and integer values changed in memory and committed by an
// explicit Save() that is atomic (a new temporary file of its own, flush, rename, flush of the folder),
// so a crash leaves the old or the new contents, never a torn file; games sharing a folder commit one
// at a time under an advisory lock of the folder. The file is prefs.json: one UTF-8 JSON object mapping
// each key to its string or integer value. An unreadable or unparsable file is kept aside under a new
// name with a warning, and the store starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
public:
    using Value = std::variant<std::string, int>;

    // The store the game uses; Open() points it at a folder's prefs.json.
    static Prefs& Instance();

    // Loads <folder>/prefs.json, creating the folder if needed. Returns false when the file existed but
    // could not be read (it is then kept aside and the store is empty).
    bool Open(const std::filesystem::path& folder);
    const std::filesystem::path& FilePath() const { return file_; }
    // Whether writing to `path` would replace the store's file, one of its temporaries or a copy kept
    // aside: through a link, another spelling of the folder or a second name of the file.
    bool IsStoreFile(const std::filesystem::path& path) const;

    // The values of a file's text, or nothing when it is not a store (the check Open makes).
    static std::optional<std::map<std::string, Value>> ParseText(std::string_view text);

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits the in-memory contents to disk atomically. Returns false (and logs) on an I/O failure.
    bool Save();

private:
    // Renames an unusable prefs.json aside; false (logged) when it could not be moved.
    bool KeepCorruptFileAside(const std::string& reason);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    // An unusable file is still in place because it could not be renamed; Save() must not replace it.
    bool unsecuredCorruptFile_ = false;
};

}  // namespace engine
