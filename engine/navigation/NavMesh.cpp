/*
 * Forwards scene-wide navigation queries to the server of the current module. The module is looked
 * up again on each call and asked to bake before its server is used, so the first query may carry
 * the cost of a bake.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavigationModule.h"

namespace ws {
namespace {

NavigationServer* bakedServer() {
    NavigationModule* m = NavigationModule::current();
    if (!m) return nullptr;
    m->ensureBaked();
    return &m->server();
}

}  // namespace

bool NavMesh::calculatePath(Vec3 from, Vec3 to, NavPath& out) {
    NavigationServer* s = bakedServer();
    if (!s) {
        // Clears the caller's path so that an earlier result is not mistaken for this one.
        out = {};
        return false;
    }
    return s->calculatePath(from, to, out);
}

bool NavMesh::samplePosition(Vec3 p, NavHit& hit, float maxDistance) {
    NavigationServer* s = bakedServer();
    return s && s->samplePosition(p, maxDistance, hit);
}

bool NavMesh::randomPoint(Vec3& out) {
    NavigationServer* s = bakedServer();
    return s && s->randomPoint(out);
}

bool NavMesh::randomPointAround(Vec3 centre, float radius, Vec3& out) {
    NavigationServer* s = bakedServer();
    return s && s->randomPointAround(centre, radius, out);
}

bool NavMesh::hasMesh() {
    NavigationServer* s = bakedServer();
    return s && s->hasMesh();
}

}  // namespace ws
