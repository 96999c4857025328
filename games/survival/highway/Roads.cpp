/*
 * Fills each lane when it is activated and keeps its traffic flowing while it is stepped. Cars,
 * lilies and trees are borrowed from the level and handed back, while a railway lane keeps its own
 * two trains and switches them on and off. On car and water lanes each step first takes back what
 * has passed the exit, then uses the free length at the entry to decide whether the next one
 * enters. Initialize must come before Activate, as without the level no car, lily or tree can be
 * borrowed. Rivers also share one process-wide direction, so the order in which they are activated
 * matters.
 */
#include "games/survival/highway/Roads.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/audio/SoundOneShot.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "games/survival/highway/HighWay.h"

namespace Quorrel::Frolix::Games::HighWay {

namespace {

// Callers pass Ref::Get() straight in, so a missing body is ignored here instead of at every call.
void SetVelocity(engine::Rigidbody2D* rb, engine::Vec2 v) {
    if (rb) rb->SetVelocity(v);
}

// Shared by all rivers. Starting at ToBottom makes the first river of a run flow to the top.
Direction lastWaterDirection = Direction::ToBottom;
// The world reset starts a new run as a process start would: seeds replay in one process.
const int waterReset = engine::World::AddHook(engine::Phase::Reset, [] { lastWaterDirection = Direction::ToBottom; });

} // namespace

// Without a level no draw is made and the direction is ToBottom.
Direction Road::DrawDirection() {
    return _highWay && _highWay->DrawInt(0, 100) % 2 == 0 ? Direction::ToTop : Direction::ToBottom;
}

// For a lane running up from -9.5 to 9.5 with cars at 9.6, 2 and -4, the first is taken back, the
// lowest is -4 and the result is 5.5. Heights are world values compared with the lane's offsets,
// so the lane has to stand at y = 0.
template <class T, class Leave>
float RunningRoad::TakeBackPassed(std::vector<engine::Ref<T>>& items, Leave leave) {
    float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
    bool any = false;
    for (auto it = items.begin(); it != items.end();) {
        T* item = it->Get();
        // The object behind the reference is gone, so there is nothing to hand back and nothing to
        // count for the gap.
        if (!item) {
            it = items.erase(it);
            continue;
        }
        // What is walked counts for the gap, also what leaves now.
        const float y = item->Body()->position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        any = true;
        if (Passed(y)) {
            leave(*item);
            it = items.erase(it);
        } else
            ++it;
    }
    // Infinity exceeds every finite distance, so an empty lane gets a new item in the same step.
    if (!any) return std::numeric_limits<float>::infinity();
    return _direction == Direction::ToTop ? std::abs(lowest - bottomPoint.y) : std::abs(topPoint.y - highest);
}

// ---- Cars. ----

void Car::Activate(Direction direction, engine::Vec2 position, float speed) {
    const CarSetting& setting = direction == Direction::ToTop ? bottomToTop : topToBottom;
    Body()->SetPosition({position.x, position.y, 0});
    Body()->SetRotationZ(setting.rotation);
    // The shadow turns with the car, so the offsets are mirrored: (0.3, -0.3) turned by 180
    // degrees is (-0.3, 0.3), the same side on which the upward car's shadow falls.
    if (auto* s = shadow.Get()) s->SetLocalPosition({setting.offset.x, setting.offset.y, 0});
    SetVelocity(rigidBody.Get(), setting.direction * speed);
}

void Car::Deactivate() { SetVelocity(rigidBody.Get(), {}); }

void CarRoad::AddCar(engine::Vec2 at) {
    Car* car = _highWay ? _highWay->GetCar() : nullptr;
    // When the level has no car to give, the gap stays open and OnUpdate tries again on the next
    // step.
    if (!car) return;
    car->Activate(_direction, at, _carsSpeed);
    _activeCars.emplace_back(car);
}

void CarRoad::Activate(engine::Vec2 position) {
    _direction = DrawDirection();
    Place(position);
    if (!_highWay) return;
    _carsDistance = _highWay->GetCarsDistance();
    // One speed is drawn for the whole activation. With all cars equally fast, none catches up
    // with another and the gaps last.
    _carsSpeed = _highWay->GetCarsSpeed();
    const engine::Vec2 d{0, Sign()};
    engine::Vec2 p = position + Entry();
    AddCar(p);
    // The lane starts full: gaps of the row's draws, each lengthened by a quarter tile while a
    // coin says so.
    while (true) {
        // With the entry at -9.5 and a gap of 10, the next spot is 0.5. An even draw puts a car
        // there, an odd one tries 0.75. The drawn distance that finally runs past the exit is kept
        // for the first car OnUpdate lets in.
        p = p + d * _carsDistance;
        bool placed = false;
        while (!Reached(p.y - position.y)) {
            if (_highWay->DrawInt(0, 100) % 2 == 0) {
                _carsDistance = _highWay->GetCarsDistance();
                AddCar(p);
                placed = true;
                break;
            }
            p = p + d * 0.25f;
        }
        if (!placed) break;
    }
}

void CarRoad::OnUpdate(float) {
    const float gap = TakeBackPassed(_activeCars, [this](Car& car) {
        car.Deactivate();
        if (_highWay) _highWay->ReturnCar(car);
    });
    // The test uses the distance drawn earlier. The new draw is for the car after this one.
    if (gap > _carsDistance && _highWay) {
        _carsDistance = _highWay->GetCarsDistance();
        AddCar(Position() + Entry());
    }
}

void CarRoad::Deactivate() {
    for (auto& ref : _activeCars)
        if (Car* car = ref.Get()) {
            car->Deactivate();
            if (_highWay) _highWay->ReturnCar(*car);
        }
    _activeCars.clear();
}

// ---- Trains. ----

void TrainRoad::Initialize(HighWay& highWay) {
    Road::Initialize(highWay);
    DeactivateTrain(toTopTrain);
    DeactivateTrain(toBottomTrain);
}

void TrainRoad::DeactivateTrain(Train& train) {
    SetVelocity(train.rigidBody.Get(), {});
    if (auto* b = train.body.Get()) b->gameObject().SetActive(false);
}

void TrainRoad::Activate(engine::Vec2 position) {
    // Running() chooses the train by _direction, so the direction may change only while no train
    // is under way. Deactivate sees to that between two activations.
    _direction = DrawDirection();
    Place(position);
    _isTraining = false;
    if (!_highWay) return;
    // The values 0 to 50 pass, so 51 of 100 draws start with a wait and 49 with a train on the
    // lane.
    if (_highWay->DrawInt(0, 100) < 51) {
        _nextTrain = _highWay->DrawFloat(0.1f, _highWay->GetTrainDelay());
    } else {
        // A train already under way somewhere on the lane.
        const float r = _highWay->DrawFloat(bottomPoint.y, topPoint.y);
        ActivateTrain(position + engine::Vec2{0, r});
        // This wait does not run yet: OnUpdate leaves _nextTrain alone until the train has passed
        // the exit.
        _nextTrain = _highWay->GetTrainDelay();
    }
}

void TrainRoad::ActivateTrain(engine::Vec2 point) {
    Train& train = Running();
    auto* b = train.body.Get();
    if (!b) return;
    b->gameObject().SetActive(true);
    b->SetPosition({point.x, point.y, 0});
    const float s = _highWay ? _highWay->DrawFloat(speed.x, speed.y) : speed.x;
    SetVelocity(train.rigidBody.Get(), engine::Vec2{0, Sign()} * s);
    _isTraining = true;
}

void TrainRoad::OnUpdate(float dt) {
    if (_isTraining) {
        Train& train = Running();
        // A train whose body is gone counts as passed, or the lane would wait for it forever. The
        // check also guards the access after it.
        if (!train.body || Passed(train.body->position().y)) {
            DeactivateTrain(train);
            _isTraining = false;
        }
        return;
    }
    _nextTrain -= dt;
    if (_nextTrain > 0) return;
    ActivateTrain(Position() + Entry());
    // Played only for trains that enter here. One placed mid-lane by Activate makes no sound.
    General::Common::SoundOneShot::Play(General::Common::SoundType::Train, 0.2f, 0);
    _nextTrain = _highWay ? _highWay->GetTrainDelay() : 1;
}

void TrainRoad::Deactivate() {
    DeactivateTrain(toTopTrain);
    DeactivateTrain(toBottomTrain);
    _isTraining = false;
}

// ---- Water. ----

Direction WaterRoad::LastDirection() { return lastWaterDirection; }

void WaterRoad::Initialize(HighWay& highWay) {
    Road::Initialize(highWay);
    (void)waterReset;
    // The negated test catches NaN as well as zero and negative values, which distance <= 0 would
    // not.
    if (!(distance > 0)) {
        // The fill would never end.
        engine::Log::Errorf("HighWay: a water lane's lily distance is {}; it takes {}", distance, DefaultDistance);
        distance = DefaultDistance;
    }
}

void WaterRoad::AddLili(engine::Vec2 at) {
    Lili* lili = _highWay ? _highWay->GetLili() : nullptr;
    if (!lili) return;
    lili->Body()->SetPosition({at.x, at.y, 0});
    SetVelocity(lili->RigidBody(), engine::Vec2{0, Sign()} * speed);
    _activeLilies.emplace_back(lili);
}

void WaterRoad::Activate(engine::Vec2 position) {
    // Neighbouring rivers run against each other.
    _direction = lastWaterDirection == Direction::ToTop ? Direction::ToBottom : Direction::ToTop;
    // Stored at once, so the next river activated sees it and takes the other way.
    lastWaterDirection = _direction;
    Place(position);
    engine::Vec2 p = position + Entry();
    // At a distance of 3 an upward lane gets lilies at -9.5, -6.5 and so on up to 8.5, seven in
    // all. The next spot, 11.5, is past the exit.
    do {
        AddLili(p);
        p.y += Sign() * distance;
    } while (!Reached(p.y - position.y));
}

void WaterRoad::OnUpdate(float) {
    const float gap = TakeBackPassed(_activeLilies, [this](Lili& lili) {
        SetVelocity(lili.RigidBody(), {});
        if (_highWay) _highWay->ReturnLili(lili);
    });
    if (gap > distance) AddLili(Position() + Entry());
}

void WaterRoad::Deactivate() {
    for (auto& ref : _activeLilies)
        if (Lili* lili = ref.Get()) {
            SetVelocity(lili->RigidBody(), {});
            if (_highWay) _highWay->ReturnLili(*lili);
        }
    _activeLilies.clear();
}

// ---- Grass. ----

std::vector<int> FreeRoad::DrawSpread(int count, int k, const std::function<int(int)>& draw) {
    std::vector<int> taken;
    for (int n = 0; n < k; ++n) {
        std::vector<int> allowed;
        for (int i = 0; i < count; ++i) {
            // A difference of 0 counts as near too, so no index is taken twice. With 11 rows and 5
            // taken, 4 to 6 drop out and 8 stay allowed.
            const bool near = std::any_of(taken.begin(), taken.end(), [i](int t) { return std::abs(t - i) <= 1; });
            if (!near) allowed.push_back(i);
        }
        // Stopping here also keeps draw from being asked to choose among zero entries.
        if (allowed.empty()) break;
        taken.push_back(allowed[std::size_t(draw(int(allowed.size())))]);
    }
    return taken;
}

void FreeRoad::Activate(engine::Vec2 position) {
    Place(position);
    if (!_highWay) return;
    HighWay& level = *_highWay;
    // The upper bound is exclusive, as in the draws of DrawSpread, so a lane gets one or two trees
    // and at least nine of its eleven rows stay open.
    const int k = level.DrawInt(1, 3);
    const auto picked = DrawSpread(int(spawnPoints.size()), k, [&level](int n) { return level.DrawInt(0, n); });
    for (int i : picked)
        if (auto* go = level.GetObstacle(Body(), spawnPoints[std::size_t(i)])) _obstacles.emplace_back(go);
}

void FreeRoad::Deactivate() {
    for (auto& ref : _obstacles)
        if (auto* go = ref.Get(); go && _highWay) _highWay->ReturnObstacle(*go);
    // Emptied after the hand-back, so a reused lane does not return the same trees twice.
    _obstacles.clear();
}

} // namespace Quorrel::Frolix::Games::HighWay
