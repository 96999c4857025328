/*
 * Plays matches on a test level in simulated frames, 60 to the second, and checks match state,
 * time scale, ticks, ranking, coins and hand-over. A bool list gives the seats, true for a bot, in
 * the order Blue, Green, Red. Load, ReadyUp and StartGame take a match forward step by step, while
 * Play brings it straight to running. Dead only reports an out: the verdict falls at the end of
 * the frame, so tests step a frame before they expect Ended, and RunToHandOver then waits for the
 * finished game to reach the app. Switches and counters on TestArena and TestPawn are static, so
 * switches are set before the level loads.
 */
#include <functional>
#include <string>

#include "core/HeadlessRun.h"
#include "engine/base/Log.h"
#include "tests/arena/ArenaFixture.h"

namespace arena {
namespace {

using Games::Arena::MatchStateName;

// Goes through the screen when there is one and falls back to the level itself, so the same call
// serves for pausing and resuming in each state a test reaches.
void Pause(bool pause) {
    if (auto* screen = ArenaTest::Screen()) screen->Pause(pause);
    else ArenaTest::Level().PauseGame(pause);
}

TEST_F(ArenaTest, APauseBeforeAnyFrameIsIgnored) {
    // No frame is stepped after the component is added, so the level is still in Created when the
    // pause arrives. Had the pause been taken, the time scale would drop to 0 with no match to
    // resume.
    auto* level = engine::GameObject::Create("Lone")->AddComponent<TestArena>();
    ASSERT_EQ(level->State(), MatchState::Created);
    level->PauseGame(true);
    EXPECT_EQ(level->State(), MatchState::Created);
    EXPECT_FALSE(level->GamePaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// A pause in each state of a two-seat match (a person and a bot), a resume, then the bot goes
// out: the match still ends once, with the person first.
TEST_F(ArenaTest, APauseInEveryStateKeepsTheLifecycle) {
    struct Case {
        MatchState at;
        MatchState afterPause;
        // Expected time scale after the pause, 0 when true and 1 when false. It also decides
        // whether the frozen tick and game counts are checked.
        bool timeStops;
    };
    // Before the countdown a pause is ignored. From CountingDown on it stops time, but Ended keeps
    // its state, so there only the end delay is held. The Paused row is a second pause on top of
    // the first.
    const Case cases[] = {
        {MatchState::SettingUp, MatchState::SettingUp, false},
        {MatchState::Ready, MatchState::Ready, false},
        {MatchState::CountingDown, MatchState::Paused, true},
        {MatchState::Running, MatchState::Paused, true},
        {MatchState::Paused, MatchState::Paused, true},
        {MatchState::Ended, MatchState::Ended, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(MatchStateName(c.at)));
        // The framework has already run SetUp once for this test, so each case first tears that
        // down. The last SetUp is paired with the framework's own TearDown. Without a fresh start
        // the ranking and game counts of one case would add to the next.
        TearDown();
        SetUp();
        auto* m = Load({false, true});
        ASSERT_TRUE(m);
        ASSERT_TRUE(engine::Templates::IsRegistered("avatar/dino-green"));
        ASSERT_TRUE(RunUntil([] { return Level().State() != MatchState::Created; }, 2));
        ASSERT_EQ(Level().State(), MatchState::SettingUp);
        // These steps lean on the order of MatchState: SettingUp, Ready, CountingDown, Running,
        // Paused, Ended. For Ended all of them apply: ready up, start, run to Running, then put
        // Green out. For Ready only ReadyUp runs.
        if (c.at != MatchState::SettingUp) {
            ASSERT_TRUE(ReadyUp());
        }
        if (c.at >= MatchState::CountingDown) m->StartGame();
        if (c.at >= MatchState::Running) {
            ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));
        }
        if (c.at == MatchState::Paused) Pause(true);
        if (c.at == MatchState::Ended) {
            Level().Dead(Players::Green);
            Frames(1);
        }
        ASSERT_EQ(Level().State(), c.at);

        Pause(true);
        EXPECT_EQ(Level().State(), c.afterPause);
        EXPECT_EQ(engine::Time::timeScale(), c.timeStops ? 0.f : 1.f);
        // Nothing runs on while paused: neither the countdown, the ticks nor the end delay.
        const int updates = Level().FindPawn(Players::Blue)->updates;
        // Five seconds, longer than both the countdown and the one-second end delay, so anything
        // that still ran would show.
        Frames(5 * 60);
        // The pause was ignored during set-up, so set-up goes on and reaches Ready by itself. The
        // other cases must stay where the pause left them.
        EXPECT_EQ(Level().State(), c.at == MatchState::SettingUp ? MatchState::Ready : c.afterPause);
        if (c.timeStops) {
            EXPECT_EQ(Level().FindPawn(Players::Blue)->updates, updates);
            EXPECT_EQ(Games(m), 0u);
        }

        Pause(false);
        // Only SettingUp and Ready still need a start. The later cases were started before the
        // pause, and the resume alone brings them back to Running.
        if (c.at < MatchState::CountingDown) {
            ASSERT_TRUE(ReadyUp());
            m->StartGame();
        }
        // In the Ended case Green went out before the pause, so only the end delay is left to run.
        if (c.at != MatchState::Ended) {
            ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));
            EXPECT_TRUE(Level().GameStarted());
            EXPECT_EQ(engine::Time::timeScale(), 1.f);
            Level().Dead(Players::Green);
        }
        RunToHandOver(m);
        EXPECT_FALSE(Level().GameStarted());
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        // Three more seconds after the hand-over give a second end time to show up as a second
        // ranking or a second game.
        Frames(3 * 60);
        EXPECT_EQ(Level().State(), MatchState::Ended);
        EXPECT_EQ(TestArena::rankings, 1);
        ASSERT_EQ(Games(m), 1u);
        EXPECT_EQ(RankOf(LastGame(m), Players::Blue), 0);
        EXPECT_EQ(LastGame(m).coins, 30);
    }
}

TEST_F(ArenaTest, TwoSeatsEndOneSecondAfterTheFirstOutAndNeverOfferTheSkip) {
    auto* m = Play({false, true});
    ASSERT_TRUE(m);
    Frames(60);
    Level().Dead(Players::Green);
    EXPECT_EQ(Level().State(), MatchState::Running);  // the verdict waits for the frame's end
    Frames(1);
    EXPECT_EQ(Level().State(), MatchState::Ended);
    EXPECT_FALSE(Screen()->IsSkipShowed());
    // RunToHandOver returns the seconds it waited. The tolerance of 2.0 / 60, about 0.033 s,
    // allows two frames.
    EXPECT_NEAR(RunToHandOver(m), 1.0, 2.0 / 60);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Blue), 0);
    EXPECT_EQ(RankOf(g, Players::Green), 1);
    // The handed-over list is in ranking order, with the winner at the front.
    EXPECT_EQ(g.players.front().player, Players::Blue);
    EXPECT_EQ(g.coins, 30);
}

TEST_F(ArenaTest, ThePersonOutFirstOffersTheSkipWhichRanksTheBotsAbove) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        // Seeded after SetUp and before Play, so that each pass plays its match from its own seed.
        engine::Random::Seed(seed);
        auto* m = Play({false, true, true});
        ASSERT_TRUE(m);
        Frames(30);
        Level().Dead(Players::Blue);
        Frames(1);
        EXPECT_EQ(Level().State(), MatchState::Running);
        ASSERT_TRUE(Screen()->IsSkipShowed());
        Frames(60);
        Screen()->Skip();
        // A skip ends the match within the call, with no frame in between, unlike an out.
        EXPECT_EQ(Level().State(), MatchState::Ended);
        RunToHandOver(m);
        const Game& g = LastGame(m);
        // Ranks count from 0, so 2 is last of three: both bots still in play are placed above the
        // person.
        EXPECT_EQ(RankOf(g, Players::Blue), 2);
        EXPECT_EQ(RankOf(g, Players::Green) + RankOf(g, Players::Red), 1);  // 0 and 1, in some order
        EXPECT_EQ(g.coins, 0);
    }
}

TEST_F(ArenaTest, EveryoneBotsNeverOfferTheSkip) {
    // Set before Play, because it overrides the seats asked for: three people are requested and
    // all three come out as bots. The setting is shared beyond this test, so the last line puts it
    // back.
    General::Common::SaveManager::Settings().AllAIs = true;
    auto* m = Play({false, false, false});
    ASSERT_TRUE(m);
    for (const auto& p : Level().GetGame().players) EXPECT_TRUE(p.ai);
    // With a person in this seat the same out would offer the skip. Here the seat is a bot's, so
    // nobody is left waiting.
    Level().Dead(Players::Blue);
    Frames(1);
    EXPECT_FALSE(Level().CanSkip());
    EXPECT_FALSE(Screen()->IsSkipShowed());
    General::Common::SaveManager::Settings().AllAIs = false;
}

TEST(ArenaSettings, EveryoneBotsIsNeverStored) {
    General::Common::Settings settings;
    EXPECT_FALSE(settings.AllAIs);
    settings.AllAIs = true;
    // The conversion to JSON leaves the key out even when the flag is true, so reading the object
    // back gives the default, false.
    const nlohmann::ordered_json j = settings;
    EXPECT_FALSE(j.contains("AllAIs"));
    EXPECT_FALSE(j.get<General::Common::Settings>().AllAIs);
}

TEST_F(ArenaTest, ASingleSeatEndsWhenItGoesOutAndRanksMinusOne) {
    auto* m = Play({false});
    ASSERT_TRUE(m);
    Frames(60);
    EXPECT_EQ(Level().State(), MatchState::Running);  // the end test runs only on an out
    Level().Dead(Players::Blue);
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    // Being alone earns no first place: the rank is -1 rather than 0, and so no coins are paid.
    EXPECT_EQ(RankOf(LastGame(m), Players::Blue), -1);
    EXPECT_EQ(LastGame(m).coins, 0);
}

// Whatever comes after the end, the match has one ranking, one prize and one hand-over.
TEST_F(ArenaTest, TheMatchEndsOnce) {
    struct Case {
        const char* name;
        // Runs once the match has ended with Blue as the only seat left, and before the hand-over
        // is awaited.
        std::function<void()> after;
    };
    const Case cases[] = {
        {"resume in the end delay",
         [] {
             // Pauses within the end delay, then resumes for five seconds. The resume must let the
             // delay run out without starting play again, and Blue's late out must not change the
             // result.
             Pause(true);
             Frames(30);
             Pause(false);
             Frames(5 * 60);
             EXPECT_FALSE(Level().GameStarted());
             Level().Dead(Players::Blue);
         }},
        {"an out after the end", [] { Level().Dead(Players::Blue); }},
        {"EndGame twice", [] { Level().EndGame(0); }},
        {"skip after the end", [] { Level().SkipGame(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* m = Play({false, true, true});
        ASSERT_TRUE(m);
        Frames(30);
        Level().Dead(Players::Green);
        Frames(30);
        Level().Dead(Players::Red);
        Frames(1);
        ASSERT_EQ(Level().State(), MatchState::Ended);
        // A copy, not a reference, so that a change made to the level's game after the end shows
        // up in the comparison below.
        const Game ranked = Level().GetGame();
        const int personUpdates = Level().FindPawn(Players::Blue)->updates;

        c.after();
        Frames(1);
        // Some of the cases put the person out, which would offer the skip in a running match.
        EXPECT_FALSE(Screen()->IsSkipShowed());
        RunToHandOver(m);
        Frames(3 * 60);
        EXPECT_EQ(TestArena::rankings, 1);
        ASSERT_EQ(Games(m), 1u);
        EXPECT_EQ(LastGame(m).players, ranked.players);
        EXPECT_EQ(LastGame(m).coins, 30);
        EXPECT_EQ(Level().FindPawn(Players::Blue)->updates, personUpdates);  // the ticks stay stopped
    }
}

TEST_F(ArenaTest, SeatsOutInOneFrameShareTheirTimeAndTie) {
    auto* m = Play({true, true, true});
    ASSERT_TRUE(m);
    Frames(30);
    Level().Dead(Players::Blue);
    Frames(30);
    // No frame is stepped between these two outs, so both seats get the same time and the verdict
    // sees them together.
    Level().Dead(Players::Green);
    Level().Dead(Players::Red);
    RunToHandOver(m);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Green), 0);
    EXPECT_EQ(RankOf(g, Players::Red), 0);
    // Ranks count distinct times: the tied pair shares 0 and the next seat gets 1, not 2.
    EXPECT_EQ(RankOf(g, Players::Blue), 1);
    EXPECT_EQ(g.FindPlayer(Players::Green)->result, g.FindPlayer(Players::Red)->result);
    EXPECT_EQ(TestArena::rankings, 1);
}

TEST_F(ArenaTest, TheTicksRunOnlyWhilePlayRuns) {
    auto* m = Load({false, true});
    // The && keeps ReadyUp from running when Load gave no app. StartGame is left out on purpose,
    // so the next 60 frames pass in Ready with no ticks.
    ASSERT_TRUE(m && ReadyUp());
    Frames(60);
    auto* pawn = Level().FindPawn(Players::Blue);
    auto* bot = Level().FindBot(Players::Green);
    EXPECT_EQ(pawn->updates, 0);
    EXPECT_EQ(pawn->physicsSteps, 0);
    EXPECT_EQ(bot->inits, 1);
    EXPECT_TRUE(bot->isActive);
    // A seat has a bot component even when a person plays it; only its active flag differs.
    EXPECT_FALSE(Level().FindBot(Players::Blue)->isActive);
    EXPECT_FALSE(Level().FindPawn(Players::Red)->gameObject().activeSelf());  // no seat of that colour
    m->StartGame();
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));
    Frames(60);
    // 59 rather than 60 allows for one frame lost at the edge of Running. Physics steps need not
    // fall one to a frame, so they are only required to have happened.
    EXPECT_GE(pawn->updates, 59);
    EXPECT_GT(pawn->physicsSteps, 0);
    EXPECT_GE(bot->updates, 59);
    EXPECT_NEAR(Level().Timer(), 1.0, 2.0 / 60);
}

// The joystick's up during a pause is not lost: the pawn stands after the resume.
TEST_F(ArenaTest, AReleaseDuringAPauseClearsTheDriveInput) {
    auto* m = Play({false, true});
    ASSERT_TRUE(m);
    auto* pawn = Level().FindPawn(Players::Blue);
    auto* joystick = pawn->GetJoystick();
    ASSERT_TRUE(joystick);
    joystick->OnDownEvent.Invoke();
    joystick->OnDragEvent.Invoke({1, 0});
    Frames(60);
    // Proves that the drag really drives the pawn, so that standing still later means the input
    // was cleared.
    EXPECT_GT(pawn->transform().position().x, 0.9f);
    Pause(true);
    // The up must be heard even while paused. Otherwise the drag of {1, 0} would outlive the pause
    // and the pawn would drive on after the resume with no finger on the stick.
    joystick->OnUpEvent.Invoke();
    joystick->OnDragEvent.Invoke({0, 1});  // a drag while paused counts for nothing
    EXPECT_EQ(pawn->DriveInput(), (engine::Vec2{0, 0}));
    EXPECT_FALSE(pawn->Pressed());
    Pause(false);
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));
    // Taken only once the resume's countdown has led back to Running, so the two seconds that
    // follow are all play time.
    const auto at = pawn->transform().position();
    Frames(2 * 60);
    EXPECT_EQ(pawn->transform().position(), at);
}

// A pawn that listens while stopped takes down and drag in the countdown and in a pause.
TEST_F(ArenaTest, APawnThatListensWhileStoppedTakesInputInEveryState) {
    // Static, so it holds for the pawns of both seats. With it off, as in the test before, a drag
    // during a pause is dropped.
    TestPawn::listensWhileStopped = true;
    auto* m = Load({false, true});
    ASSERT_TRUE(m);
    ASSERT_TRUE(ReadyUp());
    auto* pawn = Level().FindPawn(Players::Blue);
    auto* joystick = pawn->GetJoystick();
    ASSERT_TRUE(joystick);
    m->StartGame();
    ASSERT_EQ(Level().State(), MatchState::CountingDown);
    joystick->OnDownEvent.Invoke();
    joystick->OnDragEvent.Invoke({1, 0});
    EXPECT_EQ(pawn->presses, 1);
    EXPECT_EQ(pawn->DriveInput(), (engine::Vec2{1, 0}));
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));
    Pause(true);
    joystick->OnDragEvent.Invoke({0, 1});
    EXPECT_EQ(pawn->DriveInput(), (engine::Vec2{0, 1}));
    Pause(false);
}

// A break inside the match (after a goal) stops the ticks until the countdown restarts; a pause
// and a resume during the break leave play stopped; after the end neither transition runs, so
// the match still ends once.
TEST_F(ArenaTest, ABreakStopsPlayUntilTheRestartedCountdownEnds) {
    auto* m = Play({false, true});
    ASSERT_TRUE(m);
    TestArena& level = *TestArena::Running();
    auto* pawn = level.FindPawn(Players::Blue);
    EXPECT_FALSE(level.RestartCountdown());  // no break to come back from
    ASSERT_TRUE(level.BreakPlay());
    // The count at the break is the baseline for the whole stop: it must hold through the wait,
    // the pause and the resume, and rise only after the restart.
    const int updates = pawn->updates;
    Frames(30);
    EXPECT_EQ(pawn->updates, updates);
    Pause(true);
    EXPECT_FALSE(level.RestartCountdown());  // not while paused
    Pause(false);
    Frames(5 * 60);  // the resume's countdown has long ended
    // A break does not show in State, which reads Running here although play is stopped.
    // GameStarted is what tells the two apart.
    EXPECT_EQ(level.State(), MatchState::Running);
    EXPECT_FALSE(level.GameStarted());
    EXPECT_EQ(pawn->updates, updates);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);

    // Starting the level again ends the break by way of a new countdown. That uses the break up,
    // so RestartCountdown is refused straight after.
    level.StartGame();
    EXPECT_EQ(level.State(), MatchState::CountingDown);
    EXPECT_FALSE(level.RestartCountdown());  // one restart per break
    ASSERT_TRUE(RunUntil([&] { return level.GameStarted(); }, 10));
    Frames(30);
    EXPECT_GT(pawn->updates, updates);

    level.Dead(Players::Green);
    Frames(1);
    ASSERT_EQ(level.State(), MatchState::Ended);
    EXPECT_FALSE(level.BreakPlay());
    EXPECT_FALSE(level.RestartCountdown());
    level.StartGame();
    EXPECT_EQ(level.State(), MatchState::Ended);
    EXPECT_EQ(TestArena::rankings, 1);
}

// A look the catalogue lacks (no avatar key) and a look whose avatar cannot be made.
TEST_F(ArenaTest, AMissingAvatarLogsAnErrorAndTheSeatPlaysWithAPlainLook) {
    std::vector<std::string> errors;
    // Keeps only the errors about a plain look, so that other log lines cannot upset the count.
    // The sink writes into the local vector by reference and has to be removed before that vector
    // goes.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("plain look") != std::string_view::npos)
            errors.emplace_back(line);
    });
    auto* m = Boot();
    ASSERT_TRUE(m);
    auto* data = General::Common::DataManager::Existing();
    // Works on a copy of the catalogue, which is then set back, so the change is in place before
    // the level is entered.
    auto characters = *data->GetCharacters();
    for (auto& c : characters.characters)
        if (c.id == "cat-ginger") c.avatarReference = "avatar/never-made";
    data->SetCharacters(characters);
    // The looks follow the seats: Blue gets the id that the catalogue lacks, Green the one whose
    // avatar key was just changed. The errors are expected in that same order.
    ASSERT_TRUE(Enter(m, {false, true}, false, LevelId, {"no-such-look", "cat-ginger"}));
    ASSERT_TRUE(ReadyUp());
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'no-such-look' has no avatar key"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("avatar/never-made"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("Green seat"), std::string::npos) << errors[1];
    for (Players colour : {Players::Blue, Players::Green}) {
        auto* avatar = Level().FindPawn(colour)->GetAvatar();
        ASSERT_TRUE(avatar);
        EXPECT_TRUE(avatar->GetAnimator());
        EXPECT_EQ(avatar->transform().parent(), &Level().FindPawn(colour)->transform());
    }
}

TEST_F(ArenaTest, ResultTextsShowTheTimeAsMinutesSecondsAndHundredths) {
    auto* m = Play({true, true, true});
    ASSERT_TRUE(m);
    Level().resultText = {"Race", "result"};  // "{time}"
    // Writes the seats directly instead of calling Dead, so the times can be chosen. Red is left
    // alive and so becomes the winner.
    auto& seats = Level().MutableSeats();
    seats[0].dead = true;
    seats[0].time = 7.5f;
    seats[1].dead = true;
    // Whole hours are dropped from the text: 3723.45 - 3600 leaves 123.45 s, which is 2 minutes
    // and 3.45 s, shown as 02:03.45.
    seats[1].time = 3723.45f;  // an hour, two minutes and 3.45 s
    Level().EndGame(0);
    RunToHandOver(m);
    const Game& g = LastGame(m);
    EXPECT_EQ(g.FindPlayer(Players::Blue)->result, "00:07.50");
    EXPECT_EQ(g.FindPlayer(Players::Green)->result, "02:03.45");
    EXPECT_EQ(g.FindPlayer(Players::Red)->result, Level().winnerString.GetLocalizedString());
    EXPECT_EQ(RankOf(g, Players::Red), 0);
}

} // namespace
} // namespace arena

namespace arena {
namespace {

using TransitionState = UI::Screens::Screen::Transition::State;
// Strict, like Hidden below: only the state Shown passes. The test therefore gives a label some
// frames to finish before it asks whether it has gone.
bool Visible(const UI::Screens::Screen::Transition& t) { return t.state() == TransitionState::Shown; }
bool Hidden(const UI::Screens::Screen::Transition& t) { return t.state() == TransitionState::Hidden; }

// The one-button family's hooks on the test level: the frame step after the play time and
// before the seats, score labels through start, pause, out and end, a widget per seat made
// before its pawn and gone with the level, and the seat's bot flag.
TEST_F(ArenaTest, TheOneButtonHooksRunInTheirPlaces) {
    TestArena::scoreLabels = true;
    TestArena::makeWidgets = true;
    auto* m = Load({false, true, true});
    ASSERT_TRUE(m && ReadyUp());
    auto& seats = Level().MutableSeats();
    ASSERT_EQ(seats.size(), 3u);
    // Counted when the pawns were initialised: 3 means that each of the three seats already had
    // its widget by then.
    EXPECT_EQ(Level().widgetsBeforeInit, 3);
    // These refs turn false once their object is destroyed, which is how the last lines see that
    // the widgets went with the level.
    std::vector<engine::Ref<engine::GameObject>> widgets;
    for (auto& seat : seats) {
        ASSERT_TRUE(seat.widget) << int(seat.player);
        ASSERT_TRUE(seat.data.scores);
        EXPECT_EQ(seat.widget->transform().parent(), seat.data.scores->transform().parent());
        EXPECT_EQ(seat.ai, seat.player != Players::Blue);
        EXPECT_FALSE(Visible(seat.data.scoresTransition));
        widgets.push_back(seat.widget);
    }
    EXPECT_TRUE(Level().runningCalls.empty());

    m->StartGame();
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));
    for (auto& seat : seats) EXPECT_TRUE(Visible(seat.data.scoresTransition)) << int(seat.player);
    Frames(30);
    // A reference to the level's own growing list, so later sizes are read through it and stored
    // as numbers for comparison. It must not be used once the level is destroyed below.
    const auto& calls = Level().runningCalls;
    ASSERT_GE(calls.size(), 29u);
    // Call i must find i seat updates done: the first sees 0 and the thirtieth sees 29, so the
    // hook comes before the seats in its frame. The rising timer, equal to the level's at the last
    // call, shows that the play time was advanced before the hook.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].pawnUpdates, int(i)) << i;  // before this frame's seat update
        if (i) {
            EXPECT_GT(calls[i].timer, calls[i - 1].timer);
        }
    }
    EXPECT_FLOAT_EQ(calls.back().timer, Level().Timer());

    Pause(true);
    const std::size_t paused = calls.size();
    Frames(30);
    EXPECT_EQ(calls.size(), paused);
    for (auto& seat : seats) EXPECT_TRUE(Hidden(seat.data.scoresTransition));
    Pause(false);
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));
    for (auto& seat : seats) EXPECT_TRUE(Visible(seat.data.scoresTransition));

    Level().Dead(Players::Green);
    Frames(30);
    // An out hides that seat's label alone. The survivor's label goes only when the match ends.
    EXPECT_TRUE(Hidden(Level().FindSeat(Players::Green)->data.scoresTransition));
    EXPECT_TRUE(Visible(Level().FindSeat(Players::Red)->data.scoresTransition));
    Level().Dead(Players::Red);
    Frames(2);
    ASSERT_EQ(Level().State(), MatchState::Ended);
    const std::size_t ended = calls.size();
    Frames(30);
    EXPECT_TRUE(Hidden(Level().FindSeat(Players::Blue)->data.scoresTransition));
    EXPECT_EQ(Level().runningCalls.size(), ended);

    engine::World::Destroy(&Level().gameObject());
    Frames(1);
    for (auto& w : widgets) EXPECT_FALSE(w);
}

// A pawn out of play leaves the camera's targets, but the one whose out ends the match stays
// in view.
TEST_F(ArenaTest, TheCameraKeepsThePawnWhoseOutEndsTheMatch) {
    TestArena::followPawns = true;
    auto* m = Play({true, true, true});
    ASSERT_TRUE(m);
    auto* rig = Quorrel::Framework::CameraFollow::Existing();
    ASSERT_TRUE(rig);
    // Compares the pawn's body with the rig's present targets on each call, so it can be asked
    // again after each out.
    const auto followed = [rig](Players colour) {
        const auto* body = TestArena::Running()->FindPawn(colour)->Body();
        for (const auto& t : rig->Targets())
            if (t.Get() == body) return true;
        return false;
    };
    EXPECT_EQ(rig->Targets().size(), 3u);
    Level().Dead(Players::Blue);
    // The target is dropped within the call to Dead, with no frame stepped. Green's out below
    // leaves one seat in play, so it decides the match and Green's body stays.
    EXPECT_FALSE(followed(Players::Blue));
    Frames(5);
    Level().Dead(Players::Green);
    EXPECT_TRUE(followed(Players::Green));
    EXPECT_TRUE(followed(Players::Red));
    RunToHandOver(m);
    EXPECT_EQ(TestArena::rankings, 1);
}

// A set-up that fails before or after the seat loop never gets ready: the app goes home at
// once and a headless run exits 1 naming the reason.
class ArenaFailedSetUp : public ArenaTest, public ::testing::WithParamInterface<TestArena::Failing> {};

TEST_P(ArenaFailedSetUp, NeverGetsReadyAndGoesHome) {
    TestArena::failing = GetParam();
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("no map") != std::string_view::npos)
            errors.emplace_back(line);
    });
    auto* m = Load({false, true});
    ASSERT_TRUE(m);
    // A ref rather than a plain pointer, because the level is destroyed with its scene and is
    // still asked about afterwards.
    engine::Ref<TestArena> level(TestArena::Running());
    // Unscaled time, so the measured wait does not depend on the time scale.
    const double start = engine::Time::unscaledTimeAsDouble();
    EXPECT_TRUE(RunUntil([m] { return !m->IsSceneLoading() && m->CurrentScene() == m->homeScene; }, 5));
    EXPECT_LT(engine::Time::unscaledTimeAsDouble() - start, 3);  // not the core's whole wait
    EXPECT_FALSE(level);  // unloaded with its scene
    EXPECT_TRUE(m->GetChallenge()->games.empty());
    engine::Log::RemoveSink(sink);
    // One failure is logged twice: first by the level, under its own tag, then by the app as it
    // gives up on the level.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("ArenaTest] set-up failed: no map could be loaded"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("The level could not be set up: no map could be loaded"), std::string::npos) << errors[1];
}

TEST_P(ArenaFailedSetUp, AHeadlessRunExitsOneNamingTheReason) {
    TestArena::failing = GetParam();
    auto* m = Boot();
    ASSERT_TRUE(m);
    AddRecord(LevelId);
    General::Common::HeadlessRun::LevelRequest request;
    request.level = LevelId;
    request.players = 2;
    request.seed = 3;
    // PlayLevel runs the match itself and calls the function to advance the world by one frame. A
    // failed set-up comes back as an exit code and a text.
    const auto outcome = General::Common::HeadlessRun::PlayLevel(request, [] { Frames(1); });
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.error.find("could not be set up: no map could be loaded"), std::string::npos) << outcome.error;
}

INSTANTIATE_TEST_SUITE_P(Where, ArenaFailedSetUp,
                         ::testing::Values(TestArena::Failing::BeforeSeats, TestArena::Failing::AfterSeats),
                         [](const auto& info) {
                             // Becomes the end of the test's name, so it has to differ for each
                             // value.
                             return info.param == TestArena::Failing::BeforeSeats ? "BeforeSeats" : "AfterSeats";
                         });

// A game that starts after a failed set-up is started when the core's wait runs out.
TEST_F(ArenaTest, AGameThatStartsAfterAFailedSetUpStartsWhenTheCoreAsks) {
    TestArena::failing = TestArena::Failing::BeforeSeats;
    TestArena::startsAfterFailure = true;
    auto* m = Load({false, true});
    ASSERT_TRUE(m);
    // Nothing cuts the wait short here, so the limit is 15, against 5 where the app goes home at
    // once.
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading(); }, 15));
    auto& level = Level();
    EXPECT_FALSE(level.IsReady());
    EXPECT_EQ(level.SetUpFailure(), "no map could be loaded");
    // No seat existed when the failure was reported, yet set-up carried on and made both.
    EXPECT_EQ(level.seatsAtFailure, 0);
    EXPECT_EQ(level.MutableSeats().size(), 2u);  // the seats are set up all the same
    // The start works although IsReady is still false: a level that goes on after its failure
    // depends on this call to play.
    m->StartGame();
    EXPECT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));
}

} // namespace
} // namespace arena
