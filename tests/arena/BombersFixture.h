#pragma once
// Bombers in the whole app: the real scene around a level of the tests' own, which records the
// pickups it would show and whose bots record how they were stopped. Grids are written as rows
// of text: '#' a wall, 'b' a brick, 'o' a bomb of the Blue pawn, '.' free.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "games/arena/bombers/Block.h"
#include "games/arena/bombers/Bomb.h"
#include "games/arena/bombers/Bombers.h"
#include "games/arena/bombers/BombersScene.h"
#include "tests/arena/ArenaFixture.h"

namespace arena {

using Games::Bomber::Block;
using Games::Bomber::Bomb;
using Games::Bomber::Bomber;
using Games::Bomber::BomberAI;
using Games::Bomber::BomberPlayer;
using Games::Bomber::Bombers;
using Games::Bomber::BonusType;
using Games::Bomber::Brick;
using Games::Bomber::Cell;

class TestBomberAI : public BomberAI {
public:
    int stops = 0;
    bool copiesAtStop = false;  // the flat copies still existed when the bot was stopped
    void Stop() override {
        ++stops;
        copiesAtStop = _level && _level->NativeGrid() != nullptr;
        BomberAI::Stop();
    }
};

class TestBombers : public Bombers {
public:
    struct Shown {
        engine::Vec3 at;
        BonusType type;
    };
    std::vector<Shown> shown;
    // Scene knobs, read by the builder.
    static inline float pawnSpeed = 4;
    static inline bool withoutGreenBot = false;

    using Bombers::_gridIsDirty;
    using Bombers::_nextBonusSpawn;
    using Bombers::BonusControl;
    void ShowBonus(engine::Vec3 at, BonusType type) override { shown.push_back({at, type}); }
};

inline constexpr const char* BombersTestId = "BombersTest";

inline void BuildBombersTest(engine::Scene&) {
    auto* level = Games::Bomber::BuildBombersScene([](engine::GameObject& go) { return go.AddComponent<TestBombers>(); });
    level->id = BombersTestId;
    // The scene's bots give way to the tests' own (the old ones stay inert, listed nowhere).
    std::vector<engine::Ref<BomberAI>> bots;
    for (auto& bot : level->bots) {
        const auto colour = bot->player;
        if (TestBombers::withoutGreenBot && colour == Players::Green) continue;
        auto* replacement = engine::GameObject::Create("TestBomberAI")->AddComponent<TestBomberAI>();
        replacement->player = colour;
        bots.emplace_back(replacement);
    }
    level->bots = std::move(bots);
    for (auto& pawn : level->pawns) pawn->speed = TestBombers::pawnSpeed;
}

class BombersTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        TestBombers::pawnSpeed = 4;
        TestBombers::withoutGreenBot = false;
        Games::LevelRegistry::Register(BombersTestId, {{BombersTestId, &BuildBombersTest}});
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) logged.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(_sink);
        Games::LevelRegistry::Unregister(BombersTestId);
        ArenaTest::TearDown();
    }

    static TestBombers& Level() { return *dynamic_cast<TestBombers*>(Games::Level::Existing()); }
    // The running level of any Bombers scene (the map variants' too).
    static Bombers& Map() { return *Bombers::Running(); }
    // Loads the level with these seats (true: a bot) and runs it to play.
    GameManager* PlayBombers(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, BombersTestId);
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return Level().State() == MatchState::Running; }, 15)) return nullptr;
        Frames(1);  // the first refresh
        return m;
    }
    // Two people on an empty field, their pawns out of the way.
    bool EmptyField() {
        if (!PlayBombers({false, false})) return false;
        ClearMap();
        PutAway(Players::Blue);
        PutAway(Players::Green);
        return true;
    }
    static Bomber& PawnOf(Players colour) { return *Map().FindPawn(colour); }

    // Empties the map: every wall and brick inside the grid leaves it (the ring stays).
    static void ClearMap() {
        auto& level = Map();
        for (int x = 0; x < level.Width(); ++x)
            for (int y = 0; y < level.Height(); ++y)
                if (auto* occupant = level.OccupantAt({x, y})) {
                    if (auto* go = occupant->Object()) go->SetActive(false);
                    level.ClearOccupant({x, y});
                }
    }
    // Puts a pawn on a cell centre (or far outside the grid).
    static void Put(Players colour, Cell cell) {
        Bomber& pawn = PawnOf(colour);
        const auto p = Map().CalculateNearestGridPosition(cell);
        pawn.RigidBody()->SetPosition(p);
        pawn.RigidBody()->SetVelocity({});
        engine::Physics2D::SyncTransforms();
    }
    static void PutAway(Players colour) { Put(colour, {-20, -20}); }
    // Lays row `y` from text (x from 0); returns the bombs in x order.
    static std::vector<Bomb*> Lay(const std::string& row, int y, Players owner = Players::Blue,
                                  std::function<void()> onExplode = nullptr) {
        auto& level = Map();
        std::vector<Bomb*> bombs;
        for (int x = 0; x < int(row.size()); ++x) {
            const char c = row[std::size_t(x)];
            if (c == '#') {
                auto* block = level.CreateBlock(x, y, {level.CalculateNearestGridPosition(0, 0), 0});
                level.SetOccupant({x, y}, block, block);
            } else if (c == 'b') {
                auto* brick = level.CreateBrick(x, y, {level.CalculateNearestGridPosition(0, 0), 0});
                level.SetOccupant({x, y}, brick, brick);
            } else if (c == 'o') {
                Bomb* bomb = level.GetBomb();
                bomb->Spawn({x, y}, PawnOf(owner), onExplode);
                bombs.push_back(bomb);
            }
        }
        return bombs;
    }
    // The danger of row `y` as text: 'x' dangerous, '.' not.
    static std::string DangerRow(int y) {
        std::string out;
        for (int x = 0; x < Map().Width(); ++x) out += Map().GridAt({x, y}).dangerous ? 'x' : '.';
        return out;
    }
    static std::string DangerColumn(int x) {
        std::string out;
        for (int y = Map().Height() - 1; y >= 0; --y) out += Map().GridAt({x, y}).dangerous ? 'x' : '.';
        return out;
    }
    bool Logged(std::string_view part) const {
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logged;

private:
    int _sink = 0;
};

} // namespace arena
