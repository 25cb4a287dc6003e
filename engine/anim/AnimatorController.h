// An animator controller as data (content/anim/humanoid.controller.json): parameters (trigger, int,
// float, bool), states each playing a clip at a speed, transitions between them and from any state.
// A transition fires when all its conditions hold (and, with an exit time, once the state has played
// that many times its length); it blends over its blend time and consumes the triggers it tested.
//   { "parameters": { "IsRun": "trigger", "RunType": "int" },
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Run 1", "clip": "Run1", "speed": 1.1 } ],
//     "anyState": [ { "to": "Run 1", "when": ["IsRun", "RunType == 1"], "blend": 0.15 } ],
//     "transitions": [ { "from": "Wave", "to": "Idle", "exitTime": 1, "blend": 0.3 } ] }
// A condition is "P" (trigger set or bool true), "!P" (bool false) or "P op value" with op one of
// == != > < (int and float parameters).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/physics/DataResult.h"

namespace engine {

enum class ParameterType { Trigger, Int, Float, Bool };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
    int parameter = 0;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // in lengths of the source state's clip
    float duration = 0;               // blend time in seconds
    bool canTransitionToSelf = true;  // from any state into the state already playing (restarts it)
};

struct AnimatorState {
    std::string name;
    int clip = 0;
    float speed = 1;
};

class AnimatorController {
public:
    std::string source;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<std::shared_ptr<const AnimationClip>>
        clips;                                    // every clip its states play, in order of first use
    std::vector<AnimatorTransition> anyState;     // checked first, in order
    std::vector<AnimatorTransition> transitions;  // from particular states, in order
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    std::vector<std::string> ClipNames() const;

    using ClipSet = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;
    // `clips` are the clips states may name.
    static DataResult<std::shared_ptr<const AnimatorController>> Parse(const nlohmann::json& controller,
                                                                       const std::string& source,
                                                                       const ClipSet& clips);
    static DataResult<std::shared_ptr<const AnimatorController>> Load(const std::filesystem::path& file,
                                                                      const ClipSet& clips);
};

}  // namespace engine
