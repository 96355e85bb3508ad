/*
 * Forwards a component's requests to its scene object or to the current engine. Delayed calls and
 * sequences need a running engine, since Engine::current() throws without one, and the object
 * shortcuts need an attached object.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ws {

Transform& Component::transform() const { return m_object->transform(); }
const std::string& Component::objectName() const { return m_object->name(); }

void Component::setEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // The flag is already set here, so isActiveAndEnabled() answers with the new state during the
    // engine's work. Outside a scene only the flag changes.
    if (Engine::hasCurrent() && m_object->scene()) Engine::current().setComponentEnabled(*this, on);
}

bool Component::isActiveAndEnabled() const { return m_enabled && m_object->activeInHierarchy() && alive(); }

void Component::invokeLater(std::string_view method, float delay) { Engine::current().invoke(*this, method, delay); }
void Component::invokeRepeating(std::string_view method, float delay, float rate) {
    Engine::current().invoke(*this, method, delay, rate);
}
void Component::cancelInvoke(std::string_view method) { Engine::current().cancelInvoke(*this, method); }
bool Component::isInvoking(std::string_view method) const { return Engine::current().isInvoking(*this, method); }

void Component::startSequence(Sequence seq) { Engine::current().startSequence(*this, std::move(seq)); }
void Component::startSequence(std::string_view method, const Value& arg) {
    const MethodInfo* m = type().findMethod(method);
    // An existing method that is not a sequence is refused like an unknown name; the caller gets a
    // log entry, not an exception.
    if (!m || !m->sequence) {
        Log::error("no sequence named '" + std::string(method) + "' on " + type().name());
        return;
    }
    m->call(*this, arg);
}
void Component::stopSequences(std::string_view method) { Engine::current().stopSequences(*this, method); }

void Component::sendMessage(std::string_view method, const Value& arg) const { m_object->sendMessage(method, arg); }
void Component::sendMessageUpwards(std::string_view method, const Value& arg) const {
    m_object->sendMessageUpwards(method, arg);
}

}  // namespace ws
