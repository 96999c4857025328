#include "ui/screens/LevelsRow.h"

namespace Quorrel::Frolix::UI::Screens {

void LevelsRow::SetData(const std::vector<std::shared_ptr<LevelData>>& data, int startingIndex, int itemsPerRow,
                        LevelItem::SelectedDelegate selected) {
    for (int i = 0; i < int(levelItems.size()); ++i) {
        auto* item = levelItems[i].Get();
        if (!item) continue;
        // Slots past the row's count point past the end of the list, so they show nothing.
        const int index = i < itemsPerRow ? startingIndex + i : int(data.size()) + i;
        item->SetData(index, index >= 0 && index < int(data.size()) ? data[index] : nullptr, selected);
    }
}

} // namespace Quorrel::Frolix::UI::Screens
