/*
 * Runs the match's firing as one coroutine, WaveLogic, launched by StartGame. Each wave picks a
 * table row by the wave count, waits out its pause, then takes cannons from the pool one at a time
 * and raises OnShooting with each angle, which the bots answer. Angles are degrees turned from
 * straight up, and the placing, the aiming and the event all share that measure.
 */
#include "games/survival/cannons/Cannons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "engine/base/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/LayerMask.h"
#include "services/ToolsManager.h"

namespace Quorrel::Frolix::Games::Cannons {

int Cannons::TierOf(int wave) {
    // The limits are tested from the highest down; the other way round, wave 60 would stop at the
    // first test and get tier 1.
    if (wave > 50) return 4;
    if (wave > 25) return 3;
    if (wave > 10) return 2;
    if (wave > 2) return 1;
    return 0;
}

const DiffData* Cannons::RowOf(int tier) const {
    for (const auto& row : diffData)
        if (row.wave == tier) return &row;
    return nullptr;
}

float Cannons::AngleOpposite(engine::Vec2 q) {
    const float length = q.Length();
    float angle = 0;
    if (length > 0) {
        // Rounding can push the ratio just past 1, where acos gives no number, hence the clamp.
        // For the point (1, 0) this yields 90, the sign turns it to -90, and the result is 90, the
        // left side.
        angle = std::acos(std::clamp(q.y / length, -1.f, 1.f)) * 180.f / std::numbers::pi_v<float>;
        if (q.x > 0) angle = -angle;  // counter-clockwise from up is positive
    }
    // The result lies between 0 and 360, the same span as the random draws it is compared with. A
    // point exactly in the middle gives 180.
    return angle + 180;
}

bool Cannons::GetAngleRandomPlayer(float& angle) {
    std::vector<engine::Vec2> in;
    for (const auto& seat : _players)
        if (const Cannoner* c = seat.Pawn(); c && !seat.dead) in.push_back(c->Body()->position().xy());
    angle = 0;
    if (in.empty()) return false;
    angle = AngleOpposite(in[std::size_t(engine::Random::Range(0, int(in.size())))]);
    return true;
}

float Cannons::GetRandomExclude(const std::vector<float>& randoms) {
    // When no seat is in, the first angle is drawn below instead; with nothing taken the gap stays
    // 360 and the first draw is accepted.
    if (float a = 0; randoms.empty() && GetAngleRandomPlayer(a)) return a;
    // Each angle taken closes at most 60 degrees, so five always leave room; more may not, and
    // then the drawn angle farthest from those taken does.
    float best = 0, bestGap = -1;
    for (int draw = 0; draw < MaxAngleDraws; ++draw) {
        const float r = engine::Random::Range(0.f, 360.f);
        float gap = 360;
        for (float t : randoms) gap = std::min(gap, std::abs(r - t));
        if (gap > MinAngleGap) return r;
        if (gap > bestGap) {
            bestGap = gap;
            best = r;
        }
    }
    return best;
}

void Cannons::BuildPools() {
    SurvivalLevel::BuildPools();
    _cannons = General::Common::Pool<Cannon>(General::Common::MakeFromTemplate<Cannon>(cannon, cannonParent));
    _cannons.Fill(cannonCount);
    _cannonBalls =
        General::Common::Pool<CannonBall>(General::Common::MakeFromTemplate<CannonBall>(cannonBall, cannonBallParent));
    _cannonBalls.Fill(cannonBallCount);
}

void Cannons::BuildArena() {
    const int active = engine::LayerMask::NameToLayer("Active");
    // The cannon and ball templates both sit on this layer, so pairing it with itself covers them
    // all.
    _activePair.emplace(active, active, true);
}

void Cannons::SetUpBot(CannonerAI& bot, const Game::Player& seat) {
    bot.Init(center, radius, *this);
    bot.isActive = seat.ai;
}

void Cannons::StartGame() {
    if (State() != Arena::MatchState::Ready) return;
    SurvivalLevel::StartGame();
    StartRoutine(WaveLogic());
}

engine::Routine Cannons::WaveLogic() {
    for (;;) {
        while (_gamePaused || !_gameStarted) co_await engine::NextFrame();
        ++_currentWave;
        const int tier = GetDifficult();
        const DiffData* row = RowOf(tier);
        if (!row) {
            MobileTools::ToolsManager::LogError(LogTag, fmt::format("Diff Data noo contains index: {}", tier));
            // A missing row skips the other waits of the wave, so without this one the loop would
            // spin without yielding.
            co_await engine::NextFrame();
            continue;
        }
        const int count = engine::Random::Range(row->start, row->end);
        co_await Survival::WaitPlay(row->pause);
        std::vector<float> randoms;
        for (int i = 0; i < count; ++i) {
            const float angle = GetRandomExclude(randoms);
            randoms.push_back(angle);
            const engine::Vec2 p = engine::MathUtil::Rotate({0, 1}, angle) * distance;
            // At angle 0 and distance 8.5 the cannon stands at (0, 8.5), and a turn of -180 points
            // it down at the middle.
            if (Cannon* c = GetCannon()) c->PlaceAndShoot(p, angle - 180, *this);
            OnShooting.Invoke(angle);
            co_await Survival::WaitPlay(engine::Random::Range(0.15f, 0.5f));
        }
        if (GameEnded()) co_return;
    }
}

} // namespace Quorrel::Frolix::Games::Cannons
