// HeightMapCache: generated height maps kept by their generator settings, so loading a scene
// again (or a second terrain with the same seed) copies the heights instead of generating them.
//
// Holds the few most recent maps (a map of 257 x 257 samples is about 260 KB). Thread safe.
// Depends on engine/terrain/HeightMap.
#pragma once

#include <cstddef>

#include "engine/terrain/HeightMap.h"

namespace ws {

namespace HeightMapCache {

/// The map HeightMap::generate(settings) gives, at the origin; generated on the first ask only.
HeightMap get(const HeightMapGenSettings& settings);
/// How many maps were generated (not found) so far.
size_t generatedCount();
/// Forgets every map.
void clear();

}  // namespace HeightMapCache

}  // namespace ws
