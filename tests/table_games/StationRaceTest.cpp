// The station race frame under a probe game of the tests' own: four stations in a row with a
// touch target each, bots that count the time they are driven, and an end after a fixed time
// ranking the seats by the clicks their stations took (bots click once a second).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/LevelsData.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "games/table/StationRace.h"
#include "platform/native/VibrationPlugin.h"
#include "tests/support/BotRun.h"

namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;
using Testing::BotRunTest;

// Runs a station race from seating to ranking and checks what the race frame did along the way.
// BuildProbe makes four stations, each object carrying a station, a target, a collider and a bot,
// and hands the lists to ProbeLevel. The level times the play, ends it, and copies what it sees
// into the static fields of Probe, which the tests read once BotRun::Play has returned. Those
// fields outlive a run, so Probe::Reset comes before each run and a test's own settings come after
// the reset.
class ProbeStation : public engine::Behaviour {
public:
    Players player = Players::Blue;
    int clicks = 0;
};

class ProbeTarget : public engine::Behaviour {
public:
    engine::Ref<ProbeStation> station;
    void Click() {
        if (auto* s = station.Get()) ++s->clicks;
    }
};

class ProbeBot : public engine::Behaviour {
public:
    Players player = Players::Blue;
    // Nothing in the probe sets this to true, so a true value read in SeatsBound comes from the
    // frame.
    bool isActive = false;
    engine::Ref<ProbeTarget> target;
    float driven = 0;  // scaled seconds the level drove this bot
    float untilClick = 1;
    // Time passes for the bot only through the steps it is handed, so driven measures how long the
    // frame drove it, not how long it existed.
    void OnUpdate(float dt) {
        if (!isActive) return;
        driven += dt;
        untilClick -= dt;
        if (untilClick <= 0) {
            // Adding one second instead of assigning it carries the overshoot over: -0.01 becomes
            // 0.99, so the clicks don't drift with the frame length. One call clicks at most once,
            // however long the step.
            untilClick += 1;
            if (auto* t = target.Get()) t->Click();
        }
    }
};

struct ProbeSeat : Games::StationRace::StationSeat<ProbeStation, ProbeBot> {
    double Score() const override { return station ? station->clicks : 0; }
    // No tie-breaker is offered, so seats with equal clicks have nothing else to be told apart by.
    std::optional<double> SubScore() const override { return std::nullopt; }
};

// What the probe saw, for the test to read after the run.
struct Probe {
    // Halfway between a bot's sixth and seventh click, so a frame more or less can't change the
    // count of six.
    static inline float endAfter = 6.5f;
    static inline bool dropBlueStation = false;
    static inline int endCalls = 0;
    // The -1 means "never measured" and can't be mistaken for the expected 0.
    static inline int touchesBeforeStart = -1;  // clicks after a touch before the start
    // Starts at the failing value, so the check passes only if SeatsBound ran and saw the panel
    // off.
    static inline bool panelOnAfterEarlyResume = true;
    static inline int seatsBound = -1;
    static inline std::vector<Players> seatColours;
    static inline std::vector<bool> botActive;    // per colour, when the seats were bound
    static inline std::vector<float> driven;      // per colour, at the end
    static inline std::vector<bool> stationActive;  // per colour, when the seats were bound
    // Besides clearing, this gives the per-colour vectors their four slots. The level writes them
    // by index without growing them, so a run without a reset first would write out of range.
    static void Reset() {
        endAfter = 6.5f;
        dropBlueStation = false;
        endCalls = 0;
        touchesBeforeStart = -1;
        panelOnAfterEarlyResume = true;
        seatsBound = -1;
        seatColours.clear();
        botActive.assign(4, false);
        driven.assign(4, 0);
        stationActive.assign(4, false);
    }
};

class ProbeLevel : public Games::StationRace::StationRaceLevel<ProbeSeat, ProbeStation, ProbeBot, ProbeTarget> {
public:
    std::vector<engine::Ref<ProbeStation>> stations;
    std::vector<engine::Ref<ProbeBot>> bots;
    float elapsed = 0;

    void Update() override {
        StationRaceLevel::Update();
        // Paused time is not counted, so endAfter is a length of play and a pause pushes the end
        // back.
        if (!_gameStarted || _gamePaused) return;
        elapsed += engine::Time::deltaTime();
        if (GameEnded()) {
            // GameEnded stays true from here on, since elapsed never falls. The test expects two
            // calls in total, so the frame must fail the check above on later updates.
            EndGame(0.5f);
            EndGame(0.5f);  // a second end in the same frame ranks and pays nothing again
        }
    }
    bool GameEnded() override { return _gameStarted && elapsed >= Probe::endAfter; }
    bool CanSkip() override { return false; }
    void SkipGame() override {}
    // Counts the call before passing it on, so endCalls shows repeated ends that the base ignores.
    // The driven times are copied first as well; a second call in the same frame just writes them
    // again.
    void EndGame(float delay) override {
        ++Probe::endCalls;
        for (auto& b : bots)
            if (b) Probe::driven[std::size_t(b->player)] = b->driven;
        StationRaceLevel::EndGame(delay);
    }

protected:
    std::vector<engine::Ref<ProbeStation>>& Stations() override { return stations; }
    std::vector<engine::Ref<ProbeBot>>& Bots() override { return bots; }
    // Uses the station without a check, so it relies on the frame to prepare only seats that have
    // one.
    engine::Routine PrepareSeat(ProbeSeat& seat, const General::Common::Game::Player&) override {
        seat.station->gameObject().SetActive(true);
        co_await engine::NextFrame();  // an asynchronous preparation: the next seat waits for it
    }
    // Takes its readings between the binding of the seats and the start of play. Stations left out
    // of the list keep the false that Reset gave their slot.
    engine::Routine SeatsBound() override {
        Probe::seatsBound = int(_players.size());
        for (auto& s : _players) Probe::seatColours.push_back(s->player);
        for (auto& b : bots) Probe::botActive[std::size_t(b->player)] = b->isActive;
        for (auto& s : stations) Probe::stationActive[std::size_t(s->player)] = s->gameObject().activeSelf();
        // Before the start: a touch does nothing, and a resume leaves the panel off.
        Touch({-6, 0});
        int clicks = 0;
        // Sums over the listed stations, so a click that landed on the wrong one would show too.
        for (auto& s : stations) clicks += s->clicks;
        Probe::touchesBeforeStart = clicks;
        // A pause and resume before the start: the resume must not switch the input on early.
        PauseGame(true);
        PauseGame(false);
        Probe::panelOnAfterEarlyResume = _panel && _panel->IsInputOn();
        co_await engine::NextFrame();
        // Set last, so the readings above are taken before the level reports itself ready.
        _isReady = true;
    }
    std::string ResultText(const ProbeSeat& seat) override {
        return "clicks " + std::to_string(seat.station ? seat.station->clicks : 0);
    }
};

// Centres lie 4 apart and the colliders are 1 wide, so a touch on one centre can't reach a
// neighbour.
constexpr float kStationX[] = {-6, -2, 2, 6};  // by colour

void BuildProbe(engine::Scene&) {
    auto* go = engine::GameObject::Create("Probe");
    auto* level = go->AddComponent<ProbeLevel>();
    level->id = "RaceProbe";
    for (int c = 0; c < 4; ++c) {
        // The loop index doubles as the colour, the same mapping the per-colour vectors of Probe
        // use.
        const auto colour = Players(c);
        auto* stationGo = engine::GameObject::Create("Station" + std::to_string(c));
        stationGo->transform().SetPosition({kStationX[c], 0, 0});
        auto* station = stationGo->AddComponent<ProbeStation>();
        station->player = colour;
        auto* target = stationGo->AddComponent<ProbeTarget>();
        target->station = station;
        stationGo->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        auto* bot = stationGo->AddComponent<ProbeBot>();
        bot->player = colour;
        bot->target = target;
        // Only the list entry is dropped. Blue's object, target and bot still exist, so the frame
        // meets a seat whose colour has no station.
        if (!(Probe::dropBlueStation && colour == Players::Blue)) level->stations.push_back(station);
        level->bots.push_back(bot);
    }
    // Something to touch that is not a station's target.
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform().SetPosition({0, 3, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
}

class StationRaceTest : public BotRunTest {
protected:
    void SetUp() override {
        BotRunTest::SetUp();
        Probe::Reset();
        Games::LevelRegistry::Register("RaceProbe", {{"RaceProbe", &BuildProbe}});
    }
    void TearDown() override {
        Games::LevelRegistry::Unregister("RaceProbe");
        BotRunTest::TearDown();
    }
    static BotRun::Request Request(int bots, std::vector<Players> people = {}) {
        BotRun::Request r;
        r.level = "RaceProbe";
        r.bots = bots;
        r.difficulty = Difficult::Hard;
        r.seed = 3;
        r.people = std::move(people);
        r.maxSeconds = 60;
        // The level needs a record in the game data as well as a registered scene. The existing
        // records are copied and extended, so they stay; the prize of 40 is what the coin check
        // expects.
        r.afterBoot = [] {
            auto* data = General::Common::DataManager::Existing();
            General::Data::LevelsData levels = data->GetLevels() ? *data->GetLevels() : General::Data::LevelsData{};
            General::Data::Level record;
            record.id = "RaceProbe";
            record.prize = 40;
            record.scenes = {"RaceProbe"};
            levels.levels.push_back(record);
            data->SetLevels(levels);
        };
        return r;
    }
    // Null while no level exists or another one is up, so frame callbacks must test it.
    static ProbeLevel* Running() { return dynamic_cast<ProbeLevel*>(Games::Level::Existing()); }
};

// Green is taken by the person, so the two bots get Blue and Red, and Pink stays empty.
TEST_F(StationRaceTest, SeatsBindTheirStationsAndOnlyBotSeatsAreDriven) {
    auto request = Request(2, {Players::Green});
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(Probe::seatsBound, 3);
    EXPECT_EQ(Probe::seatColours, (std::vector<Players>{Players::Blue, Players::Green, Players::Red}));
    // The person's bot and the empty colour's bot stay idle; unplayed stations stay off.
    EXPECT_EQ(Probe::botActive, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(Probe::stationActive, (std::vector<bool>{true, true, true, false}));
    EXPECT_NEAR(Probe::driven[0], Probe::endAfter, 0.05);
    EXPECT_EQ(Probe::driven[1], 0);
    EXPECT_NEAR(Probe::driven[2], Probe::endAfter, 0.05);
    EXPECT_EQ(Probe::driven[3], 0);
    EXPECT_EQ(Probe::touchesBeforeStart, 0);
    EXPECT_FALSE(Probe::panelOnAfterEarlyResume);

    // Bots clicked six times each, the idle person not at all.
    EXPECT_EQ(out.RankOf(Players::Blue), 0);
    // Blue and Red tie on six clicks and share rank 0; the next lower score gets rank 1, not 2.
    EXPECT_EQ(out.RankOf(Players::Red), 0);
    EXPECT_EQ(out.RankOf(Players::Green), 1);
    EXPECT_EQ(out.game.FindPlayer(Players::Blue)->result, "clicks 6");
    EXPECT_EQ(out.game.FindPlayer(Players::Green)->result, "clicks 0");
    EXPECT_EQ(out.coins, 0);  // no person ranks first
    // EndGame was called twice, yet the end ran once.
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
}

TEST_F(StationRaceTest, TouchesClickOnlyTheTargetUnderThemAndAPauseStopsTheBots) {
    auto request = Request(1, {Players::Blue});
    // Leaves room for the pause, from about t = 2 to t = 30, on top of the play itself.
    request.maxSeconds = 120;
    bool paused = false, resumed = false;
    bool panelOffWhilePaused = false, panelOnAfterResume = false;
    float drivenAtPause = -1, drivenAtResume = -1;
    int touched = 0;
    // A value the check can't accept, so the test fails if the touch block never runs.
    std::size_t buzzes = 99;
    request.onFrame = [&](double t) {
        auto* level = Running();
        if (!level) return;
        auto* screen = level->GetScreenGame();
        // Blue is the person, so the single bot plays Green, index 1.
        auto* bot = level->bots[1].Get();
        if (touched == 0 && t > 0.5) {
            auto vib = platform::VibrationPlugin::Registered();
            // Drops earlier vibrations, so the count below covers just these four touches.
            if (vib) vib->ClearCalls();
            level->Touch({kStationX[0], 0});    // Blue's target: a click
            level->Touch({kStationX[0], 0});
            level->Touch({0, 3});               // a collider without a target
            level->Touch({0, -3});              // empty space
            touched = 1;
            buzzes = vib ? vib->Calls().size() : 0;
        }
        if (!paused && t > 2) {
            paused = true;
            drivenAtPause = bot->driven;
            screen->Pause(true);
            panelOffWhilePaused = !level->Panel()->IsInputOn();
        }
        if (paused && !resumed && t > 30) {
            resumed = true;
            // Both readings are taken while the state is still the old one, before the pause and
            // before the resume, so comparing them covers exactly the paused stretch.
            drivenAtResume = bot->driven;
            screen->Pause(false);
            panelOnAfterResume = level->Panel()->IsInputOn();
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    // Without this, a run that ended too early would leave the readings at -1 and blur the cause.
    ASSERT_TRUE(resumed);
    EXPECT_TRUE(panelOffWhilePaused);
    EXPECT_TRUE(panelOnAfterResume);
    EXPECT_FLOAT_EQ(drivenAtResume, drivenAtPause);
    EXPECT_NEAR(Probe::driven[1], Probe::endAfter, 0.05);
    EXPECT_EQ(buzzes, 2u);  // one per click
    // Blue's two touches against Green's six clicks.
    EXPECT_EQ(out.game.FindPlayer(Players::Blue)->result, "clicks 2");
    EXPECT_EQ(out.RankOf(Players::Green), 0);
    EXPECT_EQ(out.RankOf(Players::Blue), 1);
}

TEST_F(StationRaceTest, APersonFirstEarnsThePrizeOnceAndALoneSeatIsUnranked) {
    {
        auto request = Request(1, {Players::Blue});
        // Long enough for about three bot clicks against roughly fifteen taps by Blue, so the
        // person clearly wins.
        Probe::endAfter = 3;
        int last = -1;
        request.onFrame = [&](double t) {
            auto* level = Running();
            if (!level) return;
            // Blue taps its station five times a second.
            const int tick = int(t * 5);
            // The tick changes every 0.2 seconds: t = 0.39 gives 1 and t = 0.41 gives 2. Starting
            // last at -1 lets tick 0 count as new.
            if (tick != last) {
                last = tick;
                level->Touch({kStationX[0], 0});
            }
        };
        const auto out = BotRun::Play(request);
        ASSERT_TRUE(out.ended) << out.error;
        EXPECT_EQ(out.RankOf(Players::Blue), 0);
        EXPECT_EQ(out.coins, 40);
        EXPECT_EQ(Probe::endCalls, 2);  // both calls reached the level; one ranked
        EXPECT_EQ(out.endRuns, 1);
        EXPECT_EQ(out.handOvers, 1);
    }
    // SetUp runs once per test, so the second run needs its own reset to get back the default
    // length and empty records.
    Probe::Reset();
    {
        const auto out = BotRun::Play(Request(1));
        ASSERT_TRUE(out.ended) << out.error;
        // Must be an assertion that stops the test, because the next line indexes the first
        // player.
        ASSERT_EQ(out.game.players.size(), 1u);
        EXPECT_EQ(out.game.players[0].rank, -1);
        EXPECT_EQ(out.coins, 0);
    }
}

TEST_F(StationRaceTest, ASeatWithoutAStationIsLeftOutAndLogged) {
    Probe::dropBlueStation = true;
    int missing = 0;
    const int sink = engine::Log::AddSink([&missing](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("no station") != std::string_view::npos) ++missing;
    });
    const auto out = BotRun::Play(Request(2));
    // The sink holds a reference to a local, so it is removed before the assertion below, which
    // can leave the test early.
    engine::Log::RemoveSink(sink);
    ASSERT_TRUE(out.ended) << out.error;
    // The two bots take Blue and Green; with Blue's station gone only Green is bound.
    EXPECT_EQ(Probe::seatColours, (std::vector<Players>{Players::Green}));
    EXPECT_EQ(missing, 1);
    // Blue keeps the rank and result the record gave it.
    EXPECT_EQ(out.RankOf(Players::Blue), -1);
    EXPECT_EQ(out.game.FindPlayer(Players::Blue)->result, "");
}

} // namespace
