#pragma once
// One row of the level choice's list: as many tiles as the widest row holds (four).
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RecycledList.h"
#include "ui/screens/LevelItem.h"

namespace Quorrel::Frolix::UI::Screens {

class LevelsRow : public engine::ui::RecycledRow {
public:
    static constexpr int MaxItems = 4;

    std::vector<engine::Ref<LevelItem>> levelItems;

    // Tile slot i shows entry startingIndex + i while i < itemsPerRow and the entry exists.
    void SetData(const std::vector<std::shared_ptr<LevelData>>& data, int startingIndex, int itemsPerRow,
                 LevelItem::SelectedDelegate selected);
};

} // namespace Quorrel::Frolix::UI::Screens
