/*
 * Runs the turns, the sliding block and the climbing view. Logic starts a routine that picks the
 * seat and sends a block; BlockLogic slides it until PutBlock, reached by a person's tap or at the
 * end of BotTurn, switches it off, settles the drop and calls Logic again unless play is over. The
 * routines share _slide, _active and _previous, and an inactive block ends their loops. Backdrop
 * objects are pooled, and each layer keeps the height for its next item, which placing and
 * climbing both advance. BuildBoard has to come first, since PutBlock does nothing without
 * _previous.
 */
#include "games/table/stacks/Stacks.h"

#include <algorithm>
#include <memory>

#include "core/Global.h"
#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "ui/game/Hand.h"
#include "ui/game/ScreenGame.h"

namespace Quorrel::Frolix::Games::Stacks {

using engine::Vec2;
using engine::Vec3;
using General::Common::SoundOneShot;
using General::Common::SoundType;
using General::Common::VibrationManager;
using General::Common::VibrationType;
using General::Enums::Global;

namespace {
// Stands in for the hand's move and press when no hand is on screen (a bare level in a test).
constexpr float kTapWithoutHand = 0.35f;
constexpr float kClimbSeconds = 0.5f;
// How far each backdrop layer climbs with one storey of the camera: the nearer, the less.
constexpr float kCloudClimb = 0.65f;
// With a storey of 1 the camera rises by 1 and a wall by 0.25, so on screen the wall sinks by
// 0.75, while a cloud sinks by only 0.35.
constexpr float kWallClimb = 0.25f;
constexpr float kBalkClimb = 0.125f;
constexpr int kCloudSortingOrder = -200;

// One transform's share of a climb: how far it goes and how far it has gone.
struct Lift {
    engine::Ref<engine::Transform> transform;
    float dy = 0;
    float done = 0;
};

// Moves each transform up by its dy over the duration, adding to whatever else moves it meanwhile
// (a cloud drifts on x, a second climb may start before the first ends). One tween eases them
// all, in their order, each by the value a tween of its own from 0 to its dy would reach.
void Climb(std::vector<Lift> lifts, float duration) {
    if (lifts.empty()) return;
    engine::Tween::Float(0, 1, duration, [lifts = std::move(lifts)](float eased) mutable {
        for (Lift& l : lifts) {
            const float v = 0.f + l.dy * eased;
            auto* tr = l.transform.Get();
            if (tr && !tr->gameObject().IsDestroying()) {
                Vec3 p = tr->position();
                // Only the part not yet applied is added. With dy 1 and eased going from 0.3 to
                // 0.5, this call adds 0.2; setting an absolute height would wipe out an
                // overlapping climb.
                p.y += v - l.done;
                tr->SetPosition(p);
            }
            l.done = v;
        }
    });
}

bool IsActive(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

// Corners from (min x, min y) round by the left side, relative to the centre.
std::vector<Vec2> PolygonVertices(const Bounds2D& bounds) {
    // The corners are relative to the centre because the block's transform is placed there. A base
    // of 8 by 1 gives corners from (-4, -0.5) to (4, 0.5), wherever it stands.
    const Vec2 lo = bounds.min() - bounds.center(), hi = bounds.max() - bounds.center();
    return {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
}

std::shared_ptr<engine::Mesh> PolygonMesh(const std::vector<Vec2>& vertices, engine::Color fillColor) {
    return engine::Mesh::FromPolygon(vertices, fillColor);
}
} // namespace

// --- Board and backdrop ---

float Stacks::HalfHeight() const {
    auto* cam = cameraG.Get();
    return cam ? cam->orthographicSize : 5.f;
}

float Stacks::HalfWidth() const {
    auto* cam = cameraG.Get();
    // The fallbacks match each other: without a camera the view is 5 units high each way at 16:9,
    // about 8.9 units to either side.
    return cam ? cam->orthographicSize * cam->aspect() : 5.f * 16.f / 9.f;
}

float Stacks::CameraY() const {
    auto* t = cameraT.Get();
    return t ? t->position().y : 0.f;
}

int Stacks::ActiveWalls() const {
    return int(std::count_if(_walls.begin(), _walls.end(), [](const auto& w) { return IsActive(w); }));
}

// The pools come first, because the start home takes its walls, balks and clouds from them.
void Stacks::BuildBoard() {
    GeneratePools();
    GenerateStartHome();
}

// Windows are picked once, when the wall is made, so a wall taken again from the pool keeps the
// ones it has. The new wall joins the pool still active; GeneratePools switches it off, while
// GetRandomWall hands it out at once.
engine::GameObject* Stacks::MakeWall() {
    if (!wall) return nullptr;
    auto* go = wall(wallParent.Get());
    if (!go) return nullptr;
    if (!windows.empty())
        for (Vec2 at : windowPositions) {
            const auto& pick = windows[std::size_t(engine::Random::Range(0, int(windows.size())))];
            if (auto* window = pick ? pick(&go->transform()) : nullptr)
                window->transform().SetLocalPosition({at.x, at.y, 0});
        }
    _walls.emplace_back(go);
    return go;
}

engine::GameObject* Stacks::MakeCloud() {
    auto* go = engine::GameObject::Create("Clout", cloudParent.Get());
    const float s = engine::Random::Range(cloudScale.x, cloudScale.y);
    go->transform().SetLocalScale({s, s, 1});
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    if (!cloudSprites.empty())
        sprite->SetSpriteName(cloudSprites[std::size_t(engine::Random::Range(0, int(cloudSprites.size())))]);
    sprite->sortingOrder = kCloudSortingOrder;
    _clouds.emplace_back(go);
    return go;
}

void Stacks::GeneratePools() {
    for (int i = 0; i < wallCount; ++i)
        if (auto* go = MakeWall()) go->SetActive(false);
    for (int i = 0; i < vBalkCount; ++i)
        if (auto* go = vBalk ? vBalk(balkParent.Get()) : nullptr) {
            go->SetActive(false);
            _vBalks.emplace_back(go);
        }
    for (int i = 0; i < hBalkCount; ++i)
        if (auto* go = hBalk ? hBalk(balkParent.Get()) : nullptr) {
            go->SetActive(false);
            _hBalks.emplace_back(go);
        }
    for (int i = 0; i < blockCount; ++i)
        if (auto* made = block ? block(blockParent.Get()) : nullptr) made->gameObject().SetActive(false);
    for (int i = 0; i < cloudCount; ++i) MakeCloud()->SetActive(false);
}

// Picks at random among the inactive walls so that their window patterns vary, and makes another
// when none is free. The pool therefore grows on demand, and wallCount is only its starting size.
// Returns null if there is no wall template.
engine::GameObject* Stacks::GetRandomWall() {
    std::vector<engine::GameObject*> free;
    for (auto& w : _walls)
        if (w && !w->activeSelf()) free.push_back(w.Get());
    engine::GameObject* go = free.empty() ? MakeWall() : free[std::size_t(engine::Random::Range(0, int(free.size())))];
    if (go) go->SetActive(true);
    return go;
}

namespace {
// Takes the first inactive object in pool order and makes a new one only when all are in use. An
// object goes back to the pool simply by being deactivated.
engine::GameObject* FirstFree(std::vector<engine::Ref<engine::GameObject>>& pool, const Stacks::Template& make,
                              engine::Transform* parent) {
    for (auto& b : pool)
        if (b && !b->activeSelf()) {
            b->SetActive(true);
            return b.Get();
        }
    engine::GameObject* go = make ? make(parent) : nullptr;
    if (go) {
        pool.emplace_back(go);
        go->SetActive(true);
    }
    return go;
}
} // namespace

engine::GameObject* Stacks::GetVerticalBalk() { return FirstFree(_vBalks, vBalk, balkParent.Get()); }
engine::GameObject* Stacks::GetHorizontalBalk() { return FirstFree(_hBalks, hBalk, balkParent.Get()); }

engine::GameObject* Stacks::GetRandomCloud(float x, float y) {
    std::vector<engine::GameObject*> free;
    for (auto& c : _clouds)
        if (c && !c->activeSelf()) free.push_back(c.Get());
    engine::GameObject* go = free.empty() ? MakeCloud() : free[std::size_t(engine::Random::Range(0, int(free.size())))];
    go->SetActive(true);
    go->transform().SetPosition({x, y, 0});
    return go;
}

// Fills the view from below its bottom edge to above its top, which assumes a camera at height 0,
// as the lower bound is just the upper one negated. With a half height of 7 and a wall step of
// 6.78, walls go to -10.39, -3.61, 3.17 and 9.95, and _lastWallPosition stops at 16.73, where
// RebuildHome carries on.
void Stacks::GenerateStartHome() {
    const float h = HalfHeight();
    const float top = CameraY() + h;
    auto place = [](engine::GameObject* go, float y) {
        if (go) go->transform().SetPosition({0, y, 0});
    };
    for (_lastWallPosition = -(top + wallStep / 2); _lastWallPosition <= top + wallStep / 2; _lastWallPosition += wallStep)
        place(GetRandomWall(), _lastWallPosition);
    for (_lastVBalkPosition = -(top + vBalkStep / 2); _lastVBalkPosition <= top + vBalkStep / 2;
         _lastVBalkPosition += vBalkStep)
        place(GetVerticalBalk(), _lastVBalkPosition);
    for (_lastHBalkPosition = -top; _lastHBalkPosition <= top + hBalkStep / 2; _lastHBalkPosition += hBalkStep)
        place(GetHorizontalBalk(), _lastHBalkPosition);

    _activeClouds.clear();
    _lastCloudPosition = -(top + cloudOffset);
    AddClouds(top + cloudOffset);

    // The base rests on the view's bottom edge: with a half height of 7 and a step of 1 its centre
    // is at -6.5. _lastBlockPosition then moves on to -5.5, the height of the first sliding block,
    // while _startBlockPosition stays at the base as the zero for the speed curve.
    _lastBlockPosition = _startBlockPosition = blockStep / 2 - top;
    _previous = InstantiateBlock(Bounds2D({0, _lastBlockPosition}, blockSize), blockColor);
    _lastBlockPosition += blockStep;
}

void Stacks::AddClouds(float upTo) {
    const float w = HalfWidth();
    // The height does not rise on every pass, so several clouds can share one. The cloudStep range
    // has to be positive, or the loop would not end.
    while (_lastCloudPosition <= upTo) {
        const float x = engine::Random::Range(-(w + cloudOffset), w + cloudOffset);
        auto* cloud = GetRandomCloud(x, _lastCloudPosition);
        _activeClouds.push_back({&cloud->transform(), engine::Random::Range(cloudSpeed.x, cloudSpeed.y)});
        // Half the time the next cloud goes to the same height.
        if (engine::Random::Range(0, 2) == 0) _lastCloudPosition += engine::Random::Range(cloudStep.x, cloudStep.y);
    }
}

void Stacks::RebuildHome() {
    const float h = HalfHeight();
    const float y = CameraY();
    auto rebuild = [y, h](std::vector<engine::Ref<engine::GameObject>>& pool, float step, float& last, auto get) {
        // Items that have sunk more than a step below the view are released before the loop below
        // asks for new ones, so the same objects can return at the top instead of the pool
        // growing.
        for (auto& item : pool)
            if (IsActive(item) && item->transform().position().y < y - (h + step)) item->SetActive(false);
        for (; last <= y + h + step; last += step)
            if (auto* go = get()) go->transform().SetPosition({0, last, 0});
    };
    rebuild(_walls, wallStep, _lastWallPosition, [this] { return GetRandomWall(); });
    rebuild(_vBalks, vBalkStep, _lastVBalkPosition, [this] { return GetVerticalBalk(); });
    rebuild(_hBalks, hBalkStep, _lastHBalkPosition, [this] { return GetHorizontalBalk(); });

    // Drops entries whose cloud is gone as well as those below the view. The latter are also
    // deactivated, which makes them free for AddClouds just after.
    std::erase_if(_activeClouds, [&](const CloudData& c) {
        auto* t = c.cloud.Get();
        if (t && t->position().y >= y - (h + cloudOffset)) return false;
        if (t) t->gameObject().SetActive(false);
        return true;
    });
    AddClouds(y + h + cloudOffset);
}

void Stacks::MoveCamera() {
    // The camera waits until the tower reaches the middle of the view. With the next block first
    // due at -5.5 and the camera at 0, the sixth placed storey brings it to 0.5 and starts the
    // first climb.
    if (_lastBlockPosition < CameraY()) return;
    // New backdrop items must be in place before the lifts are collected; otherwise they would
    // stay behind while the rest of their layer climbs.
    RebuildHome();
    std::vector<Lift> lifts;
    lifts.reserve(1 + _activeClouds.size() + _walls.size() + _vBalks.size() + _hBalks.size());
    auto lift = [&lifts](engine::Transform* t, float dy) {
        if (t) lifts.push_back({t, dy});
    };
    lift(cameraT.Get(), blockStep);
    for (auto& c : _activeClouds) lift(c.cloud.Get(), kCloudClimb * blockStep);
    _lastCloudPosition += kCloudClimb * blockStep;
    auto climbAll = [&](std::vector<engine::Ref<engine::GameObject>>& pool, float share, float& last) {
        for (auto& item : pool)
            if (IsActive(item)) lift(&item->transform(), share * blockStep);
        // The next height moves by the whole climb at once, although the items take the tween's
        // time to get there, so it already fits where the layer will end up.
        last += share * blockStep;
    };
    climbAll(_walls, kWallClimb, _lastWallPosition);
    climbAll(_vBalks, kBalkClimb, _lastVBalkPosition);
    climbAll(_hBalks, kBalkClimb, _lastHBalkPosition);
    Climb(std::move(lifts), kClimbSeconds);
}

void Stacks::MoveClouds() {
    const float w = HalfWidth();
    const float dt = engine::Time::deltaTime();
    for (auto& c : _activeClouds) {
        auto* t = c.cloud.Get();
        if (!t) continue;
        Vec3 p = t->position();
        p.x -= c.speed * dt;
        // A cloud that leaves on the left comes back on the right at the same height. Its y is
        // read afresh each frame, so a climb in progress is kept.
        if (p.x < -(w + cloudOffset)) p.x = w + cloudOffset;
        t->SetPosition({p.x, p.y, 0});
    }
}

void Stacks::Update() { MoveClouds(); }

// --- Blocks ---

Block* Stacks::GetBlock() {
    Block* made = block ? block(blockParent.Get()) : nullptr;
    if (!made) return nullptr;
    if (auto* body = made->rigidBody.Get(); body && body->bodyType() != engine::RigidbodyType2D::Static) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    made->gameObject().SetActive(true);
    return made;
}

// Sets up the mesh, collider and outline from one set of corners, then places the block at the
// centre of its bounds. Returns null without a block template, and callers store that as an empty
// reference.
Block* Stacks::InstantiateBlock(const Bounds2D& bounds, engine::Color color, Vec2 force) {
    const std::vector<Vec2> vertices = PolygonVertices(bounds);
    Block* b = GetBlock();
    if (!b) return nullptr;
    if (auto* filter = b->meshFilter.Get()) filter->mesh = PolygonMesh(vertices, color);
    if (auto* collider = b->polygonCollider.Get()) collider->SetPoints(vertices);
    if (auto* line = b->lineRenderer.Get()) {
        std::vector<Vec3> points;
        for (Vec2 v : vertices) points.emplace_back(v, 0.f);
        line->SetPositions(std::move(points));
        line->startWidth = line->endWidth = widthOutline;
        line->SetColors(colorOutline, colorOutline);
    }
    engine::Transform* t = b->form ? b->form.Get() : &b->transform();
    t->SetPosition({bounds.center(), 0});
    if (auto* body = b->rigidBody.Get()) {
        body->SetUseAutoMass(true);
        // A force of practically zero means a resting block: it is kinematic and moves only when
        // its transform is set. Any real force makes it dynamic.
        const bool resting = force.SqrLength() < 1e-10f;
        body->SetBodyType(resting ? engine::RigidbodyType2D::Kinematic : engine::RigidbodyType2D::Dynamic);
        // Auto mass is switched on before the mass is read, and scaling by it makes the force a
        // push per unit of mass, whatever the width of the cut piece.
        if (!resting) body->AddForce(force * body->mass());
    }
    // These bounds are not updated as the block slides, so later only their size holds for a
    // moving block.
    b->Bounds = bounds;
    return b;
}

// --- Turns ---

std::vector<bool> Stacks::OutSeats() const {
    std::vector<bool> out;
    for (int i = 0; i < SeatCount(); ++i) out.push_back(Seat(i).dead);
    return out;
}

// Play goes on while even one seat is left, so a sole survivor keeps building until it misses too.
bool Stacks::GameEnded() { return SeatsInPlay(OutSeats()) == 0; }

// True only when at least one bot is still in and no person is.
bool Stacks::CanSkip() {
    bool person = false, bot = false;
    for (int i = 0; i < SeatCount(); ++i) {
        if (Seat(i).dead) continue;
        (IsBot(i) ? bot : person) = true;
    }
    return !person && bot;
}

void Stacks::StartGame() {
    // The frame's start without its full-screen panel and turn routine: each turn sets the panel.
    Level::StartGame();
    Logic(false);
}

void Stacks::PanelOn() {
    if (auto* panel = _panel.Get(); panel && ValidSeat(_current)) panel->SetPlayerRect(SeatAt(_current).player);
}

void Stacks::Logic(bool getsBonusTurn) {
    // The old routine is stopped first so that two turn routines cannot both advance _current and
    // send blocks.
    _turnLogic.Stop();
    _turnLogic = StartRoutine(LogicRoutine(getsBonusTurn));
}

engine::Routine Stacks::LogicRoutine(bool getsBonusTurn) {
    while (_gamePaused || !_gameStarted) co_await engine::NextFrame();
    // SkipGame only sets the flag and it is read here, so a block already sliding is still dropped
    // before the skip takes effect.
    if (_skipped) {
        Skip();
        co_return;
    }
    // A bonus turn keeps the seat, its flag and its panel. Otherwise the search for the next seat
    // in play starts from _current, and a negative result means nobody is left.
    if (!getsBonusTurn || !ValidSeat(_current)) {
        if (ValidSeat(_current) && !Seat(_current).dead) HideFlag(_current);
        const int next = NextSeatInPlay(_current, OutSeats());
        if (next < 0) co_return;
        _current = next;
        PanelOn();
        ShowFlag(_current);
    }
    // The block is started before the bot, because BotTurn reads _slide, _currentSpeed and
    // _active, which BlockLogic sets before its first wait.
    StartBlock();
    if (IsBot(_current)) co_await BotTurn();
}

void Stacks::StartBlock() {
    _blockLogic.Stop();
    _blockLogic = StartRoutine(BlockLogic());
}

engine::Routine Stacks::BlockLogic() {
    const float w = HalfWidth();
    _currentSpeed = CurrentSpeed();
    // The previous slide's direction is passed in before _slide is replaced, so the new slide can
    // be chosen from it.
    _slide = Slide::Begin(_previous ? _previous->Bounds : Bounds2D({0, 0}, blockSize), _slide.direction, _currentSpeed,
                          w, _lastBlockPosition);
    // The block takes the size of the storey below, so width lost to a cut is lost for every seat
    // that follows.
    const Bounds2D start({_slide.position}, _previous ? _previous->Bounds.size() : blockSize);
    _active = InstantiateBlock(start, Global::ColorOf(SeatAt(_current).player));
    while (_active && _active->gameObject().activeSelf()) {
        co_await engine::NextFrame();
        // Looked up again after the wait, since PutBlock may have switched the block off in the
        // meantime.
        Block* moving = _active.Get();
        if (!moving || !moving->gameObject().activeSelf()) break;
        _slide.Step(engine::Time::deltaTime(), w);
        moving->transform().SetPosition({_slide.position, 0});
    }
}

float Stacks::CurrentSpeed() const {
    const SpeedCurve speed{blockSpeed, blockSpeedCurve, blockSpeedRange};
    // The qualified name reaches the free function; a plain CurrentSpeed would find this member
    // instead.
    return Games::Stacks::CurrentSpeed(speed, _lastBlockPosition, _startBlockPosition);
}

engine::Routine Stacks::BotTurn() {
    _logicActive = true;
    auto* hand = UI::Hand::Existing();
    // The time between the bot's decision and the actual press. The aim takes it into account,
    // because the block keeps sliding while the hand moves.
    const float duration = hand ? hand->Duration() : kTapWithoutHand;
    const float m = AimNoise(Difficulty());
    const Bounds2D top = _previous ? _previous->Bounds : Bounds2D({0, 0}, blockSize);
    const BotAim aim = TryPutPosition(top.center().x, _slide.position.x, _currentSpeed, _slide.direction, duration,
                                      engine::Random::Range(-m, m), top.extents().x, HalfWidth());
    float waited = 0;
    for (;;) {
        Block* moving = _active.Get();
        if (!moving || !moving->gameObject().activeSelf() || IsEnded()) {
            // No tap will follow, so the flag is cleared here; on the normal path the press in
            // BotTap clears it.
            _logicActive = false;
            co_return;
        }
        const bool playing = _gameStarted && !_gamePaused;
        if (playing && AtAim(aim.x, _slide.position.x, _currentSpeed, engine::Time::deltaTime())) break;
        if (playing && waited >= aim.maxWait) {
            // The block will not pass the aim any more: drop where it is.
            ++_botWaitsCut;
            break;
        }
        co_await engine::NextFrame();
        // Paused frames do not count, so a long pause cannot use up the bot's maximum wait.
        if (!_gamePaused) waited += engine::Time::deltaTime();
    }
    _lastBotWait = waited;
    BotTap();
}

void Stacks::BotTap() {
    // The press runs later, when the level may already be gone, so it holds a reference it can
    // test instead of a bare this.
    engine::Ref<Stacks> self(this);
    auto press = [self] {
        if (!self || self->IsEnded()) return;
        // Cleared before the drop: a drop that starts the next bot's turn sets it again.
        self->_logicActive = false;
        self->PutBlock();
    };
    if (auto* hand = UI::Hand::Existing()) {
        hand->PlayerClick(SeatAt(_current).player, std::move(press), &gameObject());
        return;
    }
    // This has to be the same delay that BotTurn aimed with, or the block would be dropped off its
    // aim.
    StartRoutine(WaitDelay(kTapWithoutHand, std::move(press)));
}

void Stacks::TouchAccepted(Vec2) { PutBlock(); }

void Stacks::PutBlock() {
    Block* moving = _active.Get();
    if (!moving || !moving->gameObject().activeSelf() || !ValidSeat(_current) || !_previous) return;
    // Switching the block off first makes a second tap on it fail the check above, and lets the
    // loops in BlockLogic and BotTurn finish.
    moving->gameObject().SetActive(false);
    // The transform gives the place of the drop, and Bounds only the size, as it still holds the
    // rectangle from the start of the slide.
    const Vec2 at = moving->transform().position().xy();
    const Bounds2D active(at, moving->Bounds.size());
    const Drop drop = DropBlock(_previous->Bounds, active, blockAllowDistance);
    const engine::Color c = Global::ColorOf(SeatAt(_current).player);
    StacksPlayer& seat = Seat(_current);

    if (drop.falling) InstantiateBlock(*drop.falling, c, drop.force);
    SoundOneShot::Play(drop.kind == DropKind::Perfect ? SoundType::Good : SoundType::Tap, 1, 0);
    VibrationManager::Play(VibrationType::Tap);

    // A miss leaves _previous and _lastBlockPosition alone, so the next seat plays at the same
    // height against the same storey.
    if (drop.kind == DropKind::Miss) {
        seat.dead = true;
        HideFlag(_current);
        if (GameEnded()) {
            // Returning here keeps a new turn from starting after the last seat is out.
            EndGame(1);
            return;
        }
        if (CanSkip())
            if (auto* screen = GetScreenGame()) screen->ShowSkip();
        Logic(false);
        return;
    }

    // Any drop but a miss must carry a placed rectangle. The storey and the next height are both
    // updated before Logic, because the next block takes its size and height from them.
    _previous = InstantiateBlock(*drop.placed, c);
    _lastBlockPosition += blockStep;
    seat.score += drop.points;
    SetFlagCount(_current, seat.score);
    Logic(KeepsTurn(drop.kind, SeatsInPlay(OutSeats())));
    // Needs the raised _lastBlockPosition to decide whether to climb. Blocks are not among the
    // lifted transforms, so the tower stays put while the view rises past it.
    MoveCamera();
}

// Ends the game without playing it out: each seat still in gets 1 to 9 extra points, as the upper
// bound is exclusive, and seats already out keep their score.
void Stacks::Skip() {
    for (int i = 0; i < SeatCount(); ++i)
        if (!Seat(i).dead) Seat(i).score += engine::Random::Range(1, 10);
    EndGame(0.1f);
}

} // namespace Quorrel::Frolix::Games::Stacks
