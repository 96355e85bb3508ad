// Generational handles for objects that live inside a physics server, and the slot table that
// hands them out. A handle tests false once its object is destroyed (or its server is gone), so a
// component can hold one without a dangling pointer; the server looks a handle up by index and
// generation, so a stale handle never reaches a reused slot.
// Depends on: <memory>. Limits: not thread safe; a handle from one server means nothing to another.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ws {

/// A checked reference to a server object; `Tag` keeps collider, body and character ids apart.
template <class Tag>
class PhysicsHandle {
public:
    PhysicsHandle() = default;
    PhysicsHandle(std::uint32_t index, std::uint32_t generation, std::weak_ptr<const void> alive)
        : m_index(index), m_generation(generation), m_alive(std::move(alive)) {}

    /// True while the object exists; false for an empty handle and after destruction.
    explicit operator bool() const { return m_generation != 0 && !m_alive.expired(); }
    /// Slot index inside the server (meaningful only together with the generation).
    std::uint32_t index() const { return m_index; }
    /// Generation of the slot when the handle was made; 0 for an empty handle.
    std::uint32_t generation() const { return m_generation; }
    /// Index and generation packed, unique per object over the server's lifetime; 0 when empty.
    std::uint64_t key() const { return (std::uint64_t(m_generation) << 32) | m_index; }

    friend bool operator==(const PhysicsHandle& a, const PhysicsHandle& b) { return a.key() == b.key(); }
    friend std::strong_ordering operator<=>(const PhysicsHandle& a, const PhysicsHandle& b) {
        return a.key() <=> b.key();
    }

private:
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
    std::weak_ptr<const void> m_alive;
};

/// Owns objects of type T in reusable slots and issues PhysicsHandle<Tag>s for them.
template <class Tag, class T>
class PhysicsSlots {
public:
    using Handle = PhysicsHandle<Tag>;

    /// Stores `item` and returns its handle.
    Handle insert(std::unique_ptr<T> item) {
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = std::uint32_t(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& s = m_slots[index];
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        s.alive = std::make_shared<char>(0);
        s.item = std::move(item);
        ++m_count;
        return Handle(index, s.generation, s.alive);
    }

    /// The object behind `h`, or null when the handle is empty or stale.
    T* get(const Handle& h) const {
        if (h.index() >= m_slots.size()) return nullptr;
        const Slot& s = m_slots[h.index()];
        return (s.item && s.generation == h.generation() && h.generation() != 0) ? s.item.get() : nullptr;
    }

    /// A fresh handle for a live slot (used to report objects found by pointer).
    Handle handleAt(std::uint32_t index) const {
        const Slot& s = m_slots[index];
        return Handle(index, s.generation, s.alive);
    }

    /// Takes the object out; the handle and every copy of it test false from now on.
    std::unique_ptr<T> remove(const Handle& h) {
        if (!get(h)) return nullptr;
        Slot& s = m_slots[h.index()];
        s.alive.reset();
        --m_count;
        m_free.push_back(h.index());
        return std::move(s.item);
    }

    /// Calls f(handle, T&) for every live object in slot order.
    template <class F>
    void forEach(F&& f) const {
        for (std::uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].item) f(handleAt(i), *m_slots[i].item);
    }

    /// Number of live objects.
    std::size_t size() const { return m_count; }

    /// Destroys every object; outstanding handles test false.
    void clear() {
        // Slots keep their generations so that old handles never match a later object.
        m_free.clear();
        for (std::uint32_t i = std::uint32_t(m_slots.size()); i-- > 0;) {
            m_slots[i].alive.reset();
            m_slots[i].item.reset();
            m_free.push_back(i);
        }
        m_count = 0;
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        std::shared_ptr<char> alive;
        std::unique_ptr<T> item;
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_count = 0;
};

}  // namespace ws
