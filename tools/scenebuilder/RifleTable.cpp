#include "tools/scenebuilder/RifleTable.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace scenegen {

const std::vector<ws::Data>& rifleRows() {
    static const std::vector<ws::Data> rows = [] {
        std::ifstream in(WS_RIFLE_TABLE);
        std::stringstream ss;
        ss << in.rdbuf();
        ws::DataParseResult doc = ws::parseJson(ss.str());
        const ws::Data* list = doc.ok ? doc.data.find("rifles") : nullptr;
        if (!list) {
            std::cerr << "cannot read the rifle table " << WS_RIFLE_TABLE << "\n";
            return std::vector<ws::Data>{};
        }
        return list->items;
    }();
    return rows;
}

}  // namespace scenegen
