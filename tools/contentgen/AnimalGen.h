// The animals' content: each bone's low-poly model with its far mesh, the shared clips (idle, walk, run, graze,
// three attacks, hit, death) and per-kind calls, footsteps, attack, hurt and death sounds.
// Depends on AnimalRigs, Dsp, engine/audio/Wav and engine/render/Mesh (to measure the far meshes). Deterministic: a re-run writes the same bytes.
#pragma once

#include <string>

namespace ws::contentgen {

/// Writes models/, animations/ and sounds/ under `out` (created); false if any file failed.
bool generateAnimals(const std::string& out);

}  // namespace ws::contentgen
