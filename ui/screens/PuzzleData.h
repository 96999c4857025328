#pragma once
// One row of the board list: a board of the catalogue as its row shows it. The board list
// screen builds one for each board (FromCatalogue) and hands it to its PuzzleItem rows.
#include <string>

#include "core/data/Puzzle.h"

namespace Quorrel::Frolix::UI::Screens {

struct PuzzleData {
    std::string id;
    std::string icon;         // sprite key
    engine::LocalText label;        // localised name
    engine::LocalText description;  // localised description
    bool isNew = false;       // released fewer whole days ago than the catalogue's new-level count

    static PuzzleData FromCatalogue(const General::Data::Puzzle& puzzle, int daysNewLevel);
};

} // namespace Quorrel::Frolix::UI::Screens
