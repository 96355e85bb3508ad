// The six rifles of the gun shop as tools/rifles.json holds them, read once.
#pragma once

#include <vector>

#include "engine/core/Data.h"

namespace scenegen {

/// The rows of the table, in gun-number order; empty (with a message) when it cannot be read.
const std::vector<ws::Data>& rifleRows();

}  // namespace scenegen
