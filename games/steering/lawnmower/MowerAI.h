#pragma once
// A seat's bot in LawnMower: it drives its mower towards one grass particle at a time. The pick
// comes from a search job over a copy of the lawn, which keeps the grass inside a cone ahead of
// the mower; from the whole lawn when the cone is empty or the mower is pushing another player.
// It picks again on arrival and after a random delay, one search at a time, and switches itself
// off for good once the lawn is empty. It reads no difficulty.
#include <memory>
#include <vector>

#include "engine/base/Jobs.h"
#include "engine/base/Types.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "games/survival/WalkerBot.h"

namespace Quorrel::Frolix::Games::LawnMower {

class Mower;
class Mowers;

class MowerAI : public Survival::WalkerBot {
public:
    // The cone search, run on a worker over its own copy of the lawn.
    struct FindTargetJob {
        std::vector<engine::Particle> particles;
        engine::Vec3 mowerPosition{};
        engine::Vec3 mowerDirection{};  // unit length
        float viewCosine = 0;
        std::vector<engine::Vec3> candidates;
        // Appends every particle strictly inside the cone, depth included.
        void Execute();
    };

    // Designer-set.
    engine::Ref<Mower> mower;
    engine::Ref<engine::Transform> centerTransform;  // the point and the nose the bot plans from
    engine::Vec2 delayRange{1, 3};                   // seconds between forced picks
    float viewAngle = 90;                            // full angle of the search cone, degrees
    float stoppingDistance = 0.35f;

    // The seat set-up of a bot seat: shows the bot and starts the first search.
    void Init(Mowers& game);
    void OnUpdate(float dt) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnDestroy() override;

    // Starts a search unless one runs.
    void RefreshTarget();

    engine::Vec3 Target() const { return _target; }
    bool Refreshing() const { return _refreshing; }
    bool PlayerCollision() const { return _playerCollision; }
    // A search job was scheduled and is not completed yet.
    bool JobPending() const { return _search != nullptr; }
    int Searches() const { return _searches; }
    float ViewCosine() const;

private:
    void UpdateAI(float dt);
    engine::Routine RefreshTargetAsync();
    engine::Vec3 CenterPosition() const;
    engine::Vec3 CenterUp() const;
    void DropSearch();

    Mowers* _game = nullptr;
    float _waitDelay = 0;
    engine::Vec3 _target{};
    bool _refreshing = false;
    bool _playerCollision = false;
    int _searches = 0;
    // The running search: its data is shared with the job, and its handle completed before
    // the bot lets go of it.
    std::shared_ptr<FindTargetJob> _search;
    engine::JobHandle _job;
};

} // namespace Quorrel::Frolix::Games::LawnMower
