// The physics servers' object tables: the engine-wide slot table holding each object behind a
// pointer (the libraries keep raw pointers to the entries, so they must not move when the table
// grows), and the one lookup that logs a call made with an empty or stale id.
// Depends on: engine/core/Handle.h, Log. Limits: not thread safe.
#pragma once

#include <fmt/format.h>

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"

namespace ws {

template <class Tag, class T>
class PhysicsSlots {
public:
    using Id = Handle<Tag>;

    /// `server` names the caller in error lines ("Physics", "Physics2D").
    explicit PhysicsSlots(const char* server = "Physics") : m_server(server) {}

    Id insert(std::unique_ptr<T> item) { return m_table.insert(std::move(item)); }
    /// The object behind `id`, or null when it is empty or stale.
    T* get(Id id) const {
        const std::unique_ptr<T>* p = m_table.get(id);
        return p ? p->get() : nullptr;
    }
    /// As get, logging "SERVER: WHAT on a destroyed KIND" (or "an empty KIND") when there is none.
    T* find(Id id, const char* what, const char* kind) const {
        T* e = get(id);
        if (!e) Log::error(fmt::format("{}: {} on {} {}", m_server, what, id.generation() ? "a destroyed" : "an empty", kind));
        return e;
    }
    bool contains(Id id) const { return m_table.contains(id); }
    Id handleAt(std::uint32_t index) const { return m_table.handleAt(index); }
    /// Takes the object out; `id` and its copies are stale from now on.
    std::unique_ptr<T> remove(Id id) {
        std::unique_ptr<T>* p = m_table.get(id);
        if (!p) return nullptr;
        std::unique_ptr<T> out = std::move(*p);
        m_table.remove(id);
        return out;
    }
    /// Calls f(Id, T&) for every live object in slot order.
    template <class F>
    void forEach(F&& f) const {
        m_table.forEach([&](Id id, const std::unique_ptr<T>& p) { f(id, *p); });
    }
    std::size_t size() const { return m_table.size(); }
    std::size_t capacity() const { return m_table.capacity(); }
    void clear() { m_table.clear(); }

private:
    const char* m_server;
    SlotTable<Tag, std::unique_ptr<T>> m_table;
};

}  // namespace ws
