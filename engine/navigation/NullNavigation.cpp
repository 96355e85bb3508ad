/*
 * Keeps agents in a slot table where most calls only edit an agent's destination, flags or
 * velocity; update() then reads these and does the walking. bake() fills two parallel arrays, the
 * kept triangles and their running area sum, which only randomPoint() reads, so path and position
 * queries work without a bake. Points passed in are tested for finiteness before they are stored
 * or returned.
 */
#include "engine/navigation/NullNavigation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>

#include "engine/core/Log.h"

namespace ws {
namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class NullNavigation final : public NavigationServer {
public:
    // Replaces the earlier triangles rather than adding to them. Bad triangles are skipped, not
    // reported, so the result is ok even when none is kept.
    NavBakeResult bake(const NavBakeInputs& inputs, const NavBakeSettings&, const std::string&,
                       const std::string&) override {
        auto t0 = std::chrono::steady_clock::now();
        m_triangles.clear();
        m_cumulativeArea.clear();
        float total = 0;
        const size_t n = inputs.triangleCount();
        for (size_t t = 0; t < n; ++t) {
            // An empty walkable list lets every triangle through; a list that is too short
            // excludes the triangles past its end.
            if (!inputs.walkable.empty() && (t >= inputs.walkable.size() || !inputs.walkable[t])) continue;
            uint32_t i0 = inputs.indices[t * 3], i1 = inputs.indices[t * 3 + 1], i2 = inputs.indices[t * 3 + 2];
            if (i0 >= inputs.vertices.size() || i1 >= inputs.vertices.size() || i2 >= inputs.vertices.size()) continue;
            Vec3 a = inputs.vertices[i0], b = inputs.vertices[i1], c = inputs.vertices[i2];
            // The cross product's length is the parallelogram's area, so half is the triangle's:
            // perpendicular edges of 2 and 3 give 6, then 3.
            float area = cross(b - a, c - a).length() * 0.5f;
            // The negated test also drops NaN, which would otherwise enter the running sum and
            // spoil the sorted order that randomPoint() searches.
            if (!(area > 0) || !std::isfinite(area)) continue;
            total += area;
            m_triangles.push_back({a, b, c});
            // Areas 3, 1 and 4 are stored as 3, 4 and 8; both arrays must grow together because
            // they share an index.
            m_cumulativeArea.push_back(total);
        }
        m_hasMesh = true;
        // Paths end with the old mesh, so agents stand still until they get a new destination.
        m_agents.forEach([](NavAgentId, Agent& a) { a.hasPath = false; });
        NavBakeResult r;
        r.ok = true;
        r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return r;
    }
    void clear() override {
        m_agents.clear();
        m_triangles.clear();
        m_cumulativeArea.clear();
        m_hasMesh = false;
    }
    // Unlike clear(), this leaves the agents and their paths in place.
    void dropMesh() override {
        m_triangles.clear();
        m_cumulativeArea.clear();
        m_hasMesh = false;
    }
    bool hasMesh() const override { return m_hasMesh; }
    void setSearchExtents(Vec3 h) override { m_extents = h; }
    Vec3 searchExtents() const override { return m_extents; }

    bool calculatePath(Vec3 from, Vec3 to, NavPath& out) const override {
        out.corners.clear();
        if (!finite(from) || !finite(to)) {
            out.status = NavPathStatus::Invalid;
            return false;
        }
        out.status = NavPathStatus::Complete;
        out.corners = {from, to};
        return true;
    }
    bool samplePosition(Vec3 p, float maxDistance, NavHit& out) const override {
        // Written as a negated comparison so that NaN fails along with negative distances; zero is
        // accepted. On failure `out` is left untouched.
        if (!finite(p) || !(maxDistance >= 0)) return false;
        out = {p, 0};
        return true;
    }
    bool nearestPoint(Vec3 p, Vec3, Vec3& out) const override {
        if (!finite(p)) return false;
        out = p;
        return true;
    }
    // Picks a triangle with a chance proportional to its area, then a uniform point inside it.
    // Returns false until a bake has kept a triangle.
    bool randomPoint(Vec3& out) override {
        if (m_triangles.empty()) return false;
        std::uniform_real_distribution<float> d(0.0f, 1.0f);
        float pick = d(m_rng) * m_cumulativeArea.back();
        // Finds the first running sum not below the pick: with sums 3, 4 and 8, a pick of 3.5
        // selects index 1, whose area of 1 gives it one chance in eight.
        size_t i = size_t(std::lower_bound(m_cumulativeArea.begin(), m_cumulativeArea.end(), pick) -
                          m_cumulativeArea.begin());
        // The clamp keeps the index valid should the search run past the last sum.
        const Tri& t = m_triangles[std::min(i, m_triangles.size() - 1)];
        float u = d(m_rng), v = d(m_rng);
        // u and v span a parallelogram; pairs beyond its diagonal are folded back into the
        // triangle, so 0.8 and 0.6 become 0.2 and 0.4.
        if (u + v > 1) {
            u = 1 - u;
            v = 1 - v;
        }
        out = t.a + (t.b - t.a) * u + (t.c - t.a) * v;
        return true;
    }
    bool randomPointAround(Vec3 centre, float radius, Vec3& out) override {
        if (!finite(centre) || !(radius >= 0) || !std::isfinite(radius)) return false;
        std::uniform_real_distribution<float> d(0.0f, 1.0f);
        // The square root spreads points evenly over the disc; without it they would crowd the
        // centre. A draw of 0.25 gives half the radius, which encloses a quarter of the area.
        float r = radius * std::sqrt(d(m_rng)), a = d(m_rng) * 6.2831853f;
        // The disc is horizontal: the height stays that of the centre.
        out = centre + Vec3{std::cos(a) * r, 0, std::sin(a) * r};
        return true;
    }
    // Both random queries draw from this one generator, so a call to either shifts what the other
    // returns next.
    void seedRandom(uint32_t seed) override { m_rng.seed(seed); }

    NavAgentId addAgent(Vec3 position, const NavAgentParams& params, float heading) override {
        if (!finite(position)) {
            Log::error("Navigation: agent position is not finite; placed at the origin");
            position = {};
        }
        Agent a;
        a.params = params;
        a.position = position;
        a.heading = heading;
        return m_agents.insert(std::move(a));
    }
    void removeAgent(NavAgentId id) override { m_agents.remove(id); }
    bool isAgent(NavAgentId id) const override { return m_agents.contains(id); }
    int agentCount() const override { return int(m_agents.size()); }
    size_t agentCapacity() const override { return m_agents.capacity(); }
    void setAgentParams(NavAgentId id, const NavAgentParams& p) override {
        if (Agent* a = find(id)) a->params = p;
    }
    NavAgentParams agentParams(NavAgentId id) const override {
        const Agent* a = find(id);
        return a ? a->params : NavAgentParams{};
    }
    void setAgentEnabled(NavAgentId id, bool enabled) override {
        Agent* a = find(id);
        // Setting the same state again must not cost the agent its path; a real change, in either
        // direction, drops it.
        if (!a || a->enabled == enabled) return;
        a->enabled = enabled;
        a->hasPath = false;
        a->velocity = {};
    }
    bool setDestination(NavAgentId id, Vec3 destination) override {
        Agent* a = find(id);
        if (!a) return false;
        if (!a->enabled || !finite(destination)) {
            // Warns once per run of refused destinations, since callers may retry each frame; an
            // accepted destination arms the warning again.
            if (!a->warned)
                Log::warning("Navigation: agent " + std::to_string(navAgentNumber(id)) +
                             (a->enabled ? " got a destination that is not finite" : " is disabled; destination ignored"));
            a->warned = true;
            return false;
        }
        a->warned = false;
        a->destination = destination;
        a->hasPath = true;
        return true;
    }
    void resetPath(NavAgentId id) override {
        if (Agent* a = find(id)) {
            a->hasPath = false;
            a->velocity = {};
        }
    }
    // Keeps the path, so clearing the flag resumes the walk to the same destination, whereas
    // resetPath() forgets it.
    void setStopped(NavAgentId id, bool stopped) override {
        if (Agent* a = find(id)) a->stopped = stopped;
    }
    bool warp(NavAgentId id, Vec3 position) override {
        Agent* a = find(id);
        if (!a || !finite(position)) return false;
        a->position = position;
        // Without this the agent would walk from its new place back toward the old destination.
        a->hasPath = false;
        a->velocity = {};
        return true;
    }
    void setHeading(NavAgentId id, float heading) override {
        if (Agent* a = find(id)) a->heading = heading;
    }
    NavAgentState agentState(NavAgentId id) const override {
        NavAgentState s;
        const Agent* a = find(id);
        if (!a) return s;
        s.valid = true;
        s.enabled = a->enabled;
        s.onMesh = a->enabled;
        s.hasPath = a->hasPath;
        s.stopped = a->stopped;
        s.pathStatus = a->hasPath ? NavPathStatus::Complete : NavPathStatus::Invalid;
        s.position = a->position;
        s.velocity = a->velocity;
        s.desiredVelocity = a->velocity;
        // Without a path the agent's own position stands in, so the state points at no stale
        // destination.
        s.destination = a->hasPath ? a->destination : a->position;
        s.steeringTarget = s.destination;
        s.heading = a->heading;
        return s;
    }
    float remainingDistance(NavAgentId id) const override {
        const Agent* a = find(id);
        // Measured to the destination itself, so an agent that halted at a stopping distance of
        // 0.5 still reports about 0.5.
        return a && a->hasPath ? distance(a->position, a->destination) : 0.0f;
    }
    NavPath agentPath(NavAgentId id) const override {
        NavPath p;
        const Agent* a = find(id);
        if (a && a->hasPath) {
            p.status = NavPathStatus::Complete;
            p.corners = {a->position, a->destination};
        }
        return p;
    }
    void update(float dt) override {
        // dt divides the step below, so zero, negative, NaN and infinite values are turned away.
        if (!(dt > 0) || !std::isfinite(dt)) return;
        m_agents.forEach([&](NavAgentId, Agent& a) {
            // Cleared first so that agents skipped by the returns below report that they stand
            // still.
            a.velocity = {};
            if (!a.enabled || !a.hasPath || a.stopped) return;
            Vec3 to = a.destination - a.position;
            float dist = to.length();
            float left = dist - std::max(a.params.stoppingDistance, 0.0f);
            // Arrived. The path stays set, and returning here also keeps the division by `dist`
            // away from zero.
            if (left <= 1e-4f) return;
            Vec3 dir = to / dist;
            float speed = std::max(a.params.speed, 0.0f);
            // Capped so the agent cannot overshoot: at speed 3 and dt 0.5 it steps 1.5, but only 1
            // when 1 is left, and its velocity is then 2.
            float step = std::min(speed * dt, left);
            a.position += dir * step;
            a.velocity = dir * (step / dt);
            // Runs after the velocity is set because it turns toward it; the turn does not hold
            // back the step already taken.
            a.heading = navTurnHeading(a.heading, a.velocity, a.params.angularSpeed, dt);
        });
    }

private:
    struct Agent {
        NavAgentParams params;
        Vec3 position{}, velocity{}, destination{};
        float heading = 0;
        bool enabled = true, hasPath = false, stopped = false, warned = false;
    };
    struct Tri {
        Vec3 a, b, c;
    };
    // Null for an id the table doesn't hold, which callers test before use.
    Agent* find(NavAgentId id) { return m_agents.get(id); }
    const Agent* find(NavAgentId id) const { return m_agents.get(id); }

    SlotTable<NavAgentTag, Agent> m_agents;
    std::vector<Tri> m_triangles;
    std::vector<float> m_cumulativeArea;
    bool m_hasMesh = false;
    Vec3 m_extents{2, 8, 2};
    // The fixed default seed makes runs repeatable unless seedRandom() is called.
    std::mt19937 m_rng{1u};
};

}  // namespace

std::unique_ptr<NavigationServer> createNullNavigation() { return std::make_unique<NullNavigation>(); }

}  // namespace ws
