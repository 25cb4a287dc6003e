/*
 * Loads the animation data in order of dependence: the rig, then the clips, then the controller.
 * Each clip is checked against the rig, and the controller is loaded with the finished clip map.
 * The first fault found ends the load with its message, so no half-filled set is returned.
 */
#include "engine/anim/AnimationSet.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

// A clip's tracks must name bones of the rig.
std::string CheckBones(const AnimationClip& clip, const RigDescription& rig, const std::string& file) {
    for (const auto& t : clip.rotations())
        if (rig.Find(t.bone) < 0)
            return file + ": rotations." + t.bone + ": the rig has no bone \"" + t.bone + "\"";
    for (const auto& t : clip.positions())
        if (rig.Find(t.bone) < 0)
            return file + ": positions." + t.bone + ": the rig has no bone \"" + t.bone + "\"";
    // Empty means no fault, which is what Load tests for.
    return {};
}

}  // namespace

DataResult<AnimationSet> AnimationSet::Load(const std::filesystem::path& folder) {
    using Result = DataResult<AnimationSet>;
    AnimationSet set;
    auto rig = RigDescription::Load(folder / "humanoid.rig.json");
    if (!rig) return Result::Fail(rig.error());
    set.rig = std::make_shared<const RigDescription>(std::move(rig).value());

    const std::filesystem::path clipFolder = folder / "clips";
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(clipFolder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A folder that cannot be opened gives an empty range and sets ec, so the check can follow the
    // loop.
    if (ec) return Result::Fail(clipFolder.string() + ": cannot be read (" + ec.message() + ")");
    // Directory order is unspecified; sorting settles which of two clips with the same name counts
    // as the first.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string, std::less<>> fileOf;
    for (const auto& file : files) {
        auto clip = AnimationClip::Load(file);
        if (!clip) return Result::Fail(clip.error());
        if (std::string fault = CheckBones(clip.value(), *set.rig, file.string()); !fault.empty())
            return Result::Fail(fault);
        // A copy, because the clip it comes from is moved into the map below.
        const std::string name = clip.value().name();
        if (set.clips.contains(name))
            return Result::Fail(file.string() + ": name: a second clip named \"" + name +
                                "\" (the first is in " + fileOf[name] + ")");
        fileOf[name] = file.string();
        set.clips.emplace(name, std::make_shared<const AnimationClip>(std::move(clip).value()));
    }

    auto controller = AnimatorController::Load(folder / "humanoid.controller.json", set.clips);
    if (!controller) return Result::Fail(controller.error());
    set.controller = controller.value();
    return Result::Ok(std::move(set));
}

}  // namespace engine
