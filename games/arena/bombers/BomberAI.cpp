/*
 * Plans and steers a bot's pawn in two steps per frame. OnUpdate() notes the cells of the pawn and
 * its rivals and, when a refresh was asked for, schedules the target search and the safe-zone
 * check. OnLateUpdate() completes them, takes the answers out of _buffers, walks the path and
 * calls Complete() at its end. Complete() and the event handlers do not search themselves: they
 * set _wantRefreshTarget or _wantSafeZone, which a later OnUpdate() serves. Init() must come first
 * because it makes the buffers, and Dispose() completes the jobs before it frees what they point
 * to.
 */
#include "games/arena/bombers/BomberAI.h"

#include <cmath>
#include <stdexcept>

#include "core/SaveManager.h"
#include "engine/base/Random.h"
#include "engine/base/XorShift32.h"
#include "engine/core/Time.h"
#include "games/arena/bombers/Bomber.h"
#include "games/arena/bombers/Bombers.h"

namespace Quorrel::Frolix::Games::Bomber {

// ---- Set-up and stopping. ----

void BomberAI::Init(Bombers& level) {
    // Runs before _level is replaced, because it detaches from the level and pawn of the previous
    // Init(); otherwise a second Init() would leave two sets of handlers.
    Unsubscribe();
    _level = &level;
    if (!bomber) bomber = level.FindPawn(player);
    _gridSub = level.OnGridChanged.Subscribe([this] { OnGridChanged(); });
    if (Bomber* pawn = bomber.Get()) {
        // Remembered apart from `bomber`, so that Unsubscribe() detaches from the pawn that was
        // subscribed to even if `bomber` is set to another one later.
        _subscribedPawn = pawn;
        _touchSub = pawn->OnPlayerTouched.Subscribe([this] { OnPlayerTouched(); });
        _refreshSub = pawn->OnForceRefresh.Subscribe([this] { OnForceRefresh(); });
    }
    _buffers = std::make_unique<Buffers>();
    _target = Target{};
    _disposed = false;
    _waitingTime = 0;
    _safeZoned = false;
    _wantRefreshTarget = _wantSafeZone = _targetRefreshed = _safeZoneRefreshed = false;
    // Far enough back that SafeZoneFresh() is false from the first frame on: at frame 0 the
    // difference is already 10.
    _safeZoneRefreshedFrame = -10;
}

Bomber* BomberAI::Pawn() const { return bomber.Get(); }

// Zeroes the subscriptions it drops, so a repeated call finds nothing to detach.
void BomberAI::Unsubscribe() {
    if (Bombers* level = _level.Get(); level && _gridSub) level->OnGridChanged.Unsubscribe(_gridSub);
    if (Bomber* pawn = _subscribedPawn.Get()) {
        if (_touchSub) pawn->OnPlayerTouched.Unsubscribe(_touchSub);
        if (_refreshSub) pawn->OnForceRefresh.Unsubscribe(_refreshSub);
    }
    _gridSub = _touchSub = _refreshSub = 0;
    _subscribedPawn = nullptr;
}

void BomberAI::Dead() {
    Unsubscribe();
    Dispose();
}

void BomberAI::Stop() {
    if (isActive) Unsubscribe();
    Dispose();
}

// The jobs hold raw pointers into _buffers and _anotherPlayers, so they must be complete before
// either is released.
void BomberAI::Dispose() {
    _jobHandle.Complete();
    _findTargetHandle.Complete();
    _checkSafeHandle.Complete();
    _anotherPlayers.reset();
    _targetRefreshed = _safeZoneRefreshed = false;
    if (!_disposed) {
        _buffers.reset();
        _disposed = true;
    }
}

void BomberAI::OnDestroy() {
    Unsubscribe();
    Dispose();
    ArenaBot::OnDestroy();
}

// Gate of both ticks. The _disposed test also protects the steps behind it, which use _buffers
// without a null check.
bool BomberAI::Running() const {
    const Bombers* level = _level.Get();
    return level && level->GameStarted() && !level->GamePaused() && isActive && !_disposed && Pawn();
}

// ---- The decision step. ----

void BomberAI::OnUpdate(float) {
    // A waiting or iced pawn schedules nothing, but the _want flags stay set and are served in the
    // first tick after that.
    if (!Running() || _waitingTime > 0 || Pawn()->Iced()) return;
    _selfPoint = _level->CalculateNearestGrid(Pawn()->Body()->position().xy());
    UpdateAI();
}

// Fills two parallel lists, one entry per rival still in play; the same index must mean the same
// rival in both.
void BomberAI::RefreshPlayersGrid() {
    _anotherPlayersGrid.clear();
    _anotherPlayersIced.clear();
    for (const auto& seat : _level->Seats()) {
        if (seat.player == player || seat.dead) continue;
        const Bomber* pawn = seat.Pawn();
        if (!pawn) continue;
        _anotherPlayersGrid.push_back(_level->CalculateNearestGrid(pawn->Body()->position().xy()));
        _anotherPlayersIced.push_back(pawn->Iced());
    }
}

void BomberAI::UpdateAI() {
    const auto* grid = _level->NativeGrid();
    const auto* destroyGrid = _level->NativeDestroyGrid();
    if (!grid || !destroyGrid) return;
    // Done before the early return below, because HasPlayer() reads these lists in the late step
    // and in the events even in frames that schedule no job.
    RefreshPlayersGrid();
    if (!_wantRefreshTarget && !_wantSafeZone) return;
    // Jobs of a frame whose late step did not run (a pause) still use the buffers: they finish
    // before the buffers are handed on.
    _jobHandle.Complete();

    // A fresh list for this frame's jobs, which read it through a raw pointer; the late step
    // releases it once they are complete.
    _anotherPlayers = std::make_unique<std::vector<NativePlayer>>();
    for (std::size_t i = 0; i < _anotherPlayersGrid.size(); ++i)
        _anotherPlayers->push_back({_anotherPlayersGrid[i], bool(_anotherPlayersIced[i])});
    // The search reads these two as its current target. The buffer's targetPath is not refilled
    // here: it still holds the whole path of the last search, not the shortened one in _target.
    _buffers->targetType = _target.type;
    _buffers->targetPoint = _target.point;

    const Bomber& pawn = *Pawn();
    _checkSafeZone = CheckSafeZone{_level->levelWidth, _level->levelHeight, _selfPoint, pawn.ExplosionLength(),
                                   grid, _anotherPlayers.get(), &_buffers->safeZone};
    // A target search brings the safe-zone check along, so both requests are cleared and both
    // answers marked as due. A request for the check alone takes the cheaper branch below.
    if (_wantRefreshTarget) {
        // Drawn here, in the order the bots schedule, so a run replays by its seed; the
        // generator of the search sticks at 0.
        std::uint32_t seed = engine::Random::NextUInt();
        while (seed == 0) seed = engine::Random::NextUInt();
        _findTargetJob = FindTargetJob{_level->levelWidth,
                                       _level->levelHeight,
                                       _selfPoint,
                                       General::Common::SaveManager::Settings().difficult,
                                       seed,
                                       grid,
                                       destroyGrid,
                                       _anotherPlayers.get(),
                                       &_buffers->targetType,
                                       &_buffers->targetPoint,
                                       &_buffers->targetPath};
        _wantRefreshTarget = _wantSafeZone = false;
        _targetRefreshed = _safeZoneRefreshed = true;
        // The lambdas point at the member jobs, not at copies, so _findTargetJob and
        // _checkSafeZone must not be written again until the handle completes.
        FindTargetJob* find = &_findTargetJob;
        CheckSafeZone* check = &_checkSafeZone;
        // Searches of a small grid: they run at once rather than through a worker.
        _findTargetHandle = engine::Jobs::Schedule([find] { find->Execute(); }, {}, engine::JobSize::Small);
        _checkSafeHandle = engine::Jobs::Schedule([check] { check->Execute(); }, {}, engine::JobSize::Small);
        // One handle for both jobs, so the late step and CompleteJobs() need to wait on _jobHandle
        // alone.
        _jobHandle = engine::Jobs::Combine({_findTargetHandle, _checkSafeHandle});
    } else {
        _wantSafeZone = false;
        _safeZoneRefreshed = true;
        CheckSafeZone* check = &_checkSafeZone;
        _checkSafeHandle = engine::Jobs::Schedule([check] { check->Execute(); }, {}, engine::JobSize::Small);
        _jobHandle = _checkSafeHandle;
    }
}

// ---- The late step. ----

void BomberAI::OnLateUpdate(float dt) {
    if (!Running()) return;
    // Counted down before the ice test, so a wait runs on while the pawn is frozen; a paused match
    // stops it through Running(). The frame that uses up the wait still returns, and planning
    // resumes in the next OnUpdate().
    if (_waitingTime > 0) {
        _waitingTime -= dt;
        return;
    }
    if (Pawn()->Iced()) return;
    LateUpdateAI(dt);
}

// Takes due answers first, then steers one frame along the path, then checks whether the target
// still makes sense.
void BomberAI::LateUpdateAI(float dt) {
    if (!_level->NativeGrid() || !_level->NativeDestroyGrid()) return;
    Bomber& pawn = *Pawn();
    if (_targetRefreshed || _safeZoneRefreshed) {
        _jobHandle.Complete();
        _safeZoned = _buffers->safeZone;
        // The frame in which the answer is taken, from which SafeZoneFresh() measures its age.
        _safeZoneRefreshedFrame = (long long)engine::Time::frameCount();
        if (_targetRefreshed) {
            _targetRefreshed = _safeZoneRefreshed = false;
            // An empty path means no target or no way to it. _target is left alone: after a random
            // wait the pawn goes on with what remains of its old path, or passes through
            // Complete() if nothing does.
            if (_buffers->targetPath.empty()) {
                StartWait(0);
                _anotherPlayers.reset();
                return;
            }
            _target.type = _buffers->targetType;
            _target.point = _buffers->targetPoint;
            _target.path = _buffers->targetPath;
            // A new path begins with the start cell. Dropping it spares the pawn a step back to
            // the centre of the cell it is on: (3,3),(4,3) becomes (4,3). A path of one cell is
            // kept, so the pawn still walks to that centre before Complete() runs.
            if (_target.path.size() > 1 && _target.path.front() == _selfPoint) _target.path.erase(_target.path.begin());
        } else {
            _safeZoneRefreshed = false;
        }
        _anotherPlayers.reset();
    }

    if (!_target.path.empty()) {
        const engine::Vec2 at = pawn.Body()->position().xy();
        engine::Vec2 next = _level->CalculateNearestGridPosition(_target.path.front());
        if (engine::Vec2::Distance(at, next) < StoppingDistance()) {
            _target.path.erase(_target.path.begin());
            if (_target.path.empty()) {
                // Returns right after, so Complete() is not run a second time by the empty-path
                // test further down.
                Complete();
                return;
            }
            next = _level->CalculateNearestGridPosition(_target.path.front());
        }
        const engine::Vec2 delta = next - at;
        const engine::Vec2 want = delta.Length() < 0.00001f ? engine::Vec2{} : delta.Normalized();
        const engine::Vec2 cur = pawn.Body()->up();
        const bool zero = want.Length() < 0.00001f || cur.Length() < 0.00001f;
        // A right angle or more gives a dot product of 0 or less and is taken at once, so the
        // corners of a cell path are not cut by a slow turn.
        if (zero || engine::Vec2::Dot(cur, want) > 0) {
            // Turns below a right angle are smoothed: the vector moves towards the wanted one.
            const engine::Vec2 diff = want - cur;
            const float step = rotateSpeed * dt;
            const float d = diff.Length();
            // With rotateSpeed 5 and dt 0.02 the step is 0.1: from (0,1) towards (0.6,0.8), 0.63
            // away, the direction becomes about (0.09,0.97). A gap within the step snaps to the
            // wanted vector, so it cannot overshoot.
            pawn.SetDirection(d <= step || d < 0.00001f ? want : cur + diff * (step / d));
        } else {
            pawn.SetDirection(want);
        }
    }
    // Repeats each frame while the path is empty, which is how a bomb waits for its check.
    // Complete() asks for it in frame 10, the job runs and is taken in frame 11, and this call
    // then finds the answer fresh and acts on it.
    if (_target.path.empty()) Complete();
    // A rival may walk off while the pawn is on its way; with none beside the target cell any
    // more, a new search is asked for.
    if (_target.type == TargetType::Player && !HasPlayer(_target.point)) {
        _target.type = TargetType::None;
        _wantRefreshTarget = true;
    }
}

// An answer taken in frame 100 holds in frames 100 and 101 and is stale from 102, since rivals and
// blast lines move on.
bool BomberAI::SafeZoneFresh() const {
    return (long long)engine::Time::frameCount() - _safeZoneRefreshedFrame <= 1;
}

// Acts on the reached target according to its type: lays a bomb, waits, or asks for a check or a
// new search. It may run in many frames in a row, so each branch must bear repeating.
void BomberAI::Complete() {
    Bomber& pawn = *Pawn();
    pawn.SetDirection({});
    const bool bombLeft = pawn.BombCount() < pawn.BombMax();
    switch (_target.type) {
    case TargetType::Safe:
        // A safe cell differs from the cases below just by this random rest before the next
        // search.
        StartWait(0);
        [[fallthrough]];
    case TargetType::None:
    case TargetType::Bonus:
        _target.type = TargetType::None;
        _wantRefreshTarget = true;
        break;
    case TargetType::DestroyOne:
    case TargetType::DestroyTwo:
    case TargetType::DestroyThree:
        // No bomb to lay yet: rests for a random time and keeps the target, so the count is looked
        // at again afterwards.
        if (!bombLeft) StartWait(0);
        else if (SafeZoneFresh()) {
            if (_safeZoned) pawn.Click();
            else StartWait(0.1f);
        } else {
            _wantSafeZone = true;
        }
        break;
    case TargetType::Player:
    case TargetType::IcedPlayer:
        // The rival must still be beside the target cell; if it left, or no bomb is available, a
        // new search is asked for instead of a wait.
        if (bombLeft && HasPlayer(_target.point)) {
            if (SafeZoneFresh()) {
                if (_safeZoned) pawn.Click();
                else StartWait(0.05f);
            } else {
                _wantSafeZone = true;
            }
        } else {
            _wantRefreshTarget = true;
        }
        break;
    default: throw std::out_of_range("BomberAI: target type out of range");
    }
}

// A time of 0 or less means a random one from waitDelay, 0.25 to 1 second by default. The
// direction is cleared because nothing steers the pawn during the wait, and it would walk on.
void BomberAI::StartWait(float time) {
    if (Bomber* pawn = Pawn()) pawn->SetDirection({});
    _waitingTime = time > 0 ? time : engine::Random::Range(waitDelay.x, waitDelay.y);
}

bool BomberAI::HasPlayer(Cell point) const {
    for (const Cell c : _anotherPlayersGrid)
        for (const Cell d : Bombers::Directions)
            if (c == Cell{point.x + d.x, point.y + d.y}) return true;
    return false;
}

// ---- Events. ----

void BomberAI::OnGridChanged() {
    // Tries a last bomb on the present cell if a hunted rival is beside it, before the target is
    // dropped. The cells compared are those noted in the last OnUpdate().
    Bomber* pawn = Pawn();
    if (isActive && pawn && _target.type == TargetType::Player && pawn->BombCount() < pawn->BombMax() &&
        HasPlayer(_selfPoint))
        pawn->Click();
    // Type None also forces a real search: for another type, Execute() may keep the last path if
    // it still looks safe.
    _target.type = TargetType::None;
    _wantRefreshTarget = true;
}

void BomberAI::OnPlayerTouched() {
    Bomber* pawn = Pawn();
    if (!pawn) return;
    // With a bomb to spare the touch is answered by a bomb, provided a fresh check says the pawn
    // can get out; a stale check is asked for again. Without one, the target is dropped and a new
    // search requested.
    if (pawn->BombCount() < pawn->BombMax()) {
        if (SafeZoneFresh()) {
            if (_safeZoned) {
                if (isActive) pawn->Click();
            } else {
                StartWait(0.1f);
            }
        } else {
            _wantSafeZone = true;
        }
    } else {
        _target.type = TargetType::None;
        _wantRefreshTarget = true;
    }
}

void BomberAI::OnForceRefresh() {
    // The remaining path is not cleared, so the pawn keeps walking it until the new search is
    // taken.
    _target.type = TargetType::None;
    _wantRefreshTarget = true;
}

// ---- The target search. ----

int BomberAI::FindTargetJob::Heuristic(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// Scales each 32-bit draw to its range by a multiply and a shift: a draw of 0x80000000 gives roll
// 50. The 64-bit product is needed because the 32-bit one would overflow. A count of 0 gives index
// 0, so the caller must not use it on an empty list.
void BomberAI::FindTargetJob::Draws(std::uint32_t seed, int count, int& roll, int& index) {
    const std::uint32_t s1 = engine::XorShift32::Step(seed);
    const std::uint32_t s2 = engine::XorShift32::Step(s1);
    roll = int((std::uint64_t(s1) * 100u) >> 32);
    index = int((std::uint64_t(s2) * std::uint64_t(count > 0 ? count : 0)) >> 32);
}

// With rolls 0 to 99, Easy takes the best target in 31 of 100 cases, Medium in 61 and Hard in 91;
// otherwise the caller picks by the random index.
bool BomberAI::FindTargetJob::TakesBest(Difficult difficult, int roll) {
    switch (difficult) {
    case Difficult::Easy: return roll <= 30;
    case Difficult::Medium: return roll <= 60;
    case Difficult::Hard: return roll <= 90;
    }
    return true;
}

// Gets the same roll as TakesBest(). On Easy and Medium a random pick and a path through danger
// therefore come together; on Hard, rolls 91 to 95 pick at random but keep to the safe path, and
// 96 to 99 ignore danger.
bool BomberAI::FindTargetJob::IgnoresDanger(Difficult difficult, int roll) {
    switch (difficult) {
    case Difficult::Easy: return roll >= 31;
    case Difficult::Medium: return roll >= 61;
    case Difficult::Hard: return roll >= 96;
    }
    return false;
}

// Writes `iced` just when a rival is found, so callers set it to false beforehand.
bool BomberAI::FindTargetJob::NativePlayerContains(Cell point, bool& iced) const {
    if (!anothePlayers) return false;
    for (const auto& p : *anothePlayers)
        if (p.position == point) {
            iced = p.iced;
            return true;
        }
    return false;
}

// One blocked, dangerous or rival-held cell rejects the whole path, the start cell included. An
// empty path is not safe, which makes the first run search.
bool BomberAI::FindTargetJob::IsSafePath(const std::vector<Cell>& path) const {
    if (path.empty()) return false;
    for (const Cell c : path) {
        if (!IsValid(c)) return false;
        const GridItem& g = (*grid)[std::size_t(Index(c))];
        bool iced = false;
        if (!g.walkable || g.dangerous || NativePlayerContains(c, iced)) return false;
    }
    return true;
}

// A pickup on the cell decides first, then the first rival met beside it, and bricks count after
// that. A cell with one brick and one rival next to it is thus Player or IcedPlayer, not
// DestroyOne.
BomberAI::TargetType BomberAI::FindTargetJob::GetType(int index, Cell point) const {
    if (index >= 0 && (*grid)[std::size_t(index)].bonus) return TargetType::Bonus;
    int count = 0;
    for (const Cell d : Directions) {
        const Cell n{point.x + d.x, point.y + d.y};
        bool iced = false;
        if (NativePlayerContains(n, iced)) return iced ? TargetType::IcedPlayer : TargetType::Player;
        if (!IsValid(n)) continue;
        const DestroyItem& item = (*destroyGrid)[std::size_t(Index(n))];
        if (!item.nullable && item.destroyable && !item.bomb) ++count;
    }
    switch (count) {
    case 1: return TargetType::DestroyOne;
    case 2: return TargetType::DestroyTwo;
    case 3: return TargetType::DestroyThree;
    default: return TargetType::Safe;
    }
}

std::vector<BomberAI::NativeTarget> BomberAI::FindTargetJob::FindTargets() const {
    std::vector<NativeTarget> targets;
    const std::size_t cells = std::size_t(width > 0 && height > 0 ? width * height : 0);
    // Cells index the maps directly, so a map smaller than width x height ends the search here
    // with no targets.
    if (!IsValid(playerPosition) || !grid || !destroyGrid || grid->size() < cells || destroyGrid->size() < cells)
        return targets;
    std::vector<Cell> frontier{playerPosition};
    std::vector<bool> visited(cells, false);
    visited[std::size_t(Index(playerPosition))] = true;
    const bool startDanger = (*grid)[std::size_t(Index(playerPosition))].dangerous;
    bool inDanger = startDanger;
    // The pawn's own cell is a target too, so it can lay a bomb where it stands, unless a blast
    // line crosses it.
    if (!inDanger) targets.push_back({GetType(Index(playerPosition), playerPosition), playerPosition});
    while (!frontier.empty()) {
        const Cell current = frontier.front();
        // Removes the front in constant time by moving the last cell into its place. The fill
        // therefore does not visit cells strictly by distance; SortTargets() does the ordering.
        frontier.front() = frontier.back();
        frontier.pop_back();
        if (current == playerPosition) inDanger = startDanger;
        for (const Cell d : Directions) {
            const Cell n{current.x + d.x, current.y + d.y};
            if (!IsValid(n)) continue;
            const std::size_t i = std::size_t(Index(n));
            if (visited[i] || !(*grid)[i].walkable) continue;
            // One flag serves the whole fill. A pawn that starts in danger may pass through
            // dangerous cells until the first cell free of danger is entered; from then on
            // dangerous cells are left out. Cells in danger do not become targets.
            if (inDanger) {
                frontier.push_back(n);
                visited[i] = true;
                inDanger = (*grid)[i].dangerous;
                if (!inDanger) targets.push_back({GetType(int(i), n), n});
            } else {
                if ((*grid)[i].dangerous) continue;
                frontier.push_back(n);
                visited[i] = true;
                targets.push_back({GetType(int(i), n), n});
            }
        }
    }
    return targets;
}

// Distance is the straight line from the pawn, not the length of the walk. Type outweighs it: a
// DestroyTwo 5 cells away comes before a DestroyOne next door.
void BomberAI::FindTargetJob::SortTargets(std::vector<NativeTarget>& targets) const {
    const auto distance = [this](Cell c) {
        const float dx = float(c.x - playerPosition.x), dy = float(c.y - playerPosition.y);
        return std::sqrt(dx * dx + dy * dy);
    };
    // A stable insertion sort: higher type first, then nearer first.
    for (std::size_t i = 1; i < targets.size(); ++i) {
        const NativeTarget t = targets[i];
        const float dt = distance(t.point);
        std::size_t j = i;
        while (j > 0) {
            const NativeTarget& prev = targets[j - 1];
            const bool before = int(prev.type) < int(t.type) || (prev.type == t.type && distance(prev.point) > dt);
            if (!before) break;
            targets[j] = prev;
            --j;
        }
        targets[j] = t;
    }
}

// A* with a cost of 1 per step. The Manhattan heuristic cannot exceed the steps still needed, so
// the path is a shortest one when the goal is taken from the open list.
bool BomberAI::FindTargetJob::FindShortestTargetPath(const NativeTarget& target, bool ignoreDangerous) {
    const std::size_t cells = std::size_t(width * height);
    const Cell start = playerPosition;
    const Cell goal = target.point;
    if (!IsValid(start) || !IsValid(goal)) return false;
    // A pawn already in a blast line must be allowed to cross danger, or it could not find a way
    // out.
    const bool allowDanger = ignoreDangerous || (*grid)[std::size_t(Index(start))].dangerous;
    constexpr int NoScore = -1;
    std::vector<Cell> open{start};
    std::vector<bool> closed(cells, false);
    std::vector<int> cameFrom(cells, -1);
    std::vector<int> g(cells, NoScore), f(cells, NoScore);
    g[std::size_t(Index(start))] = 0;
    f[std::size_t(Index(start))] = Heuristic(start, goal);
    while (!open.empty()) {
        std::size_t best = 0;
        for (std::size_t k = 1; k < open.size(); ++k)
            if (f[std::size_t(Index(open[k]))] < f[std::size_t(Index(open[best]))]) best = k;
        const Cell current = open[best];
        if (current == goal) {
            // The path from the start (included) to the goal (included).
            std::vector<Cell> back{current};
            // Follows cameFrom back to the start, whose entry of -1 ends the loop. A flat index
            // turns back into a cell by remainder and quotient: with width 10, 23 is (3,2).
            int at = cameFrom[std::size_t(Index(current))];
            while (at >= 0) {
                back.push_back({at % width, at / width});
                at = cameFrom[std::size_t(at)];
            }
            // Appends in walking order, so the caller has to hand over an empty targetPath, as
            // Execute() does.
            for (auto it = back.rbegin(); it != back.rend(); ++it) targetPath->push_back(*it);
            return true;
        }
        open[best] = open.back();
        open.pop_back();
        const int ci = Index(current);
        closed[std::size_t(ci)] = true;
        for (const Cell d : Directions) {
            const Cell n{current.x + d.x, current.y + d.y};
            if (!IsValid(n)) continue;
            const std::size_t ni = std::size_t(Index(n));
            if (closed[ni] || !(*grid)[ni].walkable) continue;
            if ((*grid)[ni].dangerous && !allowDanger) continue;
            const int tentative = g[std::size_t(ci)] + 1;
            // An equally long way is skipped too, so the first one found stays.
            if (g[ni] != NoScore && tentative >= g[ni]) continue;
            cameFrom[ni] = ci;
            g[ni] = tentative;
            f[ni] = Heuristic(n, goal) + tentative;
            // A cell already open is not added twice; its better score counts all the same,
            // because the scan reads f by cell.
            bool held = false;
            for (const Cell o : open) held = held || o == n;
            if (!held) open.push_back(n);
        }
    }
    return false;
}

void BomberAI::FindTargetJob::Execute() {
    if (!targetType || !targetPoint || !targetPath || !grid || !destroyGrid) return;
    // Keeps the last target and path if every cell of the path is still usable. The outputs stay
    // as they are, and the late step takes the same path again from its start.
    if (*targetType != TargetType::None && IsSafePath(*targetPath)) return;
    targetPath->clear();
    std::vector<NativeTarget> targets = FindTargets();
    // The path was cleared above, and that empty path is what tells the late step that nothing was
    // found.
    if (targets.empty()) return;
    SortTargets(targets);
    int roll = 0, index = 0;
    Draws(randomSeed, int(targets.size()), roll, index);
    // The list is not empty here, so the drawn index lies within it.
    const NativeTarget& pick = TakesBest(difficult, roll) ? targets.front() : targets[std::size_t(index)];
    if (FindShortestTargetPath(pick, IgnoresDanger(difficult, roll))) {
        *targetType = pick.type;
        *targetPoint = pick.point;
    } else {
        *targetType = TargetType::None;
        *targetPoint = playerPosition;
        targetPath->clear();
    }
}

// ---- The safe-zone check. ----

bool BomberAI::CheckSafeZone::NativePlayerContains(Cell point) const {
    if (!anothePlayers) return false;
    for (const auto& p : *anothePlayers)
        if (p.position == point) return true;
    return false;
}

// Marks the cells a bomb here would hit, then fills outwards from the pawn to the first cell
// beyond them. The answer is false from the start, so bad input or a dead end inside the blast
// counts as not safe.
void BomberAI::CheckSafeZone::Execute() {
    if (!safeZone) return;
    *safeZone = false;
    const std::size_t cells = std::size_t(width > 0 && height > 0 ? width * height : 0);
    if (!grid || grid->size() < cells || !IsValid(playerPosition)) return;
    std::vector<bool> blast(cells, false);
    blast[std::size_t(Index(playerPosition))] = true;
    // Each arm stops before the first blocked or rival-held cell. With length 2 at (3,3) in the
    // open, the blast covers x 1 to 5 and y 1 to 5 along the two axes, 9 cells.
    for (const Cell d : Directions)
        for (int j = 1; j <= explosionLength; ++j) {
            const Cell c{playerPosition.x + d.x * j, playerPosition.y + d.y * j};
            if (!IsValid(c) || !(*grid)[std::size_t(Index(c))].walkable || NativePlayerContains(c)) break;
            blast[std::size_t(Index(c))] = true;
        }
    std::vector<Cell> frontier{playerPosition};
    std::vector<bool> visited(cells, false);
    visited[std::size_t(Index(playerPosition))] = true;
    while (!frontier.empty()) {
        const Cell current = frontier.front();
        frontier.front() = frontier.back();
        frontier.pop_back();
        // The first cell outside the blast settles the answer by its own danger flag; if it is
        // dangerous, no other exit is tried.
        if (!blast[std::size_t(Index(current))]) {
            *safeZone = !(*grid)[std::size_t(Index(current))].dangerous;
            return;
        }
        for (const Cell d : Directions) {
            const Cell n{current.x + d.x, current.y + d.y};
            if (!IsValid(n)) continue;
            const std::size_t i = std::size_t(Index(n));
            // Danger and rivals do not stop this fill, so the way to the exit may lead through
            // either; what is not walkable does.
            if (visited[i] || !(*grid)[i].walkable) continue;
            frontier.push_back(n);
            visited[i] = true;
        }
    }
}

} // namespace Quorrel::Frolix::Games::Bomber
