/*
 * Levels assembled in code whose hooks read one static script and write to it and to one call log.
 * A test fills the script, PlayFrame loads a level by its registered id and starts it, and the
 * test then reads the counters back. The lists of missing colours count only while the level is
 * built, so set them before PlayFrame; the leader flag and the scores are read when the level asks
 * and may change during play. Script and log outlive a test, so SetUp has to reset them.
 */
#pragma once
// The survival frame in the whole app: small test levels of bare walkers and bots (a time game
// and a score game), registered only here, played through the real game manager, in-game
// screen and frame loop. Outs are scripted by the tests.
#include <map>
#include <string>
#include <vector>

#include "core/TimedEffect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/survival/SurvivalLevel.h"
#include "games/survival/Walker.h"
#include "games/survival/WalkerBot.h"
#include "tests/arena/ArenaFixture.h"

namespace survival {

using namespace Quorrel::Frolix;
using Games::Arena::MatchState;
using General::Enums::Players;
using spine::GameManager;

// The order of the tick's calls, as the frame makes them.
inline std::vector<std::string> calls;

class TestWalker : public Games::Survival::Walker {
public:
    void OnFixedUpdate(float dt) override {
        // Logged before the base step, so the log keeps the order in which the steps began.
        calls.push_back("actor");
        Walker::OnFixedUpdate(dt);
    }
};

// Neither override calls the base, so a test bot steers nothing; it only shows that it was ticked.
class TestWalkerBot : public Games::Survival::WalkerBot {
public:
    int updates = 0;
    void OnUpdate(float) override { ++updates; }
    void OnFixedUpdate(float) override { calls.push_back("bot"); }
};

class TestDie : public General::Common::TimedEffect {};

struct TimeSeat : Games::Arena::ArenaSeat<TestWalker, TestWalkerBot> {
    using ArenaSeat::ArenaSeat;
};
struct PointsSeat : Games::Survival::ScoreSeat<TestWalker, TestWalkerBot> {
    using ScoreSeat::ScoreSeat;
};

// What the tests set and count, the same for both levels.
struct Script {
    static inline bool leader = false;
    static inline std::map<Players, int> scores;  // the actors' scores
    static inline std::vector<Players> noActor, noBot;  // colours the scene lacks
    static inline int rankings = 0, firstPlays = 0, openVerdicts = 0, skips = 0;
    // Also clears the call log, which lives outside this struct.
    static void Reset() {
        leader = false;
        scores.clear();
        noActor.clear();
        noBot.clear();
        rankings = firstPlays = openVerdicts = skips = 0;
        calls.clear();
    }
};

// The seat type picks the kind of game: TimeSeat makes the time level, PointsSeat the score level.
template <class TSeat>
class FrameLevel : public Games::Survival::SurvivalLevel<TSeat> {
    using Base = Games::Survival::SurvivalLevel<TSeat>;

public:
    void EndGame(float delay) override {
        // Asked before the base call, because ending can change the answer; a call that comes when
        // the level can no longer end is not counted.
        if (this->CanEnd()) ++Script::rankings;
        Base::EndGame(delay);
    }
    std::vector<TSeat>& MutableSeats() { return this->_players; }
    using Base::WaitingWinner;

protected:
    bool LeaderSkip() const override { return Script::leader; }
    // A colour without a scripted score gets 0, since operator[] inserts a zero for a missing key.
    int ActorScore(const TSeat& seat) override { return Script::scores[seat.player]; }
    std::string ResultVariable() const override { return "meter"; }
    void OnFirstPlay() override { ++Script::firstPlays; }
    void OnOpenVerdict() override {
        ++Script::openVerdicts;
        // The base still runs here, so the real skip rule decides and the script only counts.
        Base::OnOpenVerdict();
    }
    void OnSkip() override { ++Script::skips; }
    void StepMovers(float) override { calls.push_back("movers"); }
};

using TimeLevel = FrameLevel<TimeSeat>;
using PointsLevel = FrameLevel<PointsSeat>;

inline constexpr const char* TimeLevelId = "SurvivalTest";
inline constexpr const char* PointsLevelId = "SurvivalPointsTest";

template <class TLevel>
void BuildFrameLevel(const char* id) {
    engine::Physics2D::SetGravity({0, 0});
    auto* level = engine::GameObject::Create(id)->AddComponent<TLevel>();
    level->id = id;
    level->resultDescending = true;
    level->winnerString = {"ArenaTest", "winner"};
    level->resultText = {"ArenaTest", "result"};
    level->diePrefab = [](engine::Transform* parent) {
        auto* go = engine::GameObject::Create("Die", parent);
        go->AddComponent<TestDie>();
        return go;
    };
    level->dieParent = &engine::GameObject::Create("Dies")->transform();
    for (int i = 0; i < 4; ++i) {
        const Players colour = General::Enums::AllPlayers[i];
        // Takes the colour by value and is asked separately for actor and bot, so a colour can
        // lack one and keep the other.
        const auto missing = [colour](const std::vector<Players>& list) {
            return std::find(list.begin(), list.end(), colour) != list.end();
        };
        TestWalker* walker = nullptr;
        if (!missing(Script::noActor)) {
            auto* go = engine::GameObject::Create("Walker");
            // Walkers start at y = 0, 3, 6 and 9; with a radius of 0.4 neighbours are 2.2 apart
            // and do not touch.
            go->transform().SetPosition({0, 3.f * float(i), 0});
            auto* rb = go->AddComponent<engine::Rigidbody2D>();
            rb->SetGravityScale(0);
            go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
            walker = go->AddComponent<TestWalker>();
            walker->player = colour;
            walker->rigidBody2D = rb;
            walker->shadow = &engine::GameObject::Create("Shadow", &go->transform())->transform();
            // The shadow's place relative to the body: a walker at (5, 2) has its shadow at (5.1,
            // 1.5).
            walker->offset = {0.1f, -0.5f};
            // A missing colour leaves no gap, so an index in pawns is not a colour's number; look
            // walkers up by player.
            level->pawns.emplace_back(walker);
        }
        if (!missing(Script::noBot)) {
            auto* bot = engine::GameObject::Create("Bot")->AddComponent<TestWalkerBot>();
            bot->player = colour;
            level->bots.emplace_back(bot);
        }
    }
}

class SurvivalTest : public arena::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // Must come before any load, because the level builder reads the script.
        Script::Reset();
        Games::LevelRegistry::Register(TimeLevelId, {{TimeLevelId, [](engine::Scene&) { BuildFrameLevel<TimeLevel>(TimeLevelId); }}});
        Games::LevelRegistry::Register(PointsLevelId,
                                       {{PointsLevelId, [](engine::Scene&) { BuildFrameLevel<PointsLevel>(PointsLevelId); }}});
    }
    void TearDown() override {
        // Frees both ids, so a test can call TearDown and SetUp again for each of its cases.
        Games::LevelRegistry::Unregister(TimeLevelId);
        Games::LevelRegistry::Unregister(PointsLevelId);
        ArenaTest::TearDown();
    }

    // Loads the level with these seats (true: a bot) and runs until play runs.
    GameManager* PlayFrame(const std::vector<bool>& bots, const char* levelId = TimeLevelId) {
        auto* m = Load(bots, true, levelId);
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        // Null tells the caller that play did not start within the limit; tests assert on the
        // result before they touch the level.
        if (!RunUntil([] { return Games::Level::Existing()->GameStarted(); }, 15)) return nullptr;
        return m;
    }

public:
    template <class TLevel = TimeLevel>
    static TLevel& Frame() {
        // TLevel must match the loaded level, as the cast gives null for another type: after
        // loading PointsLevelId, ask for Frame<PointsLevel>().
        return *dynamic_cast<TLevel*>(Games::Level::Existing());
    }
    // Scripted out of a seat, through its walker as a hazard would.
    template <class TLevel = TimeLevel>
    static void Out(Players colour) {
        // A colour without a walker is reported to the level directly.
        if (auto* w = Frame<TLevel>().FindPawn(colour)) w->Die();
        else Frame<TLevel>().Dead(colour);
    }
};

} // namespace survival
