// The 32 x 32 table of which collision layers interact, shared by every physics backend.
// Symmetric; every pair collides by default. Depends on nothing but <cstdint>.
#pragma once

#include <array>
#include <cstdint>

namespace ws {

class LayerMatrix {
public:
    LayerMatrix() { m_rows.fill(0xFFFFFFFFu); }

    /// Lets layers a and b collide (or not), both ways. False for a layer outside 0..31.
    bool set(int a, int b, bool collide) {
        if (!valid(a) || !valid(b)) return false;
        if (collide) {
            m_rows[a] |= 1u << b;
            m_rows[b] |= 1u << a;
        } else {
            m_rows[a] &= ~(1u << b);
            m_rows[b] &= ~(1u << a);
        }
        return true;
    }
    /// Whether layers a and b collide; false for a layer outside 0..31.
    bool collides(int a, int b) const { return valid(a) && valid(b) && (m_rows[a] >> b & 1u); }
    /// Mask of the layers that `layer` collides with; 0 for a layer outside 0..31.
    std::uint32_t mask(int layer) const { return valid(layer) ? m_rows[layer] : 0u; }
    static bool valid(int layer) { return layer >= 0 && layer < 32; }

private:
    std::array<std::uint32_t, 32> m_rows{};
};

}  // namespace ws
