#pragma once
// One card of the board list: the board's icon, name and description, a new badge and an info
// button that opens the board's tutorial.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Text.h"
#include "ui/screens/PuzzleData.h"
#include "ui/widgets/AnimationInfo.h"

namespace Quorrel::Frolix::UI::Screens {

class PuzzleItem : public engine::ui::RecycledRow {
public:
    using AnimationInfo = Widgets::AnimationInfo;
    using ClickCallback = std::function<void(const std::string& id)>;

    // Designer-set.
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Text> labelText;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::GameObject> newBadge;
    engine::Ref<engine::GameObject> infoButton;
    std::vector<AnimationInfo> animations{AnimationInfo::ScalePunch(0.06f)};

    int DataIndex = -1;
    std::string DataId;

    // None leaves the row in place with no id and no action.
    void SetData(int index, const PuzzleData* data, ClickCallback onClick);
    void OnClick();
    void OnInfo();

    // A card of the board list, 420 x 640, under `parent`.
    static PuzzleItem* Build(engine::Transform* parent);

private:
    std::optional<PuzzleData> _data;
    ClickCallback _onClick;
};

} // namespace Quorrel::Frolix::UI::Screens
