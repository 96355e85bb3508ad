// The options a player sets once and expects to find again: look sensitivity and inversion, the
// master, music and effects volumes, battery mode and the colour-blind lock indicator. Plain data
// read from and written to the stored settings; apply() hands the volumes to the mixer and the
// battery mode to the frame pacing and render scale.
#pragma once

namespace wildscope {

struct PlayerOptions {
    static constexpr int kMinSensitivity = 25, kMaxSensitivity = 300;
    /// Battery mode: frames a second at most, and the share of the window the 3D view is drawn at.
    static constexpr int kBatteryFrameRate = 30;
    static constexpr float kBatteryRenderScale = 0.7f;

    int lookSensitivity = 100;  ///< percent of the rig's own sensitivity
    bool invertLook = false;
    int masterVolume = 100;     ///< percent
    int musicVolume = 100;
    int effectsVolume = 100;
    bool batteryMode = false;
    bool colorBlindLock = false;

    /// What is stored, out-of-range values brought into range (a damaged store reads as usable).
    static PlayerOptions stored();
    void store() const;
    /// Volumes to the audio buses, battery mode to the frame cap and the render scale (when a
    /// renderer is installed).
    void apply() const;

    /// Multiplier of the look input: sensitivity as a factor, the pitch sign flipped when inverted.
    float lookScaleX() const { return float(lookSensitivity) / 100.0f; }
    float lookScaleY() const { return lookScaleX() * (invertLook ? -1.0f : 1.0f); }
    float renderScale() const { return batteryMode ? kBatteryRenderScale : 1.0f; }

    bool operator==(const PlayerOptions&) const = default;
};

}  // namespace wildscope
