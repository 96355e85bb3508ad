/*
 * Reads and writes the clock of the engine that is current at the time of the call. Nothing is
 * cached here: state() looks the engine up again each time.
 */
#include "engine/scene/Time.h"

#include "engine/scene/Engine.h"

namespace ws {

TimeState& Time::state() { return Engine::current().time(); }

float Time::deltaTime() { return state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::setFixedDeltaTime(float s) {
    // A step of zero, below zero or NaN is ignored and the old step stays.
    if (s > 0) state().fixedDeltaTime = s;
}
float Time::time() { return float(state().time); }
float Time::unscaledTime() { return float(state().unscaledTime); }
float Time::realtimeSinceStartup() { return float(state().realtime); }
long long Time::frameCount() { return state().frameCount; }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float s) { state().timeScale = s > 0 ? s : 0; }
int Time::targetFrameRate() { return state().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }
void Time::setFrameRateCap(int fps) { state().frameRateCap = fps > 0 ? fps : 0; }
int Time::frameRateCap() { return state().frameRateCap; }
int Time::pacedFrameRate() {
    const int target = state().targetFrameRate, cap = state().frameRateCap;
    if (cap <= 0) return target;
    // With a cap of 30, a target of 60 or -1 gives 30, and a target of 20 stays 20.
    return target > 0 && target < cap ? target : cap;
}

}  // namespace ws
