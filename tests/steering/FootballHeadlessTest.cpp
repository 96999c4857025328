// Football played headless: bots to five goals, who a goal counts for, the rally's states with a
// pause in each, the kick and its lock, the reset before a rally, and the bot's targets.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/WorkerPool.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "games/steering/football/Football.h"
#include "games/steering/football/FootballTuning.h"
#include "tests/steering/ScoreOutcome.h"
#include "tests/support/HeadlessCanvas.h"
#include "tests/survival/SurvivalOutcome.h"

namespace steering {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Football;
using General::Enums::Difficult;
using General::Enums::Players;
using Games::Arena::MatchState;
using Testing::BotRun;

Football* Running() { return dynamic_cast<Football*>(Games::Level::Existing()); }
// A rally in play.
bool InPlay() {
    const Football* level = Running();
    return level && level->State() == MatchState::Running && level->GameStarted() && !level->GoalPending();
}

BotRun::Request Row(int bots, Difficult difficulty, std::uint32_t seed) {
    BotRun::Request request;
    request.level = "Football";
    request.bots = bots;
    request.difficulty = difficulty;
    request.seed = seed;
    request.maxSeconds = 600;
    return request;
}

BotRun::Request Idle(std::vector<Players> people, double seconds) {
    auto request = Row(0, Difficult::Medium, 3);
    request.people = std::move(people);
    request.maxSeconds = seconds;
    return request;
}

// The ball enters `owner`'s goal, as the goal's trigger sees it.
void Shoot(Football& level, Players owner) {
    auto* ball = level.GetBall();
    level.FindGate(owner)->OnTriggerEnter2D(*ball->GetComponent<engine::Collider2D>());
}

void Place(engine::Rigidbody2D& rb, engine::Vec2 at, engine::Vec2 velocity = {}) {
    rb.transform().SetPosition({at.x, at.y, 0});
    rb.SetPosition(at);
    rb.SetVelocity(velocity);
}

using survival::BotRow;

class FootballBotRun : public Testing::BotRunTest, public ::testing::WithParamInterface<BotRow> {};

// Every bot row plays to five goals; the goals of colours nobody plays are closed.
TEST_P(FootballBotRun, TheBotsPlayToFiveGoals) {
    const BotRow row = GetParam();
    auto request = Row(row.bots, row.difficulty, std::uint32_t(30 * row.bots + int(row.difficulty)));
    bool checked = false;
    request.onFrame = [&](double) {
        Football* level = Running();
        if (checked || !level || !level->IsReady()) return;
        checked = true;
        for (auto& gate : level->gates) {
            const bool played = level->FindSeat(gate->player) != nullptr;
            EXPECT_EQ(gate->gate->activeSelf(), played) << int(gate->player);
            EXPECT_EQ(gate->corner->activeSelf(), !played) << int(gate->player);
        }
    };
    const auto out = BotRun::Play(request);
    EXPECT_TRUE(checked);
    const auto scores = ExpectScoreOutcome(out, "Football");
    ASSERT_EQ(scores.size(), std::size_t(row.bots));
    int fives = 0;
    for (double s : scores) fives += s == 5;
    EXPECT_EQ(fives, 1);
    EXPECT_EQ(out.skipOffers, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, FootballBotRun,
                         ::testing::Values(BotRow{2, Difficult::Easy}, BotRow{2, Difficult::Medium},
                                           BotRow{2, Difficult::Hard}, BotRow{3, Difficult::Easy},
                                           BotRow{3, Difficult::Medium}, BotRow{3, Difficult::Hard},
                                           BotRow{4, Difficult::Easy}, BotRow{4, Difficult::Medium},
                                           BotRow{4, Difficult::Hard}), survival::BotRowName);

class FootballHeadlessTest : public Testing::BotRunTest {};

// The pitch's mesh is made on a worker; a seed replays the same match either way.
TEST_F(FootballHeadlessTest, ASeedReplaysInlineAndOnTheWorkers) {
    survival::ExpectReplayInlineAndOnWorkers(Row(4, Difficult::Hard, 7), engine::WorkerPool::IsInline(),
                                             [](bool on) { engine::WorkerPool::SetInline(on); });
}

// No control on the screen (the pause or skip button, a seat's flag or score) lies over a goal
// in play, its net and its frame, on a 1920 x 1080 screen. (A joystick's touch area is
// invisible; its ring comes up under the finger.)
TEST_F(FootballHeadlessTest, NoControlCoversAGoal) {
    auto request = Row(3, Difficult::Hard, 5);
    request.people = {Players::Blue};
    request.maxSeconds = 20;
    std::unique_ptr<engine::test::HeadlessCanvas> canvas;
    int frames = 0;
    std::vector<std::string> covered;
    request.onFrame = [&](double) {
        if (!canvas) {
            canvas = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
            engine::Input::SetScreenSize({1920, 1080});
        }
        Football* level = Running();
        auto* screen = level ? level->GetScreenGame() : nullptr;
        auto* camera = engine::Camera::main();
        if (!level || !screen || !camera || level->State() != MatchState::Running) return;
        using State = UI::Screens::Screen::Transition::State;
        std::vector<UI::Screens::Screen::Transition> parts = screen->pauseButtons;
        parts.push_back(screen->skipButton);
        for (const auto& seat : screen->playerData)
            for (const auto& t : {seat.flagTransition, seat.scoresTransition}) parts.push_back(t);
        std::vector<engine::Rect> controls;
        for (auto& part : parts)
            if (part.go && part.go->activeInHierarchy() && part.Rect() &&
                (part.state() == State::Shown || part.state() == State::Showing))
                controls.push_back(engine::ui::RectTransformUtility::ScreenRect(*part.Rect(), nullptr));
        ++frames;
        for (const auto& gate : level->gates) {
            if (!gate->gate->activeSelf()) continue;
            // The mouth, grown by the frame round the net.
            const auto mouth = gate->gate->GetComponent<engine::Collider2D>()->bounds();
            const float frame = Games::Football::Tuning::WallThickness;
            const auto a = camera->WorldToScreenPoint({mouth.x - frame, mouth.y - frame});
            const auto b = camera->WorldToScreenPoint({mouth.xMax() + frame, mouth.yMax() + frame});
            const engine::Rect goal{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            EXPECT_TRUE(goal.x >= 0 && goal.y >= 0 && goal.xMax() <= 1920 && goal.yMax() <= 1080) << "goal " << int(gate->player) << " off the screen";
            for (const auto& c : controls)
                if (c.x < goal.xMax() && goal.x < c.xMax() && c.y < goal.yMax() && goal.y < c.yMax() && covered.empty())
                    covered.push_back("goal " + std::to_string(int(gate->player)) + " under the control at " +
                                      std::to_string(int(c.x)) + "," + std::to_string(int(c.y)) + " size " +
                                      std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        }
    };
    BotRun::Play(request);
    EXPECT_GT(frames, 300);
    EXPECT_TRUE(covered.empty()) << covered.front();
}

// Goals one rally after another, by three idle people: who each counts for, a second goal of
// a rally ignored while its lamps blink, and the fifth that ends the match.
TEST_F(FootballHeadlessTest, EachGoalCountsForTheRightSeat) {
    struct Step {
        const char* name;
        std::vector<Players> kicks;  // the ball's kickers, in order, before the goal
        Players owner;
        int blue, green, red;  // the scores after
        std::vector<Players> alsoInto = {};  // goals bounced into in the same rally
    };
    const std::vector<Step> steps = {
        {"the untouched first ball credits Blue", {}, Players::Green, 1, 0, 0},
        {"Blue into Green's goal", {Players::Blue}, Players::Green, 2, 0, 0},
        {"Green's own goal after Blue", {Players::Green}, Players::Green, 3, 0, 0},
        {"a kicker nobody plays scores nothing", {Players::Pink}, Players::Red, 3, 0, 0},
        {"a second goal of the rally is ignored", {Players::Red}, Players::Blue, 3, 0, 1, {Players::Green}},
        {"Blue's fourth", {Players::Blue}, Players::Red, 4, 0, 1},
        {"the fifth ends the match", {Players::Blue}, Players::Red, 5, 0, 1, {Players::Green}},
    };
    auto request = Idle({Players::Blue, Players::Green, Players::Red}, 200);
    std::size_t index = 0;
    int blinkChecks = 0;
    bool blinkPending = false;
    request.onFrame = [&](double) {
        Football* level = Running();
        if (!level) return;
        if (blinkPending) {
            EXPECT_TRUE(level->FindGate(Players::Green)->LampOn());
            blinkPending = false;
            ++blinkChecks;
        }
        if (index >= steps.size() || !InPlay()) return;
        const Step& step = steps[index++];
        SCOPED_TRACE(step.name);
        for (Players kicker : step.kicks) level->GetBall()->SetPlayer(kicker);
        Shoot(*level, step.owner);
        for (Players other : step.alsoInto) {
            level->GetBall()->SetPlayer(Players::Green == other ? Players::Red : Players::Green);
            Shoot(*level, other);
            blinkPending = true;
        }
        EXPECT_EQ(level->FindSeat(Players::Blue)->score, step.blue);
        EXPECT_EQ(level->FindSeat(Players::Green)->score, step.green);
        EXPECT_EQ(level->FindSeat(Players::Red)->score, step.red);
        EXPECT_EQ(level->FindGate(Players::Blue)->score->text, std::to_string(step.blue));
        EXPECT_TRUE(level->GoalPending());
        EXPECT_FALSE(level->GameStarted());
        EXPECT_EQ(level->GetBall()->RigidBody2D()->drag(), Football::GoalDrag);
        for (const auto& seat : level->Seats()) EXPECT_EQ(seat.Pawn()->Direction(), (engine::Vec2{0, 0}));
    };
    const auto out = BotRun::Play(request);
    EXPECT_EQ(index, steps.size());
    EXPECT_EQ(blinkChecks, 2);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    ASSERT_EQ(out.game.players.size(), 3u);
    EXPECT_EQ(out.RankOf(Players::Blue), 0);
    EXPECT_EQ(out.RankOf(Players::Red), 1);
    EXPECT_EQ(out.RankOf(Players::Green), 2);
    EXPECT_EQ(out.game.FindPlayer(Players::Blue)->result, "5");
}

// A pause in each state of a rally: the countdown, play, and the break after a goal. Resumed
// during the break, play stays stopped until the next countdown ends; the reset puts every
// footballer back on its place at rest, whatever pushed it during the break.
TEST_F(FootballHeadlessTest, APauseInEachRallyStateKeepsTheRally) {
    auto request = Idle({Players::Blue, Players::Green}, 120);
    int step = 0;
    double at = 0;
    request.onFrame = [&](double t) {
        Football* level = Running();
        if (!level || !level->IsReady()) return;
        auto* screen = level->GetScreenGame();
        Footballer* blue = level->FindSeat(Players::Blue)->Pawn();
        switch (step) {
        case 0:  // the first countdown
            if (level->State() != MatchState::CountingDown) return;
            screen->Pause(true);
            EXPECT_EQ(level->State(), MatchState::Paused);
            screen->Pause(false);
            ++step;
            break;
        case 1:  // play
            if (!InPlay()) return;
            screen->Pause(true);
            EXPECT_TRUE(level->GamePaused());
            screen->Pause(false);
            ++step;
            break;
        case 2:  // the goal, then a shove and a pause in its break
            if (!InPlay()) return;
            Shoot(*level, Players::Green);
            blue->RigidBody2D()->SetVelocity({3, 1});
            screen->Pause(true);
            screen->Pause(false);
            at = t;
            ++step;
            break;
        case 3:  // the resume's countdown is over, the break is not: still stopped
            if (level->GamePaused() || t - at < 0.5) return;
            if (level->State() == MatchState::Running && level->GoalPending()) {
                EXPECT_FALSE(level->GameStarted());
                ++step;
            }
            break;
        case 4:  // the reset: back on the start place, at rest, through the countdown
            if (level->GoalPending()) return;
            EXPECT_EQ(level->State(), MatchState::CountingDown);
            EXPECT_EQ(blue->RigidBody2D()->velocity(), (engine::Vec2{0, 0}));
            EXPECT_NEAR(blue->transform().position().x, blue->StartPosition().x, 1e-3);
            EXPECT_NEAR(blue->transform().position().y, blue->StartPosition().y, 1e-3);
            EXPECT_EQ(level->GetBall()->RigidBody2D()->drag(), Ball::PlayDrag);
            at = t;
            ++step;
            break;
        case 5:
            if (level->State() == MatchState::CountingDown) {
                const auto p = blue->transform().position();
                EXPECT_NEAR(p.x, blue->StartPosition().x, 1e-3);
                EXPECT_NEAR(p.y, blue->StartPosition().y, 1e-3);
                return;
            }
            EXPECT_TRUE(InPlay());
            EXPECT_EQ(level->Rallies(), 2);
            ++step;
            break;
        default: break;
        }
    };
    BotRun::Play(request);
    EXPECT_EQ(step, 6);
}

// Running into the ball kicks it away and locks the steering for 0.1 s; standing still, a
// footballer only lets the ball bounce off.
TEST_F(FootballHeadlessTest, AMovingFootballerKicksAndAStandingOneDoesNot) {
    auto request = Idle({Players::Blue, Players::Green}, 40);
    int step = 0;
    double kickedAt = -1;
    request.onFrame = [&](double t) {
        Football* level = Running();
        if (!level || !InPlay()) return;
        Footballer* blue = level->FindSeat(Players::Blue)->Pawn();
        Footballer* green = level->FindSeat(Players::Green)->Pawn();
        Ball* ball = level->GetBall();
        auto& rb = *ball->RigidBody2D();
        const auto b = blue->transform().position();
        if (step == 0) {
            ball->SetPlayer(Players::Red);
            Place(rb, {b.x + 2, b.y});
            ++step;
        } else if (step == 1) {
            blue->SetDirection({1, 0});
            if (ball->Player() != Players::Blue) return;
            kickedAt = t;
            EXPECT_EQ(ball->PreviousPlayer(), Players::Red);
            EXPECT_GT(rb.velocity().x, 8);  // away from the kicker, at the kick's speed
            EXPECT_TRUE(blue->IsPunching());
            ++step;
        } else if (step == 2) {
            if (t - kickedAt < 0.2) return;
            EXPECT_FALSE(blue->IsPunching());
            blue->SetDirection({});
            // The ball rolled into Green, who stands.
            const auto g = green->transform().position();
            green->SetDirection({});
            Place(rb, {g.x + 1.2f, g.y}, {-5, 0});
            ++step;
        } else if (step < 40) {
            ++step;
            EXPECT_NE(ball->Player(), Players::Green);
            EXPECT_FALSE(green->IsPunching());
        }
    };
    BotRun::Play(request);
    EXPECT_EQ(step, 40);
}

// The bot's target in each behaviour, with the ball outside its zone and inside it.
TEST_F(FootballHeadlessTest, EachBehaviourAimsWhereItShould) {
    auto request = Row(1, Difficult::Hard, 5);
    request.people = {Players::Green};
    request.maxSeconds = 20;
    bool checked = false;
    request.onFrame = [&](double) {
        Football* level = Running();
        if (checked || !level || !InPlay()) return;
        checked = true;
        FootballerAI* bot = level->FindSeat(Players::Blue)->Bot();
        auto& rb = *level->GetBall()->RigidBody2D();
        ASSERT_GT(bot->NextState(), 0);
        const engine::Vec2 outside{6, 4}, inside{-8, -3};
        ASSERT_FALSE(bot->InZone(outside));
        ASSERT_TRUE(bot->InZone(inside));
        using S = FootballerAI::State;
        struct Row {
            S state;
            engine::Vec2 ball;
            engine::Vec2 target;
        };
        for (const Row r : {Row{S::Target, outside, outside}, {S::Target, inside, inside}, {S::Stay, outside, bot->Free()},
                            {S::Stay, inside, inside}, {S::Guard, outside, bot->StartPosition()}, {S::Guard, inside, inside}}) {
            bot->SetState(r.state);
            Place(rb, r.ball);
            bot->UpdateAI(0);
            EXPECT_EQ(bot->Target(), r.target) << int(r.state) << " ball " << r.ball.x;
        }
    };
    BotRun::Play(request);
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace steering
