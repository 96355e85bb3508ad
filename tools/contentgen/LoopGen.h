// The long looped sounds: the wind over the snow, the forest (leaves and far birds) and the calm
// menu tune. Each ends where it began, so it repeats without a seam.
// Depends on Dsp, Rng.
#pragma once

#include "Dsp.h"

namespace ws::contentgen {

/// Folds the last `overlapSeconds` of `s` over its start with an equal-power crossfade and drops
/// them, so the clip loops seamlessly.
void foldIntoLoop(Signal& s, float overlapSeconds);

Signal snowWind(Rng& rng);
Signal forestAmbience(Rng& rng);
Signal menuMusic(Rng& rng);

}  // namespace ws::contentgen
