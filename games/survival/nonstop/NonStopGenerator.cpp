/*
 * Turns a chunk's bends and gaps into a strip of pooled tiles. GetLevel first writes a chunk as
 * bare tile indexes; GenerateMap then takes the newest entry of Levels, and PlaceTile walks those
 * indexes, setting each tile off from _lastTile along the current heading. _lastTile, the heading
 * flags and the points are members carried from step to step, so indexes must be placed in order
 * and one chunk finished before the next begins. Level and Levels have to be set before
 * GenerateMap is called. Erasing works apart from this and finds its tiles by the chunk number
 * stamped on them.
 */
#include "games/survival/nonstop/NonStopGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMeshRenderer.h"
#include "engine/tween/Tween.h"

namespace Quorrel::Frolix::Games::NonStop {

namespace {
// Values of _lastDirect, the vertical heading the path took last.
constexpr const char* Top = "top";
constexpr const char* Bottom = "bottom";
// The chunk number draws over its tile, under the runners.
constexpr int NumberOrder = -30;
// Z angles for a picture that points up at 0: -90 turns it right, -180 down.
constexpr float RightRotation = -90, UpRotation = 0, DownRotation = -180;
} // namespace

const char* NonStopGenerator::TypeTilesName(TypeTiles type) {
    switch (type) {
    case TypeTiles::Genesis: return "Genesis";
    case TypeTiles::Path: return "Path";
    case TypeTiles::Edge: return "Edge";
    case TypeTiles::Leap: return "Leap";
    case TypeTiles::CircleLeap: return "CircleLeap";
    case TypeTiles::Finish: return "Finish";
    case TypeTiles::Arrow: return "Arrow";
    }
    return "?";
}

NonStopGenerator::Tile& NonStopGenerator::Pool(TypeTiles type) {
    switch (type) {
    case TypeTiles::Genesis: return genesisTile;
    case TypeTiles::Path: return pathTile;
    case TypeTiles::Edge: return edgeTile;
    case TypeTiles::Leap: return leapTile;
    case TypeTiles::CircleLeap: return circleLeapTile;
    case TypeTiles::Finish: return finishTile;
    case TypeTiles::Arrow: return arrowInactive;
    }
    return pathTile;
}

int NonStopGenerator::NextInt(int a, int b) {
    std::lock_guard lock(_randomLock);
    return _random.Range(a, b);
}

// The same state gives the same layouts, as long as the pools grow alike: MakeInstance draws from
// this state too.
void NonStopGenerator::SetRandomState(std::uint32_t state) {
    std::lock_guard lock(_randomLock);
    _random.SetState(state);
}

engine::XorShift32 NonStopGenerator::RandomCopy() {
    std::lock_guard lock(_randomLock);
    return _random;
}

void NonStopGenerator::SetRandom(const engine::XorShift32& random) {
    std::lock_guard lock(_randomLock);
    _random = random;
}

// Draws on a copy and puts it back. RandomCopy and SetRandom each take _randomLock, which is not
// recursive, so a caller must not hold it.
NonStopGenerator::PointType NonStopGenerator::GetPointType(PointType last, PointType previous) {
    auto random = RandomCopy();
    const PointType t = GetPointType(last, previous, random);
    SetRandom(random);
    return t;
}

// Picks the next point so that the path never doubles back: a vertical heading is followed only by
// a right turn or a jump. `previous` is the point before `last`, but over a run of jumps it stays
// the heading the run began with.
NonStopGenerator::PointType NonStopGenerator::GetPointType(PointType last, PointType previous,
                                                           engine::XorShift32& random) const {
    const int r = random.Range(0, 100);
    const bool vertical = [](PointType t) { return t == PointType::Top || t == PointType::Bottom; }(previous);
    // Just back to the right after a descent: of the draws 0 to 99, 46 turn up, 45 jump and 9 go
    // down again, so the path tends to swing back. A jump in between drops this memory and the
    // even split at the end applies.
    if (last == PointType::Right && previous == PointType::Bottom) {
        if (r > 90) return PointType::Bottom;
        return r < 46 ? PointType::Top : PointType::Jump;
    }
    if (last == PointType::Right && previous == PointType::Top) {
        if (r > 90) return PointType::Top;
        return r >= 46 ? PointType::Jump : PointType::Bottom;
    }
    // Still climbing or descending, perhaps in mid-jump: half the draws jump, half turn right.
    if (last == PointType::Top || last == PointType::Bottom || (last == PointType::Jump && vertical))
        return r >= 50 ? PointType::Jump : PointType::Right;
    if (r >= 67) return PointType::Top;
    return r >= 34 ? PointType::Jump : PointType::Bottom;
}

NonStopGenerator::NonStopLevelData NonStopGenerator::GetLevel(Range range, int length, int start, int finish) {
    auto random = RandomCopy();
    NonStopLevelData data = GetLevel(range, length, start, finish, random);
    SetRandom(random);
    return data;
}

// Const, and works on its arguments alone, so a worker may run it without the lock. Indexes below
// `start` and the last `finish` ones are kept free of ordinary points; a closing bend may lengthen
// the chunk instead.
NonStopGenerator::NonStopLevelData NonStopGenerator::GetLevel(Range range, int length, int start, int finish,
                                                              engine::XorShift32& random) const {
    NonStopLevelData data;
    int g = 1;
    int a = std::max(start, 0);
    PointType last = PointType::Right, previous = PointType::Right;
    const auto vertical = [](PointType t) { return t == PointType::Top || t == PointType::Bottom; };
    while (a < length - finish) {
        // The index after a jump belongs to its landing tile, so a bend drawn there moves one on:
        // a jump at 5 with g = 1 gives a = 6, and the bend is stored at 7.
        const int e = last == PointType::Jump && g == 1 ? a + 1 : a;
        const PointType t = GetPointType(last, previous, random);
        if (t == PointType::Jump) {
            data.leapPoints.push_back(a);
            // Between jumps `previous` is left alone, or the second jump would lose the heading.
            if (last != PointType::Jump) previous = last;
            last = PointType::Jump;
        } else {
            data.bendPoints.push_back({e, t == PointType::Right, t == PointType::Top, t == PointType::Bottom});
            a = e;
            previous = last;
            last = t;
        }
        g = random.Range(range.start, range.start + range.length);
        a = std::max(start, a + g);
    }
    // Leaves the same room for a landing before the closing bend.
    if (g == 1) ++a;
    // A chunk must end heading right, because the finish tile and the next chunk's first tiles are
    // set to the right. With length 25 and finish 5, a climb begun at 18 and g = 4 leave a = 22:
    // the bend goes to 22 and the chunk grows to 27.
    if (vertical(last) || (last == PointType::Jump && vertical(previous))) {
        data.bendPoints.push_back({a, true, false, false});
        data.lenght = a + finish;
    } else data.lenght = length;
    return data;
}

// Runs once, from the first GenerateMap. Until then SizeTile() is 0, and it stays 0 if the path
// pool has no tile with a renderer to measure.
void NonStopGenerator::Initialize() {
    _isInitialized = true;
    for (auto type : {TypeTiles::Genesis, TypeTiles::Path, TypeTiles::Edge, TypeTiles::Leap, TypeTiles::CircleLeap,
                      TypeTiles::Finish, TypeTiles::Arrow})
        GeneratePools(Pool(type));
    _sizeTile = 0;
    if (!pathTile.list.empty())
        if (auto* r = pathTile.list.front().renderer.Get()) _sizeTile = r->size().x * std::abs(r->transform().lossyScale().x);
    _rightDirect = true;
    _topDirect = _changeDirect = _leap = _justFinishedLeap = _circleLeap = false;
}

// Makes one tile from a randomly chosen template, or a bare object if there is no template or it
// returns null. The push may move the list, so TileLevel pointers and references taken earlier
// from this pool do not survive the call.
NonStopGenerator::TileLevel& NonStopGenerator::MakeInstance(Tile& tile) {
    engine::GameObject* go = nullptr;
    if (!tile.gos.empty()) {
        const auto& make = tile.gos[std::size_t(NextInt(0, int(tile.gos.size())))];
        go = make(tile.parent.Get());
    }
    if (!go) go = engine::GameObject::Create(TypeTilesName(tile.type), tile.parent.Get());
    TileLevel t;
    t.go = go;
    t.body = &go->transform();
    t.renderer = go->GetComponentInChildren<engine::SpriteRenderer>(true);
    // -99 marks a tile that belongs to no chunk; DestroyLevelAsync turns away numbers of 0 and
    // below, so erasing cannot match it.
    t.level = -99;
    tile.list.push_back(t);
    return tile.list.back();
}

void NonStopGenerator::GeneratePools(Tile& tile) {
    for (int i = 0; i < tile.count; ++i) MakeInstance(tile).go->SetActive(false);
}

// An inactive object counts as free, so the first one found is reused; with none left the pool
// grows by one. The result is not null and holds until the pool next grows.
NonStopGenerator::TileLevel* NonStopGenerator::CreateTile(Tile& tile, engine::Vec3 position, float rotation) {
    TileLevel* found = nullptr;
    for (auto& t : tile.list)
        if (t.go && !t.go->activeSelf()) {
            found = &t;
            break;
        }
    if (!found) {
        found = &MakeInstance(tile);
        engine::Log::Warningf("Create new object: {}.", TypeTilesName(tile.type));
    }
    found->go->SetActive(true);
    found->body->SetPosition(position);
    found->body->SetEulerAngles({0, 0, rotation});
    return found;
}

void NonStopGenerator::GenerateMap() {
    if (!_isInitialized) Initialize();
    if (_levelsManager.empty()) return;
    const int n = _level;
    if (n <= 2) {
        BeginChunk(n);
        auto& data = _levelsManager.back();
        for (int i = 0; i < data.lenght; ++i) PlaceTile(i, data);
        EndChunk(data);
    } else StartRoutine(BuildOverFrames(n));
}

engine::Routine NonStopGenerator::BuildOverFrames(int n) {
    _building = true;
    BeginChunk(n);
    // Kept as an index, since a chunk pushed to Levels while this routine waits may move the
    // vector and leave a reference dangling.
    const std::size_t index = _levelsManager.size() - 1;
    co_await engine::NextFrame();
    for (int i = 0; i < _levelsManager[index].lenght; ++i) {
        PlaceTile(i, _levelsManager[index]);
        co_await engine::NextFrame();
    }
    EndChunk(_levelsManager[index]);
    _building = false;
}

void NonStopGenerator::BeginChunk(int n) {
    auto* group = engine::GameObject::Create("Level " + std::to_string(n), parent.Get());
    _pathGroup = &engine::GameObject::Create("Path", &group->transform())->transform();
    _tapGroup = &engine::GameObject::Create("Tap Points", &group->transform())->transform();
    _buildLevel = n;
    _points = 0;
    // Here _lastTile is still the finish tile of the chunk before. NonStop::Finish compares a
    // crossing with this point, so only a runner reaching the start of the newest chunk calls for
    // another.
    _lastHere = _lastTile;
    _lenghtOfPath = _levelsManager.back().lenght;
}

void NonStopGenerator::Bend(int i, const NonStopLevelData& data) {
    for (const auto& b : data.bendPoints) {
        if (b.bendPoint != i) continue;
        // _lastDirect keeps the old vertical heading here; PlaceTile needs it to set the corner.
        if (b.goAhead) _rightDirect = true;
        else {
            _rightDirect = false;
            _topDirect = b.turnTop;
            _lastDirect = b.turnTop ? Top : Bottom;
        }
        _changeDirect = true;
        return;
    }
}

void NonStopGenerator::Leap(int i, const NonStopLevelData& data) {
    const auto& leaps = data.leapPoints;
    for (std::size_t k = 0; k < leaps.size(); ++k)
        if (leaps[k] == i) {
            _leap = true;
            // A jump straight after another, as in leaps 5 and 6, takes off from the very tile the
            // first one lands on.
            _circleLeap = k > 0 && i == leaps[k - 1] + 1;
            return;
        }
}

// A sprite of -1 keeps the template's picture. The flip is written each time, as a reused tile may
// still be mirrored from its last place.
void NonStopGenerator::Place(TileLevel* tile, int sprite, bool mirrored) {
    if (!tile) return;
    tile->level = _buildLevel;
    tile->body->SetParent(_pathGroup.Get(), true);
    if (auto* r = tile->renderer.Get()) {
        if (sprite >= 0 && sprite < int(sprites.size())) r->SetSpriteName(sprites[std::size_t(sprite)]);
        r->flipX = mirrored;
    }
}

NonStopGenerator::TileLevel* NonStopGenerator::PlaceArrow(engine::Vec3 at, const char* tag, float rotation) {
    TileLevel* arrow = CreateTile(arrowInactive, at, rotation);
    arrow->level = _buildLevel;
    arrow->go->SetTag(tag);
    arrow->body->SetParent(_tapGroup.Get(), true);
    return arrow;
}

// Places index i and moves _lastTile to where the next index measures from. A turn is tested
// before a take-off, and that before a landing.
void NonStopGenerator::PlaceTile(int i, NonStopLevelData& data) {
    // A little under a full tile, so neighbours overlap by 0.01.
    const float step = _sizeTile - 0.01f;
    const engine::Vec3 right = _lastTile + engine::Vec3{step, 0, 0};
    const engine::Vec3 up = _lastTile + engine::Vec3{0, step, 0};
    const engine::Vec3 down = _lastTile + engine::Vec3{0, -step, 0};
    if (i == 0) {
        // _lastTile stays put here; index 1 is measured from the previous chunk's end, not from
        // data.start.
        TileLevel* genesis = CreateTile(genesisTile, data.start, 0);
        Place(genesis, -1, false);
        if (auto* text = genesis->go->GetComponentInChildren<engine::TextMeshRenderer>(true)) {
            text->text = std::to_string(data.number);
            text->sortingOrder = NumberOrder;
        }
    } else if (i == 1) {
        Place(CreateTile(pathTile, right, RightRotation), 0, false);
        _lastTile = right;
        _points += 10;
    } else {
        // Indexes 0 and 1 do not consult the layout, so points there would be lost;
        // CurrentDifficult starts them at 3 or later.
        Bend(i, data);
        Leap(i, data);
        // Where the tile goes by the heading, and the arrow's rotation for a take-off.
        const engine::Vec3 at = _rightDirect ? right : _topDirect ? up : down;
        const engine::Vec3 stepVec = at - _lastTile;
        const float headRotation = _rightDirect ? RightRotation : _topDirect ? UpRotation : DownRotation;
        if (_changeDirect) {
            _changeDirect = false;
            if (_rightDirect) {
                // The heading is already right, but the corner itself still lies one step along
                // the old climb or descent: from (4, 2) going up, in steps, the corner is (4, 3)
                // and the next tile (5, 3).
                const engine::Vec3 edge = _lastDirect == Top ? up : down;
                Place(CreateTile(edgeTile, edge, RightRotation), 5, _lastDirect == Bottom);
                PlaceArrow(edge, "TapRight", RightRotation);
                _lastTile = edge;
            } else {
                // The other way round: the corner lies one step right, and the climb or descent
                // begins with the next tile.
                Place(CreateTile(edgeTile, right, RightRotation), 4, !_topDirect);
                PlaceArrow(right, _topDirect ? "TapTop" : "TapBottom", _topDirect ? UpRotation : DownRotation);
                _lastTile = right;
            }
            _points += 20;
        } else if (_leap) {
            _leap = false;
            const bool circle = _circleLeap;
            _circleLeap = false;
            // Lets the next index be a landing; a second take-off there sets it again.
            _justFinishedLeap = true;
            if (circle) {
                Place(CreateTile(circleLeapTile, at, headRotation), -1, false);
            } else {
                const int sprite = _rightDirect ? 6 : 8;
                // One vertical picture serves both sides of a gap: the take-off is flipped going
                // up, the landing going down.
                Place(CreateTile(leapTile, at, RightRotation), sprite, !_rightDirect && _topDirect);
            }
            PlaceArrow(at, "TapJump", headRotation);
            // Steps over one empty place: a take-off 5 steps along puts _lastTile at 6 and the
            // landing at 7.
            _lastTile = at + stepVec;
            _points += 20;
        } else if (_justFinishedLeap) {
            _justFinishedLeap = false;
            const int sprite = _rightDirect ? 7 : 8;
            Place(CreateTile(leapTile, at, RightRotation), sprite, !_rightDirect && !_topDirect);
            _lastTile = at;
            _points += 10;
        } else {
            const int sprite = _rightDirect ? 0 : _topDirect ? 2 : 1;
            Place(CreateTile(pathTile, at, RightRotation), sprite, false);
            _lastTile = at;
            _points += 10;
        }
    }
    if (i == data.lenght - 1) {
        const engine::Vec3 at = _lastTile + engine::Vec3{step, 0, 0};
        Place(CreateTile(finishTile, at, RightRotation), -1, false);
        _lastTile = at;
    }
}

// Adds a path tile beyond the finish but leaves _lastTile on the finish, from which
// NonStop::GenerateMap works out the next start. Neither tile adds to the score.
void NonStopGenerator::EndChunk(NonStopLevelData& data) {
    const float step = _sizeTile - 0.01f;
    Place(CreateTile(pathTile, _lastTile + engine::Vec3{step, 0, 0}, RightRotation), 0, false);
    data.score = _points;
}

void NonStopGenerator::DestroyLevelAsync(int level) {
    // NonStop::RemoveMap passes the newest number less 3, so the first three chunks erase nothing.
    if (level <= 0 || _erasedLevel >= level) return;
    StartRoutine(DestroyLevel(level));
}

// Starts one routine per pool, a frame apart, without waiting for any to end. _erasedLevel goes up
// by one per call, so it matches the chunk number only if chunks are erased in order from 1.
engine::Routine NonStopGenerator::DestroyLevel(int level) {
    const TypeTiles order[] = {TypeTiles::Genesis, TypeTiles::Path,   TypeTiles::Edge, TypeTiles::Leap,
                               TypeTiles::CircleLeap, TypeTiles::Finish, TypeTiles::Arrow};
    for (std::size_t k = 0; k < std::size(order); ++k) {
        StartRoutine(ReturnObjectsToLists(Pool(order[k]), level, order[k] == TypeTiles::Arrow));
        if (k + 1 == std::size(order)) ++_erasedLevel;
        else co_await engine::NextFrame();
    }
}

engine::Routine NonStopGenerator::ReturnObjectsToLists(Tile& tile, int level, bool arrow) {
    co_await engine::NextFrame();
    // By index: a chunk being built may append to this pool between two frames.
    for (std::size_t i = 0; i < tile.list.size(); ++i) {
        // Taken afresh after each wait, since the list may have moved meanwhile.
        TileLevel& t = tile.list[i];
        if (!t.go || !t.go->activeSelf() || t.level != level) continue;
        if (arrow)
            if (auto* r = t.renderer.Get()) {
                engine::Tween::KillAll(r);  // a fade still running would show the reused arrow
                // SetArrowGreen skips arrows with any alpha, so clearColor needs alpha 0 for a
                // reused arrow to fade in again.
                r->color = clearColor;
            }
        t.body->SetParent(tile.parent.Get(), true);
        t.level = -99;
        t.go->SetActive(false);
        co_await engine::NextFrame();
    }
}

void NonStopGenerator::SetArrowGreen(engine::GameObject& arrow) {
    auto* r = arrow.GetComponentInChildren<engine::SpriteRenderer>(true);
    // Once the fade has begun to show, further runners seeing the same arrow do not restart it.
    if (!r || r->color.a > 0) return;
    engine::Tween::Fade(r, 1, 0.25f).SetLink(&arrow).Play();
}

} // namespace Quorrel::Frolix::Games::NonStop
