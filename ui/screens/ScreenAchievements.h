#pragma once
// The screen "achievements": every achievement of the catalogue as an expandable row; unlocked
// ones first, then collected ones, then locked ones. One row is expanded at a time.
#include <map>
#include <memory>
#include <vector>

#include "core/AchievementsManager.h"
#include "engine/ui/RecycledList.h"
#include "ui/Screen.h"
#include "ui/screens/AchievementRow.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenAchievements : public Screen, public engine::ui::IRecycledListSource {
public:
    static constexpr const char* TemplateKey = "screens/achievements";
    static constexpr const char* Strings = "ScreenAchievements";

    // Designer-set.
    engine::Ref<engine::ui::RecycledList> scroller;

    void Initialize() override;
    void Show(bool immediate) override;
    void Back();

    // The list's callbacks from the rows.
    void TweenStart(int index, bool expanding);
    void TweenUpdated(float value, float delta);
    void TweenEnd(int index, int cellIndex);

    // The records of the catalogue over the progress, in display order. Easter-egg records of
    // `save` get their derived status.
    static std::vector<std::shared_ptr<AchievementData>> BuildData(const General::Data::AchievementsData& catalogue,
                                                                   General::Common::AchievementsManager::AchievementsSave* save);

    const std::vector<std::shared_ptr<AchievementData>>& Data() const { return _data; }
    // The row showing record i now, or null.
    AchievementRow* RowOf(int index) const;

    int GetNumberOfRows(engine::ui::RecycledList& list) override;
    float GetRowSize(engine::ui::RecycledList& list, int dataIndex) override;
    engine::ui::RecycledRow* GetRowView(engine::ui::RecycledList& list, int dataIndex, int rowIndex) override;

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    std::vector<std::shared_ptr<AchievementData>> _data;
    bool _collapseOnTop = false;
    float _clickPosition = 0;
    int _animating = -1;  // the record whose row is expanding or collapsing
};

} // namespace Quorrel::Frolix::UI::Screens
