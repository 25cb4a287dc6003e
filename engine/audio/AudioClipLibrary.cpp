/*
 * Fills a map of clips by name from a folder of WAV files and answers lookups from it. LoadFolder
 * lists the folder first, then loads file by file through AudioClip::Load and hands each good clip
 * to Add, whose map Find and Names read. A bad file adds a line to the error and the loop goes on.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace engine {
namespace {

bool IsWav(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav";
}

}  // namespace

FolderLoad AudioClipLibrary::LoadFolder(const std::filesystem::path& folder, AudioClip::Content content) {
    FolderLoad result;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsWav(it->path())) files.push_back(it->path());
    }
    // A listing that breaks off midway ends here too, before any clip is loaded, so the library
    // stays unchanged.
    if (ec) {
        result.error = "Cannot read sound folder \"" + folder.string() + "\": " + ec.message();
        return result;
    }
    // Directory order is unspecified. Sorting also settles which of two files with one stem wins:
    // the later replaces the earlier.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        ClipLoad load = AudioClip::Load(file, content);
        if (!load) {
            result.error += (result.error.empty() ? "" : "\n") + load.error;
            continue;
        }
        result.loaded.push_back(load.clip->Name());
        Add(std::move(load.clip));
    }
    return result;
}

void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (clip) clips_[clip->Name()] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it != clips_.end() ? it->second : nullptr;
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace engine
