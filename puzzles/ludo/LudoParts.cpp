/*
 * Turns the board's state into what is seen on it. A tile keeps no list of its occupants: it reads
 * them from the shared LudoRules node at `index`, maps their ids to pieces through the shared
 * `pieces` list and spreads them over the slots from Points. Until `rules`, `index` and `pieces`
 * are set, a tile reports nobody standing on it and registers no arrivals. A piece passes its
 * movement on to its BoardWalker and keeps just its flags and home spot itself. Fades, the
 * effect's timer and the towers' slide advance in Update.
 */
#include "puzzles/ludo/LudoParts.h"

#include <algorithm>
#include <cmath>

#include "core/audio/SoundOneShot.h"
#include "core/camera/CameraFollow.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "puzzles/BoardSlots.h"
#include "puzzles/ludo/LudoRules.h"

namespace Quorrel::Frolix::Puzzles::Ludo {

using engine::Vec2;
using General::Common::SoundOneShot;
using General::Common::SoundType;

namespace {
constexpr float Degrees = 180.f / 3.14159265f;
// Gives the zero vector for a near-zero input, so callers test the length before taking an angle
// from it.
Vec2 Unit(Vec2 v) { return v.Length() <= 1e-5f ? Vec2{} : v.Normalized(); }
General::Common::Animator* AnimatorOf(BoardWalker* walker) {
    auto* avatar = walker ? walker->GetAvatar() : nullptr;
    return avatar ? avatar->GetAnimator() : nullptr;
}
} // namespace

// --- Ludor ---

void Ludor::SetActive(bool active) {
    // Without an avatar only the flag changes here; Init passes it to the animator later.
    if (_active == active) return;
    _active = active;
    if (auto* animator = AnimatorOf(walker.Get())) animator->SetBool("Stay", !active);
}

void Ludor::SetFinished(bool finished) {
    _finished = finished;
    if (auto* c = circleCollider.Get()) c->SetEnabled(!finished);
}

engine::Routine Ludor::Init(std::string playerId) {
    gameObject().SetActive(true);
    if (!walker) co_return;
    co_await walker->Init(std::move(playerId), _startPosition.x, _startPosition.y, _startRotation);
    // SetActive may have run before the avatar existed, so "Stay" is written again from the stored
    // flag.
    if (auto* animator = AnimatorOf(walker.Get())) animator->SetBool("Stay", !_active);
}

void Ludor::PlaceTo(Vec2 point, float rotation) {
    if (walker) walker->PlaceTo(point, rotation);
}

void Ludor::MoveTo(Vec2 point, float rotation) {
    if (walker) walker->MoveTo(point, rotation);
}

void Ludor::Punch(Vec2 point) {
    const auto p = Body()->position();
    const Vec2 d = Unit(point - Vec2{p.x, p.y});
    if (d.Length() > 0) {
        // Zero degrees faces +y and angles grow counter-clockwise: a target straight to the right,
        // d = (1, 0), gives -90. A target on the piece's own spot has no direction, so the piece
        // keeps its rotation and still punches.
        const float angle = std::atan2(-d.x, d.y) * Degrees;
        if (auto* rb = walker ? walker->RigidBody2D() : nullptr) rb->SetRotation(angle);
        Body()->SetRotationZ(angle);
    }
    if (auto* animator = AnimatorOf(walker.Get())) {
        animator->SetFloat("PunchSpeed", 1.75f);
        animator->SetTrigger("Punch");
    }
    SoundOneShot::Play(SoundType::Punch, engine::Random::Range(0.65f, 0.95f));
}

void Ludor::Win() {
    if (walker) walker->Win();
}

void Ludor::ActivateAgent() {
    if (auto* a = walker ? walker->agent.Get() : nullptr) a->SetEnabled(true);
}

engine::Routine Ludor::ReturnToStart(engine::Vec3 topScale, float duration) {
    // The piece may be destroyed while the routine waits for a frame; the reference is tested
    // after each wait before `body` is touched again.
    engine::Ref<Ludor> self(this);
    gameObject().SetActive(true);
    PlaceTo(_startPosition, _startRotation);
    if (_active) SetActive(false);
    auto* body = Body();
    // The size to shrink back to is the scale on entry, so it must be read before the loop
    // overwrites it.
    const engine::Vec3 end = body->localScale();
    float t = 0;
    while (t <= duration) {
        t += engine::Time::deltaTime();
        // The small addend keeps a zero duration from dividing by zero. Halfway, a top scale of 10
        // and an end of 1 give 5.5.
        const float f = std::clamp(t / (duration + 0.001f), 0.f, 1.f);
        body->SetLocalScale(topScale + (end - topScale) * f);
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    // The last step can stop just short of f = 1, so the exact scale is set at the end.
    body->SetLocalScale(end);
}

Ludor* Ludor::Create(engine::Transform* parent, Players player, Vec2 home, float rotation) {
    auto* walker = BoardWalker::Create(parent, player);
    walker->stayPose = true;
    walker->randomAnimationStart = true;
    auto& go = walker->gameObject();
    auto* ludor = go.AddComponent<Ludor>();
    ludor->player = player;
    ludor->walker = walker;
    ludor->_startPosition = home;
    ludor->_startRotation = rotation;
    auto* tap = engine::GameObject::Create("Tap", &go.transform());
    tap->SetTag(TapTag);
    tap->SetLayer(BoardWalker::WalkerLayer);
    auto* circle = tap->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(0.45f);
    circle->SetTrigger(true);
    ludor->circleCollider = circle;
    walker->PlaceTo(home, rotation);
    // The piece stays hidden at home until Init or ReturnToStart activates it.
    go.SetActive(false);
    return ludor;
}

// --- Tile ---

Vec2 Tile::Position() const {
    const auto p = Body()->position();
    return {p.x, p.y};
}

// The id is the place in the shared `pieces` list, the same number the rules store for an
// occupant; -1 means the piece is unknown here.
int Tile::Id(const Ludor& ludor) const {
    if (!pieces) return -1;
    for (std::size_t i = 0; i < pieces->size(); ++i)
        if ((*pieces)[i].Get() == &ludor) return int(i);
    return -1;
}

std::vector<Ludor*> Tile::Ludors() const {
    std::vector<Ludor*> out;
    if (!rules || index < 0 || !pieces) return out;
    // An entry can be null when its piece is gone. It is kept, so occupants and slots still match
    // by index, and callers must check for it.
    for (const auto& o : rules->tiles[std::size_t(index)].on)
        if (o.piece >= 0 && o.piece < int(pieces->size())) out.push_back((*pieces)[std::size_t(o.piece)].Get());
    return out;
}

// A tile without rules lets everyone in.
bool Tile::CanMove(const Ludor& ludor) const { return !rules || index < 0 || rules->CanEnter(index, ludor.Player()); }

Vec2 Tile::AddLudor(Ludor& ludor, bool instant) {
    const int id = Id(ludor);
    // Registered before the slots are computed, so the newcomer is counted: joining one piece asks
    // for two slots, moves the resident to its own and returns the other. The newcomer itself is
    // not moved; that is left to the caller.
    if (rules && index >= 0 && id >= 0) rules->Add(index, ludor.Player(), id);
    const auto on = Ludors();
    const auto slots = Points(int(on.size()));
    Vec2 own = Position();
    for (std::size_t i = 0; i < on.size(); ++i) {
        if (on[i] == &ludor) {
            own = slots[i];
            continue;
        }
        if (!on[i]) continue;
        if (instant) on[i]->PlaceTo(slots[i], direction);
        else on[i]->MoveTo(slots[i], direction);
    }
    return own;
}

void Tile::RemoveLudor(Ludor& ludor, bool instant) {
    const int id = Id(ludor);
    // Removed first, so that Arrange closes the gap among those who remain. The leaving piece is
    // not moved.
    if (rules && index >= 0 && id >= 0) rules->Remove(index, id);
    Arrange(instant);
}

void Tile::Arrange(bool instant) {
    const auto on = Ludors();
    const auto slots = Points(int(on.size()));
    for (std::size_t i = 0; i < on.size(); ++i) {
        if (!on[i]) continue;
        if (instant) on[i]->PlaceTo(slots[i], direction);
        else on[i]->MoveTo(slots[i], direction);
    }
}

Ludor* Tile::FightLudors(const Ludor& ludor) const {
    if (!rules || index < 0 || !pieces) return nullptr;
    const int victim = rules->Victim(index, ludor.Player());
    return victim >= 0 && victim < int(pieces->size()) ? (*pieces)[std::size_t(victim)].Get() : nullptr;
}

std::vector<Vec2> Tile::Points(int count) const {
    // Spacing follows the tile's size: a body scale of 2 gives 0.6.
    return SlotPoints(Position(), 0.3f * Body()->localScale().x, direction, count);
}

std::vector<Vec2> TileFinish::Points(int count) const {
    const Vec2 c = Position();
    std::vector<Vec2> out;
    if (positions.empty()) return std::vector<Vec2>(std::size_t(std::max(count, 1)), c);
    // With four offsets, three pieces take the first three. With just two offsets, three pieces
    // fall through and share the first.
    if (count >= 2 && count <= 4 && int(positions.size()) >= count) {
        for (int i = 0; i < count; ++i) out.push_back(c + positions[std::size_t(i)]);
        return out;
    }
    // One piece, or more than the slots: each stands on the first slot.
    return std::vector<Vec2>(std::size_t(std::max(count, 1)), c + positions[0]);
}

// Still true during a fade-out, since the outline is deactivated when the fade ends.
bool Tile::Lit() const {
    auto* outline = outlineSpriteRenderer.Get();
    return outline && outline->gameObject().activeSelf();
}

void Tile::FadeTo(float alpha, bool instant) {
    auto* outline = outlineSpriteRenderer.Get();
    if (!outline) return;
    // Starting from the current alpha lets a fade reverse midway without a jump.
    _fadeFrom = outline->color.a;
    _fadeTo = alpha;
    _fadeTime = 0;
    // A zero duration counts as instant, which also keeps Update from dividing by it.
    _fading = !instant && transitionDuration > 0;
    if (!_fading) {
        outline->color.a = alpha;
        if (alpha <= 0) outline->gameObject().SetActive(false);
    }
}

void Tile::StartLight(bool instant) {
    auto* outline = outlineSpriteRenderer.Get();
    if (!outline) return;
    // Must come before the fade: Update drops a fade whose outline is inactive.
    outline->gameObject().SetActive(true);
    FadeTo(1, instant);
}

void Tile::StopLight(bool instant) {
    if (!Lit()) return;
    FadeTo(0, instant);
}

void Tile::Update() {
    if (!_fading) return;
    auto* outline = outlineSpriteRenderer.Get();
    if (!outline || !outline->gameObject().activeSelf()) {
        _fading = false;
        return;
    }
    _fadeTime += engine::Time::deltaTime();
    const float f = std::clamp(_fadeTime / transitionDuration, 0.f, 1.f);
    // Fading from 0 to 1 over 0.25 s, the alpha is 0.4 after 0.1 s.
    outline->color.a = _fadeFrom + (_fadeTo - _fadeFrom) * f;
    if (f >= 1) {
        _fading = false;
        if (_fadeTo <= 0) outline->gameObject().SetActive(false);
    }
}

// --- DieEffect ---

void DieEffect::Show(Vec2 position) {
    transform().SetPosition({position.x, position.y, transform().position().z});
    gameObject().SetActive(true);
    // Showing it again restarts the countdown. The object is hidden at the end, not destroyed, so
    // it can be reused.
    _left = hideTime;
}

void DieEffect::Update() {
    _left -= engine::Time::deltaTime();
    if (_left <= 0) gameObject().SetActive(false);
}

// --- Barrel ---

void Barrel::Update() {
    auto* rig = Framework::CameraFollow::Existing();
    if (!rig) return;
    const auto here3 = transform().position();
    const auto cam3 = rig->transform().position();
    const Vec2 here{here3.x, here3.y};
    const Vec2 towards = here - Vec2{cam3.x, cam3.y};
    // Runs from 0 with the camera right above the tower to 1 at a distance of SizeHeight or more.
    const float ratio = std::clamp(towards.Length() / (rig->SizeHeight() + 0.001f), 0.f, 1.f);
    const Vec2 dir = Unit(towards);
    // Wrapped into 0 to 360, so -90 becomes 270.
    const float topHeading = topBody ? std::fmod(std::fmod(topBody->rotationZ(), 360.f) + 360.f, 360.f) : 0;
    const float a = dir.Length() > 0 ? std::atan2(dir.x, -dir.y) * Degrees : 0;
    float slide = 0;
    for (auto& s : sections) {
        if (!s.enabled) continue;
        // Slides add up, so the order of `sections` matters: steps of 0.2 and 0.3 put the second
        // section 0.5 out. A disabled section adds nothing.
        slide = sectionSlideCurve.Evaluate(s.progress * ratio) + slide;
        const Vec2 at = here + dir * slide;
        if (auto* b = s.body.Get()) {
            b->SetPosition({at.x, at.y, b->position().z});
            b->SetRotationZ(a);
        }
        // Sections turn to face along the slide, so their angle is subtracted to tie the stripes
        // to the top's heading.
        if (auto* r = s.renderer.Get()) r->material.stripeOffset = (topHeading - a) * 0.0083f;
    }
    if (auto* t = topBody.Get()) {
        // Placed after the loop because it rides on the summed slide: 0.5 from the sections plus
        // 0.4 of its own gives 0.9.
        const Vec2 at = here + dir * (topSlideCurve.Evaluate(ratio) + slide);
        t->SetPosition({at.x, at.y, t->position().z});
    }
    if (auto* u = underTopBody.Get()) {
        const Vec2 at = here + dir * (underTopSlideCurve.Evaluate(ratio) + slide);
        u->SetPosition({at.x, at.y, u->position().z});
    }
}

} // namespace Quorrel::Frolix::Puzzles::Ludo
