#pragma once
// The screen "leaders": the top thirty scores of the game's leaderboard for a day, a week or all
// time. The first list row is the podium; every further place has a row of its own, and a gap in
// the account's answer (before the local player's own entry) is an empty spacer row.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/LocalizedString.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"
#include "services/GameServicesManager.h"
#include "ui/Screen.h"
#include "ui/screens/LeaderRow.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenLeaders : public Screen, public engine::ui::IRecycledListSource {
public:
    static constexpr const char* TemplateKey = "screens/leaders";
    static constexpr const char* Strings = "ScreenLeaders";
    static constexpr const char* CurrentTimeSpan = "LeaderboardTimeSpan";
    static constexpr int Count = 30;
    static constexpr float TopRowHeight = 500;
    static constexpr float SingleRowHeight = 120;
    static constexpr float SpaceRowHeight = 30;

    using TimeSpan = MobileTools::GameServicesManager::TimeSpan;
    using Leader = MobileTools::GameServicesManager::Leader;

    // Designer-set.
    General::Common::LocalizedString oopsLocalizedString{Strings, "oops"};
    General::Common::LocalizedString messageLocalizedString{Strings, "message"};
    engine::Ref<engine::ui::CanvasGroup> preLoaderCanvasGroup;
    float fadeDuration = 0.15f;
    Transition scrollViewTransition;
    engine::Ref<engine::ui::Image> calendarImage;
    std::vector<std::string> calendarSprites{"ScreenLeaders/calendar_day", "ScreenLeaders/calendar_week",
                                             "ScreenLeaders/calendar_all"};
    engine::Ref<engine::ui::Text> calendarLabel;
    General::Common::LocalizedString dailyLocalizedString{Strings, "daily"};
    General::Common::LocalizedString weeklyLocalizedString{Strings, "weekly"};
    General::Common::LocalizedString allTimeLocalizedString{Strings, "allTime"};
    engine::Ref<engine::ui::RecycledList> scroller;

    void Initialize() override;
    void Show(bool immediate) override;
    void Hide(bool immediate) override;
    // The calendar button: daily, weekly, all time and round again.
    void NextTimeSpan();
    void Back();
    // A part's resting visibility without switching its object.
    static void SetVisibilitySelf(Transition& transition, bool isVisible);

    // The account's answer as list entries: an empty slot for a gap, the podium padded to three.
    static std::vector<std::shared_ptr<LeaderData>> MakeData(const std::vector<Leader>& leaders);
    static TimeSpan Next(TimeSpan span);

    TimeSpan CurrentSpan() const { return _timeSpan; }
    const std::vector<std::shared_ptr<LeaderData>>& Data() const { return _data; }
    bool IsLoading() const { return _loading.IsRunning(); }

    int GetNumberOfRows(engine::ui::RecycledList& list) override;
    float GetRowSize(engine::ui::RecycledList& list, int dataIndex) override;
    engine::ui::RecycledRow* GetRowView(engine::ui::RecycledList& list, int dataIndex, int rowIndex) override;
    void CellViewVisibilityChanged(engine::ui::RecycledRow& row);
    void CellViewWillRecycle(engine::ui::RecycledRow& row);

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    void ApplyTimeSpan();
    void PreloadLeaders(bool refresh);
    engine::Routine Preload(bool refresh, engine::CancellationToken token);
    void CancelLoad();
    void ShowFailure();
    std::shared_ptr<LeaderData> Entry(int index) const;

    std::vector<std::shared_ptr<LeaderData>> _data;
    TimeSpan _timeSpan = TimeSpan::AllTime;
    std::optional<engine::CancellationToken> _preloadCancellation;
    engine::RoutineHandle _loading;
};

} // namespace Quorrel::Frolix::UI::Screens
