// Base of everything a checked handle can point at (scene objects, components, assets), and the
// handle itself. A Ref tests false once its target is destroyed; using it empty throws
// MissingReferenceError, which the frame loop logs before going on with the next callback.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace ws {

class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Shared liveness flag: handles keep it, the object clears it when it dies.
struct Life {
    bool alive = true;
};

class Object {
public:
    Object() : m_life(std::make_shared<Life>()) {}
    virtual ~Object() { m_life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    /// False once the object has been destroyed (it may still be in memory until the frame ends).
    bool alive() const { return m_alive; }
    const std::shared_ptr<Life>& life() const { return m_life; }

protected:
    friend class Engine;
    friend class SceneObject;
    void markDead() {
        m_alive = false;
        m_life->alive = false;
    }

private:
    std::string m_name;
    std::shared_ptr<Life> m_life;
    bool m_alive = true;  // the same as m_life->alive, without a trip to the shared block
};

[[noreturn]] void throwMissingReference(const std::type_info& type);

/// Checked handle to an Object of type T.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_ptr(p), m_life(p ? static_cast<const Object*>(p)->life() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : m_ptr(o.getOrNull()), m_life(m_ptr ? static_cast<const Object*>(m_ptr)->life() : nullptr) {}

    /// True while the target exists.
    explicit operator bool() const { return m_ptr && m_life->alive; }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    T& get() const {
        if (!*this) throwMissingReference(typeid(T));
        return *m_ptr;
    }
    /// The target, or nullptr when it is gone or was never set.
    T* getOrNull() const { return *this ? m_ptr : nullptr; }
    /// The stored pointer even if the target died; only for identity comparisons.
    T* raw() const { return m_ptr; }
    void reset() { m_ptr = nullptr; m_life.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.getOrNull() == b.getOrNull(); }
    friend bool operator==(const Ref& a, const T* b) { return a.getOrNull() == b; }

    template <class U>
    Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(getOrNull())); }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<Life> m_life;
};

}  // namespace ws
