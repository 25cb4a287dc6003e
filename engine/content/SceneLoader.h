// Loads scene files and template files (the format is in docs/content-format.md) into a world. All
// objects of one load are made inside one load batch with their fields set and their references
// resolved, so every wake runs after the whole scene exists and every start before the first frame.
// Loading never throws: a wrong file yields errors naming file, object path and field, and then nothing
// of it is left in the world (no component of it woke).
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/World.h"

namespace engine {

struct SceneLoadResult {
    std::vector<Ref<GameObject>> roots;  // the objects made at the top of the load; empty on errors
    ContentErrors errors;

    bool ok() const { return errors.empty(); }
    explicit operator bool() const { return ok(); }
};

class SceneLoader {
public:
    // Content file names are relative to `root`, the folder that holds content/.
    explicit SceneLoader(std::filesystem::path root) : root_(std::move(root)) {}

    // A scene file: { "objects": [ ... ] }. Objects already in the world stay; to change scenes, call
    // World::UnloadScene() first.
    SceneLoadResult LoadScene(World& world, std::string_view file) const;
    // A template file (one object description and its children), made under `parent`.
    SceneLoadResult LoadObject(World& world, std::string_view file, Transform* parent = nullptr) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
