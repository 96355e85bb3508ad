// An asynchronous scene load: progress (at most 0.9 until activation is allowed), the held
// activation, and done once the scene has replaced the active one.
#pragma once

#include <string>

namespace ws {

class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation() const { return m_allowActivation; }
    void setAllowSceneActivation(bool on) { m_allowActivation = on; }
    const std::string& sceneName() const { return m_scene; }
    /// True when the load failed (missing or broken file); it then never completes.
    bool failed() const { return m_failed; }

private:
    friend class Engine;
    std::string m_scene;
    float m_progress = 0;
    bool m_done = false;
    bool m_allowActivation = true;
    bool m_failed = false;
    bool m_prepared = false;
};

}  // namespace ws
