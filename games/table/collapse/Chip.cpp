/*
 * Animates one chip through its life in the pool: Init blanks it, Show or Fly activates it with a
 * single dot, Score spreads more dots, and Hide blanks it again. Each animation is a tween stored
 * by Keep, so that Hide can kill what still runs. Callers learn of the end through the callback,
 * which is called at once when there is nothing to animate.
 */
#include "games/table/collapse/Chip.h"

#include <vector>

namespace Quorrel::Frolix::Games::Collapse {

namespace {
// A flying body (4) is drawn over the dots of a resting chip (3), and in both states the dots lie
// above their own body.
constexpr int kBodyOrder = 2;
constexpr int kDotsOrder = 3;
constexpr int kFlyBodyOrder = 4;
constexpr int kFlyDotsOrder = 5;

void Done(const Chip::Callback& callback) {
    if (callback) callback(true);
}
} // namespace

void Chip::Keep(engine::Tween tween) {
    // Finished tweens are dropped on each add, so the list does not grow while the chip stays in
    // use.
    std::erase_if(_running, [](const engine::Tween& t) { return !t.IsActive(); });
    _running.push_back(std::move(tween));
}

void Chip::StopTweens() {
    for (auto& t : _running)
        if (t.IsActive()) t.Kill();
    _running.clear();
    // A punch stopped half-way would leave the body bent.
    if (auto* b = body.Get()) {
        b->SetLocalScale(_bodyScale);
        b->SetLocalEulerAngles({});
    }
}

void Chip::SetDotsOrder(int order) {
    for (auto& d : dots)
        if (auto* dot = d.Get()) dot->sortingOrder = order;
}

int Chip::ShownDots() const {
    int n = 0;
    for (const auto& d : dots)
        if (const auto* dot = d.Get(); dot && dot->color != colorClear) ++n;
    return n;
}

void Chip::Init() {
    // Taken before any punch can change it; StopTweens restores this scale.
    if (auto* b = body.Get()) _bodyScale = b->localScale();
    for (auto& t : bodies)
        if (auto* dot = t.Get()) dot->SetLocalPosition({});
    for (auto& d : dots)
        if (auto* dot = d.Get()) dot->color = colorClear;
    gameObject().SetActive(false);
}

void Chip::Show(engine::Vec2 point, engine::Color color, Callback callback) {
    gameObject().SetActive(true);
    _activated = true;
    if (auto* b = body.Get()) b->SetPosition({point.x, point.y, 0});
    if (auto* m = main.Get()) {
        m->color = color;
        m->sortingOrder = kBodyOrder;
    }
    if (auto* dot = dots[0].Get()) dot->color = engine::Color::White();
    SetDotsOrder(kDotsOrder);
    if (auto* t = bodies[0].Get()) t->SetLocalPosition({});
    auto* b = body.Get();
    if (!b) {
        Done(callback);
        return;
    }
    Keep(engine::Tween::PunchScale(b, punchVector, timeAction, 2, 0.5f)
             .SetLink(&gameObject())
             .OnComplete([callback] { Done(callback); }));
}

void Chip::Score(int score, engine::Color color, Callback callback) {
    if (auto* m = main.Get()) m->color = color;
    // Dots are only switched on here, never off, so a lower score needs a Hide first. The bound of
    // 4 keeps the index inside the array.
    for (int i = 0; i < score && i < 4; ++i)
        if (auto* dot = dots[std::size_t(i)].Get()) dot->color = engine::Color::White();
    // With localDistance 0.8, a score of 2 sends the dots to x -0.8 and 0.8. For 3, the fourth
    // place repeats the third, so the unlit fourth dot travels with it.
    const float d = localDistance;
    std::vector<engine::Vec2> places;
    switch (score) {
    case 2: places = {{-d, 0}, {d, 0}}; break;
    case 3: places = {{-d, -d}, {d, -d}, {0, d}, {0, d}}; break;
    case 4: places = {{-d, -d}, {d, -d}, {-d, d}, {d, d}}; break;
    default: break;  // one dot stays at the centre
    }
    if (places.empty()) {
        Done(callback);
        return;
    }
    auto sequence = engine::Tween::NewSequence();
    for (std::size_t i = 0; i < places.size(); ++i)
        if (auto* t = bodies[i].Get()) sequence.Join(engine::Tween::LocalMove(t, {places[i].x, places[i].y, 0}, timeAction));
    sequence.SetLink(&gameObject()).OnComplete([callback] { Done(callback); });
    Keep(sequence);
}

void Chip::Fly(engine::Vec2 from, engine::Vec2 to, engine::Color color, FlyRotation fly, Callback callback) {
    gameObject().SetActive(true);
    _activated = true;
    auto* b = body.Get();
    if (b) b->SetPosition({from.x, from.y, 0});
    if (auto* m = main.Get()) {
        m->color = color;
        m->sortingOrder = kFlyBodyOrder;
    }
    if (auto* dot = dots[0].Get()) dot->color = engine::Color::White();
    SetDotsOrder(kFlyDotsOrder);
    if (auto* t = bodies[0].Get()) t->SetLocalPosition({});
    if (!b) {
        Done(callback);
        return;
    }
    auto sequence = engine::Tween::NewSequence();
    // Joined tweens run side by side, so punch, turn and move all fill the same timeFly, and the
    // callback comes once, after the whole sequence.
    sequence.Join(engine::Tween::PunchScale(b, punchVector, timeFly, 1, 0.5f))
        .Join(engine::Tween::PunchRotation(b, fly == FlyRotation::Horizontal ? punchHorizontal : punchVertical, timeFly,
                                           0, 0))
        .Join(engine::Tween::Move(b, {to.x, to.y, 0}, timeFly))
        .SetLink(&gameObject())
        .OnComplete([callback] { Done(callback); });
    Keep(sequence);
}

void Chip::Hide() {
    // Must come first: a dot tween still running could move the dots again after they are centred
    // below.
    StopTweens();
    for (auto& t : bodies)
        if (auto* dot = t.Get()) dot->SetLocalPosition({});
    for (auto& d : dots)
        if (auto* dot = d.Get()) dot->color = colorClear;
    _activated = false;
    gameObject().SetActive(false);
}

} // namespace Quorrel::Frolix::Games::Collapse
