#pragma once
// Cannons: the characters run about a round arena while cannons pop up on a circle around it,
// each aimed at the middle, and fire one ball across. A ball that touches a character puts it
// out. Cannons come in waves; the wave table's row follows the number of waves fired, so the
// game grows harder the longer it lasts. The first cannon of a wave stands opposite a random
// seat still in; the others keep 30 degrees apart. A time game with the plain skip.
#include <optional>
#include <vector>

#include "core/Pool.h"
#include "engine/base/Event.h"
#include "engine/physics/Physics2D.h"
#include "games/survival/SurvivalLevel.h"
#include "games/survival/cannons/Cannon.h"
#include "games/survival/cannons/Cannoner.h"
#include "games/survival/cannons/CannonerAI.h"

namespace Quorrel::Frolix::Games::Cannons {

// A row of the wave table: the tier it serves, the cannons of a wave (start included, end
// excluded) and the pause before its first cannon.
struct DiffData {
    int wave = 0;
    int start = 1;
    int end = 2;
    float pause = 1;
};

struct CannonsPlayer : Arena::ArenaSeat<Cannoner, CannonerAI> {
    using ArenaSeat::ArenaSeat;
};

class Cannons : public Survival::SurvivalLevel<CannonsPlayer> {
public:
    using Template = std::function<engine::GameObject*(engine::Transform*)>;
    // Two cannons of a wave stand more than this many degrees apart.
    static constexpr float MinAngleGap = 30;
    // Draws of a free angle before the best one drawn is taken.
    static constexpr int MaxAngleDraws = 64;
    static constexpr const char* LogTag = "Cannons Level";

    // Designer-set.
    engine::Vec3 center{};  // middle of the bots' roaming area
    float radius = 16;      // its radius, and how far from the middle the bots dodge to
    float distance = 8.5f;  // radius of the cannons' circle
    std::vector<DiffData> diffData;
    Template cannon;
    engine::Ref<engine::Transform> cannonParent;
    int cannonCount = 0;
    Template cannonBall;
    engine::Ref<engine::Transform> cannonBallParent;
    int cannonBallCount = 0;

    // Raised with the angle of every cannon placed; the bots dodge.
    engine::Event<float> OnShooting;

    // The tier of a wave count: 0 up to wave 2, then 1, 2 from wave 11, 3 from 26, 4 from 51.
    static int TierOf(int wave);
    int GetDifficult() const { return TierOf(_currentWave); }
    int CurrentWave() const { return _currentWave; }
    // The first row of the table for a tier, or null.
    const DiffData* RowOf(int tier) const;
    // A placing angle more than 30 degrees (plain difference) from every one taken; the first of
    // a wave stands opposite a random seat still in.
    float GetRandomExclude(const std::vector<float>& randoms);
    // The angle opposite a random seat still in; false when none is.
    bool GetAngleRandomPlayer(float& angle);
    // The angle that puts a cannon opposite a point: its signed angle from up, plus 180.
    static float AngleOpposite(engine::Vec2 q);

    Cannon* GetCannon() { return _cannons.Get(); }
    CannonBall* GetCannonBall() { return _cannonBalls.Get(); }
    const General::Common::Pool<Cannon>& CannonPool() const { return _cannons; }
    const General::Common::Pool<CannonBall>& BallPool() const { return _cannonBalls; }

    void StartGame() override;

protected:
    void BuildPools() override;
    void BuildArena() override;
    void SetUpBot(CannonerAI& bot, const Game::Player& seat) override;

private:
    engine::Routine WaveLogic();

    General::Common::Pool<Cannon> _cannons;
    General::Common::Pool<CannonBall> _cannonBalls;
    int _currentWave = 0;
    // The cannons and balls pass through one another for the match only.
    std::optional<engine::ScopedLayerCollision> _activePair;
};

} // namespace Quorrel::Frolix::Games::Cannons
