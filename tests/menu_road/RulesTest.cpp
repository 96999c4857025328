// The menu road's rules as tables: when Forward shows, tiles per row, which tiles may be chosen,
// the new badge, the Play and Random state machine, medals by rank, podium groups, the cups
// fallback and the board progress text.
#include <memory>

#include "RoadTest.h"
#include "core/utils/SerializableDate.h"
#include "ui/popups/PopupTournamentContinuePuzzle.h"
#include "ui/popups/PopupTournamentCups.h"
#include "ui/screens/LevelsRow.h"
#include "ui/screens/ScreenCharacter.h"
#include "ui/screens/ScreenFinishers.h"
#include "ui/screens/ScreenLevels.h"
#include "ui/screens/ScreenPedestal.h"

namespace road {
namespace {

using UI::Screens::ScreenCharacter;
using UI::Screens::ScreenFinishers;
using UI::Screens::ScreenLevels;
using UI::Screens::ScreenPedestal;
using Type = Challenge::Type;

// The quick-game rows ask for people >= 1 alone. The tournament and board rows ask for people +
// bots >= 2 as well. Bots never replace the first person: a board with 0 people and 4 bots reaches
// the sum of 2 and still hides Forward, while 1 person and 2 bots shows it.
TEST(SeatRules, ForwardNeedsOneSeatForAQuickGameAndTwoOtherwiseCountingBotsOnlyWithSomeoneSeated) {
    struct Case {
        Type type;
        int people, bots;
        bool visible;
    };
    const Case cases[] = {
        {Type::Quick, 0, 0, false},      {Type::Quick, 0, 3, false},      {Type::Quick, 1, 0, true},
        {Type::Quick, 4, 0, true},       {Type::Tournament, 0, 3, false}, {Type::Tournament, 1, 0, false},
        {Type::Tournament, 1, 1, true},  {Type::Tournament, 2, 0, true},  {Type::Puzzle, 1, 0, false},
        {Type::Puzzle, 1, 2, true},      {Type::Puzzle, 2, 0, true},      {Type::Puzzle, 0, 4, false},
    };
    // The rows share one EXPECT line, so the streamed type and counts are what tells a failing row
    // from the others.
    for (const auto& c : cases)
        EXPECT_EQ(ScreenCharacter::ForwardVisible(c.type, c.people, c.bots), c.visible)
            << int(c.type) << " people " << c.people << " bots " << c.bots;
}

// In a quick game a level that cannot be played alone needs a second seat, and a bot fills it: 1
// person with 1 bot may choose it, 1 person without bots may not. Three bots with nobody seated do
// not count. The tournament and board rows stay available even with one person and canAlone false.
TEST(LevelRules, AvailabilityFollowsTheSeatsInAQuickGameOnly) {
    struct Case {
        Type type;
        int people, bots;
        bool canAlone, available;
    };
    const Case cases[] = {
        {Type::Quick, 1, 0, false, false}, {Type::Quick, 1, 0, true, true},  {Type::Quick, 1, 1, false, true},
        {Type::Quick, 2, 0, false, true},  {Type::Quick, 0, 3, false, false}, {Type::Tournament, 1, 0, false, true},
        {Type::Puzzle, 1, 0, false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenLevels::IsAvailable(c.type, c.people, c.bots, c.canAlone), c.available)
            << int(c.type) << " people " << c.people << " bots " << c.bots << " alone " << c.canAlone;
}

// The function gets the current state and the ticked count and returns the state to be in; getting
// the same state back means that no buttons swap. In the quick rows the answer is Random whatever
// is ticked, even from Play with 2. In the other modes a count above zero gives Play and zero
// gives Random, so Play with 3 ticked stays Play. None is a starting state here and never a
// result.
TEST(LevelRules, PlayAndRandomSwapOnlyWhenTheTickedCountCrossesZero) {
    using S = ScreenLevels::ButtonState;
    struct Case {
        Type type;
        S from;
        int ticked;
        S to;
    };
    const Case cases[] = {
        {Type::Quick, S::None, 0, S::Random},       {Type::Quick, S::Play, 2, S::Random},
        {Type::Quick, S::Random, 1, S::Random},     {Type::Tournament, S::None, 0, S::Random},
        {Type::Tournament, S::None, 2, S::Play},    {Type::Tournament, S::Random, 1, S::Play},
        {Type::Tournament, S::Random, 0, S::Random}, {Type::Tournament, S::Play, 0, S::Random},
        {Type::Tournament, S::Play, 3, S::Play},    {Type::Puzzle, S::None, 1, S::Play},
        {Type::Puzzle, S::Play, 0, S::Random},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenLevels::NextButtonState(c.type, c.from, c.ticked), c.to)
            << int(c.type) << " from " << int(c.from) << " ticked " << c.ticked;
}

TEST(LevelRules, MedalsGoToTheFirstThreePlacesInTheSeatsColour) {
    const ScreenFinishers::Medals medals;
    using M = ScreenFinishers::MedalType;
    // Ranks count from 0, so gold is rank 0. The rank is kept as an int and cast to the enum at
    // the call, which lets the table also pass 3 and -1, values outside the three medal places.
    struct Case {
        int rank;
        Players player;
        const char* sprite;
    };
    const Case cases[] = {
        {0, Players::Blue, "medal/gold_blue"},     {0, Players::Pink, "medal/gold_pink"},
        {1, Players::Green, "medal/silver_green"}, {2, Players::Red, "medal/bronze_red"},
        {3, Players::Blue, ""},                    {-1, Players::Blue, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(medals.GetMedal(M(c.rank), c.player), c.sprite) << c.rank;
}

// The second argument says whether the tournament is finished: once it is, Home and Repeat go and
// Next alone remains, so the players pass through the podium. Vectors compare by position, so the
// order of the buttons is checked along with their presence.
TEST(LevelRules, ResultButtonsByChallenge) {
    using B = ScreenFinishers::Button;
    EXPECT_EQ(ScreenFinishers::ButtonsFor(Type::Quick, false), (std::vector<B>{B::Home, B::Repeat}));
    EXPECT_EQ(ScreenFinishers::ButtonsFor(Type::Tournament, false), (std::vector<B>{B::Home, B::Repeat, B::Next}));
    EXPECT_EQ(ScreenFinishers::ButtonsFor(Type::Tournament, true), (std::vector<B>{B::Next}));
    EXPECT_EQ(ScreenFinishers::ButtonsFor(Type::Puzzle, false), (std::vector<B>{B::Next}));
}

// Each seat is an id with its standing, and the flag says whether a high or a low standing is
// best. Equal seats need not be neighbours: with a 1, b 0, c 1 and low best, b stands alone first,
// then a and c share the second group in the order they were given. No seats give no groups.
TEST(PodiumRules, SeatsOfEqualStandingShareAGroupBestFirstInSeatOrder) {
    using Groups = std::vector<std::vector<std::string>>;
    struct Case {
        std::vector<std::pair<std::string, int>> seats;
        bool descending;
        Groups groups;
    };
    const Case cases[] = {
        {{{"a", 3}, {"b", 1}, {"c", 1}, {"d", 0}}, true, {{"a"}, {"b", "c"}, {"d"}}},
        {{{"a", 3}, {"b", 0}, {"c", 0}, {"d", 0}}, true, {{"a"}, {"b", "c", "d"}}},
        {{{"a", 2}, {"b", 2}}, true, {{"a", "b"}}},
        {{{"a", 1}, {"b", 4}, {"c", 2}, {"d", 3}}, true, {{"b"}, {"d"}, {"c"}, {"a"}}},
        {{{"a", 1}, {"b", 0}, {"c", 1}}, false, {{"b"}, {"a", "c"}}},
        {{}, true, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ScreenPedestal::Group(c.seats, c.descending), c.groups);
}

TEST(PodiumRules, GroupsComeFromCupsOnABoardsRankOrTheLastGame) {
    Challenge tournament(Type::Tournament);
    tournament.CreateTournament(General::Common::Tournament::Type::Classic);
    // Wins are the last value of each entry and more is better: y with 3 leads, and x and z with 1
    // each share the next group.
    tournament.tournament->GetPlayers() = {{"x", Players::Blue, 1}, {"y", Players::Green, 3}, {"z", Players::Red, 1}};
    EXPECT_EQ(ScreenPedestal::GetPlayers(tournament), (std::vector<std::vector<std::string>>{{"y"}, {"x", "z"}}));

    Challenge quick(Type::Quick);
    General::Common::Game game;
    // Here the last value is the rank in that game, where 0 is best, so q comes before p although
    // p is listed first.
    game.players = {{"p", Players::Blue, "", 1}, {"q", Players::Green, "", 0}};
    quick.games.push_back(game);
    EXPECT_EQ(ScreenPedestal::GetPlayers(quick), (std::vector<std::vector<std::string>>{{"q"}, {"p"}}));

    Challenge board(Type::Puzzle);
    // The board is filled through a pointer of its own type before it is handed to the challenge;
    // after the move below, classic is null and must not be used.
    auto classic = std::make_unique<General::Common::PuzzleClassic>("ludo", false);
    classic->players.resize(3);
    const char* ids[] = {"a", "b", "c"};
    const int ranks[] = {2, 3, 2};
    for (int i = 0; i < 3; ++i) {
        classic->players[i].id = ids[i];
        classic->players[i].rank = ranks[i];
    }
    // The ranks 2, 3, 2 are sorted from high to low, the reverse of the game ranks above: b with 3
    // leads and a and c share second place. Sorting both sources the same way would turn one of
    // the podiums upside down.
    board.puzzle = std::move(classic);
    // The board gives its best group the highest rank value.
    EXPECT_EQ(ScreenPedestal::GetPlayers(board), (std::vector<std::vector<std::string>>{{"b"}, {"a", "c"}}));
}

TEST(PopupRules, BoardProgressReadsX0AtOrBelowZero) {
    using P = UI::Popup::PopupTournamentContinuePuzzle;
    EXPECT_EQ(P::ProgressText(-1), "x0");
    EXPECT_EQ(P::ProgressText(0), "x0");
    EXPECT_EQ(P::ProgressText(7), "x7");
}

// Adds nothing to RoadTest; it gives the rules that need a built screen or popup, and so a world
// and a canvas, a suite name of their own.
class ScreenRulesTest : public RoadTest {};

TEST_F(ScreenRulesTest, TilesPerRowFromTheListWidthBetweenOneAndFour) {
    auto* screen = ScreenLevels::Build(Root())->GetComponent<ScreenLevels>();
    struct Case {
        float width;
        int items;
    };
    // (width + 35 - 70) / 371, floored, then held to 1..4.
    const Case cases[] = {{1400, 3}, {1840, 4}, {3000, 4}, {300, 1}, {741, 1}, {777, 2}, {1148, 3}, {1147, 2}};
    for (const auto& c : cases) EXPECT_EQ(screen->CalculateNumberItems(c.width, 336, 35), c.items) << c.width;
}

// Depends on the fixed clock of RoadTest::SetUp; with the real date these expectations would
// drift. The comparison is strict: 29 days is below 30 and new, 30 days is not.
TEST_F(ScreenRulesTest, ALevelIsNewForFewerWholeDaysThanTheCatalogueCount) {
    auto* screen = ScreenLevels::Build(Root())->GetComponent<ScreenLevels>();
    General::Data::LevelsData catalogue;
    catalogue.daysNewLevel = 30;
    data->SetLevels(catalogue);
    using D = General::Common::SerializableDate;
    // The clock reads 2026-03-10.
    EXPECT_TRUE(screen->IsNew(D{2026, 3, 10}));
    EXPECT_TRUE(screen->IsNew(D{2026, 2, 9}));   // 29 days
    EXPECT_FALSE(screen->IsNew(D{2026, 2, 8}));  // exactly 30
    EXPECT_FALSE(screen->IsNew(D{2025, 1, 1}));
    // The same screen must now answer by the new count, so the count has to be read at each call
    // and not kept from Build. With 1, only a release of today (0 days) is new.
    catalogue.daysNewLevel = 1;
    data->SetLevels(catalogue);
    EXPECT_TRUE(screen->IsNew(D{2026, 3, 10}));
    EXPECT_FALSE(screen->IsNew(D{2026, 3, 9}));
}

TEST_F(ScreenRulesTest, ThirtyTwoLevelsAtThreeARowMakeElevenRowsTheLastWithTwoTiles) {
    auto* screen = ScreenLevels::Build(Root())->GetComponent<ScreenLevels>();
    std::vector<std::pair<std::string, bool>> levels;
    for (int i = 0; i < 32; ++i) levels.emplace_back("level" + std::to_string(i), true);
    // The catalogue and the challenge are in place before the screen is initialised and shown,
    // since its rows are made from them.
    SetLevels(levels);
    NewChallenge(Type::Quick);
    // A list 1400 wide holds three tiles a row.
    screen->_scrollViewRectTransform->SetOffsetMin({260, 190});
    // The side offsets leave 1920 - 260 - 260 = 1400, and (1400 + 35 - 70) / 371 = 3.68 floors to
    // 3 tiles.
    screen->_scrollViewRectTransform->SetOffsetMax({-260, -185});
    screen->Initialize();
    screen->Hide(true);
    screen->Show(true);
    Frame();
    EXPECT_EQ(screen->ItemsPerRow(), 3);
    EXPECT_EQ(screen->GetNumberOfRows(*screen->_scroller.Get()), 11);
    // Ten full rows hold 30 tiles, so index 10 is the last row. The jump and a frame come before
    // the row is asked for; the cast gives null for an absent row or one of another type, and the
    // assert stops there.
    screen->_scroller->JumpToDataIndex(10);
    Frame();
    auto* last = dynamic_cast<UI::Screens::LevelsRow*>(screen->_scroller->GetRowAtDataIndex(10));
    ASSERT_NE(last, nullptr);
    int shown = 0;
    // Counts active objects, not the size of levelItems, because a row may hold tiles it does not
    // use. The first tile of row 10 is level 10 * 3 = 30.
    for (auto& item : last->levelItems) shown += item->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(last->levelItems[0]->DataId, "level30");
    EXPECT_EQ(last->levelItems[1]->DataId, "level31");
}

TEST_F(ScreenRulesTest, CupsConfirmTheFirstToggleOnOrThreeWithoutToggles) {
    auto* popup = UI::Popup::PopupTournamentCups::Build(Root())->GetComponent<UI::Popup::PopupTournamentCups>();
    // Stays without a value until the callback runs, so a confirm that never answers fails the
    // assert below.
    std::optional<UI::Popup::Values> answer;
    popup->Initialize();
    ASSERT_TRUE(popup->Show({}, [&](bool, const std::optional<UI::Popup::Values>& out) { answer = out; }, true));
    EXPECT_EQ(popup->ChosenCups(), popup->toggleCups.front()->Cups());
    // Only the second toggle is touched; the first must go off by itself, as one choice holds at a
    // time.
    popup->toggleCups[1]->SetIsOn(true);
    Frame();
    EXPECT_EQ(popup->ChosenCups(), popup->toggleCups[1]->Cups());
    EXPECT_FALSE(popup->toggleCups[0]->IsOn());
    popup->Confirm();
    ASSERT_TRUE(answer && !answer->empty());
    // any_cast throws unless the stored type is exactly int, so this checks the type of the answer
    // as well as its value.
    EXPECT_EQ(std::any_cast<int>(answer->front()), popup->toggleCups[1]->Cups());

    popup->toggleCups.clear();
    EXPECT_EQ(popup->ChosenCups(), 3);
}

} // namespace
} // namespace road
