// The one handle type of every server (physics, 2D physics, render, navigation, audio): a slot
// index and the slot's generation. Slots are reused, and a reused slot gets a new generation, so a
// stale handle never reaches the object that took its place and memory stays flat across scene
// loads. A handle is plain data; only its server's table can tell whether it is still live.
// Limits: not thread safe; a handle from one table means nothing to another.
#pragma once

#include <compare>
#include <cstdint>
#include <utility>
#include <vector>

namespace ws {

/// A reference to an object inside a server; `Tag` keeps the kinds apart. Empty when generation 0.
template <class Tag>
class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::uint32_t index, std::uint32_t generation) : m_index(index), m_generation(generation) {}

    /// False only for the empty handle; liveness is the table's question (`SlotTable::get`).
    constexpr explicit operator bool() const { return m_generation != 0; }
    constexpr std::uint32_t index() const { return m_index; }
    constexpr std::uint32_t generation() const { return m_generation; }
    /// Index and generation packed: unique per object over the table's lifetime; 0 when empty.
    constexpr std::uint64_t key() const { return (std::uint64_t(m_generation) << 32) | m_index; }

    friend constexpr bool operator==(const Handle& a, const Handle& b) { return a.key() == b.key(); }
    friend constexpr std::strong_ordering operator<=>(const Handle& a, const Handle& b) { return a.key() <=> b.key(); }

private:
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

/// Objects of type T stored by value in reusable slots, handed out as Handle<Tag>.
template <class Tag, class T>
class SlotTable {
public:
    using Id = Handle<Tag>;

    Id insert(T item) {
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
        s.live = true;
        s.item = std::move(item);
        ++m_count;
        return Id(index, s.generation);
    }

    /// The object behind `h`, or null when the handle is empty or stale.
    T* get(Id h) {
        if (h.index() >= m_slots.size()) return nullptr;
        Slot& s = m_slots[h.index()];
        return s.live && s.generation == h.generation() ? &s.item : nullptr;
    }
    const T* get(Id h) const { return const_cast<SlotTable*>(this)->get(h); }
    bool contains(Id h) const { return get(h) != nullptr; }

    /// Frees the slot; `h` and its copies are stale from now on. False if it already was.
    bool remove(Id h) {
        if (!get(h)) return false;
        Slot& s = m_slots[h.index()];
        s.live = false;
        s.item = T{};
        m_free.push_back(h.index());
        --m_count;
        return true;
    }

    /// The handle of a live slot by index (for objects found by position).
    Id handleAt(std::uint32_t index) const { return Id(index, m_slots[index].generation); }

    /// Where slot `index` (< capacity()) lies, live or not: for prefetching a walk by index.
    const void* slotAddress(std::uint32_t index) const { return &m_slots[index]; }

    /// Calls f(Id, T&) for every live object in slot order.
    template <class F>
    void forEach(F&& f) {
        for (std::uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].live) f(handleAt(i), m_slots[i].item);
    }
    template <class F>
    void forEach(F&& f) const {
        for (std::uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].live) f(handleAt(i), m_slots[i].item);
    }

    std::size_t size() const { return m_count; }
    /// Slots ever allocated (live and free): what memory the table holds.
    std::size_t capacity() const { return m_slots.size(); }

    /// Frees every object; slots keep their generations so that old handles never match again.
    void clear() {
        m_free.clear();
        for (std::uint32_t i = std::uint32_t(m_slots.size()); i-- > 0;) {
            m_slots[i].live = false;
            m_slots[i].item = T{};
            m_free.push_back(i);
        }
        m_count = 0;
    }

private:
    struct Slot {
        std::uint32_t generation = 0;
        bool live = false;
        T item{};
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_count = 0;
};

}  // namespace ws
