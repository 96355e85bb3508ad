/*
 * Serves copies of generated maps from one mutex-guarded list kept in order of last use, so
 * changing a returned map leaves the kept one as it was.
 */
#include "engine/terrain/HeightMapCache.h"

#include <list>
#include <mutex>
#include <utility>

namespace ws::HeightMapCache {
namespace {

constexpr size_t kKept = 4;

struct State {
    std::mutex mutex;
    std::list<std::pair<HeightMapGenSettings, HeightMap>> maps;  // most recent first
    size_t generated = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

HeightMap get(const HeightMapGenSettings& settings) {
    State& s = state();
    // Held during generation too: a second thread asking for the same settings waits, then finds
    // the finished map.
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.maps.begin(); it != s.maps.end(); ++it)
        if (it->first == settings) {
            s.maps.splice(s.maps.begin(), s.maps, it);
            return s.maps.front().second;
        }
    s.maps.emplace_front(settings, HeightMap::generate(settings));
    ++s.generated;
    // A fifth distinct set of settings pushes out the one asked for longest ago.
    if (s.maps.size() > kKept) s.maps.pop_back();
    return s.maps.front().second;
}

size_t generatedCount() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.generated;
}

void clear() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.maps.clear();
}

}  // namespace ws::HeightMapCache
