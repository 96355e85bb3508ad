// The game's clock, read through static functions. Inside onPhysicsStep, deltaTime() is the fixed
// step and time() the physics time. With a time scale of 0 no scaled time passes.
#pragma once

namespace ws {

struct TimeState {
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float deltaTime = 0;          // scaled, this frame
    float unscaledDeltaTime = 0;
    double time = 0;              // scaled time since start-up
    double unscaledTime = 0;
    double realtime = 0;          // real time since start-up
    double physicsTime = 0;
    long long frameCount = 0;
    int targetFrameRate = -1;     // -1: as fast as the display allows
    int frameRateCap = 0;         // 0: none; a ceiling the player sets over what the game asks
    bool inPhysicsStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    /// Sets the physics step (seconds, > 0).
    static void setFixedDeltaTime(float s);
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static long long frameCount();
    static float timeScale();
    /// Any value >= 0; negative values are taken as 0.
    static void setTimeScale(float s);
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    /// A ceiling over targetFrameRate (the player's battery saving); 0 or less lifts it.
    static void setFrameRateCap(int fps);
    static int frameRateCap();
    /// What the window paces to: the target under the cap (-1 or 0: unpaced).
    static int pacedFrameRate();

    /// The state behind these functions (the current engine's).
    static TimeState& state();
};

}  // namespace ws
