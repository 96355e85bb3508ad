// Plugs the input facade into the frame: at the input poll, the platform backend (if any) pumps
// its events into InputState, then this frame's edges are computed.
#pragma once

#include <functional>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace ws {

class InputModule : public EngineModule {
public:
    /// `pump` delivers pending platform events (the window's); empty in headless runs.
    explicit InputModule(std::function<void()> pump = {}) : m_pump(std::move(pump)) {}
    void setPump(std::function<void()> pump) { m_pump = std::move(pump); }
    void inputPoll() override {
        if (m_pump) m_pump();
        Input::state().beginFrame(Engine::current().time().unscaledDeltaTime);
    }

private:
    std::function<void()> m_pump;
};

}  // namespace ws
