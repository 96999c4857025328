#pragma once
// A seat's bot. It picks a target cell (a safe cell, a cell next to bricks, a rival or a pickup),
// walks a shortest path of cells to it and, at its end, lays a bomb when a quick check says it
// can still get out of the blast. The planning runs as two jobs on plain copies of the maps:
// scheduled in the frame tick, completed in the late tick of the same frame.
//
// The two searches are value types that read only what they are handed, so they run on worker
// threads, and tests call them directly.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Difficult.h"
#include "engine/base/Event.h"
#include "engine/base/Jobs.h"
#include "engine/base/Types.h"
#include "engine/core/Object.h"
#include "games/arena/ArenaBot.h"
#include "games/arena/bombers/BombersGrid.h"

namespace Quorrel::Frolix::Games::Bomber {

using General::Enums::Difficult;
class Bombers;
class Bomber;

class BomberAI : public Arena::ArenaBot {
public:
    // Higher is preferred by the search.
    enum class TargetType : int { None = 0, Safe = 1, DestroyOne = 2, DestroyTwo = 3, DestroyThree = 4, Player = 5, Bonus = 6, IcedPlayer = 7 };

    // The step directions of the searches: left, up, right, down.
    static constexpr Cell Directions[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

    struct Target {
        TargetType type = TargetType::None;
        Cell point{};
        std::vector<Cell> path;  // the cells still to walk, the next one first
    };
    struct NativePlayer {
        Cell position{};
        bool iced = false;
    };
    struct NativeTarget {
        TargetType type = TargetType::None;
        Cell point{};
    };

    // The target search: flood fill from the pawn's cell, typing, ordering, a pick by difficulty
    // and an A* path. Cells index the flat copies as x + y * width.
    struct FindTargetJob {
        int width = 0, height = 0;
        Cell playerPosition{};
        Difficult difficult = Difficult::Medium;
        std::uint32_t randomSeed = 1;
        const std::vector<GridItem>* grid = nullptr;
        const std::vector<DestroyItem>* destroyGrid = nullptr;
        const std::vector<NativePlayer>* anothePlayers = nullptr;
        TargetType* targetType = nullptr;    // in: the current type; out: the chosen one
        Cell* targetPoint = nullptr;         // in: the current cell; out: the chosen one
        std::vector<Cell>* targetPath = nullptr;  // in: the last path; out: the new one, start first

        void Execute();
        bool IsSafePath(const std::vector<Cell>& path) const;
        std::vector<NativeTarget> FindTargets() const;
        void SortTargets(std::vector<NativeTarget>& targets) const;
        bool FindShortestTargetPath(const NativeTarget& target, bool ignoreDangerous);
        TargetType GetType(int index, Cell point) const;
        bool NativePlayerContains(Cell point, bool& iced) const;
        int Index(Cell p) const { return Index(p.x, p.y); }
        int Index(int x, int y) const { return x + y * width; }
        bool IsValid(Cell p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
        static int Heuristic(Cell a, Cell b);
        // The two draws of a run from its seed: roll in [0, 99], index in [0, count).
        static void Draws(std::uint32_t seed, int count, int& roll, int& index);
        // Whether the pick is the best target, and whether its path may cross blast lines.
        static bool TakesBest(Difficult difficult, int roll);
        static bool IgnoresDanger(Difficult difficult, int roll);
    };

    // Whether a bomb laid on the pawn's cell now leaves the first reachable cell outside its
    // blast safe.
    struct CheckSafeZone {
        int width = 0, height = 0;
        Cell playerPosition{};
        int explosionLength = 1;
        const std::vector<GridItem>* grid = nullptr;
        const std::vector<NativePlayer>* anothePlayers = nullptr;
        bool* safeZone = nullptr;

        void Execute();
        bool NativePlayerContains(Cell point) const;
        int Index(Cell p) const { return p.x + p.y * width; }
        bool IsValid(Cell p) const { return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height; }
    };

    // Designer-set.
    engine::Ref<Bomber> bomber;                 // the pawn it drives (the level's pawn of its colour when unset)
    engine::Vec2 waitDelay{0.25f, 1};            // a random wait, seconds, both ends included
    float stoppingDistance = 0.125f;             // from a path cell's centre at which it counts as reached
    float playerBombStoppingDistance = 0.45f;    // the same while the target is a rival
    float rotateSpeed = 5;                       // steering vector change per second

    // The seat set-up's call, once per match, before isActive is set.
    virtual void Init(Bombers& level);
    void OnUpdate(float dt) override;
    virtual void OnLateUpdate(float dt);
    // The seat went out: stops for good.
    virtual void Dead();
    // The match ended: pending searches complete and their buffers go; the bot stays flagged.
    virtual void Stop();
    // Completes the jobs and frees the buffers; a second call frees nothing.
    virtual void Dispose();
    // Waits for the jobs scheduled and not yet taken (the level, before it rewrites the copies).
    void CompleteJobs() const { _jobHandle.Complete(); }

    void OnGridChanged();
    void OnPlayerTouched();
    void OnForceRefresh();

    float StoppingDistance() const {
        return _target.type == TargetType::Player ? playerBombStoppingDistance : stoppingDistance;
    }
    const Target& CurrentTarget() const { return _target; }
    float WaitingTime() const { return _waitingTime; }
    bool Disposed() const { return _disposed; }
    bool Pending() const { return _targetRefreshed || _safeZoneRefreshed; }
    bool SafeZoned() const { return _safeZoned; }

    void OnDestroy() override;

protected:
    Bomber* Pawn() const;
    void UpdateAI();
    void LateUpdateAI(float dt);
    void RefreshPlayersGrid();
    void Complete();
    void StartWait(float time);
    bool HasPlayer(Cell point) const;
    // The last safe-zone answer was taken in this frame or the previous one.
    bool SafeZoneFresh() const;
    void Unsubscribe();
    bool Running() const;

    engine::Ref<Bombers> _level;
    Target _target;
    float _waitingTime = 0;
    bool _safeZoned = false;
    std::vector<Cell> _anotherPlayersGrid;
    std::vector<bool> _anotherPlayersIced;
    Cell _selfPoint{};
    bool _wantRefreshTarget = false;
    bool _wantSafeZone = false;
    engine::JobHandle _jobHandle;
    FindTargetJob _findTargetJob;
    engine::JobHandle _findTargetHandle;
    CheckSafeZone _checkSafeZone;
    engine::JobHandle _checkSafeHandle;

    // The jobs' buffers, owned here and written only by this bot's jobs.
    struct Buffers {
        TargetType targetType = TargetType::None;
        Cell targetPoint{};
        std::vector<Cell> targetPath;
        bool safeZone = false;
    };
    std::unique_ptr<Buffers> _buffers;
    bool _disposed = true;
    std::unique_ptr<std::vector<NativePlayer>> _anotherPlayers;  // the rivals of one frame's jobs
    bool _targetRefreshed = false;
    bool _safeZoneRefreshed = false;
    long long _safeZoneRefreshedFrame = -10;

    engine::Subscription _gridSub = 0, _touchSub = 0, _refreshSub = 0;
    engine::Ref<Bomber> _subscribedPawn;
};

} // namespace Quorrel::Frolix::Games::Bomber
