// The game's sound clips by name: every WAV of a folder, each named after its file stem
// (content/sounds/kick1.wav is "kick1"). A folder that fails to load names every file that failed;
// the clips that did load stay available.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct FolderLoad {
    // The names loaded, in file-name order.
    std::vector<std::string> loaded;
    // Empty on success; otherwise one line per file (or the folder) that failed.
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

class AudioClipLibrary {
public:
    // Loads every *.wav (any letter case) of the folder, replacing clips of the same name.
    FolderLoad LoadFolder(const std::filesystem::path& folder,
                          AudioClip::Content content = AudioClip::Content::Samples);
    void Add(std::shared_ptr<const AudioClip> clip);

    // The clip of that name, or nullptr.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    // Ordered so that Names() and iteration are deterministic.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
