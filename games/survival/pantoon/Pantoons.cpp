/*
 * Runs the match as one long routine that alternates between showing a colour sequence and playing
 * it out. StartGame launches GameLogicAsync, which holds the round, drives the lamp, the bots and
 * the platforms in step, and books the points; EndGame stops it. BeforeSeats has to come before
 * the seats are set up, because it hides the platforms that SetUpPawn then turns on again for the
 * colours in play.
 */
#include "games/survival/pantoon/Pantoons.h"

#include <memory>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::Pantoon {

using General::Common::SoundOneShot;
using General::Common::SoundType;

Round::Round(int number, int colorsCount) : Number(number) {
    for (int i = 0; i < colorsCount; ++i) {
        // The first colour has nothing before it, so the i > 0 test keeps back() off an empty
        // list; each later colour is redrawn until it differs from the one before.
        int c = engine::Random::Range(0, 4);
        while (i > 0 && c == ColorIndexes.back()) c = engine::Random::Range(0, 4);
        ColorIndexes.push_back(c);
    }
}

Platform* Pantoons::FindPlatform(Players colour) const {
    for (const auto& p : platforms)
        if (p && p->player == colour) return p.Get();
    return nullptr;
}

// With the default times a colour takes 1.2 s of lamp and 6 s of moving, so a first round of three
// colours lasts 1 + 0.5 + 3 * 7.2 = 23.1 seconds.
float Pantoons::RoundTime(int colours) const {
    const float lamp = lampOnTime + lampShowTime + lampOffTime + lampShowTime;
    const float move = waitPlayerMoveTime + underWaterTime + waitUnderWaterTime + upWaterTime;
    return startDelay + waitColorsTime + float(colours) * (lamp + move);
}

void Pantoons::BeforeSeats() {
    _gameState = GameState::Intro;
    _round = Round(1, starColorsCount);
    for (auto& p : platforms)
        if (p) p->gameObject().SetActive(false);
    if (auto* l = lamp.Get()) l->ShowColor(-1, 0);
}

bool Pantoons::SeatIsPlayable(int seat) {
    if (!SurvivalLevel::SeatIsPlayable(seat)) return false;
    // A seat whose colour has no platform would have nothing to stand on, so it is not playable.
    return FindPlatform(_game.players[std::size_t(seat)].player) != nullptr;
}

void Pantoons::SetUpBot(PantoonerAI& bot, const Game::Player& seat) {
    bot.isActive = seat.ai;
    bot.Init(FindPlatform(seat.player));
}

engine::Routine Pantoons::SetUpPawn(Pantooner& pawn, const Game::Player& seat, const PlayerData& data) {
    if (Platform* p = FindPlatform(seat.player)) {
        p->gameObject().SetActive(true);
        p->Init(true);
    }
    return pawn.Init(seat.id, data.joystick);
}

double Pantoons::SkipBonus(const PantoonPlayer& seat) { return seat.score + engine::Random::Range(1, 25); }

void Pantoons::StartGame() {
    // No countdown and no start sound: each round has its own; the characters walk at once.
    if (!BeginCountdown()) return;
    for (auto& seat : _players) ShowControlsAtStart(seat);
    BeginRunning();
    _logic = StartRoutine(GameLogicAsync());
}

void Pantoons::EndGame(float delay) {
    if (!CanEnd()) return;
    _gameState = GameState::End;
    // The End state is tested only between rounds, so the routine is stopped here to keep the
    // current round from sinking more tiles or adding points.
    StopRoutine(_logic);
    SurvivalLevel::EndGame(delay);
}

// Returns when the callback has fired, or when a pause was seen and play is running again. Without
// the second way out, a message that a pause cuts off before its callback would hold up the round
// for good.
engine::Routine Pantoons::WaitCallbackOrResume(std::shared_ptr<bool> fired) {
    bool cut = false;
    while (!*fired) {
        if (_gamePaused) cut = true;
        else if (cut && _gameStarted) break;
        co_await engine::NextFrame();
    }
}

engine::Routine Pantoons::ShowMessageAsync(const std::string& title, const std::string& subTitle) {
    // The flag is shared because the screen keeps the callback, which may still fire after this
    // routine has moved on; a local bool would be gone by then. Without a screen the flag is set
    // at once, so the round goes on.
    auto fired = std::make_shared<bool>(false);
    if (auto* screen = Screen()) screen->ShowMessage(title, subTitle, [fired] { *fired = true; });
    else *fired = true;
    co_await WaitCallbackOrResume(fired);
}

engine::Routine Pantoons::ShowCounterAsync() {
    auto fired = std::make_shared<bool>(false);
    if (auto* screen = Screen()) screen->ShowCounter([fired] { *fired = true; });
    else *fired = true;
    co_await WaitCallbackOrResume(fired);
}

engine::Routine Pantoons::GameLogicAsync() {
    using General::Common::LocalizeExtension;
    while (_gameState != GameState::End) {
        co_await Survival::WaitPlay(startDelay);
        _gameState = GameState::Colors;
        SoundOneShot::Play(SoundType::StartLevel, 0.4f, 0);
        co_await ShowMessageAsync(LocalizeExtension::GetLocalizedStringEx(roundLocalizedString, "round", _round.Number),
                                  LocalizeExtension::GetLocalizedStringEx(colorsLocalizedString, "colors", _round.Count()));
        co_await Survival::WaitPlay(waitColorsTime);
        for (int i = 0; i < _round.Count(); ++i) {
            SoundOneShot::Play(SoundType::LightShine, 0.5f, 0);
            if (auto* l = lamp.Get()) l->ShowColor(_round[i], lampOnTime);
            co_await Survival::WaitPlay(lampOnTime + lampShowTime);
            if (auto* l = lamp.Get()) l->ShowColor(-1, lampOffTime);
            co_await Survival::WaitPlay(lampOffTime + lampShowTime);
        }
        _gameState = GameState::Moves;
        co_await ShowCounterAsync();
        for (int i = 0; i < _round.Count(); ++i) {
            // The bots pick before the wait, so they have the same waitPlayerMoveTime to reach a
            // tile as people have.
            const int c = _round[i];
            for (auto& seat : _players)
                if (PantoonerAI* bot = seat.Bot(); bot && bot->isActive) bot->NextColor(_round, i);
            co_await Survival::WaitPlay(waitPlayerMoveTime);
            for (auto& p : platforms)
                if (p && p->IsActive()) p->UnderWater(c, underWaterTime);
            SoundOneShot::Play(SoundType::Splash, engine::Random::Range(0.55f, 0.95f), 0);
            co_await Survival::WaitPlay(underWaterTime + waitUnderWaterTime);
            // Points are counted after the tiles have sunk and stayed down, so a seat that falls
            // during that time gets none for this colour. Its character is hidden here, while its
            // earlier points stay.
            for (auto& seat : _players) {
                if (!seat.dead) ++seat.score;
                else if (Pantooner* pawn = seat.Pawn()) pawn->gameObject().SetActive(false);
            }
            // The rise takes the same c as the sinking, since that colour tells which tiles went
            // down.
            for (auto& p : platforms)
                if (p && p->IsActive()) p->UpWater(c, upWaterTime);
            co_await Survival::WaitPlay(upWaterTime);
        }
        _gameState = GameState::Intro;
        // The next round draws a whole new sequence, one colour longer; it does not extend the old
        // one.
        _round = Round(_round.Number + 1, _round.Count() + 1);
    }
}

} // namespace Quorrel::Frolix::Games::Pantoon
