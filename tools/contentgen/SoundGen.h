// The game's sounds, synthesised (WAV, 16-bit mono, 44.1 kHz): interface click, rifle shot with
// its echo (and one per calibre of the shop), bolt and reload with their start and end halves, the
// casing's clink, coin, empty-chamber click, calls of deer, wolf, bear, a dinosaur and a bird,
// and the looped wind, forest and menu tune of LoopGen. Depends on Dsp, LoopGen and
// engine/audio/Wav. Limits: fixed designs, seeded, so every run writes the same bytes.
#pragma once

#include <string>

namespace ws::contentgen {

/// Writes every sound into `dir` (which must exist); false if any file failed.
bool generateSounds(const std::string& dir);

}  // namespace ws::contentgen
