// AnimationClip: keyframed local transforms of named children, an asset loaded by name from
// content/animations/NAME.json. Positions and scales interpolate linearly, rotations by slerp along
// the shorter arc (keys more than 180 degrees apart need a key between them).
//
// File format:
//
//   { "length": 1.0,              seconds; default: the last key's time
//     "wrapMode": "loop",         once | loop | pingPong | clampForever (default once)
//     "relative": true,           default for the tracks below (default false)
//     "tracks": {
//       "LegFL": { "rotation": [ [0, 20, 0, 0], [0.5, -20, 0, 0], [1, 20, 0, 0] ] },
//       "Body":  { "position": [ [0, 0, 0, 0], [0.5, 0, 0.03, 0] ], "relative": false },
//       "":      { "scale": [ [0, 1, 1, 1] ] } } }
//
// A track is named by a path below the animated object ("" is the object itself, "Body/Neck" a
// grandchild); a single name that is not a direct child is looked up anywhere below. Keys are
// [time, x, y, z] for position and scale, [time, x, y, z] Euler degrees or [time, x, y, z, w] a
// quaternion for rotation, in ascending time. A relative track adds its positions to the child's
// rest pose, turns it by its rotations (rest * key) and multiplies its scale, so one clip fits models
// of different builds; an absolute track sets the local values. Errors name the file and the place
// ("deer_walk.json: at /tracks/LegFL/rotation/1: ..."); a bad key or track is skipped, the rest loads.
//
// Child names the project's low-poly models use, so clips fit every model of a kind:
//   quadrupeds (the root carries the Animation/Animator; it faces +z):
//     Body   torso, pivot at its centre          Neck  under Body, pivot at the shoulders
//     Head   under Neck, pivot at the neck top   Tail  pivot at its base
//     LegFL, LegFR, LegBL, LegBR   front/back, left/right legs, pivots at the hips, hanging -y
//   guns (the view-model root carries the Animation):
//     Gun    the whole weapon, pivot at the grip  Bolt  the bolt handle, under Gun
//     Magazine  under Gun
//
// Depends on engine/core (Asset, Data, Log) and engine/math. Limits: transforms only (no events, no
// other properties); linear keys, no tangents.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Data.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace ws {

/// What happens when a state's time runs past its clip's length.
enum class WrapMode {
    Default = 0,     ///< the clip's own mode (a clip's Default is Once)
    Once = 1,        ///< stops at the end, leaving the last pose
    Loop = 2,        ///< starts again from the beginning
    PingPong = 3,    ///< plays back and forth
    ClampForever = 4 ///< holds the last pose and keeps playing
};

/// Parses "once", "loop", "pingPong", "clampForever" or "default"; false for anything else.
bool parseWrapMode(std::string_view text, WrapMode& out);

struct Vec3Key {
    float time = 0;  ///< seconds from the clip's start
    Vec3 value;
};

struct QuatKey {
    float time = 0;  ///< seconds from the clip's start
    Quat value;
};

/// Every key of one child.
struct AnimationTrack {
    std::string path;              ///< child path below the animated object; "" is the object
    bool relative = false;         ///< keys are offsets from the child's rest pose
    std::vector<Vec3Key> position; ///< local position keys (empty: not animated)
    std::vector<QuatKey> rotation; ///< local rotation keys
    std::vector<Vec3Key> scale;    ///< local scale keys

    /// Values at `time` (seconds; clamped to the first and last key). Only call on a non-empty list.
    Vec3 samplePosition(float time) const { return sample(position, time); }
    Quat sampleRotation(float time) const;
    Vec3 sampleScale(float time) const { return sample(scale, time); }

private:
    static Vec3 sample(const std::vector<Vec3Key>& keys, float time);
};

class AnimationClip : public Asset {
public:
    /// Seconds; 0 for a single pose.
    float length = 0;
    /// Used by states whose own wrap mode is Default.
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;

    /// The track of `path`, created if new (for clips built in code).
    AnimationTrack& track(const std::string& path);
    /// The track of `path`, or nullptr.
    const AnimationTrack* findTrack(std::string_view path) const;
    /// Sets length to the last key's time over all tracks.
    void fitLength();

    /// Builds a clip from a parsed document; errors name `file` and the place.
    static std::unique_ptr<AnimationClip> fromData(const Data& doc, const std::string& file);
    /// Reads content/animations/NAME.json under `contentDir`; nullptr (with an error) when missing
    /// or unreadable.
    static std::unique_ptr<AnimationClip> load(const std::string& name, const std::string& contentDir);
};

}  // namespace ws
