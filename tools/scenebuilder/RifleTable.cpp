/*
 * Loads the rifle rows on first call; a failed read stays cached as empty.
 */
#include "tools/scenebuilder/RifleTable.h"

#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

const std::vector<ws::Data>& rifleRows() {
    static const std::vector<ws::Data> rows = readList(WS_RIFLE_TABLE, "rifles");
    return rows;
}

}  // namespace scenegen
