#pragma once
// One row of the achievements list: icon, name, progress bar and coin prize, and the full
// description when the row is expanded. The collect button of an unlocked achievement pays the
// prize and counts the prize label down.
#include <functional>
#include <memory>
#include <vector>

#include "core/AchievementsManager.h"
#include "core/data/AchievementsData.h"
#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"

namespace Quorrel::Frolix::UI::Screens {

// One row's view record, rebuilt on every showing of the screen.
struct AchievementData {
    General::Common::Achievement achievement;  // a copy of the saved record, or a fresh one
    General::Data::AchievementInfo achievementInfo;
    bool expanded = false;
    float progress = 0;
    General::Common::AchievementStatus status = General::Common::AchievementStatus::Locked;
    int prize = 0;
    float expandedHeight = 0;  // set by the row view when it is bound

    float Height() const;
    float HeightDifference() const;

    // The record of one catalogue entry: `saved` is the stored progress, or null when nothing
    // is stored. Easter-egg records get their status derived and written back into `saved`.
    static AchievementData Make(const General::Data::AchievementInfo& info, General::Common::Achievement* saved);
    static float Progress(const General::Data::AchievementInfo& info, const General::Common::Achievement& record,
                          General::Common::AchievementStatus status);
    static General::Common::AchievementStatus Status(const General::Data::AchievementInfo& info,
                                                     const General::Common::Achievement& record);
    static int Prize(const General::Data::AchievementInfo& info, const General::Common::Achievement& record);
    // The prize label at step i (1..steps) of the collect count-down.
    static int CountDown(int prize, int steps, int i);
};

class AchievementRow : public engine::ui::RecycledRow {
public:
    using StartCallback = std::function<void(int index, bool expanding)>;
    using UpdateCallback = std::function<void(float value, float delta)>;
    using EndCallback = std::function<void(int index, int cellIndex)>;

    static constexpr float CollapsedHeight = 120;
    static constexpr engine::Vec3 CollapsedArrowRotation{0, 0, 0};
    static constexpr engine::Vec3 ExpandedArrowRotation{0, 0, -90};

    // Designer-set.
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Text> nameLabel;
    engine::Ref<engine::ui::Text> descriptionLabel;
    engine::Ref<engine::ui::Text> prizeLabel;
    engine::Ref<engine::ui::Image> progressBar;  // filled horizontally, 0..1
    float animateTime = 0.25f;
    float bottomOffset = 30;
    engine::Ref<engine::GameObject> collectButtonGo;
    engine::Ref<engine::GameObject> collectedPanelGo;
    engine::Ref<engine::ui::Button> collectButton;
    engine::Ref<engine::ui::Image> collectButtonImage;
    engine::Color lockedColor{0.62f, 0.64f, 0.70f, 1};
    engine::Color unlockedColor = engine::Color::White();
    float collectTime = 0.25f;
    int collectSteps = 10;
    engine::Ref<engine::ui::RectTransform> collectedRectTransform;
    engine::Ref<engine::ui::UIEffect> coinEffect;
    engine::Color coinsEnabledColor{0.169f, 0.176f, 0.259f, 1};
    engine::Color coinsDisabledColor{0.55f, 0.56f, 0.62f, 1};
    std::vector<engine::Ref<engine::ui::Image>> panelImages;
    engine::Color collapsedColor = engine::Color::White();
    engine::Color expandedColor{1.f, 0.96f, 0.84f, 1};
    engine::Ref<engine::ui::RectTransform> arrowRectTransform;

    void SetData(std::shared_ptr<AchievementData> data, int index, StartCallback start, UpdateCallback update,
                 EndCallback end);
    void RefreshCellView() override;
    // A tap on the row.
    void OnSelect();
    // The collect button.
    void OnCollect();
    // Plays the expand or collapse without telling the screen at its end.
    void Expanded(bool expand);

    const std::shared_ptr<AchievementData>& Data() const { return _data; }
    bool IsCollecting() const { return _collectSequence.IsActive(); }
    bool IsAnimating() const { return _sequence.IsActive(); }

    void Start() override;

private:
    void ApplyStatus();
    engine::Sequence MakeSequence(bool expand);
    engine::ui::LayoutElement* Element();

    std::shared_ptr<AchievementData> _data;
    int _index = -1;
    engine::Sequence _sequence;
    engine::Sequence _collectSequence;
    engine::ui::LayoutElement* _layoutElement = nullptr;
    StartCallback _start;
    UpdateCallback _update;
    EndCallback _end;
};

} // namespace Quorrel::Frolix::UI::Screens
