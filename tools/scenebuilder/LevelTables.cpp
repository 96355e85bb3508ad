/*
 * Reads the level table once, on the first call, and keeps it. Rows fill by position: the file's
 * targetName lands in animal, its animal in menuName.
 */
#include "tools/scenebuilder/LevelTables.h"

#include "tools/scenebuilder/SceneDoc.h"

namespace scenegen {

const std::vector<LevelRow>& levels() {
    static const std::vector<LevelRow> rows = [] {
        std::vector<LevelRow> out;
        for (const ws::Data& r : readList(WS_LEVEL_TABLE, "levels"))
            out.push_back({r.getString("targetName"), r.getString("animal"), int(r.getNumber("kills")), int(r.getNumber("targets")),
                           float(r.getNumber("seconds"))});
        return out;
    }();
    return rows;
}

}  // namespace scenegen
