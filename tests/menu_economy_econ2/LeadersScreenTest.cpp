// The leaderboard screen on the simulated game-services account: list rows per answer size, the
// local player's own row after a gap, full 64-bit scores, rank texts and tints, late pictures,
// the time-span cycle and a failed answer.
#include <algorithm>

#include "RecordsTest.h"
#include "engine/render/Image.h"
#include "ui/screens/ScreenLeaders.h"

namespace records {
namespace {

using Span = GameServicesPlatform::Span;
using UI::Screens::LeaderData;
using UI::Screens::LeaderSingleRow;
using UI::Screens::LeaderSpaceRow;
using UI::Screens::LeaderTopRow;
using UI::Screens::ScreenLeaders;
using TimeSpan = ScreenLeaders::TimeSpan;

class LeadersScreenTest : public RecordsTest {
protected:
    // Players "p1".."pN" with scores falling by 2 on the span.
    static void AddPlayers(int count, Span span = Span::AllTime, std::int64_t top = 10000, const std::string& tag = "p") {
        // Player i scores top - 2 * i, so "p1" has 9998 by default and leads. The steps of 2 leave
        // odd scores free for placing another player between two others without a tie.
        for (int i = 1; i <= count; ++i) {
            const std::string id = tag + std::to_string(i);
            GameServicesPlatform::AddPlayer({id, "Name " + id});
            GameServicesPlatform::SetScore(Board, span, id, top - 2 * i);
        }
    }
    // Runs long enough for the simulated answer to arrive and the loader to fade, so callers can
    // read rows at once. Scores and status must be set up before this call.
    ScreenLeaders* Open() {
        screen = Make<ScreenLeaders>();
        screen->Show(true);
        Run(1.2);
        return screen;
    }
    engine::ui::RecycledList& List() const { return *screen->scroller; }
    // Gives null when the row is of another kind as well as when the list has no row there, so a
    // null check also tests the row type.
    template <class R> R* RowAt(int index) const { return dynamic_cast<R*>(List().GetRowAtDataIndex(index)); }
    // The frame after the move lets the list build the rows that have come into view.
    void ScrollToEnd() {
        List().SetScrollPosition(List().ScrollSize());
        Frame();
    }

    ScreenLeaders* screen = nullptr;
};

// The first three places share one podium row and each later player has a row of his own: 4
// answers make 2 rows, 30 make 28.
struct SizeCase {
    int answered;
    int rows;
};
class LeadersRowsTest : public LeadersScreenTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LeadersRowsTest, RowsPerAnswerSize) {
    const auto c = GetParam();
    AddPlayers(c.answered);
    Open();
    EXPECT_EQ(List().NumberOfRows(), c.rows);
    auto* podium = RowAt<LeaderTopRow>(0);
    ASSERT_NE(podium, nullptr);
    // Places the account did not answer are hidden; the others show name and score.
    const LeaderTopRow::LeaderInfo* places[] = {&podium->leaderInfo1St, &podium->leaderInfo2Nd, &podium->leaderInfo3Rd};
    for (int place = 0; place < 3; ++place) {
        // The podium row exists even for one answer, so missing places are hidden one by one.
        EXPECT_EQ(places[place]->go->activeSelf(), place < c.answered) << place;
        if (place < c.answered) {
            EXPECT_EQ(places[place]->nickLabel->text(), "Name p" + std::to_string(place + 1));
            EXPECT_EQ(places[place]->scoreLabel->text(), std::to_string(10000 - 2 * (place + 1)));
        }
    }
    EXPECT_EQ(List().ScrollPosition(), 0);
    if (c.answered >= 4) {
        // After the podium, rank is row index plus 3, so row 1 is rank 4 and row 27 is rank 30.
        auto* fourth = RowAt<LeaderSingleRow>(1);
        ASSERT_NE(fourth, nullptr);
        EXPECT_EQ(fourth->rankLabel->text(), "4");
        EXPECT_EQ(fourth->nickLabel->text(), "Name p4");
    }
    if (c.answered == 30) {
        ScrollToEnd();
        auto* last = RowAt<LeaderSingleRow>(27);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->rankLabel->text(), "30");
    }
}

INSTANTIATE_TEST_SUITE_P(AnswerSizes, LeadersRowsTest,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{2, 1}, SizeCase{3, 1}, SizeCase{4, 2},
                                           SizeCase{30, 28}),
                         [](const auto& info) { return "Answered" + std::to_string(info.param.answered); });

TEST_F(LeadersScreenTest, TheLocalPlayerFollowsAGapWithHisOwnRank) {
    AddPlayers(160);
    // 153 players score more than the local player.
    GameServicesPlatform::SetScore(Board, Span::AllTime, "local-player", 10000 - 2 * 153 - 1);
    Open();
    // Thirty leading players, a null entry for the gap and the local player's own entry, though
    // 160 others have scores.
    ASSERT_EQ(screen->Data().size(), 32u);
    EXPECT_EQ(screen->Data()[30], nullptr);
    // One podium row, 27 single rows, the gap and the own row. The three podium entries share a
    // row, so data entry 30 is list row 28.
    EXPECT_EQ(List().NumberOfRows(), 30);
    ScrollToEnd();
    EXPECT_FLOAT_EQ(screen->GetRowSize(List(), 28), ScreenLeaders::SpaceRowHeight);
    EXPECT_FLOAT_EQ(screen->GetRowSize(List(), 29), ScreenLeaders::SingleRowHeight);
    EXPECT_NE(RowAt<LeaderSpaceRow>(28), nullptr);
    auto* own = RowAt<LeaderSingleRow>(29);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->rankLabel->text(), "154");
    EXPECT_EQ(own->nickLabel->text(), "Player");
}

TEST_F(LeadersScreenTest, ScoresKeepAllSixtyFourBits) {
    GameServicesPlatform::AddPlayer({"big", "Big"});
    // 5,000,000,000 does not fit in 32 bits, and the 3,000,000,000 used below does not fit in a
    // signed 32-bit number, so a narrowing anywhere on the way would show.
    GameServicesPlatform::SetScore(Board, Span::AllTime, "big", 5'000'000'000LL);
    AddPlayers(4, Span::AllTime, 3'000'000'000LL);
    Open();
    ASSERT_FALSE(screen->Data().empty());
    EXPECT_EQ(screen->Data()[0]->score, 5'000'000'000LL);
    EXPECT_EQ(RowAt<LeaderTopRow>(0)->leaderInfo1St.scoreLabel->text(), "5000000000");
    // "big" takes first place, so p3 is fourth with 3,000,000,000 - 6.
    EXPECT_EQ(RowAt<LeaderSingleRow>(1)->scoreLabel->text(), "2999999994");
}

TEST_F(LeadersScreenTest, RankTextsAndTints) {
    AddPlayers(6);
    Open();
    auto* fourth = RowAt<LeaderSingleRow>(1);
    auto* fifth = RowAt<LeaderSingleRow>(2);
    ASSERT_TRUE(fourth && fifth);
    // The tint follows the rank, not the row index: rank 4 sits in row 1 and is even.
    EXPECT_EQ(fourth->panelImages[0]->color, fourth->evenColor);
    EXPECT_EQ(fifth->panelImages[0]->color, fifth->oddColor);

    struct Case {
        int rank;
        const char* text;
    };
    // 99999 is the largest rank written out in full; from 100000 on the text stays "99999+".
    for (const Case& c : {Case{100000, "99999+"}, Case{99999, "99999"}, Case{4000000, "99999+"}, Case{7, "7"}}) {
        auto profile = std::make_shared<UI::Screens::LeaderProfile>();
        profile->userName = "R";
        fourth->SetData(std::make_shared<LeaderData>(LeaderData{profile, c.rank, 1}));
        EXPECT_EQ(fourth->rankLabel->text(), c.text) << c.rank;
    }
    // No data: empty texts, the empty picture, the even tint.
    fifth->SetData(nullptr);
    EXPECT_EQ(fifth->rankLabel->text(), "");
    EXPECT_EQ(fifth->scoreLabel->text(), "");
    EXPECT_EQ(fifth->iconImage->spriteName(), fifth->emptyProfileIcon);
    EXPECT_EQ(fifth->panelImages[0]->color, fifth->evenColor);
}

TEST_F(LeadersScreenTest, LatePicturesShowOnlyWhenLargerThanFourPixels) {
    AddPlayers(5);
    Open();
    auto* fourth = RowAt<LeaderSingleRow>(1);
    auto* fifth = RowAt<LeaderSingleRow>(2);
    auto* podium = RowAt<LeaderTopRow>(0);
    ASSERT_TRUE(fourth && fifth && podium);
    EXPECT_TRUE(fourth->IsPolling());
    EXPECT_EQ(fourth->iconImage->picture, nullptr);

    // The pictures are put into the shared profiles after the rows were built, and the rows have
    // to find them by polling.
    fourth->Data()->profile->picture = engine::Image::Create(4, 4);
    fifth->Data()->profile->picture = engine::Image::Create(5, 5);
    screen->Data()[0]->profile->picture = engine::Image::Create(64, 48);
    Run(0.3);
    EXPECT_EQ(fourth->iconImage->picture, nullptr);
    // A 4 x 4 picture ends the polling too, although it is not shown; without that the row would
    // go on asking for a picture that has already arrived.
    EXPECT_FALSE(fourth->IsPolling());
    EXPECT_EQ(fifth->iconImage->picture, fifth->Data()->profile->picture);
    EXPECT_EQ(podium->leaderInfo1St.iconImage->picture, screen->Data()[0]->profile->picture);
    EXPECT_EQ(podium->leaderInfo2Nd.iconImage->picture, nullptr);

    // A row leaving the view shows the empty picture again.
    fifth->ClearImage();
    // ClearImage drops the picture from the row; the profile is not what is checked here.
    EXPECT_EQ(fifth->iconImage->picture, nullptr);
    EXPECT_EQ(fifth->iconImage->spriteName(), fifth->emptyProfileIcon);
}

TEST_F(LeadersScreenTest, TheCalendarCyclesTheSpansAndStoresTheChoice) {
    AddPlayers(3, Span::AllTime);
    // Each span gets its own name tag and score range, so a list from the wrong span shows in the
    // first name.
    AddPlayers(3, Span::Daily, 500, "d");
    AddPlayers(3, Span::Weekly, 700, "w");
    Open();
    EXPECT_EQ(screen->CurrentSpan(), TimeSpan::AllTime);
    EXPECT_EQ(screen->calendarLabel->text(), "All time");
    EXPECT_EQ(screen->calendarImage->spriteName(), "ScreenLeaders/calendar_all");

    Tap(ButtonNamed(screen->gameObject(), "Calendar"));
    EXPECT_EQ(screen->CurrentSpan(), TimeSpan::Daily);
    // The default of 0 differs from the expected 1, so the value must have been stored by the tap.
    EXPECT_EQ(engine::Preferences::GetInt(ScreenLeaders::CurrentTimeSpan, 0), 1);
    EXPECT_EQ(screen->calendarLabel->text(), "Today");
    Run(0.5);
    EXPECT_EQ(screen->Data()[0]->profile->userName, "Name d1");

    // Two quick switches: only the last answer shows.
    screen->NextTimeSpan();
    // Goes from Daily through Weekly to AllTime before either answer is in. If the Weekly answer
    // were accepted, "Name w1" could appear under the wrong label.
    screen->NextTimeSpan();
    EXPECT_EQ(screen->CurrentSpan(), TimeSpan::AllTime);
    Run(0.5);
    EXPECT_EQ(screen->Data()[0]->profile->userName, "Name p1");
    EXPECT_EQ(RowAt<LeaderTopRow>(0)->leaderInfo1St.nickLabel->text(), "Name p1");

    screen->NextTimeSpan();
    screen->NextTimeSpan();
    Run(0.5);
    EXPECT_EQ(screen->CurrentSpan(), TimeSpan::Weekly);
    EXPECT_EQ(screen->calendarImage->spriteName(), "ScreenLeaders/calendar_week");
    EXPECT_EQ(RowAt<LeaderTopRow>(0)->leaderInfo1St.nickLabel->text(), "Name w1");

    // The stored span is where the next showing starts.
    screen->Hide(true);
    screen->Show(true);
    EXPECT_EQ(screen->CurrentSpan(), TimeSpan::Weekly);
}

TEST_F(LeadersScreenTest, TheLoaderCoversTheListUntilTheScoresArrive) {
    AddPlayers(3);
    // Does not use Open(), which would run past the moment when the loader still covers the list.
    screen = Make<ScreenLeaders>();
    screen->Show(true);
    Run(0.3);
    EXPECT_FLOAT_EQ(screen->preLoaderCanvasGroup->alpha, 1);
    EXPECT_EQ(screen->scrollViewTransition.state(), ScreenLeaders::Transition::State::Hidden);
    EXPECT_TRUE(screen->Data().empty());
    Run(1);
    EXPECT_FLOAT_EQ(screen->preLoaderCanvasGroup->alpha, 0);
    EXPECT_EQ(screen->scrollViewTransition.state(), ScreenLeaders::Transition::State::Shown);
    EXPECT_EQ(screen->Data().size(), 3u);
}

// The number of players with scores and the status the account answers with; both zero players and
// a status other than Success count as failure.
struct FailureCase {
    const char* name;
    int players;
    platform::GamesStatus status;
};
class LeadersFailureTest : public LeadersScreenTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LeadersFailureTest, AFailedOrEmptyAnswerShowsTheMessage) {
    AddPlayers(GetParam().players);
    // Must come before Open(), since showing the screen asks for the scores.
    GameServicesPlatform::SetScoresStatus(GetParam().status);
    Open();
    auto* message = Active("message");
    ASSERT_NE(message, nullptr);
    bool oops = false;
    // Searches all texts under the popup, so the test does not depend on which label holds the
    // message.
    for (auto* text : message->gameObject().GetComponentsInChildren<engine::ui::Text>(true))
        oops |= text->text() == "Oops!";
    EXPECT_TRUE(oops);
    EXPECT_EQ(List().NumberOfRows(), 0);
}

// SuccessCached comes with three players and still leads to the message and an empty list: cached
// scores are not shown.
INSTANTIATE_TEST_SUITE_P(Answers, LeadersFailureTest,
                         ::testing::Values(FailureCase{"Empty", 0, platform::GamesStatus::Success},
                                           FailureCase{"Failed", 3, platform::GamesStatus::InternalError},
                                           FailureCase{"Stale", 3, platform::GamesStatus::SuccessCached}),
                         [](const auto& info) { return std::string(info.param.name); });

// A value outside the enum, such as 9 from a bad preference, falls back to AllTime instead of
// staying invalid.
TEST(LeadersNextSpan, DailyWeeklyAllTimeAndRound) {
    EXPECT_EQ(ScreenLeaders::Next(TimeSpan::Daily), TimeSpan::Weekly);
    EXPECT_EQ(ScreenLeaders::Next(TimeSpan::Weekly), TimeSpan::AllTime);
    EXPECT_EQ(ScreenLeaders::Next(TimeSpan::AllTime), TimeSpan::Daily);
    EXPECT_EQ(ScreenLeaders::Next(static_cast<TimeSpan>(9)), TimeSpan::AllTime);
}

} // namespace
} // namespace records
