#pragma once
// One tile of the level choice: the minigame's icon, name and play time, a new badge, the info
// button while it is not ticked and the tick mark while it is. A tap on an available tile
// chooses it; an unavailable one explains why in the message popup.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/LocalizedString.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/screens/LevelData.h"
#include "ui/widgets/AnimationInfo.h"

namespace Quorrel::Frolix::UI::Screens {

class LevelItem : public engine::ui::Button {
public:
    using AnimationInfo = Widgets::AnimationInfo;
    using SelectedDelegate = std::function<void(LevelItem*)>;

    // Designer-set.
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::UIEffect> iconUIEffect;
    engine::Ref<engine::ui::Text> labelText;
    engine::Ref<engine::ui::Text> timeText;
    General::Common::LocalizedString timeLocalizedString{"ScreenLevels", "time"};
    engine::Ref<engine::GameObject> newBadge;
    engine::Ref<engine::GameObject> info;
    engine::Ref<engine::GameObject> mark;
    std::vector<AnimationInfo> animations{AnimationInfo::ScalePunch(0.08f)};
    General::Common::LocalizedString aloneMessageLocalizedString{"ScreenLevels", "alone"};

    int DataIndex = -1;
    std::string DataId;

    bool Selected() const { return mark && mark->activeSelf(); }
    const std::shared_ptr<LevelData>& Data() const { return _data; }

    void SetData(int dataIndex, std::shared_ptr<LevelData> data, SelectedDelegate selected);
    void SelectedChanged(bool selected);
    void OnSelected();
    void OnInfo();

    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnDestroy() override;

private:
    void StopListening();

    SelectedDelegate _selected;
    std::shared_ptr<LevelData> _data;
    engine::Subscription _listening = 0;
};

} // namespace Quorrel::Frolix::UI::Screens
