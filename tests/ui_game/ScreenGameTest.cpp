// The in-game screen: countdown and message timing, the skip button, pause and resume, the app
// going to the background, hiding the seat parts and the buttons that depend on the challenge.
#include <string>
#include <vector>

#include "UiGameTest.h"
#include "core/Challenge.h"
#include "core/GameManager.h"
#include "ui/game/ScreenGame.h"

using namespace uigame;
using Quorrel::Frolix::General::Common::Challenge;
using Quorrel::Frolix::General::Common::GameManager;
using Quorrel::Frolix::UI::Screens::Screen;
using Quorrel::Frolix::UI::Screens::ScreenGame;
using Players = Quorrel::Frolix::General::Enums::Players;
using State = Screen::Transition::State;

namespace {

// Drives one ScreenGame, built fresh for each test, through its methods, simulated taps and
// app-pause messages, then lets time run and checks transitions, counters and events. The fixture
// hands over a screen that is initialized and hidden, and records what OnPause raises in pauses,
// so a test can compare the order of pauses and resumes as a list. A part counts as visible while
// its object is active and its transition is Shown or Showing, so one already on its way out
// counts as gone. Many checks depend on whether time has passed since the call: right after it
// they test the immediate effect, after a run the settled state.
bool Visible(const Screen::Transition& t) {
    return t.go && t.go->activeSelf() && (t.state() == State::Shown || t.state() == State::Showing);
}

class ScreenGameTest : public UiGameTest {
protected:
    // Subscribing to OnPause comes last, so nothing raised by initializing or by the first hide
    // can land in pauses.
    void SetUp() override {
        UiGameTest::SetUp();
        screen = ScreenGame::Build(Root())->GetComponent<ScreenGame>();
        screen->Initialize();
        screen->Hide(true);
        screen->OnPause.Subscribe([this](bool p) { pauses.push_back(p); });
    }
    // Steps of `seconds` each without animation; `marked` lists the ones that call back.
    void PlainCounter(int steps, std::vector<int> marked, float seconds = 0.5f) {
        // Replaces the built countdown with evenly timed steps, so the expected moments can be
        // worked out: step i starts at i * seconds. Indexes in marked count from 0, and one at or
        // beyond steps has no effect.
        screen->counters.clear();
        for (int i = 0; i < steps; ++i) {
            ScreenGame::AnimationInfo step;
            step.animationDuration = seconds;
            step.isEvent = std::find(marked.begin(), marked.end(), i) != marked.end();
            screen->counters.push_back(step);
        }
    }
    // One visible button is enough here, so a false result proves that they are all gone.
    bool AnyPauseButtonVisible() const {
        for (auto& p : screen->pauseButtons)
            if (Visible(p)) return true;
        return false;
    }
    // Needs every control visible, so a false result only proves that at least one is not.
    bool PauseControlsVisible() const {
        for (auto& p : screen->pauseControls)
            if (!Visible(p)) return false;
        // An empty list gives false; otherwise a screen without controls would pass as showing
        // them.
        return !screen->pauseControls.empty();
    }

    ScreenGame* screen = nullptr;
    std::vector<bool> pauses;
};

TEST_F(ScreenGameTest, TheCountdownCallsBackAtEachMarkedStep) {
    struct Case {
        std::vector<int> marked;
        std::vector<double> at;  // seconds of each call
    };
    const Case cases[] = {{{}, {}}, {{3}, {1.5}}, {{1, 3}, {0.5, 1.5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked.size());
        PlainCounter(4, c.marked);
        std::vector<double> calls;
        const double start = Time::unscaledTimeAsDouble();
        screen->ShowCounter([&] { calls.push_back(Time::unscaledTimeAsDouble() - start); });
        EXPECT_TRUE(Visible(screen->countersTransition));
        // Four steps of 0.5 s take 2 s; the rest leaves time for the hiding.
        Run(2.5);
        // Must be an ASSERT, because the loop below indexes c.at by the number of calls and would
        // read past its end on a mismatch.
        ASSERT_EQ(calls.size(), c.at.size());
        for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_NEAR(calls[i], c.at[i], 0.05);
        EXPECT_FALSE(screen->IsCounting());
        EXPECT_FALSE(Visible(screen->countersTransition));  // hidden once it has run
    }
}

TEST_F(ScreenGameTest, TheBuiltCountdownStartsPlayAsGoAppearsAndRunsWhileTheGameIsPaused) {
    screen->Show(true);
    Time::SetTimeScale(0);
    int calls = 0;
    screen->ShowCounter([&] { ++calls; });
    // With the time scale at 0 only unscaled time moves on. The two runs bracket the call between
    // 2.3 s and 2.5 s.
    Run(2.3);
    EXPECT_EQ(calls, 0);
    Run(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScreenGameTest, PausingDuringTheCountdownKillsItAndHidesItAtOnce) {
    screen->Show(true);
    PlainCounter(4, {3});
    int calls = 0;
    screen->ShowCounter([&] { ++calls; });
    // Stops inside the second step, well before the marked one starts at 1.5 s.
    Run(0.6);
    screen->Pause(true);
    EXPECT_FALSE(screen->IsCounting());
    // No frame has run since Pause, so the countdown has to be switched off directly rather than
    // faded out.
    EXPECT_FALSE(screen->countersTransition.go->activeSelf());
    // Goes on to 2.6 s, past the moment when the killed countdown would have called.
    Run(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    EXPECT_TRUE(PauseControlsVisible());
    EXPECT_FALSE(AnyPauseButtonVisible());

    // Resuming does not bring the countdown back; the minigame asks again.
    screen->Pause(false);
    Run(0.5);
    EXPECT_FALSE(screen->IsCounting());
    EXPECT_TRUE(AnyPauseButtonVisible());
    EXPECT_FALSE(PauseControlsVisible());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(ScreenGameTest, ANewCountdownReplacesARunningOne) {
    PlainCounter(2, {1});
    int first = 0, second = 0;
    screen->ShowCounter([&] { ++first; });
    Run(0.2);
    // The first countdown was due at 0.5 s and is replaced at 0.2 s. The second is due at 0.7 s,
    // and the run ends at 1.7 s, after both moments.
    screen->ShowCounter([&] { ++second; });
    Run(1.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ScreenGameTest, TheSkipButtonTakesThePauseButtonsPlaceAndComesBackAfterAPause) {
    screen->Show(true);
    EXPECT_TRUE(AnyPauseButtonVisible());
    EXPECT_FALSE(Visible(screen->skipButton));
    screen->ShowSkip();
    // A repeated call has to leave the same state as a single one.
    screen->ShowSkip();
    Run(0.5);
    EXPECT_TRUE(screen->IsSkipShowed());
    EXPECT_TRUE(Visible(screen->skipButton));
    EXPECT_FALSE(AnyPauseButtonVisible());

    // Pausing hides the skip button but must keep the request for it, since resuming brings back
    // the skip button and not the pause button.
    screen->Pause(true);
    Run(0.5);
    EXPECT_FALSE(Visible(screen->skipButton));
    screen->Pause(false);
    Run(0.5);
    EXPECT_TRUE(Visible(screen->skipButton));
    EXPECT_FALSE(AnyPauseButtonVisible());

    int skips = 0;
    screen->OnSkip.Subscribe([&] { ++skips; });
    screen->Skip();
    Run(0.5);
    EXPECT_EQ(skips, 1);
    EXPECT_FALSE(screen->IsSkipShowed());
    EXPECT_FALSE(Visible(screen->skipButton));
    EXPECT_FALSE(AnyPauseButtonVisible());  // not brought back by the skip

    // A flag set while hidden is cleared by the next show.
    screen->Hide(true);
    screen->ShowSkip();
    screen->Show(true);
    EXPECT_FALSE(screen->IsSkipShowed());
    EXPECT_FALSE(Visible(screen->skipButton));
    EXPECT_TRUE(AnyPauseButtonVisible());
}

TEST_F(ScreenGameTest, AMessageHidesAnEmptySubtitleAndCallsBackAsItLeaves) {
    int calls = 0;
    screen->ShowMessage("Round 2", "", [&] { ++calls; });
    EXPECT_EQ(screen->messageTitle->text(), "Round 2");
    EXPECT_FALSE(screen->messageSubTitle->gameObject().activeSelf());
    // The two runs bracket the callback between 1.5 s and 1.7 s after the message appears.
    Run(1.5);
    EXPECT_EQ(calls, 0);
    Run(0.2);
    EXPECT_EQ(calls, 1);
    Run(0.5);
    EXPECT_FALSE(screen->IsShowingMessage());
    EXPECT_FALSE(Visible(screen->messageTransition));

    // A null callback is accepted, and a subtitle with text has to switch on again the object that
    // the empty one switched off.
    screen->ShowMessage("Final", "Blue leads", nullptr);
    EXPECT_TRUE(screen->messageSubTitle->gameObject().activeSelf());
    EXPECT_EQ(screen->messageSubTitle->text(), "Blue leads");
}

TEST_F(ScreenGameTest, TheAppGoingAwayPausesOnlyARunningUnpausedMatch) {
    bool running = false;
    // Captures running by reference, so changing it below alters the answer without setting the
    // function again.
    screen->canPauseGame = [&] { return running; };
    screen->Show(true);
    Frame();  // started
    World::SendApplicationPause(true);  // the countdown before the match: no pause
    EXPECT_TRUE(pauses.empty());
    running = true;
    World::SendApplicationPause(false);  // coming back never pauses
    EXPECT_TRUE(pauses.empty());
    World::SendApplicationPause(true);
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    Run(0.6);
    EXPECT_TRUE(PauseControlsVisible());

    // An empty function must be tolerated too, and the count stays at the one pause raised before.
    screen->canPauseGame = nullptr;  // no minigame
    World::SendApplicationPause(true);
    EXPECT_EQ(pauses.size(), 1u);
}

TEST_F(ScreenGameTest, AnAnimatedHideTakesOutOnlyTheSeatPartsThatAreShown) {
    screen->Show(true);
    auto* blue = screen->DataOf(Players::Blue);
    ASSERT_NE(blue, nullptr);
    // Scores are set visible and the joystick is shown by a transition, while the flag is left
    // hidden, so the hide meets both kinds of part.
    ScreenGame::SetVisibility(blue->scoresTransition, true);
    ScreenGame::TransitionShow(blue->joystickTransition);
    Run(0.5);
    EXPECT_EQ(blue->flagTransition.state(), State::Hidden);
    screen->Hide(false);
    // Read before any frame runs, when a hide animation wrongly started on the flag would have
    // switched its object on.
    EXPECT_FALSE(blue->flagTransition.go->activeSelf());  // untouched: no flash of a hidden part
    Run(0.5);
    EXPECT_EQ(blue->scoresTransition.state(), State::Hidden);
    EXPECT_EQ(blue->joystickTransition.state(), State::Hidden);
    EXPECT_EQ(blue->flagTransition.state(), State::Hidden);
    EXPECT_FALSE(screen->IsActive());
    EXPECT_FALSE(screen->Panel()->IsInputOn());
}

TEST_F(ScreenGameTest, EveryColourHasItsSeatEntry) {
    for (Players p : Quorrel::Frolix::General::Enums::AllPlayers) {
        auto* data = screen->DataOf(p);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->player, p);
        // The joystick holds its own side apart from the entry's player, and the two have to
        // agree.
        EXPECT_EQ(data->joystick->Side(), p);
        EXPECT_NE(data->flag.Get(), nullptr);
        EXPECT_NE(data->scores.Get(), nullptr);
    }
}

TEST_F(ScreenGameTest, TheRightButtonFollowsTheChallengeType) {
    auto* manager = GameManager::Instance();
    struct Case {
        Challenge::Type type;
        bool restart, board;
    };
    for (const Case& c : {Case{Challenge::Type::Quick, true, false}, Case{Challenge::Type::Tournament, true, false},
                          Case{Challenge::Type::Puzzle, false, true}}) {
        SCOPED_TRACE(int(c.type));
        manager->SetChallenge(Challenge(c.type));
        screen->Show(true);
        EXPECT_EQ(screen->rightButtons[0]->activeSelf(), c.restart);
        EXPECT_EQ(screen->rightButtons[1]->activeSelf(), c.board);
        // Hiding between cases makes each Show a new one, which is when the buttons are chosen.
        screen->Hide(true);
    }
    // Without a challenge both keep their state.
    manager->SetChallenge(std::unique_ptr<Challenge>());
    // The expected values are those left by the Puzzle case, so that case has to stay last in the
    // list above.
    screen->Show(true);
    EXPECT_FALSE(screen->rightButtons[0]->activeSelf());
    EXPECT_TRUE(screen->rightButtons[1]->activeSelf());
}

TEST_F(ScreenGameTest, ThePauseControlsLeaveWithTheTimeScaleBackToOne) {
    std::vector<ScreenGame::Leave> leaves;
    screen->OnLeave.Subscribe([&](ScreenGame::Leave l) {
        // Checked inside the handler, so the time scale has to be restored before OnLeave is
        // raised, not after.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        leaves.push_back(l);
    });
    screen->Show(true);
    screen->Pause(true);
    // Set to 0 again before each call, so every way out has to restore the scale by itself.
    Time::SetTimeScale(0);
    screen->Home();
    Time::SetTimeScale(0);
    screen->Restart();
    Time::SetTimeScale(0);
    screen->Puzzle();
    EXPECT_EQ(leaves, (std::vector<ScreenGame::Leave>{ScreenGame::Leave::Home, ScreenGame::Leave::Restart,
                                                       ScreenGame::Leave::Puzzle}));
    EXPECT_EQ(pauses, (std::vector<bool>{true}));  // leaving raises no resume
    Run(0.6);
    EXPECT_FALSE(PauseControlsVisible());
}

TEST_F(ScreenGameTest, ThePauseButtonIsATapAway) {
    screen->Show(true);
    Run(0.1);
    Tap(1, {960, 95});
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    // Gives the pause controls time to come in before one of them is tapped.
    Run(0.6);
    // The resume button sits in the card's middle.
    Tap(1, {960, 570});
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(ScreenGameTest, TouchPanelRenewDropsTheMinigamesHandlers) {
    int taps = 0;
    screen->Panel()->OnTouchClick.Subscribe([&](Vec2) { ++taps; });
    screen->Panel()->SetFullRect();
    screen->TouchPanelRenew();
    EXPECT_FALSE(screen->Panel()->IsInputOn());
    // The panel gets its full rect back before the tap, so a count of 0 is due to the dropped
    // handler and not to a panel without area.
    screen->Panel()->SetFullRect();
    screen->Show(true);
    Tap(1, {960, 700});
    EXPECT_EQ(taps, 0);
}

TEST_F(ScreenGameTest, ClearingTheScoresKeepsOnlyTheLabel) {
    auto* blue = screen->DataOf(Players::Blue);
    Transform* row = blue->scores->transform().parent();
    GameObject::CreateWith<ui::RectTransform>("Extra1", row);
    GameObject::CreateWith<ui::RectTransform>("Extra2", row);
    ASSERT_EQ(row->childCount(), 3);
    screen->ClearPlayerScores();
    // The children are counted after a frame, so removals that take effect at its end are
    // included.
    Frame();
    ASSERT_EQ(row->childCount(), 1);
    // Compares addresses: the original label has to survive, not a new one in its place.
    EXPECT_EQ(row->GetChild(0), &blue->scores->transform());
}

} // namespace
