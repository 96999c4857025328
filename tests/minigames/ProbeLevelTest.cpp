// The two pieces every minigame's bot runs lean on, on a small level of the tests' own: a run
// replays its seed whatever the worker threads do, and a headless run of one seat on a level that
// needs two is refused at once.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/data/LevelsData.h"
#include "core/IPlayer.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/GameObject.h"
#include "tests/support/BotRun.h"

namespace {

using namespace Quorrel::Frolix;
using General::Common::AppScenes;
using General::Common::DataManager;
using General::Common::HeadlessRun;
using Testing::BotRun;
using Testing::BotRunTest;

constexpr const char* ProbeId = "WorkerProbe";

// Plays a few rounds of work on the pool, each asked for once the one before has landed; the seat a
// result names scores the frame it landed on, and the match ends after the last round. So the
// ranks, the results and the frame count all hang on which frame each worker result is picked up.
class WorkerProbe : public Games::Level {
public:
    struct Seat : General::Common::IPlayer {
        explicit Seat(General::Enums::Players c) : colour(c) {}
        General::Enums::Players colour;
        double score = 0;
        double Score() const override { return score; }
        std::optional<double> SubScore() const override { return std::nullopt; }
    };

    void Start() override {
        Level::Start();
        CreateGame();
    }
    void OnDestroy() override {
        *_alive = false;
        Level::OnDestroy();
    }
    void CreateGame() override {
        Level::CreateGame();
        _seats.clear();
        for (const auto& p : _game.players) _seats.emplace_back(p.player);
        _rounds = 3 + engine::Random::Range(0, 3);
        _isReady = true;
    }
    void Update() override {
        if (!_gameStarted || IsEnded()) return;
        ++_frame;
        if (_landed == _rounds) EndGame(1);
        else if (!_waiting) Ask();
    }
    bool GameEnded() override { return _landed == _rounds; }
    bool CanSkip() override { return false; }
    void SkipGame() override {}
    void EndGame(float delay) override {
        if (!CanEnd()) return;
        _game.endGame = GameClock();
        _game.Assign(_seats, true, [this](const Seat& s) { return _game.FindPlayer(s.colour); },
                     [](const Seat& s) { return std::to_string(int(s.score)); });
        Level::EndGame(delay);
    }

private:
    void Ask() {
        _waiting = true;
        const auto draw = engine::Random::NextUInt();
        // A worker's pace follows its thread, not the seed: a few milliseconds, longer than a headless frame.
        engine::WorkerPool::Run([this, draw, alive = _alive] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2 + draw % 4));
            const std::uint32_t seat = (draw >> 8) % 97;
            engine::MainThreadQueue::Post([this, seat, alive] {
                if (*alive) Land(seat);
            });
        });
    }
    void Land(std::uint32_t seat) {
        if (_seats.empty()) return;
        _seats[seat % _seats.size()].score += double(_frame);
        _waiting = false;
        ++_landed;
    }

    std::vector<Seat> _seats;
    std::shared_ptr<std::atomic<bool>> _alive = std::make_shared<std::atomic<bool>>(true);
    int _rounds = 0, _landed = 0;
    long _frame = 0;
    bool _waiting = false;
};

// The catalogue record of the probe, whether one person may play it alone.
void AddProbeRecord(bool canAlone) {
    auto* data = DataManager::Existing();
    if (!data || !data->GetLevels()) return;
    auto levels = *data->GetLevels();
    General::Data::Level record;
    record.id = ProbeId;
    record.canAlone = canAlone;
    record.scenes = {ProbeId};
    levels.levels.push_back(record);
    data->SetLevels(levels);
}

class ProbeLevelTest : public BotRunTest {
protected:
    void SetUp() override {
        BotRunTest::SetUp();
        Games::LevelRegistry::Register(ProbeId, {{ProbeId, [](engine::Scene&) {
                                                      auto* go = engine::GameObject::Create(ProbeId);
                                                      go->AddComponent<WorkerProbe>()->id = ProbeId;
                                                  }}});
    }
    void TearDown() override {
        engine::WorkerPool::SetInline(false);
        Games::LevelRegistry::Unregister(ProbeId);
        BotRunTest::TearDown();
    }

    // `frolix --headless --level WorkerProbe --players N` in this process, the record added once launched.
    static HeadlessRun::Outcome Headless(int players, bool canAlone) {
        engine::World::Reset();
        engine::Random::Seed(1);
        AppScenes::SetServices([] { return General::Common::MobileServices::Neutral(); });
        AppScenes::LoadBootstrap();
        bool added = false;
        const auto tick = [&] {
            engine::World::Tick(1.0 / 60.0);
            engine::WorkerPool::WaitIdle();
            auto* manager = General::Common::GameManager::Existing();
            if (!added && manager && manager->IsLaunched()) {
                AddProbeRecord(canAlone);
                added = true;
            }
        };
        HeadlessRun::LevelRequest request;
        request.level = ProbeId;
        request.players = players;
        request.maxSeconds = 60;
        return HeadlessRun::PlayLevel(request, tick);
    }
};

TEST_F(ProbeLevelTest, AWorkerResultLandsOnTheSameFrameWithThreadsAsInline) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BotRun::Request r;
        r.level = ProbeId;
        r.bots = 4;
        r.seed = seed;
        r.maxSeconds = 60;
        engine::WorkerPool::SetInline(false);
        const auto threaded = BotRun::Play(r);
        engine::WorkerPool::SetInline(true);
        const auto inlined = BotRun::Play(r);
        ASSERT_TRUE(threaded.ended) << threaded.error;
        EXPECT_EQ(threaded.Summary(), inlined.Summary());
    }
}

TEST_F(ProbeLevelTest, OneSeatOnALevelThatNeedsTwoIsRefusedAtOnce) {
    const auto refused = Headless(1, false);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.json.empty());
    EXPECT_NE(refused.error.find("'WorkerProbe'"), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find("--players"), std::string::npos) << refused.error;

    const auto two = Headless(2, false);
    EXPECT_EQ(two.exitCode, 0) << two.error;

    const auto alone = Headless(1, true);
    EXPECT_EQ(alone.exitCode, 0) << alone.error;
    EXPECT_NE(alone.json.find("\"level\":\"WorkerProbe\""), std::string::npos) << alone.json;
}

} // namespace
