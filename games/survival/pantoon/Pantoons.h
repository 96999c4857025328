#pragma once
// Pantoon: every seat stands on its own floating platform of tiles in the four seat colours.
// Each round a lamp shows a sequence of colours; then, colour after colour, every seat must
// walk onto a tile of that colour before the other tiles sink, or fall into the water and be
// out. Each colour survived scores a point, and the next round's sequence is one longer. A
// score game with the plain skip.
#include <vector>

#include "core/utils/LocalizedString.h"
#include "games/survival/SurvivalLevel.h"
#include "games/survival/pantoon/Lamp.h"
#include "games/survival/pantoon/Pantooner.h"
#include "games/survival/pantoon/PantoonerAI.h"
#include "games/survival/pantoon/Platform.h"

namespace Quorrel::Frolix::Games::Pantoon {

using General::Enums::Players;
using Survival::PlayerData;

enum class GameState { Intro = 0, Colors = 1, Moves = 2, End = 3 };

// A round's sequence of colour indices; no colour follows itself.
struct Round {
    int Number = 0;
    std::vector<int> ColorIndexes;

    Round() = default;
    Round(int number, int colorsCount);
    int operator[](int index) const { return ColorIndexes[std::size_t(index)]; }
    int Count() const { return int(ColorIndexes.size()); }
};

struct PantoonPlayer : Survival::ScoreSeat<Pantooner, PantoonerAI> {
    using ScoreSeat::ScoreSeat;
};

class Pantoons : public Survival::SurvivalLevel<PantoonPlayer> {
public:
    // Designer-set.
    int starColorsCount = 3;        // colours of the first round
    float startDelay = 1;           // before each round's message
    float waitColorsTime = 0.5f;    // from the message to the lamp's first colour
    float waitUnderWaterTime = 1.5f;  // the sunk tiles stay down
    float waitPlayerMoveTime = 2.5f;  // to reach a colour before the others sink
    engine::Ref<Lamp> lamp;
    std::vector<engine::Ref<Platform>> platforms;  // one per seat colour
    float lampOnTime = 0.15f, lampOffTime = 0.35f, lampShowTime = 0.35f;
    float underWaterTime = 1, upWaterTime = 1;
    General::Common::LocalizedString roundLocalizedString;   // smart variable "round"
    General::Common::LocalizedString colorsLocalizedString;  // smart variable "colors"

    GameState GetGameState() const { return _gameState; }
    const Round& CurrentRound() const { return _round; }
    Platform* FindPlatform(Players colour) const;
    // Seconds of a round of n colours without the message and the countdown.
    float RoundTime(int colours) const;

    void StartGame() override;
    void EndGame(float delay) override;

protected:
    void BeforeSeats() override;
    bool SeatIsPlayable(int seat) override;
    void SetUpBot(PantoonerAI& bot, const Game::Player& seat) override;
    engine::Routine SetUpPawn(Pantooner& pawn, const Game::Player& seat, const PlayerData& data) override;
    // An out keeps its score and its character until the round's next point count.
    bool ShowsOutEffect(const PantoonPlayer&) override { return false; }
    int ActorScore(const PantoonPlayer& seat) override { return seat.score; }
    double SkipBonus(const PantoonPlayer& seat) override;
    // A fall is booked once by its character, which cannot fall twice.
    bool GuardsRepeatedOut() const override { return false; }

private:
    engine::Routine GameLogicAsync();
    // Waits for the in-game screen's message (or countdown) to fire its callback; when a pause
    // cuts it short, until play runs again.
    engine::Routine ShowMessageAsync(const std::string& title, const std::string& subTitle);
    engine::Routine ShowCounterAsync();
    engine::Routine WaitCallbackOrResume(std::shared_ptr<bool> fired);

    GameState _gameState = GameState::Intro;
    Round _round;
    engine::RoutineHandle _logic;
};

} // namespace Quorrel::Frolix::Games::Pantoon
