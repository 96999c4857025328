#pragma once
// The seat template in the whole app: a test level of bare pawns and bots, registered only
// here, played through the real game manager, in-game screen and frame loop.
#include <functional>
#include <string>
#include <vector>

#include "core/avatar/Avatar.h"
#include "core/camera/CameraFollow.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/Scene.h"
#include "games/arena/ArenaLevel.h"
#include "games/arena/ArenaPawn.h"
#include "games/arena/ArenaBot.h"
#include "tests/spine/SpineFixture.h"
#include "ui/game/ScreenGame.h"

namespace arena {

using namespace Quorrel::Frolix;
using Games::Arena::MatchState;
using General::Enums::Players;
using spine::Challenge;
using spine::GameManager;
using General::Common::Game;

// Walks by its drive input, one unit per second.
class TestPawn : public Games::Arena::ArenaPawn {
public:
    static inline bool listensWhileStopped = false;
    int updates = 0;
    int physicsSteps = 0;
    int presses = 0;
    bool ListensWhileStopped() const override { return listensWhileStopped; }
    void OnPress() override { ++presses; }
    void OnUpdate(float dt) override {
        ++updates;
        const auto d = DriveInput();
        transform().Translate({d.x * dt, d.y * dt, 0});
    }
    void OnFixedUpdate(float) override { ++physicsSteps; }
};

class TestBot : public Games::Arena::ArenaBot {
public:
    int inits = 0;
    int updates = 0;
    void Init() override { ++inits; }
    void OnUpdate(float) override { ++updates; }
};

struct TestSeat : Games::Arena::ArenaSeat<TestPawn, TestBot> {
    using ArenaSeat::ArenaSeat;
};

class TestArena : public Games::Arena::ArenaLevel<TestSeat> {
public:
    static inline int rankings = 0;  // EndGame runs that ranked
    // The one-button family's hooks, off unless a test turns them on.
    static inline bool scoreLabels = false;
    static inline bool makeWidgets = false;
    static inline bool followPawns = false;  // the scene gets a camera rig that follows the pawns
    enum class Failing { No, BeforeSeats, AfterSeats };
    static inline Failing failing = Failing::No;  // where the set-up fails
    static inline bool startsAfterFailure = false;
    int seatsAtFailure = -1;  // seats set up when the set-up failed
    struct RunningCall {
        float timer;
        int pawnUpdates;  // of the Blue pawn, when UpdateRunning ran
    };
    std::vector<RunningCall> runningCalls;
    int widgetsBeforeInit = 0;  // widgets made while their pawn had no avatar yet

    bool ShowsScoreLabels() const override { return scoreLabels; }
    bool CameraFollowsPawns() const override { return followPawns; }
    bool StartsAfterFailedSetUp() const override { return startsAfterFailure; }
    engine::Routine BeforeSeatsAsync() override { return FailIf(Failing::BeforeSeats); }
    engine::Routine AfterSeatsAsync() override { return FailIf(Failing::AfterSeats); }
    engine::Routine FailIf(Failing where) {
        co_await engine::NextFrame();
        if (failing != where) co_return;
        seatsAtFailure = int(_players.size());
        FailSetUp("no map could be loaded");
    }
    void UpdateRunning(float) override {
        const TestPawn* blue = FindPawn(Players::Blue);
        runningCalls.push_back({_timer, blue ? blue->updates : -1});
    }
    engine::GameObject* MakeSeatWidget(const Game::Player& seat, engine::Transform* parent) override {
        if (!makeWidgets) return nullptr;
        const TestPawn* pawn = FindPawn(seat.player);
        widgetsBeforeInit += pawn && !pawn->GetAvatar();
        return engine::GameObject::Create("Widget " + std::string(General::Enums::PlayersName(seat.player)), parent);
    }

    // Each seat's set-up takes a frame more, as a real avatar's load can.
    engine::Routine SetUpPawn(TestPawn& pawn, const Game::Player& seat, const Games::Arena::PlayerData& data) override {
        return SlowSetUp(engine::Ref<TestPawn>(&pawn), seat.id, data.joystick);
    }
    static engine::Routine SlowSetUp(engine::Ref<TestPawn> pawn, std::string id, engine::Ref<UI::Joystick> joystick) {
        co_await engine::NextFrame();
        if (pawn) co_await pawn->Init(id, joystick);
    }

    void EndGame(float delay) override {
        if (CanEnd()) ++rankings;
        ArenaLevel::EndGame(delay);
    }
    using ArenaLevel::BreakPlay;
    using ArenaLevel::RestartCountdown;
    using ArenaLevel::TimeResult;
    std::vector<TestSeat>& MutableSeats() { return _players; }

    static TestArena* Running() { return dynamic_cast<TestArena*>(Games::Level::Existing()); }
};

inline constexpr const char* LevelId = "ArenaTest";

inline void BuildArenaTest(engine::Scene&) {
    if (TestArena::followPawns) {
        auto* rig = engine::GameObject::Create("Camera Rig")->AddComponent<Quorrel::Framework::CameraFollow>();
        rig->body = &rig->transform();
    }
    auto* go = engine::GameObject::Create("ArenaTest");
    auto* level = go->AddComponent<TestArena>();
    level->id = LevelId;
    level->resultDescending = true;
    level->winnerString = {"ArenaTest", "winner"};
    level->resultText = {"ArenaTest", "result"};
    for (Players colour : General::Enums::AllPlayers) {
        const std::string name(General::Enums::PlayersName(colour));
        auto* pawnGo = engine::GameObject::Create("Pawn " + name);
        auto* pawn = pawnGo->AddComponent<TestPawn>();
        pawn->player = colour;
        level->pawns.emplace_back(pawn);
        auto* bot = engine::GameObject::Create("Bot " + name)->AddComponent<TestBot>();
        bot->player = colour;
        level->bots.emplace_back(bot);
    }
}

// An avatar of the tests' own for every character: it loads a frame later, as a real one does.
inline void RegisterAvatars() {
    const auto* data = General::Common::DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    if (!characters) return;
    for (const auto& c : characters->characters)
        engine::Templates::Register(c.avatarReference, [](engine::Transform* parent) {
            auto* root = engine::GameObject::Create("Avatar", parent);
            auto* avatar = root->AddComponent<General::Common::Avatar>();
            auto* body = engine::GameObject::Create("Body", &root->transform());
            avatar->body = &body->transform();
            avatar->animator = body->AddComponent<General::Common::Animator>();
            return root;
        });
}

class ArenaTest : public spine::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        TestArena::rankings = 0;
        TestArena::scoreLabels = false;
        TestArena::makeWidgets = false;
        TestArena::followPawns = false;
        TestArena::failing = TestArena::Failing::No;
        TestArena::startsAfterFailure = false;
        TestPawn::listensWhileStopped = false;
        Games::LevelRegistry::Register(LevelId, {{LevelId, &BuildArenaTest}});
    }
    void TearDown() override {
        Games::LevelRegistry::Unregister(LevelId);
        SpineTest::TearDown();
    }

    // Boots the app and loads the test level with these seats (true: a bot), in colour order
    // Blue, Green, ...; stops once the level is there (its set-up may still run).
    GameManager* Load(const std::vector<bool>& bots, bool avatars = true, const std::string& levelId = LevelId) {
        auto* m = Boot();
        return m ? Enter(m, bots, avatars, levelId) : nullptr;
    }
    // The level with these seats in the booted app.
    GameManager* Enter(GameManager* m, const std::vector<bool>& bots, bool avatars, const std::string& levelId,
                       std::vector<std::string> looks = {"dino-green", "cat-ginger", "robot-steel", "alien-green"}) {
        AddRecord(levelId);
        if (avatars) RegisterAvatars();
        for (Players c : General::Enums::AllPlayers) Challenge::BotEnabled(c, false);
        Challenge challenge(Challenge::Type::Quick);
        for (std::size_t i = 0; i < bots.size(); ++i) challenge.AddPlayer(looks[i], Players(int(i)), bots[i]);
        challenge.levels = {levelId};
        m->SetChallenge(std::move(challenge));
        m->StartChallenge();
        EXPECT_TRUE(RunUntil([] { return Games::Level::Existing(); }));
        return m;
    }
    // Boot put the spine's test level alone in the catalogue; this level joins it.
    static void AddRecord(const std::string& levelId) {
        auto* data = General::Common::DataManager::Existing();
        if (!data) return;
        General::Data::LevelsData levels = *data->GetLevels();
        General::Data::Level record;
        record.id = levelId;
        record.prize = 30;
        record.scenes = {levelId};
        levels.levels.push_back(record);
        data->SetLevels(levels);
    }
    // Until the set-up is done and the loading screen waits for its tap. The set-up's loads and
    // builds on workers are waited for each frame, as the bot runs do, so a busy machine cannot
    // make the simulated seconds run out before they finish.
    bool ReadyUp() {
        return RunUntil([] {
            engine::WorkerPool::WaitIdle();
            auto* m = GameManager::Existing();
            auto* level = Games::Level::Existing();
            return m && !m->IsSceneLoading() && level && level->IsReady();
        }, 15);
    }
    // Loads, waits for the set-up and taps the loading screen; true once play runs.
    GameManager* Play(const std::vector<bool>& bots) {
        auto* m = Load(bots);
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return TestArena::Running()->State() == MatchState::Running; }, 15)) return nullptr;
        return m;
    }
public:
    static TestArena& Level() { return *TestArena::Running(); }
    static constexpr int Prize = 30;
    static UI::Screens::ScreenGame* Screen() { return Games::Level::Existing()->GetScreenGame(); }
    static std::size_t Games(GameManager* m) { return m->GetChallenge()->games.size(); }
protected:
    static const Game& LastGame(GameManager* m) { return m->GetChallenge()->games.back(); }
    static int RankOf(const Game& g, Players colour) { return g.FindPlayer(colour)->rank; }
    // Frames until the match's hand-over (one per test) or the limit; the seconds it took.
    static double RunToHandOver(GameManager* m, double limit = 10) {
        const double start = engine::Time::unscaledTimeAsDouble();
        RunUntil([&] { return Games(m) > 0; }, limit);
        return engine::Time::unscaledTimeAsDouble() - start;
    }
};

} // namespace arena
