/*
 * Runs the main menu. Each Show refreshes the balance and the profile and starts a chain of
 * delayed checks: the daily reward, coins waiting from games, then a request for a review or for
 * sharing. A check that opens a reward popup passes the chain on from the popup's closing
 * callback, so the popups follow one another; leaving the menu or cancelling breaks the chain
 * until the next Show. The play buttons open the next screen or resume a saved game. Routines
 * started from callbacks go through Continue, because the menu may be hidden by then.
 */
#include "ui/screens/ScreenMain.h"

#include <any>
#include <memory>
#include <vector>

#include "core/AchievementsManager.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "core/Tournament.h"
#include "engine/base/Localization.h"
#include "engine/base/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Effects.h"
#include "services/GameServicesManager.h"
#include "services/ToolsManager.h"
#include "ui/ScreenManager.h"
#include "ui/UIFactory.h"
#include "ui/screens/ScreenShop.h"
#include "ui/UISound.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/CoinWallet.h"
#include "ui/popups/PopupRewardedCoins.h"
#include "ui/widgets/PunchButton.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::Ref;
using engine::Tween;
using engine::Vec2;
using engine::ui::RectTransform;
using General::Common::Challenge;
using General::Common::GameManager;
using General::Common::SaveManager;
using General::Common::SoundType;
using MobileTools::GameServicesManager;
using MobileTools::ToolsManager;
using Popup::CoinWallet;
using Popup::PopupManager;
using Popup::PopupRewardedCoins;
using Popup::Values;
using F = UIFactory;

namespace {

void ShowScreen(const std::string& id) {
    if (auto* screens = ScreenManager::Existing()) screens->Show(id);
}

// Without a popup manager the closing callback is dropped, not called, and whatever it would have
// continued stops there.
void ShowPopup(const std::string& id, const Values& in = {}, UI::Popup::Popup::PopupClosed closed = nullptr) {
    if (auto* popups = PopupManager::Existing()) popups->Show(id, in, std::move(closed));
}

// Null when the popup gave no values, an empty list or a first value of another type: the pointer
// form of any_cast returns null where the reference form throws. The type has to match exactly, so
// an int is not found as a bool. The pointer leads into out and is good only while that lives.
template <class T> const T* First(const std::optional<Values>& out) {
    return out && !out->empty() ? std::any_cast<T>(&out->front()) : nullptr;
}

// Reuses the challenge the manager already holds and resets just its type and levels; what else it
// carries stays. Needs a GameManager. The reference is to the manager's own object, so changes
// made through it take effect there.
Challenge& CurrentChallenge(Challenge::Type type) {
    auto* manager = GameManager::Instance();
    if (!manager->GetChallenge()) manager->SetChallenge(Challenge(type));
    auto* challenge = manager->GetChallenge();
    challenge->type = type;
    challenge->levels.clear();
    return *challenge;
}

void Track(const std::string& name, ToolsManager::AnalyticsParameters parameters) {
    if (auto* tools = ToolsManager::Instance()) tools->AnalyticsEvent(name, parameters);
}

} // namespace

// ---- Showing -------------------------------------------------------------------------------

void ScreenMain::Show(bool immediate) {
    // The alarm, the services and the language are read once per Show, so a change while the menu
    // is up appears only at the next one. The save is different: it has a subscription.
    Screen::Show(immediate);
    StartRoutine(AvatarRefresh());
    if (achievementsAlarmGo) {
        auto* achievements = General::Common::AchievementsManager::Existing();
        achievementsAlarmGo->SetActive(achievements && achievements->HaveUnlocked());
    }
    // Only one chain starts. With a daily reward due, CoinsCheck is not started here but by
    // OnDailyClosed, so the two popups do not open over each other.
    if (SaveManager::Personal().IsDailyReward()) StartRoutine(RewardCheck());
    else StartRoutine(CoinsCheck());

    // A second Show without a Hide between them would otherwise leave two handlers; 0 stands for
    // no subscription.
    if (_refreshSub) SaveManager::OnPersonalRefreshed.Unsubscribe(_refreshSub);
    Ref<ScreenMain> self(this);
    _refreshSub = SaveManager::OnPersonalRefreshed.Subscribe([self](const General::Common::Personal&) {
        if (self) self->Continue(self->AvatarRefresh());
    });

    if (leadersButtonGo) {
        auto* services = GameServicesManager::Instance();
        leadersButtonGo->SetActive(services && services->IsInitialized());
    }
    // Kept in a member so that SocialUrl later opens the page that matches the icon and caption
    // chosen here. Any value but ru gives the Facebook set.
    _locale = engine::Preferences::GetString(engine::Localization::PreferenceKey, "");
    const bool ru = _locale == "ru";
    if (socialButtonIcon) socialButtonIcon->SetSpriteName(ru ? vkSprite : facebookSprite);
    if (socialButtonText) socialButtonText->SetText(ru ? vkLabel : facebookLabel);
    StartRoutine(LikeRoutine());
}

void ScreenMain::Hide(bool immediate) {
    if (_refreshSub) SaveManager::OnPersonalRefreshed.Unsubscribe(_refreshSub);
    _refreshSub = 0;
    Screen::Hide(immediate);
}

void ScreenMain::OnDestroy() {
    if (_refreshSub) SaveManager::OnPersonalRefreshed.Unsubscribe(_refreshSub);
    _refreshSub = 0;
    Screen::OnDestroy();
}

// Drops the routine when the menu is inactive or leaving; it is not kept for later. A chain broken
// here begins anew with the next Show.
void ScreenMain::Continue(engine::Routine routine) {
    if (gameObject().activeInHierarchy() && !IsHiding()) StartRoutine(std::move(routine));
}

void ScreenMain::ShowBalance() {
    const auto& personal = SaveManager::Personal();
    if (coins) coins->SetText(std::to_string(personal.coins));
    if (scores) scores->SetText(std::to_string(personal.score));
}

// ---- Check chain ---------------------------------------------------------------------------

engine::Routine ScreenMain::RewardCheck() {
    co_await engine::Seconds(CheckDelay);
    // The player left the menu in the meantime: the chain waits for the next showing.
    if (IsHiding()) co_return;
    Ref<ScreenMain> self(this);
    // The values go by position and exact type, so their order here has to match what the popup
    // reads: balance, counter text, pane, coin picture.
    ShowPopup("daily-reward", {SaveManager::Personal().coins, coins, coinsPaneRT, coinsRT},
              [self](bool cancelled, const std::optional<Values>& out) {
                  const int* picked = First<int>(out);
                  if (self) self->OnDailyClosed(cancelled, picked ? *picked : 0);
              });
}

// Credit comes before CoinsCheck so that the next popup starts from a balance that already holds
// the reward. Cancelling credits nothing and ends the chain for this showing.
void ScreenMain::OnDailyClosed(bool cancelled, int picked) {
    if (cancelled) return;
    CoinWallet::Credit(picked);
    Continue(CoinsCheck());
}

// Pending coins come first: their popup opens, and ReviewCheck follows once it closes. With none
// pending, a review is asked for at once, and sharing is tried only when there is no manager or
// RequestReview returns false.
engine::Routine ScreenMain::CoinsCheck() {
    co_await engine::Seconds(CheckDelay);
    if (IsHiding()) co_return;
    const int pending = CoinWallet::Pending();
    if (pending > 0) {
        // The counter keeps the coins until they are credited, whatever way the popup closes.
        auto data = std::make_shared<PopupRewardedCoins::CoinsData>();
        data->type = PopupRewardedCoins::Type::RewardFromGame;
        data->count = pending;
        data->endCount = SaveManager::Personal().coins;
        data->countText = coins;
        data->coinsRect = coinsRT;
        data->coinsPanelRect = coinsPaneRT;
        if (coinsPaneRT) {
            data->coinsPanelRectParent = coinsPaneRT->parent();
            data->coinsPanelRectIndex = coinsPaneRT->GetSiblingIndex();
        }
        Ref<ScreenMain> self(this);
        // The coins are credited before self is tested, so they are not lost when the menu has
        // gone or the popup was cancelled. A number from the popup replaces the pending count, but
        // the counter is settled by what was pending: with 30 waiting and 60 granted, 60 are
        // credited and 30 settled; with no number both are 30.
        ShowPopup("rewarded-coins", {data}, [self, data, pending](bool cancelled, const std::optional<Values>& out) {
            const int* granted = First<int>(out);
            CoinWallet::Credit(granted ? *granted : data->count);
            CoinWallet::SettlePending(pending);
            if (!self) return;
            if (cancelled) {
                self->ShowBalance();
                return;
            }
            self->Continue(self->ReviewCheck());
        });
        co_return;
    }
    auto* manager = GameManager::Instance();
    if (!manager || !manager->RequestReview(nullptr)) ShareCheck();
}

// Comes after the coins popup and ignores the result: unlike CoinsCheck it does not fall back to
// sharing.
engine::Routine ScreenMain::ReviewCheck() {
    co_await engine::Seconds(CheckDelay);
    if (IsHiding()) co_return;
    if (auto* manager = GameManager::Instance()) manager->RequestReview(nullptr);
}

// The number of games until the next share popup, growing with the popups shown: 0 gives 25, 3
// gives 150, and from 4 on it is 500. A negative counter, which would index before the table, is
// treated as 0.
int ScreenMain::ShareStep(int shareCounter) {
    constexpr int steps[] = {25, 50, 100, 150};
    if (shareCounter < 0) return steps[0];
    return shareCounter < 4 ? steps[shareCounter] : 500;
}

// True once the popup was asked for, false when it is too early or switched off by remote config.
// The false returns come before shareCup and shareCounter change, so the next check tests the same
// threshold again.
bool ScreenMain::ShareCheck() {
    auto& personal = SaveManager::Personal();
    if (personal.games < personal.shareCup) return false;
    if (auto* tools = ToolsManager::Instance()) {
        bool use = true;
        if (tools->TryGetRemoteConfig("useShowSharePopup", use) && !use) return false;
    }
    // Counted from the games played now, not from the old threshold: with 30 games and a counter
    // of 1 the next popup is due at 80. Set before the popup opens, so a cancelled one also waits
    // the full step.
    personal.shareCup = personal.games + ShareStep(personal.shareCounter);
    personal.shareCounter += 1;
    Track("share_show", {{"games_count", double(personal.games)}, {"cup_count", double(personal.shareCup)}});
    ShowPopup("share", {}, [](bool cancelled, const std::optional<Values>& out) {
        // A share counts only with two values, a true bool and a std::string naming the app; any
        // other shape is taken as not shared.
        if (cancelled || !out || out->size() < 2) return;
        const bool* shared = std::any_cast<bool>(&(*out)[0]);
        const std::string* app = std::any_cast<std::string>(&(*out)[1]);
        if (!shared || !*shared || !app) return;
        // Read again because this runs after ShareCheck has returned. The event goes out before
        // the change, so with the 30 games above it reports 80; then the threshold becomes 30 +
        // 100 = 130.
        auto& p = SaveManager::Personal();
        Track("share_done", {{"games_count", double(p.games)}, {"cup_count", double(p.shareCup)}, {"app_name", *app}});
        p.shareCup = p.games + 100;
    });
    return true;
}

// ---- Avatar and like button ----------------------------------------------------------------

engine::Routine ScreenMain::AvatarRefresh() {
    ShowBalance();
    // A profile once loaded is kept and not asked for again; after a failed load it stays unset
    // and the next refresh tries anew.
    if (_localProfile) {
        Continue(IconRoutine());
        co_return;
    }
    auto* services = GameServicesManager::Instance();
    if (!services) co_return;
    auto load = services->LoadLocalUser();
    auto result = co_await load;
    if (!result.first || !result.second) co_return;
    _localProfile = result.second;
    Continue(IconRoutine());
}

// Asks every quarter of a second until the picture is reported as loaded, then takes the grey off
// the avatar. The flag is copied only while the platform's user has the same id, so another
// account's picture does not count.
engine::Routine ScreenMain::IconRoutine() {
    // The picture arrives after the profile.
    while (_localProfile && !_localProfile->imageLoaded) {
        co_await engine::Seconds(0.25f);
        const auto& user = platform::GameServicesPlatform::LocalUser();
        if (user.id == _localProfile->id) _localProfile->imageLoaded = user.imageLoaded;
    }
    if (profile) profile->grey = 0;
}

// The Ref is tested again after the delay, since the button may be destroyed during it. Older
// tweens are killed first, as two on the same scale would pull against each other.
engine::Routine ScreenMain::LikeRoutine() {
    auto* like = likeRectTransform.Get();
    if (!like) co_return;
    like->SetScale({0, 0});
    co_await engine::Seconds(likeShowDelay);
    if (!likeRectTransform) co_return;
    Tween::KillAll(like);
    UISound::Play(SoundType::Cup, 0.25f);
    Tween::Scale(like, 1.f, likeShowDuration).SetEase(likeShowEasy).SetUnscaled().SetLink(&gameObject());
}

// ---- Buttons -------------------------------------------------------------------------------

void ScreenMain::QuickGame() {
    CurrentChallenge(Challenge::Type::Quick);
    ShowScreen("characters");
}

// With a saved tournament the player is first asked whether to go on; otherwise, or on a no, the
// number of cups is asked for and a new one begins. The shared_ptr around the unique_ptr is there
// because a lambda that owned the unique_ptr itself could not be copied.
void ScreenMain::TournamentGame() {
    auto saved = std::make_shared<std::unique_ptr<Challenge>>();
    auto* saves = SaveManager::Instance();
    auto cups = [](bool cancelled, const std::optional<Values>& out) {
        if (cancelled) return;
        const int* wins = First<int>(out);
        auto& challenge = CurrentChallenge(Challenge::Type::Tournament);
        challenge.CreateTournament(General::Common::Tournament::Type::Classic);
        // winCups belongs to the classic type, hence the cast; 3 is used when the popup gave no
        // number.
        if (auto* classic = dynamic_cast<General::Common::TournamentClassic*>(challenge.tournament.get()))
            classic->winCups = wins ? *wins : 3;
        challenge.levels.clear();
        ShowScreen("characters");
    };
    if (saves && saves->LoadTournament(*saved) && *saved) {
        ShowPopup("tournament-continue", {Challenge(**saved)},
                  [saved, cups](bool cancelled, const std::optional<Values>& out) {
                      if (cancelled) return;
                      const bool* resume = First<bool>(out);
                      if (resume && *resume) {
                          auto* manager = GameManager::Instance();
                          // Moving empties saved, and the manager has to hold the challenge before
                          // NextGame goes on with it.
                          manager->SetChallenge(std::move(*saved));
                          manager->NextGame(false);
                      } else {
                          ShowPopup("tournament-cups", {}, cups);
                      }
                  });
        return;
    }
    ShowPopup("tournament-cups", {}, cups);
}

// Follows the pattern of TournamentGame, but a new board needs no setup here: the puzzles screen
// opens with the manager's challenge untouched.
void ScreenMain::BoardGame() {
    auto saved = std::make_shared<std::unique_ptr<Challenge>>();
    auto* saves = SaveManager::Instance();
    if (saves && saves->LoadPuzzle(*saved) && *saved) {
        ShowPopup("tournament-continue-puzzle", {Challenge(**saved)},
                  [saved](bool cancelled, const std::optional<Values>& out) {
                      if (cancelled) return;
                      const bool* resume = First<bool>(out);
                      if (resume && *resume) {
                          auto* manager = GameManager::Instance();
                          manager->SetChallenge(std::move(*saved));
                          manager->LoadPuzzle(false);
                      } else {
                          ShowScreen("puzzles");
                      }
                  });
        return;
    }
    ShowScreen("puzzles");
}

void ScreenMain::Settings() { ShowScreen("settings"); }
void ScreenMain::Leaders() { ShowScreen("leaders"); }
void ScreenMain::Achievements() { ShowScreen("achievements"); }
void ScreenMain::Customize() { ShowScreen("wardrobe"); }
void ScreenMain::Shop() {
    ScreenShop::BackScreen = "main";
    ShowScreen("shop");
}

void ScreenMain::UserProfile() {
    if (auto* services = GameServicesManager::Instance()) services->OpenUserProfile("");
}

std::string ScreenMain::SocialUrl() const { return _locale == "ru" ? vkUrl : facebookUrl; }

void ScreenMain::Social() {
    auto* manager = GameManager::Instance();
    if (manager && manager->services.openUrl) manager->services.openUrl(SocialUrl());
}

// Opened by hand: with no callback, neither shareCup nor the share events are touched.
void ScreenMain::Share() { ShowPopup("share"); }

// ---- Template ------------------------------------------------------------------------------

namespace {

Screen::TransitionInfo Swipe(Screen::TransitionInfo::Move move, float duration, float delay, engine::Ease ease) {
    Screen::TransitionInfo info;
    info.animationType = Screen::TransitionInfo::Type::Swipe;
    info.animationMove = move;
    info.animationDuration = duration;
    info.animationDelay = delay;
    info.animationEase = ease;
    return info;
}

Screen::TransitionInfo Fade(float duration, float delay = 0) {
    Screen::TransitionInfo info;
    info.animationType = Screen::TransitionInfo::Type::Fade;
    info.animationDuration = duration;
    info.animationDelay = delay;
    return info;
}

engine::LocalText Text(const char* key) { return {"ScreenMain", key}; }

Widgets::PunchButton* AddButton(RectTransform* rect, engine::ui::Graphic* target, std::function<void()> onClick) {
    auto* button = rect->gameObject().AddComponent<Widgets::PunchButton>();
    button->targetGraphic = target;
    button->onClick.Subscribe(std::move(onClick));
    return button;
}

// A big menu button: a coloured slab with an icon at the left and a caption.
Widgets::PunchButton* PlayButton(RectTransform* parent, const char* name, Vec2 at, Vec2 size, const char* sprite,
                                 const char* icon, engine::LocalText caption, std::function<void()> onClick) {
    // The parts scale with the height. For a slab of 600 by 180 the icon is 111.6 square; left is
    // 162, so the caption is 600 - 162 - 20 = 418 wide and its centre is moved right by 81 - 10 =
    // 71, which puts it from 162 to 580. The letters get size 54.
    auto* rect = F::Rect(name, parent, F::Center, at, size);
    auto* image = F::Image(rect, sprite);
    auto* mark = F::Rect("Icon", rect, {0, 0.5f}, {size.y * 0.55f, 4}, {size.y * 0.62f, size.y * 0.62f});
    F::Image(mark, icon)->raycastTarget = false;
    // The caption fills the slab right of the icon.
    const float left = size.y * 0.9f;
    auto* text = F::Rect("Caption", rect, F::Center, {left / 2 - 10, 4}, {size.x - left - 20, size.y - 20});
    F::Label(text, caption, size.y * 0.3f, engine::Color::White(), engine::HAlign::Center, engine::VAlign::Middle,
             true);
    text->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -4};
    return AddButton(rect, image, std::move(onClick));
}

// A round icon button.
Widgets::PunchButton* RoundButton(RectTransform* parent, const char* name, Vec2 anchor, Vec2 at, float side,
                                  const char* icon, std::function<void()> onClick) {
    auto* rect = F::Rect(name, parent, anchor, at, {side, side});
    auto* image = F::Image(rect, "ui/button_round");
    auto* mark = F::Rect("Icon", rect, F::Center, {0, 0}, {side * 0.58f, side * 0.58f});
    F::Image(mark, icon, F::Ink)->raycastTarget = false;
    return AddButton(rect, image, std::move(onClick));
}

} // namespace

// Four groups go into the base class's transitions list: top bar, name, play column and bottom
// bar. Each moves as one, so a new part belongs under the group it should move with. Start delays
// of 0 to 0.1 seconds stagger their arrival.
engine::GameObject* ScreenMain::Build(engine::Transform* parent) {
    using Dir = Screen::TransitionInfo::Move;
    auto* root = F::Stretch("ScreenMain", parent);
    auto* screen = root->gameObject().AddComponent<ScreenMain>();
    screen->id = "main";
    Ref<ScreenMain> self(screen);
    // Turns a method into a click handler that holds a Ref, so a click after the screen is gone
    // does nothing.
    auto call = [self](void (ScreenMain::*op)()) {
        return [self, op] {
            if (self) (self.Get()->*op)();
        };
    };

    // Top bar: balance, score and avatar at the left, the menu buttons at the right. It drops in.
    auto* top = F::Rect("TopBar", root, F::Top, {0, 0}, {1920, 180}, {0.5f, 1});
    auto* coinsPane = F::Rect("CoinsPane", top, {0, 1}, {40, -36}, {400, 110}, {0, 1});
    F::Image(coinsPane, "ui/panel_dark");
    auto* coinIcon = F::Rect("Coin", coinsPane, {0, 0.5f}, {62, 0}, {96, 96});
    F::Image(coinIcon, "icon/coin")->raycastTarget = false;
    auto* coinsLabel = F::Rect("Count", coinsPane, {0, 0.5f}, {124, 0}, {190, 90}, {0, 0.5f});
    screen->coins = F::Label(coinsLabel, "0", 60, F::Gold, engine::HAlign::Left, engine::VAlign::Middle, true);
    RoundButton(coinsPane, "Add", {1, 0.5f}, {-50, 0}, 84, "icon/plus", call(&ScreenMain::Shop));
    screen->coinsPaneRT = coinsPane;
    screen->coinsRT = coinIcon;

    auto* scorePane = F::Rect("ScorePane", top, {0, 1}, {470, -36}, {420, 110}, {0, 1});
    auto* scoreImage = F::Image(scorePane, "ui/panel_dark");
    AddButton(scorePane, scoreImage, call(&ScreenMain::UserProfile))->transition =
        engine::ui::Selectable::Transition::None;
    auto* avatar = F::Rect("Profile", scorePane, {0, 0.5f}, {58, 0}, {92, 92});
    screen->profile = F::Image(avatar, "icon/user");
    screen->profile->grey = 1;  // until the account's picture arrives
    screen->profile->raycastTarget = false;
    auto* cup = F::Rect("Cup", scorePane, {0, 0.5f}, {150, 0}, {74, 74});
    F::Image(cup, "icon/trophy")->raycastTarget = false;
    auto* scoreLabel = F::Rect("Score", scorePane, {0, 0.5f}, {198, 0}, {200, 90}, {0, 0.5f});
    screen->scores = F::Label(scoreLabel, "0", 56, engine::Color::White(), engine::HAlign::Left,
                              engine::VAlign::Middle, true);

    RoundButton(top, "Settings", {1, 1}, {-96, -92}, 124, "icon/settings", call(&ScreenMain::Settings));
    auto* achievements = RoundButton(top, "Achievements", {1, 1}, {-246, -92}, 124, "icon/medal",
                                     call(&ScreenMain::Achievements));
    auto* alarm = F::Rect("Alarm", &achievements->rectTransform(), {1, 1}, {-14, -14}, {48, 48});
    F::Image(alarm, "ui/badge")->raycastTarget = false;
    screen->achievementsAlarmGo = &alarm->gameObject();
    auto* leaders = RoundButton(top, "Leaders", {1, 1}, {-396, -92}, 124, "icon/leaderboard", call(&ScreenMain::Leaders));
    // Leftmost of the three round buttons, so hiding it leaves no gap in the row.
    screen->leadersButtonGo = &leaders->gameObject();
    screen->transitions.emplace_back(&top->gameObject(), Swipe(Dir::Down, 0.35f, 0, engine::Ease::OutQuad),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    // The game's name, over the menu scene's characters.
    auto* logo = F::Rect("Logo", root, F::Top, {-250, -200}, {900, 190}, {0.5f, 1});
    F::Label(logo, "Frolix", 150, F::Gold, engine::HAlign::Center, engine::VAlign::Middle, true);
    logo->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -9};
    auto* tagline = F::Rect("Tagline", logo, F::Bottom, {0, -40}, {900, 60});
    F::Label(tagline, Text("tagline"), 44, engine::Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true)
        ->raycastTarget = false;
    tagline->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -3};
    screen->transitions.emplace_back(&logo->gameObject(), Fade(0.4f, 0.1f), Fade(0.2f));

    // The three kinds of play, a column at the right; it slides in from the right edge.
    auto* play = F::Rect("Play", root, {1, 0.5f}, {0, -70}, {700, 640}, {1, 0.5f});
    PlayButton(play, "QuickGame", {0, 200}, {600, 180}, "ui/button_green", "icon/play", Text("quick"),
               call(&ScreenMain::QuickGame));
    PlayButton(play, "Tournament", {0, 0}, {600, 180}, "ui/button_yellow", "icon/cup", Text("tournament"),
               call(&ScreenMain::TournamentGame));
    PlayButton(play, "Board", {0, -200}, {600, 180}, "ui/button_blue", "icon/dice", Text("board"),
               call(&ScreenMain::BoardGame));
    screen->transitions.emplace_back(&play->gameObject(), Swipe(Dir::Left, 0.4f, 0.05f, engine::Ease::OutBack),
                                     Swipe(Dir::Right, 0.25f, 0, engine::Ease::InQuad));

    // Bottom left: the wardrobe and the shop; bottom right: the social page and the share button.
    auto* bottom = F::Rect("BottomBar", root, F::Bottom, {0, 0}, {1920, 200}, {0.5f, 0});
    PlayButton(bottom, "Customize", {-700, 0}, {400, 130}, "ui/button_pink", "icon/user", Text("customize"),
               call(&ScreenMain::Customize));
    PlayButton(bottom, "Shop", {-270, 0}, {400, 130}, "ui/button_red", "icon/shop", Text("shop"),
               call(&ScreenMain::Shop));
    auto* social = F::Rect("Social", bottom, F::Center, {420, 0}, {400, 110});
    auto* socialImage = F::Image(social, "ui/button_white");
    AddButton(social, socialImage, call(&ScreenMain::Social));
    auto* socialIcon = F::Rect("Icon", social, {0, 0.5f}, {62, 0}, {76, 76});
    screen->socialButtonIcon = F::Image(socialIcon, screen->facebookSprite);
    screen->socialButtonIcon->raycastTarget = false;
    auto* socialText = F::Rect("Caption", social, F::Center, {40, 2}, {280, 90});
    screen->socialButtonText = F::Label(socialText, screen->facebookLabel, 42, F::Ink, engine::HAlign::Center,
                                        engine::VAlign::Middle, true);
    auto* like = RoundButton(bottom, "Share", F::Center, {740, 0}, 130, "icon/share", call(&ScreenMain::Share));
    // LikeRoutine works on this share button and shrinks it to nothing at the start of each Show.
    screen->likeRectTransform = &like->rectTransform();
    screen->transitions.emplace_back(&bottom->gameObject(), Swipe(Dir::Up, 0.35f, 0.1f, engine::Ease::OutQuad),
                                     Swipe(Dir::Down, 0.25f, 0, engine::Ease::InQuad));
    return &root->gameObject();
}

void ScreenMain::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenMain::Build); }

} // namespace Quorrel::Frolix::UI::Screens
