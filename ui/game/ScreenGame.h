#pragma once
// The screen "game": the head-up layer over every running minigame. For each seat it holds the
// joystick, turn flag and score label, each its own animated part; and the shared touch panel,
// the pause button and pause controls, the skip button, the countdown and a title message.
//
// The running minigame talks to it through events: OnPause (the pause button and the app going
// to the background), OnSkip (the skip button: end the match now) and OnLeave (the pause
// controls: home, restart, back to the board).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Players.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Screen.h"
#include "ui/game/Flag.h"
#include "ui/game/Joystick.h"
#include "ui/game/TouchPanel.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenGame : public Screen {
public:
    using Players = General::Enums::Players;
    static constexpr const char* TemplateKey = "screens/game";

    // One seat's controls and labels.
    struct PlayerData {
        Players player = Players::Blue;
        engine::Ref<UI::Joystick> joystick;
        engine::Ref<UI::Flag> flag;
        engine::Ref<engine::ui::Text> scores;
        Transition joystickTransition;
        Transition flagTransition;
        Transition scoresTransition;
    };

    // One step of the countdown or of the message.
    struct AnimationInfo {
        enum class Type : int { None = 0, Move = 1, Rotate = 2, Scale = 3 };
        engine::Ref<engine::ui::RectTransform> rectTransform;
        Type animationType = Type::None;
        float animationDelay = 0;     // seconds before the step
        float animationDuration = 0;  // seconds
        int animationVibration = 0;   // punch vibrato (countdown)
        float animationElasticity = 0;
        engine::Vec3 animationStartValue{};  // set at once when the step is built
        engine::Vec3 animationValue{};       // punch strength (countdown) or end value (message)
        engine::Ease animationEase = engine::Ease::OutQuad;
        bool isEvent = false;  // the caller's callback runs when this step begins
    };

    // Where the pause controls lead.
    enum class Leave : int { Home = 0, Restart = 1, Puzzle = 2 };

    // Designer-set, in the order the builder sets them.
    std::vector<PlayerData> playerData;  // one entry per seat colour
    std::vector<Transition> pauseButtons;
    Transition skipButton;
    std::vector<AnimationInfo> counters;
    Transition countersTransition;
    std::vector<Transition> pauseControls;
    // [0]: active unless the challenge is a board game (restart); [1]: only for one (back to the board).
    std::array<engine::Ref<engine::GameObject>, 2> rightButtons;
    engine::Ref<UI::TouchPanel> touchPanel;
    std::vector<AnimationInfo> messages;
    Transition messageTransition;
    engine::Ref<engine::ui::Text> messageTitle;
    engine::Ref<engine::ui::Text> messageSubTitle;

    // Raised by Pause with the new state; the minigame base stops or resumes the game.
    engine::Event<bool> OnPause;
    // Raised by the skip button: the running minigame ends the match now.
    engine::Event<> OnSkip;
    // Raised by the pause controls after the game's time scale is back to 1.
    engine::Event<Leave> OnLeave;
    // Set by the minigame base: true while a minigame has started and is not paused. The app
    // going to the background pauses the game only then.
    std::function<bool()> canPauseGame;

    std::vector<PlayerData>& Data() { return playerData; }
    // The first entry of the seat, or null.
    PlayerData* DataOf(Players player);
    UI::TouchPanel* Panel() const { return touchPanel.Get(); }

    void Initialize() override;
    void Show(bool immediate) override;
    void Hide(bool immediate) override;

    // The panel's subscribers dropped and its input off; at each minigame start.
    void TouchPanelRenew();
    // Plays the countdown; the callback runs at each marked step.
    void ShowCounter(std::function<void()> callback);
    // Plays the title message; the subtitle shows only when not empty.
    void ShowMessage(const std::string& title, const std::string& subTitle, std::function<void()> callback);
    // The skip button in place of the pause buttons, for a match that only bots still play.
    void ShowSkip();
    void HideSkip();
    // The skip button: removes itself and raises OnSkip.
    void Skip();
    // The pause button (true) and the resume button (false).
    void Pause(bool pause);
    void Home();
    void Restart();
    void Puzzle();
    // For each seat, every child of the score label's parent but the first is destroyed.
    void ClearPlayerScores();

    bool IsActive() const { return _active; }
    bool IsSkipShowed() const { return _skipShowed; }
    bool IsCounting() const { return _counterSequence.IsActive() && _counterSequence.IsPlaying(); }
    bool IsShowingMessage() const { return _messageSequence.IsActive() && _messageSequence.IsPlaying(); }

    void OnApplicationPause(bool paused) override;

    // Builds the screen's object tree under `parent` (the template of TemplateKey).
    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    void UpdateRightButtons();
    void StopCounter();
    void StopMessage();
    engine::Sequence BuildSteps(std::vector<AnimationInfo>& steps, bool punches, std::function<void()> callback);
    void LeaveTo(Leave where);

    bool _active = false;
    engine::Sequence _counterSequence;
    engine::Sequence _messageSequence;
    bool _skipShowed = false;
};

} // namespace Quorrel::Frolix::UI::Screens
