#pragma once
// HighWay: the characters hop across an endless stream of lanes laid along +x ahead of a camera
// that speeds up with the leader: grass with trees, roads of cars, railway lines and rivers of
// drifting lilies. A car or a train, open water, or falling a tile behind the camera's left edge
// puts a seat out. A score game with the leader variant of the skip: the others rank by the
// tiles they reached.
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Types.h"
#include "games/survival/SurvivalLevel.h"
#include "games/survival/highway/Crosser.h"
#include "games/survival/highway/CrosserAI.h"
#include "games/survival/highway/Roads.h"

namespace Quorrel::Frolix::Games::HighWay {

using General::Enums::Players;

struct HighWayPlayer : Survival::ScoreSeat<Crosser, CrosserAI> {
    using ScoreSeat::ScoreSeat;
};

class HighWay : public Survival::SurvivalLevel<HighWayPlayer> {
public:
    using Template = std::function<engine::GameObject*(engine::Transform*)>;

    struct RoadData {
        RoadType type = RoadType::Free;
        Template road;  // makes a lane carrying a Road component
        engine::Ref<engine::Transform> parent;
        int count = 0;
    };
    struct RoadWeight {
        RoadType type = RoadType::Free;
        std::vector<int> weight;  // one per tier
    };
    struct Difficult {
        float cup = 0;  // applies once the newest lane's x has passed it
        float minDistance = 4, maxDistance = 7;  // the gap between two cars of a lane
        float minSpeed = 2, maxSpeed = 3;        // a car lane's speed
        float minDelay = 4, maxDelay = 8;        // the wait between two trains
    };
    static constexpr int Tiers = 5;
    // A seat's skip bonus on top of its tiles: [0, SkipBonusMax).
    static constexpr int SkipBonusMax = 100;
    // Cars and lilies spaced closer than this would come one per frame.
    static constexpr float LeastGap = 0.1f;

    // Designer-set.
    float tileSize = 1.5f;
    std::vector<Difficult> difficulty;  // by rising cup
    std::vector<RoadData> roadData;
    std::vector<RoadWeight> roadWeights;  // in the weighted pick's order
    std::vector<Template> obstacles;
    engine::Ref<engine::Transform> obstaclesParent;
    int obstaclesCount = 50;
    std::vector<Template> cars;
    engine::Ref<engine::Transform> carsParent;
    int carsCount = 100;
    std::vector<Template> lilies;
    engine::Ref<engine::Transform> liliParent;
    int liliesCount = 50;
    // The camera's speed with the leader at its centre (x) and at its right edge or beyond (y).
    engine::Vec2 cameraRange{0.01f, 50};

    // ---- The lane grammar and the tables, as pure functions. ----
    static bool MayFollow(RoadType previous, RoadType next);
    static int TierOf(int linesCount);
    // The weighted pick among the entries that may follow `previous`; `draw(sum)` gives the
    // draw in [0, sum) (0 for a sum of 0).
    static RoadType PickRoad(RoadType previous, const std::vector<RoadWeight>& weights, int tier,
                             const std::function<int(int)>& draw);
    // The row whose cup lies strictly below `activeLine`, the highest such; 0 when none.
    static int RowFor(const std::vector<Difficult>& rows, float activeLine);
    // Halves to even, as scores and the grid ask.
    static int Near(float v);
    static float Snap(float v, float tile) { return tile * float(Near(v / tile)); }

    // ---- For the lanes. ----
    Car* GetCar();
    void ReturnCar(Car& car);
    Lili* GetLili();
    void ReturnLili(Lili& lili);
    engine::GameObject* GetObstacle(engine::Transform* road, engine::Vec2 localPoint);
    void ReturnObstacle(engine::GameObject& obstacle);
    float GetCarsDistance();
    float GetCarsSpeed();
    float GetTrainDelay();
    // The lanes' draws (integers: upper end excluded; floats: both ends included).
    virtual int DrawInt(int min, int maxExclusive);
    virtual float DrawFloat(float min, float max);

    // A character went out: `crossed` for a hit (the death effect, the character hidden),
    // false for drowning (it sinks in view).
    void Dead(Players player, bool crossed);

    RoadType EmitRoadType(RoadType previous);
    Road* GetRoad(RoadType type);
    void ReturnRoad(Road& road);
    void ProcessRoads();
    void GeneratePools();

    float ActiveLine() const { return _activeLine; }
    int LinesCount() const { return _linesCount; }
    float CamSpeed() const { return _camSpeed; }
    const std::vector<engine::Ref<Road>>& ActiveRoads() const { return _activeRoads; }
    const std::vector<engine::Ref<Car>>& Cars() const { return _cars; }
    const std::vector<engine::Ref<Lili>>& Lilies() const { return _lilies; }
    const std::vector<engine::Ref<engine::GameObject>>& Obstacles() const { return _obstacles; }

    void LateUpdate() override;

protected:
    bool LeaderSkip() const override { return true; }
    int ActorScore(const HighWayPlayer& seat) override;
    double SkipBonus(const HighWayPlayer& seat) override;
    std::string ResultVariable() const override { return "meter"; }
    bool ShowsOutEffect(const HighWayPlayer&) override { return _outCrossed; }

    void BuildPools() override;
    void UpdateAlways(float dt) override;
    void UpdateSeat(HighWayPlayer& seat, float dt) override;
    void StepSeatPhysics(HighWayPlayer&, float) override {}

private:
    // The editor data checked once: what would fail or hang later is logged and mended.
    void CheckData();
    const Difficult& Row();
    void ProcessCameraData();
    void UpdateCamera(float dt);
    template <class T>
    T* TakeFree(std::vector<engine::Ref<T>>& pool, const std::vector<Template>& templates, engine::Transform* parent);

    std::vector<engine::Ref<engine::GameObject>> _obstacles;
    std::vector<engine::Ref<Car>> _cars;
    std::vector<engine::Ref<Lili>> _lilies;
    std::map<RoadType, std::vector<engine::Ref<Road>>> _roads;
    std::vector<engine::Ref<Road>> _activeRoads;
    float _activeLine = 0;
    RoadType _lastLine = RoadType::Free;
    int _linesCount = 0;
    float _camSpeed = 0;
    float _maxX = -3.4e38f;
    bool _outCrossed = true;
};

} // namespace Quorrel::Frolix::Games::HighWay
