// SphereGrid: the pairs of spheres close enough to touch among many of similar size, where at
// least one of each pair is a seeker (an animal's awareness trigger) and the other a seeker or a
// plain target (a small collider bounded by the sphere). Centres go into columns of the ground
// plane as wide as the largest diameter, so each sphere meets only those in its own column and
// the eight round it: the work grows with the spheres and their neighbours, not with the square of
// their number.
// Depends on engine/math. Limits: one very big sphere widens every column.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"

namespace ws {

class SphereGrid {
public:
    struct Sphere {
        Vec3 centre;
        float radius = 0;
        bool seeker = false;
    };

    /// Calls near(i, j) once for each i < j, at least one of them a seeker, whose spheres may
    /// overlap: every overlapping pair (and a few just apart; the caller settles each pair
    /// exactly), grouped by rising i.
    template <class F>
    void forEachNearPair(const std::vector<Sphere>& spheres, F&& near) {
        float widest = 0;
        for (const Sphere& s : spheres) widest = std::max(widest, s.radius);
        m_cell = std::max(2 * widest, 1e-3f);
        m_all.clear();
        m_seekers.clear();
        for (std::uint32_t i = 0; i < spheres.size(); ++i) {
            const Entry e{cellOf(spheres[i].centre), i, spheres[i]};
            m_all.push_back(e);
            if (spheres[i].seeker) m_seekers.push_back(e);
        }
        if (m_seekers.empty()) return;
        std::sort(m_all.begin(), m_all.end());
        std::sort(m_seekers.begin(), m_seekers.end());
        for (std::uint32_t i = 0; i < spheres.size(); ++i) {
            const Sphere& a = spheres[i];
            const std::vector<Entry>& others = a.seeker ? m_all : m_seekers;  // a target meets seekers only
            const std::int64_t cx = column(a.centre.x), cz = column(a.centre.z);
            // The three cells of a row sit side by side in the sorted list: one search a row.
            for (std::int64_t dx = -1; dx <= 1; ++dx) {
                const std::uint64_t first = pack(cx + dx, cz - 1), last = pack(cx + dx, cz + 1);
                auto it = std::lower_bound(others.begin(), others.end(), Entry{first, i + 1, {}});
                for (; it != others.end() && it->cell <= last; ++it) {
                    if (it->index <= i) continue;
                    const Sphere& b = it->sphere;
                    // A hair wider than the exact test, so rounding never drops a touching pair.
                    const float reach = (a.radius + b.radius) * 1.001f + 1e-4f;
                    if ((a.centre - b.centre).sqrLength() < reach * reach) near(i, it->index);
                }
            }
        }
    }

private:
    struct Entry {
        std::uint64_t cell;
        std::uint32_t index;
        Sphere sphere;  // a copy, so that a column is read in one sweep
        bool operator<(const Entry& o) const { return cell != o.cell ? cell < o.cell : index < o.index; }
    };

    std::int64_t column(float v) const {
        return std::int64_t(std::clamp(std::floor(double(v) / double(m_cell)), -1e9, 1e9));  // far off: one edge column
    }
    // Offset so that neighbouring columns stay neighbouring numbers across zero.
    static std::uint64_t pack(std::int64_t x, std::int64_t z) {
        return (std::uint64_t(x + kOffset) << 32) | std::uint64_t(z + kOffset);
    }
    static constexpr std::int64_t kOffset = std::int64_t(1) << 31;
    std::uint64_t cellOf(Vec3 p) const { return pack(column(p.x), column(p.z)); }

    float m_cell = 1;
    std::vector<Entry> m_all;      // sorted by cell, then index
    std::vector<Entry> m_seekers;  // the same, seekers only
};

}  // namespace ws
