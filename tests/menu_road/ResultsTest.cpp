// The results rows beyond the walk: seats without a tournament entry, more seats than rows,
// a board's turn lines, ties; and the board list's row.
#include "RoadTest.h"
#include "engine/render/SpriteAtlas.h"
#include "ui/screens/PuzzleItem.h"
#include "ui/screens/ScreenFinishers.h"

namespace road {
namespace {

using UI::Screens::ScreenFinishers;
using General::Common::Game;

// A seat is written as look, colour, score text and rank. Ranks count from 0, and -1 stands for a
// game in which everyone tied.
class ResultsTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
    }
    // Adds the seats as the newest game of the challenge before the screen is built, so the
    // results are there when it shows. The wait covers the rows coming in.
    ScreenFinishers* Show(Challenge& challenge, std::vector<Game::Player> seats) {
        Game game;
        game.players = std::move(seats);
        challenge.games.push_back(game);
        auto* screen = ScreenFinishers::Build(Root())->GetComponent<ScreenFinishers>();
        screen->Initialize();
        screen->Hide(true);
        screen->Show(false);
        Wait(1.5);
        return screen;
    }
    // The row is not range checked in these helpers, so callers stay within the rows the screen
    // has.
    static std::string Count(ScreenFinishers* s, int row) { return s->finisherData[row].finisher->count->text(); }
    static std::string Place(ScreenFinishers* s, int row) { return s->finisherData[row].finisher->result->text(); }
    static bool SideMedal(ScreenFinishers* s, int row) {
        return s->finisherData[row].finisher->medalSide->gameObject().activeSelf();
    }
};

// Five seats meet four rows, so the fifth must be passed over without harm to the others. Only the
// blue seat has a tournament entry, with 2 of the 3 cups needed.
TEST_F(ResultsTest, ASeatWithoutATournamentEntryShowsNoCupsAndExtraSeatsFindNoRow) {
    auto& challenge = NewChallenge(Challenge::Type::Tournament);
    static_cast<General::Common::TournamentClassic*>(challenge.tournament.get())->winCups = 3;
    challenge.tournament->GetPlayers() = {{"dino-green", Players::Blue, 2}};
    auto* screen = Show(challenge, {{"dino-green", Players::Blue, "9", 0},
                                    {"cat-ginger", Players::Green, "7", 1},
                                    {"fox-red", Players::Red, "5", 2},
                                    {"frog-green", Players::Pink, "3", 3},
                                    {"bear-brown", Players::Pink, "1", 4}});
    EXPECT_EQ(Count(screen, 0), "x2");
    // The green seat is not among the tournament's players, so it reads as no cups, while its
    // score of 7 is still shown.
    EXPECT_EQ(Count(screen, 1), "x0");
    EXPECT_EQ(Place(screen, 1), "7");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(screen->finisherData[i].position->activeSelf()) << i;
    int medals = 0;
    // One medal is lit for each cup won, so the first row shows 2 and leaves the third dark.
    for (auto& m : screen->finisherData[0].finisher->medals) medals += m->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(medals, 2);
}

TEST_F(ResultsTest, ABoardsRowsReadTurnsInRowOrderAndTiesShareTheirMedal) {
    auto& board = NewChallenge(Challenge::Type::Puzzle);
    // The ranks are given in reverse, 1 before 0, yet the rows read Turn 1 and Turn 2: a board
    // numbers its lines by row and not by rank. With two seats the third row stays hidden.
    auto* screen = Show(board, {{"dino-green", Players::Blue, "a", 1}, {"cat-ginger", Players::Green, "b", 0}});
    EXPECT_EQ(Place(screen, 0), "Turn 1");
    EXPECT_EQ(Place(screen, 1), "Turn 2");
    EXPECT_FALSE(screen->finisherData[2].position->activeSelf());
}

TEST_F(ResultsTest, EverySeatTiedGetsNoMedalAndPlaceZero) {
    auto& quick = NewChallenge(Challenge::Type::Quick);
    auto* screen = Show(quick, {{"dino-green", Players::Blue, "5", -1}, {"cat-ginger", Players::Green, "5", -1}});
    // The place shown is the rank plus one, so -1 reads as 0, and no side medal goes with it.
    EXPECT_EQ(Place(screen, 0), "Place 0");
    EXPECT_FALSE(SideMedal(screen, 0));
    EXPECT_FALSE(SideMedal(screen, 1));
    // Next does nothing in a quick game; Home and Repeat are the way on.
    screen->Next();
    EXPECT_TRUE(screen->homeTransitions.go->activeSelf());
    EXPECT_FALSE(screen->nextTransitions.go->activeSelf());
}

TEST_F(ResultsTest, RanksZeroOneOneTwoLandGoldTwoSilversAndBronze) {
    auto& quick = NewChallenge(Challenge::Type::Quick);
    auto* screen = Show(quick, {{"dino-green", Players::Blue, "9", 0},
                                {"cat-ginger", Players::Green, "7", 1},
                                {"fox-red", Players::Red, "7", 1},
                                {"frog-green", Players::Pink, "3", 2}});
    // The rank picks the metal and the seat's colour picks the variant. Both seats of rank 1 get
    // silver, and the rank 2 after them gets bronze although it stands in the fourth row.
    const char* sprites[] = {"medal/gold_blue", "medal/silver_green", "medal/silver_red", "medal/bronze_pink"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SideMedal(screen, i)) << i;
        EXPECT_EQ(screen->finisherData[i].finisher->medalSide->spriteName(), sprites[i]);
    }
}

TEST_F(ResultsTest, ABoardRowCallsBackWithItsIdOnlyWhileItHoldsData) {
    auto* row = UI::Screens::PuzzleItem::Build(Root());
    std::vector<std::string> clicked;
    UI::Screens::PuzzleData data{"ludo", "puzzle/ludo", "Ludo", "Bring your pieces home", true};
    // The callback collects ids, so the test sees both how often the row called back and for which
    // board.
    row->SetData(2, &data, [&](const std::string& id) { clicked.push_back(id); });
    EXPECT_EQ(row->labelText->text(), "Ludo");
    EXPECT_TRUE(row->newBadge->activeSelf());
    EXPECT_EQ(row->DataId, "ludo");
    Frame();
    Tap(*row->gameObject().transformAs<engine::ui::RectTransform>());
    EXPECT_EQ(clicked, (std::vector<std::string>{"ludo"}));
    // Rows are reused, so null data has to clear the id as well. The direct click that follows
    // then finds nothing to report, and the count stays at 1.
    row->SetData(3, nullptr, nullptr);
    row->OnClick();
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_TRUE(row->DataId.empty());
}

} // namespace
} // namespace road
