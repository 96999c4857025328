/*
 * Animates a hand that taps for a player and runs the caller's callback at the moment of the
 * press. Each PlayerClick turns its target, a world point or a seat's fixed screen point, into the
 * space of the hand's parent and passes it to Begin. Begin builds one sequence per tap and keeps
 * it in _taps. Pause, Stop and Update work on that list, and Prune clears ended taps out of it.
 * The object is active only while a tap has something to show, so code that ends a tap also has to
 * settle its visibility.
 */
#include "ui/game/Hand.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/game/GameCamera.h"

namespace Quorrel::Frolix::UI {

using engine::Sequence;
using engine::Tween;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::RectTransformUtility;

namespace {

// Checked before and after conversion, so that a NaN or infinite coordinate never reaches the
// rectangle's position.
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The anchored position that puts the rectangle's pivot on a point of its parent's space.
Vec2 AnchoredAt(RectTransform& rt, Vec2 pointInParent) {
    // Anchored and local position differ by a fixed offset for a given layout, so the missing
    // local distance can be added to the anchored value. Anchored x 10, local x 30 and a target of
    // 50 give 10 + 20 = 30.
    const Vec2 anchored = rt.anchoredPosition();  // brings the layout in step first
    return anchored + (pointInParent - rt.localPosition().xy());
}

} // namespace

Hand::SeatGeometry Hand::GeometryOf(int player) {
    // Screen points are y down: Blue's corner is the lower right one.
    switch (player) {
    // The offset is in the parent's space, where y points up, while the screen point counts y
    // down. That is why the lower right seat has -1 in one and 0.75 in the other.
    case 0: return {true, 45, {1, -1}, {0.75f, 0.75f}};
    case 1: return {true, 315, {-1, -1}, {0.25f, 0.75f}};
    case 2: return {true, 225, {-1, 1}, {0.25f, 0.25f}};
    case 3: return {true, 135, {1, 1}, {0.75f, 0.25f}};
    // Any other seat number gets the default geometry.
    default: return {};
    }
}

RectTransform* Hand::MainRT() {
    if (!mainRT) mainRT = gameObject().transformAs<RectTransform>();
    return mainRT.Get();
}

RectTransform* Hand::ParentRT() {
    // The space the hand's anchored position lives in; the hand's own rectangle would move
    // with every tap.
    if (!parentRT)
        if (auto* main = MainRT()) parentRT = main->parentRect();
    return parentRT.Get();
}

// Falls back to the first child when no picture was set. The result can be null, and then the hand
// moves without the press scaling.
RectTransform* Hand::HandRT() {
    if (!handRT)
        if (transform().childCount() > 0) handRT = dynamic_cast<RectTransform*>(transform().GetChild(0));
    return handRT.Get();
}

engine::Camera* Hand::GC() { return GameCamera::Find(_gameCamera); }

void Hand::Awake() {
    // The singleton is set up before the object hides itself.
    Singleton<Hand>::Awake();
    gameObject().SetActive(false);
}

bool Hand::ScreenToLocal(Vec2 screen, Vec2& local) {
    RectTransform* space = ParentRT();
    if (!space || !Finite(screen)) return false;
    // The hand lives on the user interface's canvas: its own camera converts screen points.
    const engine::ui::Canvas* canvas = space->gameObject().GetComponentInParent<engine::ui::Canvas>(true);
    // No canvas or an overlay canvas gives a null event camera.
    const engine::ui::EventCamera* camera = canvas ? canvas->eventCamera() : nullptr;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*space, screen, camera, local)) return false;
    return Finite(local);
}

// Two cameras take part: the game camera maps the world to the screen, then the canvas's camera
// maps the screen to the hand's parent.
bool Hand::WorldToLocal(Vec2 world, Vec2& local) {
    if (!Finite(world)) return false;
    const Vec2 screen = RectTransformUtility::WorldToScreenPoint(GC(), world);
    return ScreenToLocal(screen, local);
}

void Hand::PlayerClick(Vec2 point, Players player, std::function<void()> callback, engine::Object* owner) {
    Vec2 local;
    const bool placed = WorldToLocal(point, local);
    Begin(0, placed, local, player, std::move(callback), owner);
}

void Hand::PlayerClick(Players player, std::function<void()> callback, engine::Object* owner) {
    const SeatGeometry geometry = GeometryOf(static_cast<int>(player));
    const Vec2 size = engine::ui::Canvas::screenSize();
    Vec2 local;
    // On a 1920 x 1080 screen seat 0 aims at (1440, 810).
    const bool placed = ScreenToLocal({geometry.screenPoint.x * size.x, geometry.screenPoint.y * size.y}, local);
    Begin(0, placed, local, player, std::move(callback), owner);
}

void Hand::PlayerClick(float delay, Vec2 point, Players player, std::function<void()> callback, engine::Object* owner) {
    Vec2 local;
    const bool placed = WorldToLocal(point, local);
    // A negative delay counts as none.
    Begin(std::max(0.f, delay), placed, local, player, std::move(callback), owner);
}

void Hand::Begin(float delay, bool placed, Vec2 target, Players player, std::function<void()> callback,
                 engine::Object* owner) {
    Prune();
    Tap tap;
    // Kept apart from the reference, because a missing owner and a destroyed one both read as not
    // live. Without the flag a tap asked for with no owner would never run its callback.
    tap.owned = owner != nullptr;
    tap.owner = engine::Ref<engine::Object>(owner);
    // Shared between the stored tap and the completion handler. The tap is moved into a vector
    // that can reallocate, so the handler must not point into it.
    tap.finished = std::make_shared<bool>(false);

    // The owner is checked when the press happens, not when the tap is asked for, so a callback
    // never runs for an owner that has gone in between.
    auto guarded = [ownerRef = tap.owner, owned = tap.owned, fn = std::move(callback)] {
        if (owned && !ownerRef.IsLive()) return;
        if (fn) fn();
    };

    // The press cannot come before the hand has arrived. With a duration of 0.2 and a hold of 0.1,
    // a delay of 0.5 presses at 0.6, while a delay of 0.1 presses at 0.3.
    const float press = std::max(delay, duration) + hold;
    Sequence sequence = Tween::NewSequence();
    RectTransform* main = MainRT();
    if (!placed || !main) {
        // A target the hand cannot show still gets its tap: a bot's turn must never stall on it.
        sequence.AppendInterval(press).AppendCallback(guarded);
    } else {
        const SeatGeometry geometry = GeometryOf(static_cast<int>(player));
        if (geometry.turns) main->SetRotation(geometry.rotation);
        // The hand starts away from the target towards the seat's own corner: with a distance of
        // 100, seat 0 starts 100 to the right and 100 below.
        const Vec2 start = target + geometry.offset * distance;
        const Vec2 startAnchored = AnchoredAt(*main, start);
        const Vec2 targetAnchored = AnchoredAt(*main, target);
        // Moved to the start at once, so the hand does not first appear where the last tap left
        // it.
        main->SetAnchoredPosition(startAnchored);
        RectTransform* picture = HandRT();
        sequence.Insert(0, Tween::AnchorPos(main, targetAnchored, duration));
        if (picture) sequence.Insert(0, Tween::Scale(picture, scale, duration));
        sequence.InsertCallback(press, guarded);
        // The way back starts together with the callback, so the whole tap lasts press + duration.
        sequence.Insert(press, Tween::AnchorPos(main, startAnchored, duration));
        if (picture) sequence.Insert(press, Tween::Scale(picture, engine::Vec3{1, 1, 1}, duration));
        // Set even if the tap begins hidden during a pause; the resume reads it to decide whether
        // the hand has to appear.
        tap.shown = true;
    }

    engine::Ref<Hand> self(this);
    auto finished = tap.finished;
    // The flag is set first, so HideIfIdle no longer counts this tap. The entry itself stays in
    // the list until the next Prune.
    sequence.SetLink(&gameObject()).OnComplete([self, finished] {
        *finished = true;
        if (self) self->HideIfIdle();
    });
    tap.sequence = sequence;
    if (_paused) {
        // A tap asked for during a pause waits, hidden, for the resume.
        sequence.Pause();
    } else {
        sequence.Play();
        if (tap.shown) {
            // Over the screens that share its parent: the hand is what the players should see.
            transform().SetAsLastSibling();
            gameObject().SetActive(true);
        }
    }
    _taps.push_back(std::move(tap));
}

// The flag covers a tap that ran to its end, the sequence's state one that was killed.
bool Hand::Tap::Running() const { return !*finished && sequence.IsActive(); }

void Hand::Prune() {
    std::erase_if(_taps, [](const Tap& t) { return !t.Running(); });
}

bool Hand::IsTapping() const {
    return std::any_of(_taps.begin(), _taps.end(), [](const Tap& t) { return t.Running(); });
}

void Hand::HideIfIdle() {
    // A tap without a visible target may still be running, but it does not keep the hand on
    // screen.
    const bool showing = std::any_of(_taps.begin(), _taps.end(), [](const Tap& t) { return t.shown && t.Running(); });
    if (!showing) gameObject().SetActive(false);
}

void Hand::Pause(bool pause) {
    Prune();
    // Repeating the current state changes nothing.
    if (pause == _paused) return;
    if (pause) {
        if (_taps.empty()) return;
        _paused = true;
        for (auto& t : _taps) t.sequence.Pause();
        gameObject().SetActive(false);
        return;
    }
    _paused = false;
    // A level destroyed during the pause takes its taps with it.
    for (auto& t : _taps)
        if (t.OwnerGone()) t.sequence.Kill();
    // The killed taps must leave the list before the loop below plays what remains.
    Prune();
    bool shown = false;
    for (auto& t : _taps) {
        t.sequence.Play();
        shown = shown || t.shown;
    }
    // Taps that only wait out their interval resume without showing the hand.
    if (shown) gameObject().SetActive(true);
}

// Drops the taps with their pending callbacks and also ends a pause, so the next tap starts at
// once.
void Hand::Stop() {
    for (auto& t : _taps) t.sequence.Kill();
    _taps.clear();
    _paused = false;
    gameObject().SetActive(false);
}

void Hand::Update() {
    bool killed = false;
    for (auto& t : _taps)
        if (t.Running() && t.OwnerGone()) {
            // Only killed here and erased after the loop, since erasing would invalidate the
            // iteration.
            t.sequence.Kill();
            killed = true;
        }
    if (!killed) return;
    Prune();
    // Another tap may still be showing, so the hand is hidden only if none is.
    HideIfIdle();
}

engine::GameObject* Hand::Build(engine::Transform* parent) {
    // The hand moves by its fingertip: the rectangle's pivot sits on the tip of the finger.
    auto* go = engine::GameObject::CreateWith<RectTransform>("Hand", parent);
    auto* rt = go->transformAs<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // On the 150 wide rectangle this is 67.5 from the left, on the top edge.
    rt->SetPivot({0.45f, 1.f});
    rt->SetSizeDelta({150, 150});
    auto* pictureGo = engine::GameObject::CreateWith<RectTransform>("Picture", &go->transform());
    auto* picture = pictureGo->transformAs<RectTransform>();
    picture->SetAnchors({0, 0}, {1, 1});
    // The same pivot as the parent's, so the press scales the picture around the fingertip and the
    // tip stays on the target.
    picture->SetPivot({0.45f, 1.f});
    picture->SetSizeDelta({0, 0});
    picture->SetAnchoredPosition({0, 0});
    auto* image = pictureGo->AddComponent<engine::ui::Image>();
    image->SetSpriteName("icon/hand");
    // The hand lies over the screens and must not catch the players' touches.
    image->raycastTarget = false;
    // A soft shadow lifts the hand off the board.
    auto* shadow = pictureGo->AddComponent<engine::ui::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.35f};
    shadow->effectDistance = {8, -8};
    auto* hand = go->AddComponent<Hand>();
    // Set directly, so MainRT and HandRT need no lookup.
    hand->mainRT = rt;
    hand->handRT = picture;
    return go;
}

void Hand::RegisterTemplate() { engine::Templates::Register(TemplateKey, &Hand::Build); }

} // namespace Quorrel::Frolix::UI
