#pragma once
// The popup "achievement": a toast at the top of the screen naming an unlocked achievement; it
// closes itself after showTime seconds, also while the game is paused. Input: [AchievementInfo].
#include "core/data/AchievementsData.h"
#include "core/utils/LocalizedString.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/popup/Popup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupAchievement : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/achievement";

    // Designer-set.
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> message;
    General::Common::LocalizedString text{"PopupAchievement", "unlocked"};  // variable "achievement"
    float showTime = 1.5f;

    void OnShowing(const Values& inData) override;

    static engine::GameObject* Build(engine::Transform* parent);
    // Also routes the achievements manager's toasts to this popup.
    static void RegisterTemplate();

private:
    engine::Tween _timer;
};

} // namespace Quorrel::Frolix::UI::Popup
