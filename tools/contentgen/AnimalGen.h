// The animals' content: each bone's low-poly model, the shared clips (idle, walk, run, graze,
// three attacks, hit, death) and per-kind calls, footsteps, attack, hurt and death sounds.
// Depends on AnimalRigs, Dsp and engine/audio/Wav. Deterministic: a re-run writes the same bytes.
#pragma once

#include <string>

namespace ws::contentgen {

/// Writes models/, animations/ and sounds/ under `out` (created); false if any file failed.
bool generateAnimals(const std::string& out);

}  // namespace ws::contentgen
