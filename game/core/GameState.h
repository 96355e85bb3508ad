// The game's cross-scene statics (chosen level, weapon, animal, map flags, live instances, loaded
// settings) keep their names and homes; this puts them all back to the values a fresh process
// starts with. Every static data member of a game class must be listed in GameState.cpp: a
// ctest case fails on one that is not.
#pragma once

#include <cstddef>

namespace wildscope {

/// Every cross-scene static back to its starting value.
void resetGameState();
/// How many statics the reset covers.
size_t gameStateFieldCount();

}  // namespace wildscope
