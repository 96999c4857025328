#pragma once
// The screen "main": the home menu. It starts the three kinds of play, opens the other menu
// screens, shows the balance, the score and the player's avatar, and each time it is shown runs
// the check chain: the daily reward, then the coins won in earlier games (which a rewarded
// advert may double), then the review request or the share offer.
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/games/GameServicesPlatform.h"
#include "ui/Screen.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenMain : public Screen {
public:
    static constexpr const char* TemplateKey = "screens/main";
    // Seconds between the steps of the check chain.
    static constexpr float CheckDelay = 0.45f;

    // Designer-set.
    engine::Ref<engine::ui::Text> coins;
    engine::Ref<engine::ui::RectTransform> coinsPaneRT;
    engine::Ref<engine::ui::RectTransform> coinsRT;
    engine::Ref<engine::ui::Text> scores;
    engine::Ref<engine::ui::Image> profile;
    engine::Ref<engine::GameObject> leadersButtonGo;
    engine::Ref<engine::GameObject> achievementsAlarmGo;
    engine::Ref<engine::ui::Image> socialButtonIcon;
    engine::Ref<engine::ui::Text> socialButtonText;
    std::string facebookSprite = "ScreenMain/social_fb";
    std::string facebookLabel = "Facebook";
    std::string facebookUrl = "https://frolix.example/community";
    std::string vkSprite = "ScreenMain/social_vk";
    std::string vkLabel = "ВКонтакте";
    std::string vkUrl = "https://frolix.example/community/ru";
    engine::Ref<engine::ui::RectTransform> likeRectTransform;
    float likeShowDelay = 0.55f;
    float likeShowDuration = 0.35f;
    engine::Ease likeShowEasy = engine::Ease::OutBounce;

    void Show(bool immediate) override;
    void Hide(bool immediate) override;
    void OnDestroy() override;

    // Buttons.
    void QuickGame();
    void TournamentGame();
    void BoardGame();
    void Settings();
    void Leaders();
    void Achievements();
    void Customize();
    void Shop();
    void UserProfile();
    void Social();
    void Share();

    // The share offer, when the games played have reached the profile's share threshold.
    bool ShareCheck();
    // The next share threshold after `shareCounter` offers.
    static int ShareStep(int shareCounter);

    // The address the social button opens for a stored locale.
    std::string SocialUrl() const;

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    engine::Routine RewardCheck();
    engine::Routine CoinsCheck();
    engine::Routine ReviewCheck();
    engine::Routine AvatarRefresh();
    engine::Routine IconRoutine();
    engine::Routine LikeRoutine();
    // Starts a routine of the chain while the screen is up.
    void Continue(engine::Routine routine);
    void ShowBalance();
    void OnDailyClosed(bool cancelled, int coins);

    std::optional<platform::UserProfile> _localProfile;
    std::string _locale;
    engine::Subscription _refreshSub = 0;
};

} // namespace Quorrel::Frolix::UI::Screens
