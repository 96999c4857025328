/*
 * Copies a catalogue puzzle into a PuzzleData, taking its texts through Local() and working out
 * isNew from the release and daysNewLevel.
 */
#include "ui/screens/PuzzleData.h"

namespace Quorrel::Frolix::UI::Screens {

PuzzleData PuzzleData::FromCatalogue(const General::Data::Puzzle& puzzle, int daysNewLevel) {
    PuzzleData data;
    data.id = puzzle.id;
    data.icon = puzzle.icon;
    data.label = puzzle.label.Local();
    data.description = puzzle.description.Local();
    data.isNew = General::Common::IsNewRelease(puzzle.release, daysNewLevel);
    return data;
}

} // namespace Quorrel::Frolix::UI::Screens
