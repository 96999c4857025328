/*
 * Keeps a moving window of lanes around the camera and drives the seats and the camera that moves
 * along it. ProcessRoads retires lanes behind the left edge and lays new ones past the right, each
 * type drawn from the one before it and the number laid so far. _activeLine, the x of the newest
 * lane, also selects the difficulty row the lanes draw their gaps, speeds and delays from. Lanes,
 * cars, lilies and obstacles come from pools in which an inactive object is a free one. After the
 * start, LateUpdate puts out seats left behind and moves the camera by the leader's lead, which in
 * turn makes room for more lanes.
 */
#include "games/survival/highway/HighWay.h"

#include <algorithm>

#include "core/camera/CameraFollow.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Rounding.h"
#include "engine/core/GameObject.h"

namespace Quorrel::Frolix::Games::HighWay {

namespace {

engine::GameObject& GoOf(engine::GameObject& go) { return go; }
// With the overload above, lets the pool code treat bare objects (obstacles) and components (cars,
// lilies) alike.
template <class T> engine::GameObject& GoOf(T& component) { return component.gameObject(); }

// Null when the template made nothing or its object lacks the component, so callers must check
// before pooling.
template <class T> T* Made(engine::GameObject* go) {
    if constexpr (std::is_same_v<T, engine::GameObject>) return go;
    else return go ? go->GetComponent<T>() : nullptr;
}

const char* TypeName(RoadType type) {
    switch (type) {
    case RoadType::None: return "None";
    case RoadType::Free: return "Free";
    case RoadType::Open: return "Open";
    case RoadType::Center: return "Center";
    case RoadType::Close: return "Close";
    case RoadType::Train: return "Train";
    case RoadType::WaterOpen: return "WaterOpen";
    case RoadType::WaterCenter: return "WaterCenter";
    case RoadType::WaterClose: return "WaterClose";
    }
    return "?";
}

} // namespace

// ---- The grammar and the tables. ----

bool HighWay::MayFollow(RoadType previous, RoadType next) {
    // A road or a river is an opening lane, any number of centre lanes and a closing lane, so it
    // is at least two lanes wide. Railways may repeat. The default covers both closing types and
    // None, after which only grass may come.
    switch (previous) {
    case RoadType::Free: return next == RoadType::Open || next == RoadType::Train || next == RoadType::WaterOpen;
    case RoadType::Open:
    case RoadType::Center: return next == RoadType::Center || next == RoadType::Close;
    case RoadType::Train: return next == RoadType::Free || next == RoadType::Train;
    case RoadType::WaterOpen:
    case RoadType::WaterCenter: return next == RoadType::WaterCenter || next == RoadType::WaterClose;
    default: return next == RoadType::Free;
    }
}

int HighWay::TierOf(int linesCount) {
    // The bounds are exclusive: lane 20 is still tier 0 and lane 21 is tier 1.
    if (linesCount > 500) return 4;
    if (linesCount > 200) return 3;
    if (linesCount > 50) return 2;
    if (linesCount > 20) return 1;
    return 0;
}

RoadType HighWay::PickRoad(RoadType previous, const std::vector<RoadWeight>& weights, int tier,
                           const std::function<int(int)>& draw) {
    std::vector<const RoadWeight*> candidates;
    for (const auto& w : weights)
        if (MayFollow(previous, w.type)) candidates.push_back(&w);
    // Grass keeps the stream going when the weight table has no entry that may follow.
    if (candidates.empty()) return RoadType::Free;
    // A short row was padded at load; read defensively all the same.
    const auto weightOf = [tier](const RoadWeight& w) {
        if (w.weight.empty()) return 0;
        return w.weight[std::size_t(std::min(tier, int(w.weight.size()) - 1))];
    };
    int sum = 0;
    for (const auto* c : candidates) sum += weightOf(*c);
    int r = sum > 0 ? draw(sum) : 0;
    for (const auto* c : candidates) {
        r -= weightOf(*c);
        if (r <= 0) return c->type;
    }
    return candidates.back()->type;
}

int HighWay::RowFor(const std::vector<Difficult>& rows, float activeLine) {
    int row = 0;
    // Relies on rows sorted by rising cup, as the last match wins. With cups 0, 50 and 100, a line
    // at 50 still gives row 0 and one at 51 gives row 1.
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[std::size_t(i)].cup < activeLine) row = i;
    return row;
}

int HighWay::Near(float v) { return engine::Rounding::RoundToInt(double(v)); }

RoadType HighWay::EmitRoadType(RoadType previous) {
    // Counted before the tier is looked up, so the lane being drawn is included in its own tier.
    ++_linesCount;
    return PickRoad(previous, roadWeights, TierOf(_linesCount), [this](int sum) { return DrawInt(0, sum); });
}

int HighWay::DrawInt(int min, int maxExclusive) { return engine::Random::Range(min, maxExclusive); }
float HighWay::DrawFloat(float min, float max) { return engine::Random::Range(min, max); }

const HighWay::Difficult& HighWay::Row() {
    // Guarantees a row to index, even if CheckData has not run.
    if (difficulty.empty()) difficulty.push_back({});
    return difficulty[std::size_t(RowFor(difficulty, _activeLine))];
}
float HighWay::GetCarsDistance() {
    const auto& row = Row();
    return DrawFloat(row.minDistance, row.maxDistance);
}
float HighWay::GetCarsSpeed() {
    const auto& row = Row();
    return DrawFloat(row.minSpeed, row.maxSpeed);
}
float HighWay::GetTrainDelay() {
    const auto& row = Row();
    return DrawFloat(row.minDelay, row.maxDelay);
}

// ---- The data check. ----

void HighWay::CheckData() {
    if (difficulty.empty()) {
        engine::Log::Errorf("{}: no difficulty row; one default row is used", id);
        difficulty.push_back({});
    }
    const Difficult fallback{};
    for (auto& row : difficulty) {
        // Written as a negated comparison so that a NaN gap fails too. Both ends are replaced
        // together, which keeps the pair a sensible range.
        if (!(row.minDistance >= LeastGap) || !(row.maxDistance >= LeastGap)) {
            engine::Log::Errorf("{}: the car gap {}..{} of the row at {} is too small; it takes {}..{}", id,
                                row.minDistance, row.maxDistance, row.cup, fallback.minDistance, fallback.maxDistance);
            row.minDistance = fallback.minDistance;
            row.maxDistance = fallback.maxDistance;
        }
    }
    for (auto& w : roadWeights) {
        if (int(w.weight.size()) >= Tiers) continue;
        engine::Log::Errorf("{}: the weights of {} have {} entries, not {}; the last one stands for the rest", id,
                            TypeName(w.type), w.weight.size(), Tiers);
        // Weights {5, 3} become {5, 3, 3, 3, 3}; an empty list becomes five zeros.
        w.weight.resize(Tiers, w.weight.empty() ? 0 : w.weight.back());
    }
    const auto hasData = [this](RoadType type) {
        return std::any_of(roadData.begin(), roadData.end(), [type](const RoadData& d) { return d.type == type && d.road; });
    };
    for (const auto& w : roadWeights)
        if (!hasData(w.type))
            engine::Log::Errorf("{}: no lane template for {}; a grass lane stands in for it", id, TypeName(w.type));
}

// ---- Pools. ----

void HighWay::BuildPools() {
    SurvivalLevel::BuildPools();
    GeneratePools();
}

void HighWay::GeneratePools() {
    // Must come first, so that the lanes initialized below find mended tables.
    CheckData();
    _roads.clear();
    for (const auto& data : roadData) {
        auto& list = _roads[data.type];
        list.clear();
        if (!data.road) continue;
        for (int i = 0; i < data.count; ++i)
            if (auto* road = Made<Road>(data.road(data.parent.Get()))) {
                // Each lane gets its link to this game once, here or in GetRoad when one is made
                // later; Activate and Deactivate then serve for every reuse.
                road->Initialize(*this);
                road->gameObject().SetActive(false);
                list.emplace_back(road);
            }
    }
    // Picks templates with engine::Random directly, so an override of DrawInt does not steer the
    // filling of the pools, only what TakeFree draws later.
    const auto fill = []<class T>(std::vector<engine::Ref<T>>& pool, const std::vector<Template>& templates,
                                  engine::Transform* parent, int count) {
        if (templates.empty()) return;
        for (int i = 0; i < count; ++i) {
            auto* go = templates[std::size_t(engine::Random::Range(0, int(templates.size())))](parent);
            if (T* item = Made<T>(go)) {
                GoOf(*item).SetActive(false);
                pool.emplace_back(item);
            }
        }
    };
    fill(_obstacles, obstacles, obstaclesParent.Get(), obstaclesCount);
    fill(_cars, cars, carsParent.Get(), carsCount);
    fill(_lilies, lilies, liliParent.Get(), liliesCount);
}

// A random free one (not the first free), else a new one of a random template.
template <class T>
T* HighWay::TakeFree(std::vector<engine::Ref<T>>& pool, const std::vector<Template>& templates,
                     engine::Transform* parent) {
    // Being inactive is the only mark of a free item, so whatever switches an item off also hands
    // it back.
    std::vector<T*> free;
    for (auto& ref : pool)
        if (T* item = ref.Get(); item && !GoOf(*item).activeSelf()) free.push_back(item);
    T* item = nullptr;
    if (!free.empty()) item = free[std::size_t(DrawInt(0, int(free.size())))];
    else if (!templates.empty()) {
        item = Made<T>(templates[std::size_t(DrawInt(0, int(templates.size())))](parent));
        // The new item joins the pool and is reused later; the designer's counts are starting
        // sizes, not caps.
        if (item) pool.emplace_back(item);
    }
    if (item) GoOf(*item).SetActive(true);
    return item;
}

Car* HighWay::GetCar() { return TakeFree(_cars, cars, carsParent.Get()); }
void HighWay::ReturnCar(Car& car) { car.gameObject().SetActive(false); }
Lili* HighWay::GetLili() { return TakeFree(_lilies, lilies, liliParent.Get()); }
void HighWay::ReturnLili(Lili& lili) { lili.gameObject().SetActive(false); }

// The obstacle becomes a child of the lane and is placed in the lane's own coordinates. Null when
// no obstacle can be supplied.
engine::GameObject* HighWay::GetObstacle(engine::Transform* road, engine::Vec2 localPoint) {
    auto* go = TakeFree(_obstacles, obstacles, obstaclesParent.Get());
    if (!go) return nullptr;
    go->transform().SetParent(road, false);
    go->transform().SetLocalPosition({localPoint.x, localPoint.y, 0});
    return go;
}

void HighWay::ReturnObstacle(engine::GameObject& obstacle) {
    // Taken off the lane first, so that a pooled obstacle no longer follows a lane that is itself
    // reused elsewhere.
    obstacle.transform().SetParent(obstaclesParent.Get(), false);
    obstacle.SetActive(false);
}

Road* HighWay::GetRoad(RoadType type) {
    const auto make = [this](RoadType t) -> Road* {
        auto found = _roads.find(t);
        if (found == _roads.end()) return nullptr;
        // Unlike TakeFree this takes the first idle lane, since the lanes of one type share their
        // template data.
        for (auto& ref : found->second)
            if (Road* road = ref.Get(); road && !road->gameObject().activeSelf()) return road;
        for (const auto& data : roadData)
            if (data.type == t && data.road) {
                Road* road = Made<Road>(data.road(data.parent.Get()));
                if (!road) return nullptr;
                road->Initialize(*this);
                found->second.emplace_back(road);
                return road;
            }
        return nullptr;
    };
    Road* road = make(type);
    // Grass stands in for a type that cannot be supplied. The result may still be null, which
    // ProcessRoads allows for.
    if (!road && type != RoadType::Free) road = make(RoadType::Free);
    if (road) road->gameObject().SetActive(true);
    return road;
}

void HighWay::ReturnRoad(Road& road) { road.gameObject().SetActive(false); }

// ---- The stream. ----

void HighWay::UpdateAlways(float dt) {
    // Lanes step before ProcessRoads changes the list, so the loop is not disturbed and a lane
    // laid now gets its first update next frame.
    for (auto& ref : _activeRoads)
        if (Road* road = ref.Get()) road->OnUpdate(dt);
    ProcessRoads();
}

void HighWay::ProcessRoads() {
    const auto* rig = Framework::CameraFollow::Existing();
    if (!rig || !rig->Body() || tileSize <= 0) return;
    const float camX = rig->Body()->position().x;
    const float halfW = rig->SizeWidth();
    // Nothing to do until the view's right edge reaches the newest lane. Retiring waits for this
    // too, so old lanes go in the same pass that lays new ones.
    if (camX + halfW < _activeLine) return;
    // Retiring comes before laying so that the lanes just returned can be taken again below.
    // Deactivate runs while the lane is still active, and a lane whose reference has gone is
    // simply dropped from the list.
    for (auto it = _activeRoads.begin(); it != _activeRoads.end();) {
        Road* road = it->Get();
        if (road && road->Body()->position().x >= camX - halfW - tileSize) {
            ++it;
            continue;
        }
        if (road) {
            road->Deactivate();
            ReturnRoad(*road);
        }
        it = _activeRoads.erase(it);
    }
    // Enough lanes to reach one tile past the right edge. With tiles of 1.5, the camera at 0 and a
    // half width of 9, a line at 0 gives 10.5 / 1.5 = 7 lanes, the last at 10.5; the next is due
    // when the camera reaches 1.5.
    const int n = Near((camX + halfW - _activeLine + tileSize) / tileSize);
    for (int i = 0; i < n; ++i) {
        _activeLine += tileSize;
        const RoadType type = EmitRoadType(_lastLine);
        // The drawn type is remembered even if grass stood in for it or no lane could be made, so
        // the grammar and the spacing carry on unbroken.
        _lastLine = type;
        if (Road* road = GetRoad(type)) {
            road->Activate({_activeLine, 0});
            _activeRoads.emplace_back(road);
        }
    }
}

// ---- Seats. ----

int HighWay::ActorScore(const HighWayPlayer& seat) {
    const Crosser* c = seat.Pawn();
    // In whole tiles from x = 0: a character at 7.4 with tiles of 1.5 scores Near(4.93) = 5.
    return c && tileSize > 0 ? Near(c->Body()->position().x / tileSize) : 0;
}

double HighWay::SkipBonus(const HighWayPlayer& seat) {
    return ActorScore(seat) + engine::Random::Range(0, SkipBonusMax);
}

void HighWay::UpdateSeat(HighWayPlayer& seat, float dt) {
    if (seat.dead) return;
    // The bot plays before its character updates, so a hop it asks for is under way in the same
    // frame.
    if (CrosserAI* bot = seat.Bot(); bot && bot->isActive) bot->OnUpdate(dt);
    if (Crosser* c = seat.Pawn()) c->OnUpdate(dt);
}

void HighWay::Dead(Players player, bool crossed) {
    // Nothing counts before the start; a seat already out is left as it is.
    if (!_gameStarted) return;
    // ShowsOutEffect reads this flag, so it has to be set before the base class handles the exit;
    // it goes back to true afterwards, the value for a hit.
    _outCrossed = crossed;
    SurvivalLevel::Dead(player);
    _outCrossed = true;
}

// ---- The camera. ----

void HighWay::LateUpdate() {
    if (_gamePaused || !_gameStarted || State() == Arena::MatchState::Ended) return;
    // Sets _camSpeed, which UpdateCamera uses, so the order matters.
    ProcessCameraData();
    UpdateCamera(engine::Time::deltaTime());
}

void HighWay::ProcessCameraData() {
    const auto* rig = Framework::CameraFollow::Existing();
    if (!rig || !rig->Body()) return;
    const float camX = rig->Body()->position().x;
    const float halfW = rig->SizeWidth();
    // Starting from the camera's own x means a leader behind the centre counts as level with it,
    // giving the lowest speed.
    _maxX = camX;
    for (auto& seat : _players) {
        Crosser* c = seat.Pawn();
        if (seat.dead || !c) continue;
        const float x = c->Body()->position().x;
        _maxX = std::max(_maxX, x);
        // The same margin ProcessRoads uses to retire lanes: one tile beyond the left edge.
        if (x < camX - halfW - tileSize) c->Dead();
    }
    // The lead as a share of the half width. With a range of 0.01 to 50 and a half width of 9, a
    // leader 4.5 ahead gives t = 0.5 and a speed of about 25; from 9 on it stays at 50.
    const float t = halfW > 0 ? std::clamp(std::min(std::max(_maxX - camX, 0.f), halfW) / halfW, 0.f, 1.f) : 0;
    _camSpeed = cameraRange.x + (cameraRange.y - cameraRange.x) * t;
}

void HighWay::UpdateCamera(float dt) {
    auto* rig = Framework::CameraFollow::Existing();
    if (!rig || !rig->Body()) return;
    // The camera never moves back, and moves at most one unit a frame: at speed 50, a frame of 0.1
    // s asks for 5 and gets 1.
    const float s = std::clamp(_camSpeed * dt, 0.f, 1.f);
    const auto at = rig->Body()->position();
    rig->Body()->SetPosition({at.x + s, at.y, at.z});
}

} // namespace Quorrel::Frolix::Games::HighWay
