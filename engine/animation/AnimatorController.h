// AnimatorController: the data of an Animator's state machine, an asset loaded by name from
// content/animators/NAME.json:
//
//   { "parameters": { "Speed": 0, "Grazing": false, "Attack": "trigger" },
//     "defaultState": "Idle",                       (default: the first state)
//     "states": {
//       "Idle":   { "clip": "quadruped_idle" },
//       "Walk":   { "clip": "quadruped_walk", "speed": 1.2, "wrapMode": "loop" },
//       "Attack": { "clip": "quadruped_attack" } },
//     "transitions": [
//       { "from": "Idle", "to": "Walk", "duration": 0.25, "when": [ ["Speed", ">", 0.1] ] },
//       { "from": "any", "to": "Attack", "when": [ ["Attack", "trigger"] ] },
//       { "from": "Attack", "to": "Idle", "exitTime": 1 } ] }
//
// A parameter's default says its kind: a number is a float, true/false a bool, "trigger" a trigger.
// Conditions: [P, ">", x], [P, "<", x], [P, "true"], [P, "false"], [P, "trigger"]; all must hold.
// "exitTime" (normalized time of the state being left, e.g. 1 = the end of its first cycle) holds
// the transition back until then. "duration" is the cross-fade in seconds (default 0.25). "from":
// "any" leaves any state but the target. Clips are loaded through the asset database. Errors name
// the file and the place; a bad state, transition or condition is skipped, the rest loads.
//
// Depends on engine/animation (clips) and engine/core. Limits: no layers, blend trees or
// sub-machines; a transition in progress is not interrupted.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Data.h"

namespace ws {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  ///< bools and triggers: 1 for set
};

enum class AnimatorConditionMode { Greater, Less, True, False, Trigger };

struct AnimatorCondition {
    int parameter = 0;  ///< index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::Greater;
    float threshold = 0;
};

struct AnimatorStateDef {
    std::string name;
    Ref<AnimationClip> clip;  ///< empty: the state holds the last pose
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default;
};

struct AnimatorTransition {
    int from = -1;   ///< state index; -1 for any state
    int to = 0;
    float duration = 0.25f;  ///< cross-fade, seconds
    float exitTime = -1;     ///< normalized time of the state left; negative: none
    std::vector<AnimatorCondition> conditions;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    /// Index of the parameter or state named `name`, or -1.
    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

    /// Builds a controller from a parsed document, loading its clips from `assets` (none: clips
    /// are left empty with an error each); errors name `file` and the place.
    static std::unique_ptr<AnimatorController> fromData(const Data& doc, const std::string& file, AssetDatabase* assets);
    /// Reads content/animators/NAME.json under `contentDir`; nullptr (with an error) when missing or
    /// unreadable.
    static std::unique_ptr<AnimatorController> load(const std::string& name, const std::string& contentDir, AssetDatabase* assets);
};

}  // namespace ws
