/*
 * Shows a short toast for an unlocked achievement. RegisterTemplate subscribes to the achievements
 * manager, whose event asks the popup manager to show the popup with the achievement as input.
 * OnShowing then fills in the icon and message and starts the timer that hides the toast, while
 * Build lays out the banner and its slide in and out.
 */
#include "ui/popups/PopupAchievement.h"

#include "core/AchievementsManager.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Effects.h"
#include "ui/UISound.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupLayout.h"

namespace Quorrel::Frolix::UI::Popup {

using engine::Tween;
using F = UIFactory;
using General::Data::AchievementInfo;

void PopupAchievement::OnShowing(const Values& inData) {
    // The input may hold the achievement itself or a pointer to it; the value is tried first, and
    // a null pointer ends up in the warning branch below.
    const AchievementInfo* info = PopupLayout::Arg<AchievementInfo>(inData, 0);
    if (!info)
        if (const auto* p = PopupLayout::Arg<const AchievementInfo*>(inData, 0)) info = *p;
    if (!info) {
        engine::Log::Warning("Achievement is null!");
        Hide(true, std::nullopt, true);
        return;
    }
    if (icon) icon->SetSpriteName(info->icon);
    // The achievement's name is a text of its own: both follow the language.
    if (message)
        message->SetText(engine::LocalText::Composed([shown = text, name = info->name]() mutable {
            // The lambda owns copies of the text and the name, so composing the message again
            // later does not depend on `info`. It is mutable because it sets the variable in its
            // own copy.
            shown.variables.Set("achievement", name.GetLocalizedString());
            return shown.GetLocalizedString();
        }));
    UISound::Play(General::Common::SoundType::Positive, 1);
    engine::Ref<PopupAchievement> self(this);
    // The timer ignores the time scale and is linked to this object; the callback still checks its
    // reference before hiding.
    _timer = Tween::DelayedCall(showTime, [self] {
                 if (self) self->Hide(false);
             })
                 .SetUnscaled()
                 .SetLink(&gameObject());
}

engine::GameObject* PopupAchievement::Build(engine::Transform* parent) {
    auto* popup = PopupLayout::Root<PopupAchievement>(parent, "achievement", "PopupAchievement");
    // No backdrop: play goes on under the toast.
    auto* banner = F::Rect("Banner", popup->RT(), F::Top, {0, -30}, {1300, 170}, {0.5f, 1});
    F::Image(banner, "ui/panel_dark");
    auto* frame = F::Rect("IconFrame", banner, {0, 0.5f}, {100, 0}, {130, 130});
    F::Image(frame, "ui/button_yellow");
    auto* mark = F::Rect("Icon", frame, F::Center, {0, 0}, {100, 100});
    popup->icon = F::Image(mark, "icon/trophy");
    popup->icon->preserveAspect = true;
    popup->icon->raycastTarget = false;
    auto* label = F::Rect("Message", banner, {0, 0.5f}, {190, 0}, {1080, 140}, {0, 0.5f});
    popup->message = F::Label(label, "", 44, engine::Color::White(), engine::HAlign::Left, engine::VAlign::Middle, true);
    label->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -3};

    Popup::TransitionInfo in;
    in.animationType = Popup::TransitionInfo::Type::Move;
    // The banner hangs from its top edge and is 170 high, so at y = 220 its lower edge sits 220 -
    // 170 = 50 above the anchor, out of view; it rests at y = -30.
    in.animationFrom = {0, 220};
    in.animationTo = {0, -30};
    in.animationDuration = 0.35f;
    in.animationEase = engine::Ease::OutBack;
    Popup::TransitionInfo out = in;
    out.animationFrom = {0, -30};
    out.animationTo = {0, 220};
    out.animationDuration = 0.25f;
    out.animationEase = engine::Ease::InQuad;
    popup->transitions.emplace_back(&banner->gameObject(), in, out);
    return &popup->gameObject();
}

void PopupAchievement::RegisterTemplate() {
    engine::Templates::Register(TemplateKey, &PopupAchievement::Build);
    // Registering again must not subscribe again, or one unlock would ask for two toasts.
    static bool routed = false;
    if (routed) return;
    routed = true;
    General::Common::AchievementsManager::OnShowPopup.Subscribe([](const AchievementInfo& info) {
        if (auto* popups = PopupManager::Existing()) popups->Show("achievement", {info});
    });
}

} // namespace Quorrel::Frolix::UI::Popup
