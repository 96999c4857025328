/*
 * Runs the rounds as a cycle of routine, press and callback. StartRoundAsync draws a problem,
 * counts down, shows it and deals the answers; OnPinPadClick scores a press against the problem at
 * _round; the press that closes a problem hangs RestartRound on its light sequence, which ends the
 * game or starts the routine again. _gameProblems keeps the problems dealt and _round is the index
 * of the last one, so the two must move together. _refreshing is set while the routine runs and is
 * what CanDriveBots reports on.
 */
#include "games/table/mathematics/Mathematics.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/SaveManager.h"
#include "core/audio/SoundOneShot.h"
#include "core/utils/LocalizeExtension.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMeshRenderer.h"
#include "ui/Screen.h"

namespace Quorrel::Frolix::Games::Mathematics {

using General::Common::SoundOneShot;
using General::Common::SoundType;
using UI::Screens::Screen;

namespace {
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

void SetAlpha(engine::TextMeshRenderer* text, float alpha) {
    if (text) text->color.a = alpha;
}
} // namespace

void ScreenInfo::Animate(float value) {
    SetAlpha(topText.Get(), value);
    SetAlpha(bottomText.Get(), value);
    if (auto* divider = line.Get()) {
        divider->SetEnabled(value >= 0.05f);
        // The width comes from lineWidth, not from the current size, so repeated calls do not add
        // up: 0.5 with a lineWidth of 10 gives 5.
        if (value > 0.05f) divider->SetSize({lineWidth * value, divider->size().y});
    }
}

void ScreenInfo::Timer(const std::string& text, bool punch) {
    if (auto* t = timerText.Get()) t->SetText(text);
    if (punch)
        if (auto* body = timerTextBody.Get()) engine::Tween::PunchScale(body, punchScale, punchTime, 5, 0.5f);
}


void Mathematics::OnLevelStart() {
    // The designer table is checked once, as the level loads.
    _generator = std::make_unique<ProblemGenerator>(operationsData);
}

bool Mathematics::GameEnded() {
    if (!_gameStarted) return false;
    for (const auto& seat : _players)
        if (seat->score >= problemWinCount) return true;
    return false;
}

void Mathematics::DeactivateStation(PinPad& station) {
    station.gameObject().SetActive(false);
    if (auto* light = station.lightDi.Get()) light->color = disabledColor;
}

engine::Routine Mathematics::PrepareSeat(MathPlayer& seat, const Game::Player& player) {
    if (auto* label = seat.data ? seat.data->scores.Get() : nullptr) label->SetText("0");
    seat.station->Init(this, player.ai);
    co_return;
}

engine::Routine Mathematics::SeatsBound() {
    co_await engine::NextFrame();
    _isReady = true;
}

void Mathematics::OnPlayStart() {
    ShowScores(true);
    StartRoutine(StartRoundAsync(false));
}

void Mathematics::ShowScores(bool show) {
    // A delayed show from OnPause may still be pending; stopping it keeps it from undoing a later
    // hide.
    _showScores.Stop();
    for (auto& seat : _players) {
        if (!seat->data) continue;
        auto& part = seat->data->scoresTransition;
        if (!part.go) continue;
        (show ? Screen::TransitionShow(part) : Screen::TransitionHide(part)).Play();
    }
}

void Mathematics::OnPause(bool pause) {
    if (pause) {
        ShowScores(false);
        return;
    }
    if (!_gameStarted) return;
    engine::Ref<Mathematics> self(this);
    _showScores.Stop();
    // The state is tested again when the second is over, because the game may have been paused,
    // ended or destroyed in the meantime.
    _showScores = Invoke(
        [self] {
            if (self && self->_gameStarted && !self->_gamePaused) self->ShowScores(true);
        },
        1.f);
}

void Mathematics::BeforeRanking() {
    ShowScores(false);
    // StartRoundAsync and RestartRound both pass over inactive bots, so these get no further
    // problem.
    for (auto& seat : _players)
        if (auto* bot = seat->bot.Get()) bot->isActive = false;
}

std::string Mathematics::ResultText(const MathPlayer& seat) {
    return General::Common::LocalizeExtension::GetLocalizedStringEx(resultText, "score", seat.score);
}

std::optional<Problem> Mathematics::GenerateSync(Operation operation, Difficult difficult) {
    // Covers a call that comes before OnLevelStart has built the generator.
    if (!_generator) _generator = std::make_unique<ProblemGenerator>(operationsData);
    return _generator->GenerateSync(operation, difficult);
}

engine::Routine Mathematics::StartRoundAsync(bool restart) {
    _refreshing = true;
    screenInfo.Timer("", false);
    const float animateTime = screenInfo.animateTime;
    if (restart) {
        for (float t = 0; t < animateTime; t += engine::Time::deltaTime()) {
            screenInfo.Animate(Clamp01(1 - t / (animateTime + 0.001f)));
            co_await engine::NextFrame();
        }
    }
    // The loop ends short of zero: with 0.3 s, a last step at 0.29 leaves an alpha of about 0.04.
    screenInfo.Animate(0);
    for (auto& seat : _players) {
        // The light of a late press can still be blinking; left alive, it would paint over the
        // disabled colour set below.
        if (seat->LightAnim.IsActive()) seat->LightAnim.Kill();
        if (auto* pad = seat->station.Get()) {
            pad->Clear();
            if (auto* light = pad->lightDi.Get()) light->color = disabledColor;
        }
    }
    if (!restart) co_await engine::Seconds{0.15f};

    const Difficult difficult = PinPadAI::CurrentDifficult();
    std::optional<Problem> found;
    // The operation is drawn again on each pass, so one without an entry for this difficulty is
    // passed over. Waiting a frame between passes keeps the game running while draws fail.
    for (;;) {
        // Easy draws 0 or 1, so addition or subtraction; the other difficulties draw from all four
        // operations.
        const int pick = difficult == Difficult::Easy ? engine::Random::Range(0, 2) : engine::Random::Range(0, 4);
        found = GenerateSync(Operation(pick), difficult);
        if (found) break;
        engine::Log::Warning("Problem not founded!");
        co_await engine::NextFrame();
    }
    ProblemInfo info;
    info.problem = *found;

    for (int n = 3; n >= 1; --n) {
        screenInfo.Timer(fmt::format("{}", n), true);
        SoundOneShot::Play(SoundType::Open, 0.5f - 0.05f * float(n));
        co_await engine::Seconds{screenInfo.tickTime};
    }
    screenInfo.Timer("", true);
    // Both copies are still at alpha 0 here, so the question changes unseen and then fades in.
    if (auto* top = screenInfo.topText.Get()) top->SetText(info.problem.Question);
    if (auto* bottom = screenInfo.bottomText.Get()) bottom->SetText(info.problem.Question);

    for (int i = 0; i < 5; ++i) co_await engine::NextFrame();
    SoundOneShot::Play(SoundType::Stinger, 1);

    for (float t = 0; t < animateTime; t += engine::Time::deltaTime()) {
        screenInfo.Animate(Clamp01(t / (animateTime + 0.001f)));
        co_await engine::NextFrame();
    }
    screenInfo.Animate(1);

    // From here to the end there is no co_await, so the answers, the stored problem, the timer and
    // the index change within one step. The loop reads info and must stay ahead of the move below.
    for (auto& seat : _players) {
        if (auto* pad = seat->station.Get()) pad->SetAnswers(info.problem.Answers);
        if (auto* bot = seat->bot.Get(); bot && bot->isActive) bot->RoundStarted(info.problem.Correct);
    }
    _gameProblems.push_back(std::move(info));
    _roundTimer = GameClock();
    _refreshing = false;
    ++_round;
}

engine::Sequence Mathematics::LightAnimate(engine::SpriteRenderer* lightDi, engine::Color from, engine::Color to) {
    auto sequence = engine::Tween::NewSequence();
    // A missing light still takes the 2.1 s of the full sequence, so a restart hung on its end
    // comes at the usual time.
    if (!lightDi) return sequence.AppendInterval(2.1f);
    sequence.Append(engine::Tween::Color(lightDi, to, 0.1f));
    for (int i = 0; i < 5; ++i)
        sequence.Append(engine::Tween::Color(lightDi, from, 0.1f)).Append(engine::Tween::Color(lightDi, to, 0.1f));
    sequence.AppendInterval(1.f);
    return sequence;
}

void Mathematics::OnPinPadClick(Players player, const std::string& answer) {
    // Turns down presses before the first problem is dealt and those beyond one per seat. Until
    // the next problem is dealt, _round still points at the previous one.
    if (_round < 0 || _round >= int(_gameProblems.size()) ||
        _gameProblems[std::size_t(_round)].Tries >= int(_players.size())) {
        engine::Log::Warning(fmt::format("Bad _round! {}", _round));
        return;
    }
    auto* seat = SeatOf(player);
    if (!seat) {
        engine::Log::Warning(fmt::format("Player not found! {}", int(player)));
        return;
    }
    auto& info = _gameProblems[std::size_t(_round)];
    const auto* record = _game.FindPlayer(player);
    if (record && !record->ai) {
        // A person answered: bots that waited for one go on with a fresh delay.
        for (auto& other : _players)
            if (auto* bot = other->bot.Get()) bot->StopWaiting();
    }
    const bool right = answer == info.problem.Correct;
    ++info.Tries;

    engine::Color lightTo = badColor;
    bool closes = false;
    if (!right) {
        // Presses are counted, not seats. With four seats, a fourth press that is also wrong
        // closes the problem without a winner, and Winner stays -1.
        if (!info.Completed && info.Tries >= int(_players.size())) {
            info.Completed = true;
            closes = true;
        }
        SoundOneShot::Play(SoundType::Error, 1, 0.15f);
    } else if (info.Completed) {
        // Right, but too late: no point, and closes stays false because the press that completed
        // the problem has already scheduled the restart.
        lightTo = normalColor;
        SoundOneShot::Play(SoundType::Error, 1, 0.1f);
    } else {
        lightTo = goodColor;
        // Completed is set together with closes in both closing branches and tested before each,
        // so a problem schedules RestartRound only once.
        info.Completed = true;
        info.Winner = int(player);
        info.Time = GameClock() - _roundTimer;
        ++seat->score;
        if (auto* label = seat->data ? seat->data->scores.Get() : nullptr) label->SetText(fmt::format("{}", seat->score));
        closes = true;
        SoundOneShot::Play(SoundType::Good, 1);
    }

    auto* pad = seat->station.Get();
    auto sequence = LightAnimate(pad ? pad->lightDi.Get() : nullptr, disabledColor, lightTo);
    if (closes) {
        engine::Ref<Mathematics> self(this);
        // The next round waits for this light to finish; meanwhile the other seats can still press
        // and see their own result.
        sequence.OnComplete([self] {
            if (self) self->RestartRound();
        });
    }
    sequence.SetLink(&gameObject()).Play();
    // Kept so that StartRoundAsync can stop the light if it outlasts the round.
    seat->LightAnim = sequence;
}

void Mathematics::RestartRound() {
    // The winning score is acted on here, after the closing light, so the last press is shown in
    // full before the game ends.
    if (GameEnded()) {
        EndGame(1);
        return;
    }
    // Active bots are disarmed before the routine starts; they are armed again by RoundStarted
    // once the new answers are on the pads.
    for (auto& seat : _players)
        if (auto* bot = seat->bot.Get(); bot && bot->isActive) bot->Disarm();
    StartRoutine(StartRoundAsync(true));
}

} // namespace Quorrel::Frolix::Games::Mathematics
