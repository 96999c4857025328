/*
 * Runs a bomb from laying or throw to its blast, and plays the blast's streaks. Spawn books the
 * cell and lights the fuse at once, while Fly leaves the target unbooked until Flight lands there
 * and either books it or blows up. While the bomb lies or slides, MoveTo keeps _grid and the
 * level's grid in step with the physics body. Destroy ends both paths: it takes the bomb off the
 * grid, walks the rays from _grid and sets off other bombs by calling their Destroy from inside
 * its own.
 */
#include "games/arena/bombers/Bomb.h"

#include <algorithm>

#include "core/camera/CameraFollow.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/bombers/Bombers.h"

namespace Quorrel::Frolix::Games::Bomber {

namespace {
std::string CellText(Cell c) { return std::to_string(c.x) + ", " + std::to_string(c.y); }
} // namespace

void Bomb::Initialize(Bombers& level) { _bombers = &level; }

// Asked of the owner at the time of the blast, not stored at laying, so a reach that changes while
// the fuse burns counts. Without an owner it is 0 and the rays cover no cells.
int Bomb::ExplosionLength() const {
    const Bomber* owner = _bomber.Get();
    return owner ? owner->ExplosionLength() : 0;
}

const BomberPlayer* Bomb::IgnoredPlayer() const {
    if (!_ignorePlayer || !_bombers) return nullptr;
    return _bombers->FindSeat(*_ignorePlayer);
}

void Bomb::Place(engine::Vec2 position) {
    Body()->SetPosition({position, 0});
    if (auto* rb = rigidBody2D.Get()) {
        rb->SetPosition(position);
        // A belt's move still pending from before (the bomb blew on a belt and came back from
        // the pool) would carry it back there at the next step.
        rb->MovePosition(position);
        rb->SetVelocity({});
    }
}

void Bomb::SetLayer(const std::string& layer) {
    for (auto& r : renderers)
        if (r) r->sortingLayerName = layer;
}

void Bomb::SetEmitting(bool on) {
    if (auto* trail = trailRenderer.Get()) {
        // Only a switch from off to on clears the trail, so no streak is drawn from where it last
        // stopped, and a second push during a slide keeps the trail it has.
        if (on && !trail->emitting) trail->Clear();
        trail->emitting = on;
    }
}

// The bomb is reused, so whatever its last life left behind (slide, flight, magnet reports,
// ignored pawn) is reset before the new cell is booked. It is placed before WalkOff starts,
// because that routine measures from the bomb's position.
void Bomb::Spawn(Cell grid, Bomber& bomber, std::function<void()> destroyCallback) {
    SetEmitting(false);
    _isPunched = false;
    _flying = false;
    _magnets.clear();
    ClearIgnore();
    _grid = grid;
    _player = bomber.player;
    _bomber = &bomber;
    _destroyCallback = std::move(destroyCallback);
    if (_bombers) _bombers->SetOccupant(grid, this, this);
    Place(_bombers ? _bombers->CalculateNearestGridPosition(grid) : engine::Vec2{});
    if (collider2d) collider2d->SetEnabled(true);
    gameObject().SetActive(true);
    StartRoutine(WalkOff(grid));
    if (_bombers) _bombers->GridDirty(false);
    SetLayer(groundLayer);
    StartRoutine(Fuse());
}

engine::Routine Bomb::Fuse() {
    float t = 0;
    while (t <= explosionTime) {
        t += engine::Time::deltaTime();
        if (auto* m = mainBody.Get()) {
            // Halfway through a 3 second fuse the curve is read at 0.5. The last pass can read it
            // slightly past 1, as t is advanced before the division.
            const float k = scaleCurve.Evaluate(explosionTime > 0 ? t / explosionTime : 1);
            m->SetLocalScale({k, k, k});
        }
        co_await engine::NextFrame();
    }
    if (auto* m = mainBody.Get()) m->SetLocalScale({1, 1, 1});
    Destroy();
}

// The centre distance at which the two circles just touch: radii of 0.4 and 0.5 at scale 1 give
// 0.9. Only the x scale is used, and a missing collider counts as 0.
float Bomb::Reach(const BomberPlayer& seat) const {
    const Bomber* pawn = seat.Pawn();
    const auto* pawnCollider = pawn ? pawn->Collider() : nullptr;
    const float pawnReach = pawnCollider ? pawnCollider->radius() * pawn->Body()->localScale().x : 0;
    const float ownReach = collider2d ? collider2d->radius() * Body()->localScale().x : 0;
    return pawnReach + ownReach;
}

// Lets a pawn that overlaps the bomb walk off it: collision between the two is off until their
// centres are further apart than their reach. Only the nearest pawn in the cell gets this; the
// others collide as usual.
engine::Routine Bomb::WalkOff(Cell cell) {
    if (!_bombers || !rigidBody2D) co_return;
    const auto seats = _bombers->Item(cell);
    const BomberPlayer* nearest = nullptr;
    float best = 0;
    const engine::Vec2 own = rigidBody2D->position();
    for (const BomberPlayer* seat : seats) {
        const Bomber* pawn = seat->Pawn();
        if (!pawn || !pawn->RigidBody()) continue;
        const float d = engine::Vec2::Distance(pawn->RigidBody()->position(), own);
        if (!nearest || d < best) {
            nearest = seat;
            best = d;
        }
    }
    if (!nearest) co_return;
    const float reach = Reach(*nearest);
    if (best > reach) co_return;
    const Players colour = nearest->player;
    engine::Ref<Bomber> pawn(nearest->Pawn());
    _ignorePlayer = colour;
    _ignoredCollider = pawn->Collider();
    if (collider2d && _ignoredCollider) engine::Physics2D::IgnoreCollision(*collider2d, *_ignoredCollider, true);
    while (true) {
        co_await engine::NextFrame();
        // ClearIgnore, called from a blast for instance, empties _ignorePlayer, and that ends this
        // wait too.
        if (!_ignorePlayer) co_return;
        if (!pawn || !pawn->RigidBody() ||
            engine::Vec2::Distance(pawn->RigidBody()->position(), rigidBody2D->position()) > reach) {
            ClearIgnore();
            co_return;
        }
    }
}

// Collision has to be switched back on before the collider is forgotten, or the pair would go on
// passing through each other when the bomb is laid again. Does nothing when no pawn is ignored.
void Bomb::ClearIgnore() {
    if (!_ignorePlayer) return;
    if (collider2d && _ignoredCollider) engine::Physics2D::IgnoreCollision(*collider2d, *_ignoredCollider, false);
    _ignorePlayer.reset();
    _ignoredCollider = nullptr;
}

void Bomb::Destroy() {
    if (!IsActive()) return;  // once per laying or throw
    SetEmitting(false);
    _isPunched = false;
    _flying = false;
    // Going inactive and leaving the grid before the rays start is what ends a chain: when bomb A
    // sets off B, B's ray back finds A's cell cleared, and a second call on A returns at the top.
    gameObject().SetActive(false);
    // Clears the cell only if this bomb holds it. One that blows on landing never booked its
    // target, so the occupant there keeps its booking.
    if (_bombers) _bombers->ClearOccupantIf(_grid, this);
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
    if (!_bombers) return;
    // A zero step stays on the bomb's own cell, so the pawns there are hit as well. The count is
    // of no use here and is dropped.
    GetExplosionLength({0, 0});
    const int left = GetExplosionLength({-1, 0});
    const int right = GetExplosionLength({1, 0});
    const int up = GetExplosionLength({0, 1});
    const int down = GetExplosionLength({0, -1});
    _bombers->GridDirty(true);
    const float s = _bombers->BlockSize();
    if (auto* effect = _bombers->GetBombExplosion())
        effect->Show({_bombers->CalculateNearestGridPosition(_grid), 0},
                     Sides{float(left) * s, float(right) * s, float(up) * s, float(down) * s});
    ClearIgnore();
    // The callback is moved out and the member emptied before the call, so it runs once even if it
    // lays this same bomb again. By then the blast is complete and the bomb is off the grid.
    if (auto callback = std::move(_destroyCallback)) {
        _destroyCallback = nullptr;
        callback();
    }
}

// Counts the cells one ray covers. With a reach of 3, a wall in the second cell gives 1, a brick
// there gives 2 and ends the ray, and a bomb there is set off and the ray goes on to 3 if the last
// cell is free.
int Bomb::GetExplosionLength(Cell step) {
    Cell cell = _grid;
    int count = 0;
    for (int i = 0; i < ExplosionLength(); ++i) {
        cell = cell + step;
        if (!_bombers->Inside(cell)) break;
        // Comes before the occupant check, so a pawn is hit even in a cell whose occupant stops
        // the ray.
        for (const BomberPlayer* seat : _bombers->Item(cell)) _bombers->Dead(seat->player, _player);
        IDestroy* occupant = _bombers->OccupantAt(cell);
        if (!occupant) {
            ++count;
            continue;
        }
        if (!occupant->CanDestroy() || occupant == this) break;
        const bool bomb = dynamic_cast<Bomb*>(occupant) != nullptr;
        // For a bomb this runs its whole blast before the current ray goes on, so a brick cleared
        // by that blast no longer stops this ray.
        occupant->Destroy();
        ++count;
        if (!bomb) break;
    }
    return count;
}

// Only starts the slide. FixedUpdate rebooks the cells along the way, and a collision ends it
// through Stop or Destroy.
void Bomb::Push(Cell direction, float speed) {
    SetEmitting(true);
    _isPunched = true;
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity(engine::Vec2{float(direction.x), float(direction.y)} * speed);
}

void Bomb::Stop() {
    if (auto* rb = rigidBody2D.Get()) rb->SetVelocity({});
    // Snaps to the last cell the bomb was booked on, which can lie behind the body if MoveTo
    // refused the cell ahead.
    if (_bombers) Place(_bombers->CalculateNearestGridPosition(_grid));
    _isPunched = false;
    SetEmitting(false);
}

// Books the bomb on a new cell: only onto a free one, and its old cell is cleared only where
// it still holds the bomb (else the bomb stays booked where it was).
void Bomb::MoveTo(Cell cell) {
    if (!_bombers || cell == _grid || !_bombers->Inside(cell)) return;
    if (IDestroy* there = _bombers->OccupantAt(cell); there && there != this) return;
    _bombers->ClearOccupantIf(_grid, this);
    _grid = cell;
    _bombers->SetOccupant(cell, this, this);
    _bombers->GridDirty(false);
}

void Bomb::FixedUpdate() {
    if (!_isPunched || !_bombers || !rigidBody2D) return;
    MoveTo(_bombers->CalculateNearestGrid(rigidBody2D->position()));
}

void Bomb::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider) return;
    engine::GameObject& other = collision.collider->gameObject();
    // A sliding bomb blows up on a pawn of another colour or on another ball, ignores its own
    // colour's pawn and stops at anything else.
    if (_isPunched) {
        if (other.CompareTag("Player")) {
            const Bomber* pawn = other.GetComponent<Bomber>();
            if (pawn && pawn->player != _player) {
                Destroy();
                return;
            }
        } else if (other.CompareTag("Ball")) {
            Destroy();
            return;
        } else {
            Stop();
        }
    }
    // Here the scene shows an obstacle where the grid has none. The grid is taken as right: the
    // stray object is logged and switched off.
    if (_bombers && other.CompareTag("Obstacle")) {
        const engine::Vec2 p = other.transform().position().xy();
        if (_bombers->GridIsEmpty(p) && other.GetComponent<IDestroy>()) {
            const Cell c = _bombers->CalculateNearestGrid(p);
            engine::Log::Warning("Have IDestroy object at empty grid position! Position: [" + std::to_string(p.x) + ", " +
                                 std::to_string(p.y) + "], Grid: [" + CellText(c) + "]");
            other.SetActive(false);
        }
    }
}

// ---- Magnets, belts, flight. ----

void Bomb::AddMagnet(MagnetInfo info) {
    _magnets.push_back(info);
    // Only the first report starts the routine; later ones in the same frame join the list it will
    // read. Reports to an inactive bomb stay in the list until Spawn or Fly empties it, otherwise
    // the size would never be 1 again.
    if (_magnets.size() == 1 && IsActive()) StartRoutine(EvaluateMagnets());
}

engine::Routine Bomb::EvaluateMagnets() {
    co_await engine::EndOfFrame();
    // Emptied before the verdict, so the next report counts as a first one and starts a new round.
    const auto reports = std::move(_magnets);
    _magnets.clear();
    if (reports.empty()) co_return;
    const auto nearest = std::min_element(reports.begin(), reports.end(),
                                          [](const MagnetInfo& a, const MagnetInfo& b) { return a.Distance < b.Distance; });
    const auto ties = std::count_if(reports.begin(), reports.end(),
                                    [&](const MagnetInfo& m) { return m.Distance == nearest->Distance; });
    // Distances 2 and 4 pull towards the magnet at 2. With 2 and 2 neither wins and the bomb stays
    // put.
    if (ties == 1) Push(nearest->Direction, moveSpeed);
}

bool Bomb::CanMoved(const engine::Collider2D& belt) {
    // An ice block that froze over the bomb holds its cell: the bomb stays under it.
    if (_isPunched || _flying || !rigidBody2D || !_bombers || _bombers->OccupantAt(_grid) != this) return false;
    // The bomb's position must lie on the belt; touching it with an edge is not enough.
    return belt.OverlapPoint(rigidBody2D->position());
}

void Bomb::AddMove(engine::Vec2 move) {
    if (!rigidBody2D || !_bombers) return;
    engine::Vec2 to = rigidBody2D->position() + move;
    // A belt carries a bomb no further than its cell's middle when the cell ahead is taken (a
    // wall, a brick, another bomb): it never slides into what it cannot be booked on.
    const engine::Vec2 centre = _bombers->CalculateNearestGridPosition(_grid);
    const auto blocked = [this](Cell ahead) {
        const IDestroy* there = _bombers->OccupantAt(ahead);
        return !_bombers->Inside(ahead) || (there && there != this);
    };
    if (move.x != 0) {
        const int step = move.x > 0 ? 1 : -1;
        // With the middle at x = 4 and a wall to the right, a move to 4.1 is cut back to 4, while
        // one to 3.9 stands because the middle is not yet passed. Multiplying by step makes the
        // same test work leftwards.
        if ((to.x - centre.x) * float(step) > 0 && blocked({_grid.x + step, _grid.y})) to.x = centre.x;
    }
    if (move.y != 0) {
        const int step = move.y > 0 ? 1 : -1;
        if ((to.y - centre.y) * float(step) > 0 && blocked({_grid.x, _grid.y + step})) to.y = centre.y;
    }
    rigidBody2D->MovePosition(to);
    // Booked from the target, since MovePosition takes effect only at the physics step and the
    // body still reports its old place.
    MoveTo(_bombers->CalculateNearestGrid(to));
}

void Bomb::Fly(Cell startGrid, Cell endGrid, Bomber& bomber) {
    SetEmitting(false);
    _isPunched = false;
    _magnets.clear();
    ClearIgnore();
    const engine::Vec2 from = _bombers ? _bombers->CalculateNearestGridPosition(startGrid) : engine::Vec2{};
    // Set to the target although nothing is booked there yet, because Flight reads its destination
    // from _grid.
    _grid = endGrid;
    _player = bomber.player;
    _bomber = &bomber;
    _destroyCallback = nullptr;
    Place(from);
    // With the collider off, the bomb passes over walls, bricks and pawns on its way.
    if (collider2d) collider2d->SetEnabled(false);
    _flying = true;
    gameObject().SetActive(true);
    StartRoutine(Flight());
}

engine::Routine Bomb::Flight() {
    SetEmitting(true);
    const engine::Vec2 from = Body()->position().xy();
    const engine::Vec2 to = _bombers ? _bombers->CalculateNearestGridPosition(_grid) : from;
    SetLayer(flyLayer);
    // 4 units at a flySpeed of 8 take 0.5 seconds. A speed of zero or less gives a time of 0, and
    // the bomb lands after one frame.
    const float time = flySpeed > 0 ? engine::Vec2::Distance(from, to) / flySpeed : 0;
    float t = 0;
    while (t <= time) {
        t += engine::Time::deltaTime();
        const float k = time > 0 ? t / time : 1;
        if (auto* m = mainBody.Get()) {
            const float scale = flyScaleCurve.Evaluate(k);
            m->SetLocalScale({scale, scale, scale});
        }
        const engine::Vec2 p = engine::Vec2::Lerp(from, to, std::clamp(k, 0.f, 1.f));
        Body()->SetPosition({p, 0});
        if (auto* rb = rigidBody2D.Get()) rb->SetPosition(p);
        co_await engine::NextFrame();
    }
    SetEmitting(false);
    _isPunched = false;
    _flying = false;
    Body()->SetPosition({to, 0});
    if (auto* m = mainBody.Get()) m->SetLocalScale({1, 1, 1});
    SetLayer(groundLayer);
    // Checked on landing, as the cell may have been taken during the flight. The blast's zero step
    // then also hits whatever stands there.
    if (!_bombers || _bombers->OccupantAt(_grid)) {
        Destroy();
        co_return;
    }
    Place(to);
    if (collider2d) collider2d->SetEnabled(true);
    // A pawn may be standing where the bomb lands, so it gets the same chance to walk off as after
    // a laying.
    StartRoutine(WalkOff(_grid));
    _bombers->SetOccupant(_grid, this, this);
    _bombers->GridDirty(false);
    StartRoutine(Fuse());
}

// ---- The explosion's look. ----

void BombExplosionEffect::Show(engine::Vec3 position, Sides sides) {
    (body ? body.Get() : &transform())->SetPosition(position);
    gameObject().SetActive(true);
    for (Line* line : {&horizontalLine, &verticalLine})
        if (line->go) {
            line->go->SetActive(false);
            if (auto* trail = line->go->GetComponent<engine::TrailRenderer>()) trail->Clear();  // the last blast's streak
        }
    StartRoutine(Play(sides));
}

engine::Routine BombExplosionEffect::Play(Sides sides) {
    if (auto* rig = Framework::CameraFollow::Existing()) rig->Shake(explosionShakeFactor, 0.2f);
    co_await engine::NextFrame();
    // The lines are put at their starting ends while still hidden and jump to the far ends one
    // frame after they are shown, so the trail draws the streak between. With left 2, right 3 and
    // both additions 0.5, the horizontal one runs from -2.5 to 3.5; the vertical one runs from top
    // to bottom.
    if (horizontalLine.body) horizontalLine.body->SetLocalPosition({-(sides.left + startAdd), 0, 0});
    if (verticalLine.body) verticalLine.body->SetLocalPosition({0, sides.up + startAdd, 0});
    for (Line* line : {&horizontalLine, &verticalLine})
        if (line->go) line->go->SetActive(true);
    co_await engine::NextFrame();
    if (horizontalLine.body) horizontalLine.body->SetLocalPosition({sides.right + endAdd, 0, 0});
    if (verticalLine.body) verticalLine.body->SetLocalPosition({0, -(sides.down + endAdd), 0});
    co_await engine::Seconds(hideTime);
    gameObject().SetActive(false);
}

} // namespace Quorrel::Frolix::Games::Bomber
