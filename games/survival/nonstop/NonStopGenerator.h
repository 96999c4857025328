#pragma once
// The endless path of NonStop. A pure layout step, run on a worker thread, decides for each
// numbered chunk where the path turns up, down or back to the right and where it has a gap to
// jump; the build step then places pooled tiles along that layout on the main thread, with an
// arrow at each turn and each gap for the runners to read. Old chunks go back to the pools.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/base/Types.h"
#include "engine/base/XorShift32.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorrel::Frolix::Games::NonStop {

class NonStopGenerator : public Framework::Singleton<NonStopGenerator> {
public:
    using Template = std::function<engine::GameObject*(engine::Transform*)>;

    enum class TypeTiles { Genesis = 0, Path = 1, Edge = 2, Leap = 3, CircleLeap = 4, Finish = 5, Arrow = 6 };
    enum class PointType { Right = 0, Top = 1, Bottom = 2, Jump = 3 };
    static const char* TypeTilesName(TypeTiles type);

    struct PointAndDirection {
        int bendPoint = 0;
        bool goAhead = false, turnTop = false, turnBottom = false;
    };
    // One chunk.
    struct NonStopLevelData {
        engine::Vec3 start{};
        int number = 0;
        int score = 0;  // 10 per path or landing tile, 20 per turn or take-off tile
        int lenght = 0;
        std::vector<PointAndDirection> bendPoints;
        std::vector<int> leapPoints;
    };
    // The gaps between two points of a chunk: [start, start + length).
    struct Range {
        int start = 0, length = 0;
    };

    struct TileLevel {
        engine::Ref<engine::GameObject> go;
        engine::Ref<engine::Transform> body;
        engine::Ref<engine::SpriteRenderer> renderer;
        int level = -99;
    };
    // One pool.
    struct Tile {
        explicit Tile(TypeTiles kind) : type(kind) {}
        TypeTiles type;
        std::vector<Template> gos;
        int count = 0;
        engine::Ref<engine::Transform> parent;
        std::vector<TileLevel> list;
    };

    // Designer-set.
    engine::Ref<engine::Transform> parent;
    Tile genesisTile{TypeTiles::Genesis}, pathTile{TypeTiles::Path}, edgeTile{TypeTiles::Edge},
        leapTile{TypeTiles::Leap}, circleLeapTile{TypeTiles::CircleLeap}, finishTile{TypeTiles::Finish},
        arrowInactive{TypeTiles::Arrow};
    std::vector<std::string> sprites;  // tile pictures by the build's indexes
    engine::Color clearColor{1, 1, 1, 1};

    float SizeTile() const { return _sizeTile; }
    engine::Vec3 LastTile() const { return _lastTile; }
    engine::Vec3 LastHere() const { return _lastHere; }
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    int ErasedLevel() const { return _erasedLevel; }
    std::vector<NonStopLevelData>& Levels() { return _levelsManager; }
    Tile& Pool(TypeTiles type);

    // The layout; touches only the random state (the shared one, or `random` for a layout made on
    // a worker while the main thread may draw too).
    PointType GetPointType(PointType last, PointType previous);
    PointType GetPointType(PointType last, PointType previous, engine::XorShift32& random) const;
    NonStopLevelData GetLevel(Range range, int length, int start, int finish);
    NonStopLevelData GetLevel(Range range, int length, int start, int finish, engine::XorShift32& random) const;
    // The shared state, copied out and put back under its lock.
    engine::XorShift32 RandomCopy();
    void SetRandom(const engine::XorShift32& random);
    // [a, b) from the shared state, under its lock.
    int NextInt(int a, int b);
    // The next draw answers `state` (0 is mended by the generator).
    void SetRandomState(std::uint32_t state);

    // Builds the newest chunk of Levels: at once for the first two, else one tile per frame.
    void GenerateMap();
    // Gives the tiles of a chunk back to their pools, over frames.
    void DestroyLevelAsync(int level);
    // Shows an arrow that a runner sees.
    void SetArrowGreen(engine::GameObject& arrow);
    // Whether a chunk build runs over frames now.
    bool Building() const { return _building; }

private:
    void Initialize();
    void GeneratePools(Tile& tile);
    TileLevel* CreateTile(Tile& tile, engine::Vec3 position, float rotation);
    TileLevel& MakeInstance(Tile& tile);
    void Bend(int i, const NonStopLevelData& data);
    void Leap(int i, const NonStopLevelData& data);
    // The build of chunk n: the groups, then the tiles of indexes 0 .. lenght - 1, then the trailing tile.
    void BeginChunk(int n);
    void PlaceTile(int i, NonStopLevelData& data);
    void EndChunk(NonStopLevelData& data);
    engine::Routine BuildOverFrames(int n);
    engine::Routine DestroyLevel(int level);
    engine::Routine ReturnObjectsToLists(Tile& tile, int level, bool arrow);
    void Place(TileLevel* tile, int sprite, bool mirrored);
    TileLevel* PlaceArrow(engine::Vec3 at, const char* tag, float rotation);

    float _sizeTile = 0;
    engine::Vec3 _lastTile{}, _lastHere{};
    int _level = 0;
    bool _isInitialized = false;
    int _lenghtOfPath = 0;
    bool _rightDirect = true, _topDirect = false, _changeDirect = false, _leap = false, _justFinishedLeap = false,
         _circleLeap = false;
    std::string _lastDirect;
    int _erasedLevel = 0;
    std::vector<NonStopLevelData> _levelsManager;
    engine::XorShift32 _random;
    std::mutex _randomLock;
    // The chunk being built.
    engine::Ref<engine::Transform> _pathGroup, _tapGroup;
    int _buildLevel = 0, _points = 0;
    bool _building = false;
};

} // namespace Quorrel::Frolix::Games::NonStop
