/*
 * Keeps one process-wide record of the animation set and the looks, filled by Load and read
 * through the getters. These go through EnsureLoaded, which runs Load when no load has been tried
 * yet. Looks are checked against the set's rig, so the set is loaded first and a failure there
 * ends the load without looks. Load replaces the whole record, so pointers handed out before a
 * second call no longer hold.
 */
#include "game/characters/CharacterLibrary.h"

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace game {
namespace {

constexpr const char* kAnimFolder = "content/anim";
constexpr const char* kLooksFolder = "content/skins/looks";

struct Loaded {
    bool tried = false;
    std::optional<engine::AnimationSet> animations;
    // The transparent comparison lets HasLook search with a string_view without building a string.
    std::map<std::string, engine::RigLook, std::less<>> looks;
};

Loaded& Data() {
    static Loaded data;
    return data;
}

engine::ContentError Fault(const std::string& file, const std::string& problem) {
    return {file, {}, {}, problem};
}

}  // namespace

engine::ContentErrors CharacterLibrary::Load(const std::filesystem::path& root) {
    Loaded& data = Data();
    data = Loaded{};
    // Set before the first step that can fail: EnsureLoaded tests this flag and not the result, so
    // a failed load is not repeated on every request.
    data.tried = true;
    engine::ContentErrors errors;

    engine::DataResult<engine::AnimationSet> animations = engine::AnimationSet::Load(root / kAnimFolder);
    if (!animations) {
        errors.push_back(Fault(kAnimFolder, animations.error()));
        return errors;
    }
    data.animations = std::move(animations).value();

    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(root / kLooksFolder, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (error) errors.push_back(Fault(kLooksFolder, "cannot be read: " + error.message()));
    // Directory order is unspecified; sorting gives the faults the same order on each run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string name = std::string(kLooksFolder) + "/" + file.filename().string();
        engine::DataResult<engine::RigLook> look = engine::RigLook::Load(file, *data.animations->rig);
        if (look)
            data.looks.emplace(name, std::move(look).value());
        else
            errors.push_back(Fault(name, look.error()));
    }
    return errors;
}

bool CharacterLibrary::EnsureLoaded() {
    Loaded& data = Data();
    if (!data.tried) {
        // Load's folder names already begin with "content/", so it takes the folder above the
        // content root.
        for (const engine::ContentError& fault : Load(engine::Application::ContentRoot().parent_path()))
            engine::Log::Error("CharacterLibrary: " + fault.ToString());
    }
    return data.animations.has_value();
}

const engine::AnimationSet* CharacterLibrary::Animations() {
    return EnsureLoaded() ? &*Data().animations : nullptr;
}

bool CharacterLibrary::HasLook(std::string_view file) {
    return EnsureLoaded() && Data().looks.find(file) != Data().looks.end();
}

const engine::RigLook* CharacterLibrary::Look(const std::string& file) {
    if (!EnsureLoaded()) return nullptr;
    const auto found = Data().looks.find(file);
    if (found != Data().looks.end()) return &found->second;
    engine::Log::Error("CharacterLibrary: no look \"" + file + "\" in " + kLooksFolder);
    return nullptr;
}

}  // namespace game
