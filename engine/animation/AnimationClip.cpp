/*
 * Turns a clip's JSON document into tracks of timed keys, one track per child path, and samples
 * those keys at a given time. load finds and parses the file, and fromData builds the clip,
 * reporting each bad part and carrying on with the rest. The key readers refuse times that go
 * back, and sampling and fitLength rely on that order: one searches by time, the other reads only
 * the last key.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneLoader.h"

namespace ws {

// Leaves out untouched when no name matches, so a caller keeps the mode it had. The match is
// exact, including case.
bool parseWrapMode(std::string_view text, WrapMode& out) {
    static const std::pair<std::string_view, WrapMode> kNames[] = {{"default", WrapMode::Default},
                                                                   {"once", WrapMode::Once},
                                                                   {"loop", WrapMode::Loop},
                                                                   {"pingPong", WrapMode::PingPong},
                                                                   {"clampForever", WrapMode::ClampForever}};
    for (const auto& [name, mode] : kNames)
        if (name == text) {
            out = mode;
            return true;
        }
    return false;
}

namespace {

// Index of the first key after `time`, so keys[i - 1] .. keys[i] bracket it.
template <class K>
size_t upperKey(const std::vector<K>& keys, float time) {
    // Gives 0 before the first key and keys.size() from the last key on. With keys at 0, 1, 1 and
    // 2, time 1 gives index 3, so the later of the two equal keys takes effect and the value jumps
    // there.
    return size_t(std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; }) - keys.begin());
}

template <class K>
float fraction(const K& a, const K& b, float time) {
    float span = b.time - a.time;
    // Keys at 1 and 3 with time 1.5 give 0.25. Equal times would divide by zero, so they count as
    // having reached b.
    return span > 0 ? (time - a.time) / span : 1.0f;
}

}  // namespace

// Needs at least one key, as an empty list would reach front(). Times outside the keys hold the
// first or last value.
Vec3 AnimationTrack::sample(const std::vector<Vec3Key>& keys, float time) {
    size_t i = upperKey(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    return lerpUnclamped(keys[i - 1].value, keys[i].value, fraction(keys[i - 1], keys[i], time));
}

// Works as sample does, with the same need for a key, but turns along the arc with slerp.
Quat AnimationTrack::sampleRotation(float time) const {
    size_t i = upperKey(rotation, time);
    if (i == 0) return rotation.front().value;
    if (i == rotation.size()) return rotation.back().value;
    return slerp(rotation[i - 1].value, rotation[i].value, fraction(rotation[i - 1], rotation[i], time));
}

// Finds or creates the track. The reference points into tracks, so do not hold it while further
// tracks are added.
AnimationTrack& AnimationClip::track(const std::string& path) {
    for (auto& t : tracks)
        if (t.path == path) return t;
    tracks.push_back(AnimationTrack{});
    tracks.back().path = path;
    return tracks.back();
}

const AnimationTrack* AnimationClip::findTrack(std::string_view path) const {
    for (const auto& t : tracks)
        if (t.path == path) return &t;
    return nullptr;
}

// The latest last key over all channels: position ending at 1.2 and rotation at 0.8 give 1.2.
// Without keys the length is 0.
void AnimationClip::fitLength() {
    float end = 0;
    for (const auto& t : tracks) {
        if (!t.position.empty()) end = std::max(end, t.position.back().time);
        if (!t.rotation.empty()) end = std::max(end, t.rotation.back().time);
        if (!t.scale.empty()) end = std::max(end, t.scale.back().time);
    }
    length = end;
}

namespace {

// One key: [time, x, y, z] (or [time, x, y, z, w] where a quaternion is allowed). Checks the time.
bool readKey(const Data& d, float* out, bool allowQuat, float previousTime, ReadContext& ctx) {
    // Anything but an array counts as 0 items and gets the same error as a wrong count. out needs
    // room for 5 floats when allowQuat is set, otherwise 4, and may be partly filled on failure.
    size_t n = d.isArray() ? d.items.size() : 0;
    if (n != 4 && !(allowQuat && n == 5)) {
        ctx.error(allowQuat ? "expected [time, x, y, z] or [time, x, y, z, w]" : "expected [time, x, y, z]");
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!d.items[i].isNumber() || !std::isfinite(d.items[i].number)) {
            ctx.error("expected a number at " + std::to_string(i));
            return false;
        }
        out[i] = float(d.items[i].number);
    }
    if (out[0] < 0) {
        ctx.error("key time is negative");
        return false;
    }
    // Equal times pass, which is how a clip can state a sudden jump.
    if (out[0] < previousTime) {
        ctx.error("key time goes back from " + formatNumber(previousTime));
        return false;
    }
    return true;
}

void readVec3Keys(const Data& list, std::vector<Vec3Key>& keys, ReadContext& ctx) {
    if (!list.isArray()) {
        ctx.error("expected a list of keys");
        return;
    }
    for (size_t i = 0; i < list.items.size(); ++i) {
        ReadContext::Scope s(ctx, std::to_string(i));
        float v[4];
        // A refused key is left out, and the next is checked against the last one kept: times 0,
        // 2, 1, 3 leave 0, 2, 3.
        if (readKey(list.items[i], v, false, keys.empty() ? 0.0f : keys.back().time, ctx))
            keys.push_back({v[0], Vec3{v[1], v[2], v[3]}});
    }
}

void readQuatKeys(const Data& list, std::vector<QuatKey>& keys, ReadContext& ctx) {
    if (!list.isArray()) {
        ctx.error("expected a list of keys");
        return;
    }
    for (size_t i = 0; i < list.items.size(); ++i) {
        ReadContext::Scope s(ctx, std::to_string(i));
        float v[5];
        if (!readKey(list.items[i], v, true, keys.empty() ? 0.0f : keys.back().time, ctx)) continue;
        // Five numbers are a quaternion, normalized because slerp expects unit length; four are a
        // time and three Euler angles.
        Quat q = list.items[i].items.size() == 5 ? Quat{v[1], v[2], v[3], v[4]}.normalized() : Quat::euler(v[1], v[2], v[3]);
        keys.push_back({v[0], q});
    }
}

}  // namespace

// Never returns null: a document that is not an object gives an empty clip and an error.
std::unique_ptr<AnimationClip> AnimationClip::fromData(const Data& doc, const std::string& file) {
    ReadContext ctx;
    ctx.file = file;
    auto clip = std::make_unique<AnimationClip>();
    if (!doc.isObject()) {
        ctx.error("expected an object");
        return clip;
    }
    // Fields can come in any order, so tracks and length are only noted in the loop. Tracks need
    // the final value of relative, and fitLength needs the finished tracks.
    bool relative = false;
    const Data* tracks = nullptr;
    const Data* length = nullptr;
    for (const auto& [key, value] : doc.fields) {
        ReadContext::Scope s(ctx, key);
        if (key == "length") {
            if (value.isNumber() && value.number >= 0 && std::isfinite(value.number)) length = &value;
            else ctx.error("expected a length in seconds, 0 or more");
        } else if (key == "wrapMode") {
            if (!value.isString() || !parseWrapMode(value.text, clip->wrapMode))
                ctx.error("expected once, loop, pingPong or clampForever");
            // parseWrapMode also accepts "default", which becomes Once here, as does a mode still
            // at Default after a bad value.
            if (clip->wrapMode == WrapMode::Default) clip->wrapMode = WrapMode::Once;
        } else if (key == "relative") {
            if (value.isBool()) relative = value.boolean;
            else ctx.error("expected true or false");
        } else if (key == "tracks") {
            if (value.isObject()) tracks = &value;
            else ctx.error("expected an object of tracks by child path");
        } else {
            ctx.error("unknown field");
        }
    }
    if (tracks) {
        ReadContext::Scope s(ctx, "tracks");
        for (const auto& [path, body] : tracks->fields) {
            ReadContext::Scope st(ctx, path);
            if (!body.isObject()) {
                ctx.error("expected an object with position, rotation or scale keys");
                continue;
            }
            // The first track of a path is kept and later ones are dropped.
            if (clip->findTrack(path)) {
                ctx.error("track named twice");
                continue;
            }
            AnimationTrack t;
            t.path = path;
            // The clip's setting is only the starting value; a track's own relative field replaces
            // it below.
            t.relative = relative;
            for (const auto& [channel, keys] : body.fields) {
                ReadContext::Scope sc(ctx, channel);
                if (channel == "position") readVec3Keys(keys, t.position, ctx);
                else if (channel == "rotation") readQuatKeys(keys, t.rotation, ctx);
                else if (channel == "scale") readVec3Keys(keys, t.scale, ctx);
                else if (channel == "relative" && keys.isBool()) t.relative = keys.boolean;
                else ctx.error(channel == "relative" ? "expected true or false" : "unknown channel");
            }
            // Added even if no key was accepted, so check a channel for keys before sampling it.
            clip->tracks.push_back(std::move(t));
        }
    }
    // A stated length wins over the keys, even when it is shorter than the last key time.
    if (length) clip->length = float(length->number);
    else clip->fitLength();
    return clip;
}

// Null means that the file is absent or could not be read as a document; bad content still returns
// a clip. The name "quadruped_walk" leads to animations/quadruped_walk.json under contentDir.
std::unique_ptr<AnimationClip> AnimationClip::load(const std::string& name, const std::string& contentDir) {
    std::string path = contentDir + "/animations/" + name + ".json";
    std::error_code ec;
    // With ec, a file system error reads as not found instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::error("animation clip '" + name + "' not found (" + path + ")");
        return nullptr;
    }
    Data doc;
    if (!SceneLoader::readDocument(path, doc)) return nullptr;
    return fromData(doc, path);
}

}  // namespace ws
