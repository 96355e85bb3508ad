/*
 * Turns the embedded level text into rows once and serves them by level index. Parsing is all or
 * nothing: one bad row empties the table, so indexes never shift.
 */
#include "game/levelplay/LevelTable.h"

#include "engine/core/Data.h"
#include "engine/core/Log.h"

namespace wildscope {

// Without extern, a const at namespace scope would be local to this source file.
extern const std::string_view kLevelTableText;

namespace {

// Types are checked before values are read. Counts are converted to int, which drops fractions:
// 2.9 becomes 2.
bool readRow(const ws::Data& d, LevelRow& row) {
    const ws::Data* kills = d.find("kills");
    const ws::Data* targets = d.find("targets");
    const ws::Data* seconds = d.find("seconds");
    const ws::Data* words[] = {d.find("animal"), d.find("targetName"), d.find("headline"), d.find("middle")};
    for (const ws::Data* w : words)
        if (!w || !w->isString()) return false;
    if (!kills || !kills->isNumber() || !targets || !targets->isNumber() || !seconds || !seconds->isNumber()) return false;
    row = {words[0]->text, words[1]->text, int(kills->number), int(targets->number), float(seconds->number), words[2]->text,
           words[3]->text};
    // Three kills with two targets is rejected, since the goal could not be reached.
    return row.kills >= 0 && row.targets >= row.kills && row.seconds > 0;
}

}  // namespace

std::vector<LevelRow> parseLevelTable(std::string_view text, std::string& error) {
    ws::DataParseResult doc = ws::parseJson(text);
    if (!doc.ok) {
        error = std::to_string(doc.line) + ":" + std::to_string(doc.column) + ": " + doc.error;
        return {};
    }
    const ws::Data* levels = doc.data.find("levels");
    if (!levels || !levels->isArray() || levels->items.empty()) {
        error = "no list of levels";
        return {};
    }
    std::vector<LevelRow> rows(levels->items.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (!levels->items[i].isObject() || !readRow(levels->items[i], rows[i])) {
            // The reported index counts from 0, like the level index.
            error = "level " + std::to_string(i) +
                    " needs animal, targetName, headline and middle texts, kills, targets (no fewer than kills) and seconds above 0";
            return {};
        }
    return rows;
}

// The static is initialised on first use, so a failure is logged once and later calls return the
// same empty table.
const std::vector<LevelRow>& levelTable() {
    static const std::vector<LevelRow> rows = [] {
        std::string error;
        std::vector<LevelRow> out = parseLevelTable(kLevelTableText, error);
        // A successful parse has at least one row, so empty means failure.
        if (out.empty()) ws::Log::error("LevelTable: config/levels.json: " + error);
        return out;
    }();
    return rows;
}

}  // namespace wildscope
