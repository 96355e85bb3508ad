// A click or value-changed event: bindings from the scene data (target object, component type,
// method name, optional argument) plus listeners added in code. Bound methods are called by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Data.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace ws {

class SceneObject;

struct EventBinding {
    Ref<SceneObject> target;
    std::string component;  ///< registered type name; "SceneObject" calls SetActive on the target
    std::string method;
    Data arg;               ///< null: the event's own value (a slider's value) is passed
};

class UiEvent {
public:
    std::vector<EventBinding> bindings;

    void addListener(std::function<void(const Value&)> f) { m_listeners.push_back(std::move(f)); }
    void removeAllListeners() { m_listeners.clear(); }
    int listenerCount() const { return int(m_listeners.size()); }
    /// Calls every binding, then every listener; `value` is the event's own argument.
    void invoke(const Value& value = {}) const;

private:
    std::vector<std::function<void(const Value&)>> m_listeners;
};

/// The argument of a binding as a call value.
Value valueFromData(const Data& d);

}  // namespace ws
