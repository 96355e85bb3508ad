// RecastNavBuilder: bakes a navigation mesh from a triangle soup into a NavBlob. It knows nothing
// of agents, crowds or queries; the runtime (the Detour server) only ever sees the blob, whether
// baked here a moment ago, cached on disk or shipped with the content.
//
// Square tiles are built in parallel (settings.threads). The input hash covers the inputs, the
// sanitised settings and the tile format, so a blob is reused exactly when a bake would give the
// same mesh. Errors go to the log.
#pragma once

#include <cstdint>

#include "engine/navigation/NavBlob.h"
#include "engine/navigation/NavigationServer.h"

namespace ws {

class RecastNavBuilder {
public:
    /// Settings are sanitised here once, so the hash and the build see the same numbers.
    explicit RecastNavBuilder(const NavBakeSettings& settings);
    const NavBakeSettings& settings() const { return m_settings; }

    /// False, with the reason in the log, for inputs no bake can use.
    static bool check(const NavBakeInputs& inputs);
    /// The key of the blob `build` would make from `inputs`.
    uint64_t inputHash(const NavBakeInputs& inputs) const;
    /// Builds every tile; false, with the reason in the log, when nothing usable came out.
    bool build(const NavBakeInputs& inputs, NavBlob& out) const;

private:
    NavBakeSettings m_settings;
};

}  // namespace ws
