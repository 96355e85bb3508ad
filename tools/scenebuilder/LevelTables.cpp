#include "tools/scenebuilder/LevelTables.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Data.h"

namespace scenegen {

const std::vector<LevelRow>& levels() {
    static const std::vector<LevelRow> rows = [] {
        std::vector<LevelRow> out;
        std::ifstream in(WS_LEVEL_TABLE);
        std::stringstream ss;
        ss << in.rdbuf();
        ws::DataParseResult doc = ws::parseJson(ss.str());
        const ws::Data* list = doc.ok ? doc.data.find("levels") : nullptr;
        if (!list) {
            std::cerr << "cannot read the level table " << WS_LEVEL_TABLE << "\n";
            return out;
        }
        for (const ws::Data& r : list->items)
            out.push_back({r.getString("targetName"), r.getString("animal"), int(r.getNumber("kills")), int(r.getNumber("targets")),
                           float(r.getNumber("seconds"))});
        return out;
    }();
    return rows;
}

}  // namespace scenegen
