#pragma once
// Boomerangs: the seats stand in a row at the bottom and throw their boomerangs straight up;
// worms crawl sideways along horizontal lines, and every hit knocks a segment off for a point.
// The match is timed: when the time runs out the seats are ranked by points. The worms keep
// crawling and the boomerangs in flight come back after the end, until the hand-over.
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Pool.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "games/arena/ArenaBot.h"
#include "games/arena/ArenaLevel.h"
#include "games/onebutton/boomerangs/Boomerang.h"
#include "games/onebutton/boomerangs/BoomerangsPieces.h"
#include "games/onebutton/boomerangs/BoomerangsTuning.h"
#include "games/onebutton/boomerangs/Worm.h"

namespace Quorrel::Frolix::Games::Boomerangs {

// The level's own members would hide the dial's class name.
using Dial = Timer;

// One worm line: its two worms, its way and where they enter.
struct LineData {
    std::vector<engine::Ref<Worm>> Worms;
    LineDirection Direction = LineDirection::Left;
    float PositionX = 0;
    float PositionY = 0;
    float NextControlTimer = 0;  // seconds to the next look at the line
};

// The thrower holds the bot, so a seat has no bot object: its bot flag is the seat's own.
struct BoomerangsPlayer : Arena::ArenaSeat<Boomerang, Arena::ArenaBot> {
    using ArenaSeat::ArenaSeat;
    int score = 0;

    Boomerang* Thrower() const { return Pawn(); }
    bool BotActive() const { return ai; }
    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return std::nullopt; }
};

class Boomerangs : public Arena::ArenaLevel<BoomerangsPlayer> {
public:
    // Designer-set (the throwers: the base's pawns).
    float gameTime = 60;
    engine::Ref<engine::Transform> poolParent;
    engine::TemplateBuilder wormPrefab;
    float stepLineWidth = 2;
    float playerPositionY = -6.5f;
    std::vector<float> linePositions;
    engine::Vec2 wormMoveSpeedRange{2, 4};
    engine::Vec2 wormRespawnTimeRange{2, 4};
    engine::TemplateBuilder ballDestroyEffectPrefab;
    int ballDestroyEffectCount = 5;
    std::vector<engine::Ref<Dial>> timers;
    engine::Ref<engine::AudioSource> timerAudioSource;
    std::string timerClip;  // the looping tick of the last seconds
    General::Common::LocalizedString scoreText;  // a seat's result; smart variable "score"

    const std::vector<BoomerangsPlayer>& Players() const { return _players; }
    const std::vector<LineData>& Lines() const { return _lines; }
    float TimeLeft() const { return _time; }
    bool WormsFirstSpawned() const { return _wormsFirstSpawned; }
    bool GameFinished() const { return _gameFinished; }
    const General::Common::Pool<BallDestroyEffect>& Effects() const { return _ballDestroyEffects; }

    // A worm lost a segment to that colour's boomerang.
    void WormDestroy(General::Enums::Players player);
    BallDestroyEffect* GetBallDestroyEffect() { return _ballDestroyEffects.Get(); }

    bool GameEnded() override { return !_gamePaused && _gameStarted && _time <= 0; }
    bool CanSkip() override { return false; }
    void SkipGame() override {}
    void FixedUpdate() override;

protected:
    void BuildPools() override;
    void BuildArena() override;
    void BeforeSeats() override;
    engine::Routine SetUpPawn(Boomerang& thrower, const Game::Player& seat, const Arena::PlayerData& data) override;
    void AfterSeats() override;
    bool ShowsScoreLabels() const override { return true; }
    void ShowControlsAtPause(BoomerangsPlayer& seat, bool pause) override;
    void OnFirstPlay() override;
    void UpdateAlways(float dt) override;
    void UpdateRunning(float dt) override;
    void StopAtEnd() override;
    std::string SeatResult(const BoomerangsPlayer& seat) override;

private:
    void GenerateWorms(float halfTotalWidth);
    void FirstSpawn();
    void TimerControl(float deltaTime);
    void LinesControl(float deltaTime);
    void StopTick();
    engine::Routine LoadTick();

    std::vector<LineData> _lines;
    General::Common::Pool<BallDestroyEffect> _ballDestroyEffects;
    std::map<General::Enums::Players, engine::Vec2> _positions;
    float _halfTotalWidth = 0;
    float _time = std::numeric_limits<float>::max();
    int _timeInt = 0;
    bool _wormsFirstSpawned = false;
    bool _gameFinished = false;
};

} // namespace Quorrel::Frolix::Games::Boomerangs
