/*
 * Runs the pieces that move on the board. A cosmonaut hands its walking to a BoardWalker and adds
 * hops, draw order and shadow around it; its trigger handler reads who holds a platform, so
 * occupants must be entered and removed there for hops to come out right. Timed effects are
 * routines that advance once per frame, and after each wait they check a Ref to their own object
 * before they go on. OnUpdate has to be called every frame, since it ends hops and notices
 * arrivals. Planets have nothing to move until Initialize has made them.
 */
#include "puzzles/cosmos/CosmosParts.h"

#include <algorithm>
#include <cmath>

#include "core/VibrationManager.h"
#include "core/audio/SoundOneShot.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::Puzzles::Cosmos {

using engine::Vec2;
using engine::Vec3;
using General::Common::SoundOneShot;
using General::Common::SoundType;

namespace {
// The added 0.001 keeps a zero duration from dividing by zero. It also makes the result fall just
// short of 1 at t == duration, for example 0.5 / 0.501 = 0.998, so fades that must end exactly
// write their last value after the loop.
float Progress(float t, float duration) { return std::clamp(t / (duration + 0.001f), 0.f, 1.f); }
} // namespace

// ---- Cosmoser ---------------------------------------------------------------------------------

General::Common::Animator* Cosmoser::AnimatorOf() const {
    auto* avatar = walker ? walker->GetAvatar() : nullptr;
    return avatar ? avatar->GetAnimator() : nullptr;
}

void Cosmoser::SetActive(bool active) {
    // The animator is written only on a change; the first "Stay" value comes from Init, once the
    // walker has loaded.
    if (_active == active) return;
    _active = active;
    if (auto* animator = AnimatorOf()) animator->SetBool("Stay", !active);
}

// "Stay" is set after the load from _active as it stands then, so a SetActive call made during the
// wait still counts. Without a walker the object is merely switched on.
engine::Routine Cosmoser::Init(std::string playerId) {
    engine::Ref<Cosmoser> self(this);
    gameObject().SetActive(true);
    if (walker && walker->shadow) walker->shadow->gameObject().SetActive(true);
    if (!walker) co_return;
    co_await walker->Init(std::move(playerId));
    // The load spans frames, and the cosmonaut may be destroyed meanwhile; members may be touched
    // only after this check.
    if (!self) co_return;
    if (auto* animator = AnimatorOf()) animator->SetBool("Stay", !_active);
}

void Cosmoser::Hide() {
    if (walker && walker->shadow) walker->shadow->gameObject().SetActive(false);
    gameObject().SetActive(false);
}

void Cosmoser::RaiseSprites(int by) {
    auto* avatar = walker ? walker->GetAvatar() : nullptr;
    auto* b = avatar ? avatar->Body() : nullptr;
    if (!b) return;
    // The shift is relative, so the sprites keep their order among themselves: 5 and 6 become 2005
    // and 2006. Each raise needs exactly one matching lowering, which _rendersUpper keeps track
    // of.
    for (auto* r : b->gameObject().GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder += by;
}

// Placing counts as an arrival, so a walk cut short this way also loses its hop and its raised
// draw order.
void Cosmoser::PlaceTo(Vec2 point, float rotation) {
    if (walker) walker->PlaceTo(point, rotation);
    Arrived();
}

void Cosmoser::MoveTo(Vec2 point, float rotation) {
    if (!walker) return;
    walker->MoveTo(point, rotation);
    // A new target given in mid-walk must not raise the sprites again: they would stand 4000 up
    // while the arrival takes off only 2000.
    if (!_rendersUpper) {
        _rendersUpper = true;
        RaiseSprites(WalkingRaise);
    }
}

void Cosmoser::Arrived() {
    if (walker && walker->shadow) {
        // The shadow follows the body in x and y but keeps its own z.
        const auto p = Body()->position();
        walker->shadow->SetPosition({p.x + walker->offset.x, p.y + walker->offset.y, walker->shadow->position().z});
    }
    EndJump();
    if (_rendersUpper) {
        RaiseSprites(-WalkingRaise);
        _rendersUpper = false;
    }
}

void Cosmoser::Win() {
    if (walker) walker->Win();
}

void Cosmoser::ActivateAgent() {
    if (auto* a = walker ? walker->agent.Get() : nullptr; a && !a->enabled()) a->SetEnabled(true);
}

// The timer is set, not added to, so a hop triggered during another lasts jumpDuration from the
// latest trigger.
void Cosmoser::StartJump() {
    _jumpingTimer = jumpDuration;
    if (auto* animator = AnimatorOf()) animator->SetBool("Jump", true);
}

void Cosmoser::EndJump() {
    _jumpingTimer = 0;
    if (auto* animator = AnimatorOf()) animator->SetBool("Jump", false);
}

void Cosmoser::OnUpdate(float deltaTime) {
    if (!walker) return;
    // Sampled before the walker steps, so that the frame in which the walk completes shows as a
    // change from walking to completed and Arrived runs once per walk.
    const bool walking = !walker->IsCompleted();
    walker->OnUpdate(deltaTime);
    // Zero means no hop is running; without this test EndJump would write to the animator every
    // frame.
    if (_jumpingTimer > 0) {
        _jumpingTimer -= deltaTime;
        if (_jumpingTimer <= 0) EndJump();
    }
    if (walking && walker->IsCompleted()) Arrived();
}

void Cosmoser::OnFixedUpdate(float deltaTime) {
    if (walker) walker->OnFixedUpdate(deltaTime);
}

// Two things cause a hop: a platform held by another cosmonaut, and an empty trap that stands
// open. The cosmonaut's own platform causes none.
void Cosmoser::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(Platform::TapTag)) return;
    auto* platform = other.gameObject().GetComponent<Platform>();
    if (!platform) return;
    auto* occupant = platform->GetCosmoser();
    if (occupant && occupant != this) {
        StartJump();
        return;
    }
    auto* broken = dynamic_cast<PlatformBroken*>(platform);
    // The occupant here is either nobody or this cosmonaut itself, as any other has already
    // returned above.
    if (!occupant && broken && broken->Opened()) {
        SoundOneShot::Play(SoundType::VoiceMayDay, engine::Random::Range(0.25f, 0.75f));
        StartJump();
    }
}

engine::Routine Cosmoser::Die(Vec3 point) {
    engine::Ref<Cosmoser> self(this);
    SoundOneShot::Play(SoundType::VoiceNo, engine::Random::Range(0.55f, 0.95f));
    General::Common::VibrationManager::Play(General::Common::VibrationType::Explosion);
    // Set directly rather than through SetActive, which would switch "Stay" on at once; here that
    // waits until the slide is over.
    _active = false;
    auto* animator = AnimatorOf();
    const float s0 = animator ? animator->speed() : 1.f;
    auto* body = Body();
    const Vec3 p0 = body->position();
    const Vec3 k0 = body->localScale();
    float t = 0;
    while (t <= dieDuration) {
        t += engine::Time::deltaTime();
        // One fraction drives speed, place and size together. With dieDuration 1, at t = 0.5 the
        // cosmonaut is about halfway to the point, at half size and half animation speed.
        const float a = Progress(t, dieDuration);
        if (auto* anim = self->AnimatorOf()) anim->SetSpeed(s0 * (1 - a));
        body->SetPosition(p0 + (point - p0) * a);
        // The physics body is put where the transform now is, so that the two do not part during
        // the slide.
        if (auto* rb = walker ? walker->RigidBody2D() : nullptr) rb->SetPosition({body->position().x, body->position().y});
        body->SetLocalScale(k0 * (1 - a));
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    if (auto* anim = AnimatorOf()) {
        anim->SetBool("Jump", false);
        anim->SetBool("Stay", true);
    }
    Hide();
}

// Walker and Cosmoser sit on the same game object, so the tag and the tap circle belong to both.
// The walker reference must be set before use: without it Player() answers Blue and MoveTo does
// nothing.
Cosmoser* Cosmoser::Create(engine::Transform* parent, Players player, Vec2 at, float rotation) {
    auto* walker = BoardWalker::Create(parent, player);
    walker->stayPose = true;
    walker->randomAnimationStart = true;
    auto& go = walker->gameObject();
    go.SetTag(TapTag);
    // The body's circle is the finger's target too; walkers pass through one another anyway.
    if (auto* circle = go.GetComponent<engine::CircleCollider2D>()) circle->SetRadius(0.4f);
    walker->Body()->SetPosition({at.x, at.y, 0});
    walker->Body()->SetRotationZ(rotation);
    auto* cosmoser = go.AddComponent<Cosmoser>();
    cosmoser->walker = walker;
    return cosmoser;
}

// ---- Platform ---------------------------------------------------------------------------------

Vec2 Platform::Position() const {
    const auto p = Body()->position();
    return {p.x, p.y};
}

bool Platform::AddCosmoser(Cosmoser& cosmoser) {
    // A held platform refuses everyone, including the cosmonaut already on it, and keeps its
    // occupant.
    if (_cosmoser) return false;
    _cosmoser = &cosmoser;
    return true;
}

bool Platform::RemoveCosmoser(const Cosmoser& cosmoser) {
    // Compared by colour and not by pointer, so any cosmonaut of the occupant's seat frees the
    // platform. An empty platform or another colour changes nothing and gives false.
    if (!_cosmoser || _cosmoser->Player() != cosmoser.Player()) return false;
    _cosmoser = {};
    return true;
}

void Platform::StartLight(engine::Color color) {
    // The old fade must stop first, or two routines would write the same colour each frame.
    StopRoutine(_lightAnimation);
    _lightAnimation = StartRoutine(LightAnimation(color, true));
}

void Platform::StopLight() {
    StopRoutine(_lightAnimation);
    // Fading out starts from the colour shown now: a light caught at alpha 0.5 goes from 0.5 to 0
    // without a jump.
    const engine::Color now = lightRenderer ? lightRenderer->color : engine::Color{1, 1, 1, 0};
    _lightAnimation = StartRoutine(LightAnimation(now, false));
}

engine::Routine Platform::LightAnimation(engine::Color color, bool isOn) {
    engine::Ref<Platform> self(this);
    // Both ends share red, green and blue, so only alpha moves: for a colour of alpha 0.8, from 0
    // to 0.8 when lit and from 0.8 to 0 when put out.
    const engine::Color start{color.r, color.g, color.b, isOn ? 0.f : color.a};
    const engine::Color end{color.r, color.g, color.b, isOn ? color.a : 0.f};
    float t = 0;
    while (t <= transitionDuration) {
        t += engine::Time::deltaTime();
        const float a = Progress(t, transitionDuration);
        if (auto* light = lightRenderer.Get())
            light->color = {start.r + (end.r - start.r) * a, start.g + (end.g - start.g) * a,
                            start.b + (end.b - start.b) * a, start.a + (end.a - start.a) * a};
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    if (auto* light = lightRenderer.Get()) light->color = end;
}

// ---- PlatformBroken ---------------------------------------------------------------------------

void PlatformBroken::SetParts(float a) {
    for (auto& part : parts)
        if (part) {
            // Here a runs from 0, closed, to 1, fully open, and a part moves against its own up
            // direction. With up (0, 1) it ends at (0, -1); its partner turned by 180 degrees ends
            // at (0, 1).
            const Vec2 up = part->up();
            part->SetLocalPosition({-a * up.x, -a * up.y, 0});
        }
}

engine::Routine PlatformBroken::Open(float duration) {
    engine::Ref<PlatformBroken> self(this);
    // The occupant is dropped and the trap counts as open before the plates move, so a cosmonaut
    // touching it during the slide already hops.
    Clear();
    _opened = true;
    float t = 0;
    while (t <= duration) {
        t += engine::Time::deltaTime();
        SetParts(Progress(t, duration));
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    SetParts(1);
}

engine::Routine PlatformBroken::Close(float duration) {
    engine::Ref<PlatformBroken> self(this);
    // Closed from the first frame on, though the plates are still sliding together.
    _opened = false;
    float t = 0;
    while (t <= duration) {
        t += engine::Time::deltaTime();
        SetParts(1 - Progress(t, duration));
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    SetParts(0);
}

void PlatformBroken::StartOpen(float duration) {
    StopRoutine(_animation);
    _animation = StartRoutine(Open(duration));
}

void PlatformBroken::StartClose(float duration) {
    StopRoutine(_animation);
    _animation = StartRoutine(Close(duration));
}

// ---- Ship -------------------------------------------------------------------------------------

void Ship::FinishFly() {
    // The winner disappears before the door starts to move; an empty ship flies off all the same.
    if (auto* aboard = GetCosmoser()) aboard->Hide();
    StartRoutine(FinishFlyAsync());
}

engine::Routine Ship::FinishFlyAsync() {
    engine::Ref<Ship> self(this);
    _flying = true;
    auto* door = doorBody.Get();
    const Vec3 d0 = door ? door->localScale() : Vec3{1, 1, 1};
    float t = 0;
    while (t <= closeDoorDuration) {
        t += engine::Time::deltaTime();
        // The scale runs from whatever the door had at the start, so closeDoorScale should repeat
        // the components that are not meant to change.
        if (door) door->SetLocalScale(d0 + (closeDoorScale - d0) * Progress(t, closeDoorDuration));
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    if (auto* again = doorBody.Get()) again->gameObject().SetActive(false);
    // The mask has to go before the first flight step, or the hull would be cut off as it leaves
    // the bay.
    if (auto* hull = bodyRenderer.Get()) hull->maskInteraction = engine::SpriteMaskInteraction::None;
    co_await engine::NextFrame();
    if (!self) co_return;
    _speed = 0;
    // The flight steps per frame, not per second: it only has to leave the screen.
    while (self && gameObject().activeInHierarchy()) {
        // The speed grows with time but is applied whole each frame. At 60 frames a second it
        // gains about 0.042 per frame, so three frames move the ship 0.042 + 0.083 + 0.125 = 0.25
        // units. The loop runs until the object is switched off or destroyed.
        _speed = std::clamp(_speed + flyAcceleration * engine::Time::deltaTime(), 0.f, flyMaxSpeed);
        auto* b = Body();
        const Vec2 up = b->up();
        b->SetPosition(b->position() + Vec3{up.x * _speed, up.y * _speed, 0});
        co_await engine::NextFrame();
    }
}

// ---- Planets ----------------------------------------------------------------------------------

int Planets::Columns(int records) {
    // Finds the smallest square grid that holds all records: 9 give 3, 10 give 4. None give 0,
    // which is why Initialize raises the result to 1 before dividing by it.
    int c = 0;
    while (c * c < records) ++c;
    return c;
}

void Planets::Initialize() {
    const int n = int(planetData.size());
    const int c = std::max(Columns(n), 1);
    const Vec2 cell{backgroundSize.x / float(c), backgroundSize.y / float(c)};
    // Shuffles planetData itself, so a record's cell varies from run to run. The draw must stay
    // below n to index the vector.
    for (int i = 0; i < n; ++i) std::swap(planetData[std::size_t(i)], planetData[std::size_t(engine::Random::Range(i, n))]);
    _planets.clear();
    for (int i = 0; i < n; ++i) {
        const auto& record = planetData[std::size_t(i)];
        // The size also serves as depth: it picks the colour from the gradient and the draw order
        // below.
        const float size = std::clamp(engine::Random::Range(record.minMaxSize.x, record.minMaxSize.y), 0.f, 1.f);
        const float speed = engine::Random::Range(record.minMaxSpeed.x, record.minMaxSpeed.y);
        auto* go = engine::GameObject::Create("Planet [" + record.sprite + "]", Body());
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        sprite->SetSpriteName(record.sprite);
        sprite->color = record.color.Evaluate(size);
        // Bigger planets are drawn in front: size 1 gives -100, size 0.3 gives -170, and nothing
        // falls below -200.
        sprite->sortingOrder = -100 - int(std::nearbyint(100 * (1 - size)));
        go->transform().SetLocalScale({size, size, 1});
        // Planets take a random spot in one half of a cell each way, which keeps neighbours apart.
        // With 9 records on 64 by 36, cells are 21.33 by 12, and the first planet gets an x from
        // -42.67 to -32, left of the background.
        const Vec2 at{cell.x * float(i % c) - backgroundSize.x / 2 + engine::Random::Range(0.f, cell.x / 2) - cell.x / 2,
                      cell.y * float(i / c) - backgroundSize.y / 2 + engine::Random::Range(0.f, cell.y / 2) - cell.y / 2};
        go->transform().SetLocalPosition({at.x, at.y, 0});
        const Vec2 d = engine::Random::InsideUnitCircle();
        // A draw almost at the centre has no usable direction to normalise; that planet stands
        // still.
        const Vec2 dir = d.Length() <= 1e-5f ? Vec2{} : d.Normalized();
        _planets.push_back({&go->transform(), dir * speed});
    }
    _initialized = true;
    // A step of no time only wraps, which brings the first column and row, laid out past the edge,
    // back inside.
    MovePlanets(0);
}

void Planets::MovePlanets(float deltaTime) {
    const Vec2 half = backgroundSize * 0.5f;
    for (auto& planet : _planets) {
        auto* t = planet.transform.Get();
        if (!t) continue;
        Vec3 p = t->localPosition();
        p.x += planet.velocity.x * deltaTime;
        p.y += planet.velocity.y * deltaTime;
        // A planet leaving on one side returns on the other with its overshoot kept: x = 32.5 on a
        // width of 64 becomes -31.5.
        if (p.x > half.x) p.x -= backgroundSize.x;
        else if (p.x < -half.x) p.x += backgroundSize.x;
        if (p.y > half.y) p.y -= backgroundSize.y;
        else if (p.y < -half.y) p.y += backgroundSize.y;
        t->SetLocalPosition(p);
    }
}

} // namespace Quorrel::Frolix::Puzzles::Cosmos
