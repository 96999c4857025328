/*
 * Switches the parts of the in-game layer between shown and hidden and plays its two timed
 * sequences, the countdown and the message. Both are built by BuildSteps from designer-set steps,
 * and each fades its own group out on completion. _skipShowed records which of the skip button and
 * the pause buttons holds the shared place, and Hide and Pause read it to move the right one.
 * Button presses leave as events, so the game logic stays with the subscribers.
 */
#include "ui/game/ScreenGame.h"

#include "core/GameManager.h"
#include "core/water/WaterManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::Sequence;
using engine::Tween;
using General::Common::GameManager;
using General::Common::WaterManager;
using StepType = ScreenGame::AnimationInfo::Type;

// The pointer leads into playerData, so it must not be kept across a change to that vector.
ScreenGame::PlayerData* ScreenGame::DataOf(Players player) {
    for (auto& data : playerData)
        if (data.player == player) return &data;
    return nullptr;
}

void ScreenGame::Initialize() {
    Screen::Initialize();
    TransitionHide(countersTransition).Play();
    TransitionHide(messageTransition).Play();
    if (touchPanel) touchPanel->SetDisabled();
}

void ScreenGame::UpdateRightButtons() {
    auto* manager = GameManager::Existing();
    const auto* challenge = manager ? manager->GetChallenge() : nullptr;
    // Without a running challenge the two buttons keep their last state.
    if (!challenge) return;
    const bool board = challenge->type == General::Common::Challenge::Type::Puzzle;
    if (rightButtons[0]) rightButtons[0]->SetActive(!board);
    if (rightButtons[1]) rightButtons[1]->SetActive(board);
}

void ScreenGame::Show(bool immediate) {
    Screen::Show(immediate);
    _active = true;
    // The flag is cleared, so a skip button left over from a call made while hidden goes too.
    _skipShowed = false;
    if (skipButton.state() != Transition::State::Hidden) SetVisibility(skipButton, false);
    for (auto& part : pauseButtons) {
        if (immediate) SetVisibility(part, true);
        else TransitionShow(part).Play();
    }
    UpdateRightButtons();
}

// Hides the group at once instead of leaving it to the fade that completion would play. When
// nothing is playing it does nothing, so callers need not check first.
void ScreenGame::StopCounter() {
    if (!IsCounting()) return;
    _counterSequence.Kill();
    SetVisibility(countersTransition, false);
}

void ScreenGame::StopMessage() {
    if (!IsShowingMessage()) return;
    _messageSequence.Kill();
    SetVisibility(messageTransition, false);
}

void ScreenGame::Hide(bool immediate) {
    Screen::Hide(immediate);
    _active = false;
    if (touchPanel) touchPanel->SetDisabled();
    if (immediate) {
        for (auto& data : playerData) {
            SetVisibility(data.joystickTransition, false);
            SetVisibility(data.flagTransition, false);
            SetVisibility(data.scoresTransition, false);
        }
        SetVisibility(skipButton, false);
        for (auto& part : pauseButtons) SetVisibility(part, false);
        SetVisibility(countersTransition, false);
        for (auto& part : pauseControls) SetVisibility(part, false);
        SetVisibility(messageTransition, false);
    } else {
        // A minigame shows only the seat parts it uses, so the fade is played just for those fully
        // shown; hidden ones are left alone.
        for (auto& data : playerData)
            for (Transition* part : {&data.joystickTransition, &data.flagTransition, &data.scoresTransition})
                if (part->state() == Transition::State::Shown) TransitionHide(*part).Play();
        if (_skipShowed) {
            TransitionHide(skipButton).Play();
        } else {
            for (auto& part : pauseButtons) TransitionHide(part).Play();
        }
        StopCounter();
        StopMessage();
    }
    UpdateRightButtons();
}

void ScreenGame::TouchPanelRenew() {
    if (!touchPanel) return;
    touchPanel->Clear();
    touchPanel->SetDisabled();
}

// Chains the steps into one sequence that the caller still has to configure and play. With
// `punches` the step's value is a strength around the start value, otherwise it is the end value.
// Every start value is applied here, before anything plays, so when two steps animate the same
// property of one rectangle, the later step's start value is the one it begins with.
Sequence ScreenGame::BuildSteps(std::vector<AnimationInfo>& steps, bool punches, std::function<void()> callback) {
    Sequence sequence = Tween::NewSequence();
    float at = 0;  // where the next step begins, its delay not counted
    for (auto& step : steps) {
        engine::ui::RectTransform* rt = step.rectTransform.Get();
        const engine::Vec3 start = step.animationStartValue;
        const engine::Vec3 value = step.animationValue;
        Tween tween;
        // A rectangle that is unset or gone is treated like type None: the step becomes a plain
        // wait.
        if (rt) {
            switch (step.animationType) {
            case StepType::Move:
                rt->SetAnchoredPosition(start.xy());
                tween = punches ? Tween::PunchAnchorPos(rt, value.xy(), step.animationDuration, step.animationVibration,
                                                        step.animationElasticity)
                                : Tween::AnchorPos(rt, value.xy(), step.animationDuration);
                break;
            case StepType::Rotate:
                rt->SetLocalEulerAngles(start);
                tween = punches ? Tween::PunchRotation(rt, value, step.animationDuration, step.animationVibration,
                                                       step.animationElasticity)
                                : Tween::LocalRotate(rt, value, step.animationDuration);
                break;
            case StepType::Scale:
                rt->SetLocalScale(start);
                tween = punches ? Tween::PunchScale(rt, value, step.animationDuration, step.animationVibration,
                                                    step.animationElasticity)
                                : Tween::Scale(rt, value, step.animationDuration);
                break;
            case StepType::None: break;
            }
        }
        // A step without an animation still takes its time, so later steps keep their beat.
        if (!tween.IsActive()) tween = Tween::Empty(step.animationDuration);
        tween.SetDelay(step.animationDelay).SetEase(step.animationEase);
        const float begins = at + step.animationDelay;
        sequence.Append(tween);
        // The callback is passed on without a move because several steps may be marked. The
        // message's steps last 0.35, 1.2 and 0.3 seconds without delays, so its marked last step
        // calls back at 1.55; the fourth 0.8-second countdown step calls back at 2.4.
        if (step.isEvent && callback) sequence.InsertCallback(begins, callback);
        at = begins + step.animationDuration;
    }
    return sequence;
}

void ScreenGame::ShowCounter(std::function<void()> callback) {
    // A countdown still playing is ended first; otherwise its completion would fade out the group
    // the new one is using.
    StopCounter();
    TransitionShow(countersTransition).Play();
    _counterSequence = BuildSteps(counters, true, std::move(callback));
    // The handler holds a reference it can test, not a bare `this`, since the screen may be
    // destroyed before the sequence completes.
    engine::Ref<ScreenGame> self(this);
    _counterSequence.OnComplete([self] {
        if (self) TransitionHide(self->countersTransition).Play();
    });
    // Unscaled time keeps the countdown running at normal speed whatever the game's time scale is.
    _counterSequence.SetUnscaled().SetLink(&gameObject()).Play();
}

void ScreenGame::ShowMessage(const std::string& title, const std::string& subTitle, std::function<void()> callback) {
    StopMessage();
    TransitionShow(messageTransition).Play();
    if (messageTitle) messageTitle->SetText(title);
    if (messageSubTitle) {
        messageSubTitle->SetText(subTitle);
        // The object is switched both ways, so a subtitle hidden by one message returns with the
        // next that has text.
        messageSubTitle->gameObject().SetActive(!subTitle.empty());
    }
    _messageSequence = BuildSteps(messages, false, std::move(callback));
    engine::Ref<ScreenGame> self(this);
    _messageSequence.OnComplete([self] {
        if (self) TransitionHide(self->messageTransition).Play();
    });
    _messageSequence.SetUnscaled().SetLink(&gameObject()).Play();
}

void ScreenGame::ShowSkip() {
    if (_skipShowed) return;
    _skipShowed = true;
    for (auto& part : pauseButtons) TransitionHide(part).Play();
    TransitionShow(skipButton).Play();
}

// The pause buttons are not brought back here; they return with the next Show, or when a pause is
// resumed.
void ScreenGame::HideSkip() {
    if (!_skipShowed) return;
    _skipShowed = false;
    TransitionHide(skipButton).Play();
}

void ScreenGame::Skip() {
    // Done before the event, so handlers already see IsSkipShowed() as false.
    HideSkip();
    OnSkip.Invoke();
}

// Subscribers hear of the change before any part moves. _skipShowed is left untouched by a pause,
// so resuming brings back whichever button was there. A countdown or message cut off by the pause
// is not started again on resume.
void ScreenGame::Pause(bool pause) {
    OnPause.Invoke(pause);
    auto* water = WaterManager::Existing();
    if (pause) {
        if (_skipShowed) {
            TransitionHide(skipButton).Play();
        } else {
            for (auto& part : pauseButtons) TransitionHide(part).Play();
        }
        for (auto& part : pauseControls) TransitionShow(part).Play();
        if (water) water->MoveWater(WaterManager::Move::BottomToUp, false);
        StopCounter();
        StopMessage();
    } else {
        if (_skipShowed) {
            TransitionShow(skipButton).Play();
        } else {
            for (auto& part : pauseButtons) TransitionShow(part).Play();
        }
        for (auto& part : pauseControls) TransitionHide(part).Play();
        if (water) water->MoveWater(WaterManager::Move::UpToBottom, false);
    }
}

void ScreenGame::OnApplicationPause(bool paused) {
    // Only the way into the background matters; coming back leaves the pause controls up, and the
    // player resumes by hand.
    if (!paused || !_active) return;
    if (canPauseGame && canPauseGame()) Pause(true);
}

// Unlike Pause(false), this raises no OnPause and leaves the pause and skip buttons as they are,
// because the match is being left rather than resumed.
void ScreenGame::LeaveTo(Leave where) {
    engine::Time::SetTimeScale(1);
    for (auto& part : pauseControls) TransitionHide(part).Play();
    OnLeave.Invoke(where);
}

void ScreenGame::Home() { LeaveTo(Leave::Home); }
void ScreenGame::Restart() { LeaveTo(Leave::Restart); }
void ScreenGame::Puzzle() { LeaveTo(Leave::Puzzle); }

void ScreenGame::ClearPlayerScores() {
    for (auto& data : playerData) {
        if (!data.scores) continue;
        engine::Transform* parent = data.scores->transform().parent();
        if (!parent) continue;
        // Counts down so that a removal cannot shift the children still to be visited, and stops
        // at 1 to spare child 0, where the builder puts the score label itself.
        for (int i = parent->childCount() - 1; i >= 1; --i) engine::World::Destroy(&parent->GetChild(i)->gameObject());
    }
}

void ScreenGame::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenGame::Build); }

} // namespace Quorrel::Frolix::UI::Screens
