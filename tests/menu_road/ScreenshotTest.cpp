// Headless pictures of the road's screens and tournament popups on a 1920 x 1080 surface, for
// a person to look at; written into FROLIX_SCREENSHOT_DIR when set, else the test's folder.
// Each also probes a pixel or two so a blank picture fails.
#include <cstdlib>
#include <filesystem>

#include "RoadTest.h"
#include "core/Global.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/support/HeadlessCanvas.h"
#include "ui/popups/PopupTournamentContinue.h"
#include "ui/popups/PopupTournamentContinuePuzzle.h"
#include "ui/popups/PopupTournamentCups.h"
#include "ui/screens/ScreenCharacter.h"
#include "ui/screens/ScreenFinishers.h"
#include "ui/screens/ScreenLevels.h"
#include "ui/screens/ScreenPedestal.h"

namespace road {
namespace {

using namespace UI::Screens;
using UI::Popup::Popup;

// Adds the sprite atlas and a drawing surface to the RoadTest world. The surface has the same 1920
// x 1080 size as the input screen. Each picture test builds a screen or popup, waits for its parts
// to settle, and calls Shot before it reads pixels.
class RoadScreenshotTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
        surface = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test draws
        // on a surface that could not be made. TearDown still runs then.
        ASSERT_TRUE(*surface);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the surface goes while the world it was made in still stands.
        surface.reset();
        RoadTest::TearDown();
    }
    std::filesystem::path Shot(const char* name) {
        (*surface)->RequestFrame();
        // The request needs a frame to be carried out, so this must stand between it and the save.
        // It also moves the animations on by a sixtieth of a second.
        Frame();
        const char* dir = std::getenv("FROLIX_SCREENSHOT_DIR");
        // A variable that is set but empty counts as unset and falls back to the test's folder.
        const auto file = (dir && *dir ? std::filesystem::path(dir) : Dir()) / name;
        std::filesystem::create_directories(file.parent_path());
        // EXPECT, not ASSERT: the fatal form returns without a value, which does not compile in a
        // function that returns a path.
        EXPECT_TRUE((*surface)->SavePNG(file.string()));
        return file;
    }
    // Reads what was last drawn, so the tests call it after Shot.
    engine::Color Pixel(int x, int y) { return (*surface)->ReadPixel(x, y); }

    // Three catalogue-like levels with icons the atlas has.
    void SomeLevels() {
        General::Data::LevelsData catalogue;
        const struct { const char* id; const char* icon; const char* label; bool alone; } rows[] = {
            {"memory", "icon/star", "Memory", true},   {"tanks", "icon/trophy", "Tanks", false},
            {"darts", "game/target", "Darts", true},   {"race", "icon/flag", "Race", false},
            {"maze", "icon/question", "Maze", true},   {"pipes", "game/pipe_cross", "Pipes", true},
        };
        for (const auto& r : rows) {
            General::Data::Level level;
            level.id = r.id;
            level.icon = r.icon;
            level.canAlone = r.alone;
            level.label = {"", std::string("shot.") + r.id};
            level.time = {2, 4};
            // Nine days before the fixed clock of 10 March 2026, so these levels count as new only
            // if daysNewLevel is above 9; it keeps its default here.
            level.release = {2026, 3, 1};
            catalogue.levels.push_back(level);
        }
        data->SetLevels(catalogue);
    }

    std::unique_ptr<engine::test::HeadlessCanvas> surface;
};

TEST_F(RoadScreenshotTest, SeatsWithTwoPeopleAndABot) {
    // The bot switches are static and belong to no single challenge, so all are cleared before the
    // red one is set; otherwise an earlier setting could add bots to the picture.
    AllBots(false);
    Challenge::BotEnabled(Players::Red, true);
    NewChallenge(Challenge::Type::Quick);
    auto* screen = ScreenCharacter::Build(Root())->GetComponent<ScreenCharacter>();
    screen->Initialize();
    screen->Hide(true);
    screen->Show(false);
    Wait(0.6);
    // The wait after each tap lets one face settle in its seat before the next is pressed.
    Tap(*screen->Faces()[0]->rectTransform);
    Wait(1.2);
    Tap(*screen->Faces()[3]->rectTransform);
    Wait(1.5);
    Shot("road_seats.png");
    // Blue's card, and the list's dark panel.
    const auto blue = Pixel(250, 420);
    // Compares channels and not an exact colour: a slight change of shade passes, while a blank
    // black, white or grey picture has equal channels and fails.
    EXPECT_GT(blue.b, blue.r);
}

TEST_F(RoadScreenshotTest, LevelChoiceOfATournamentWithATick) {
    // The catalogue as the minigames have filled it so far, else a stand-in.
    if (!data->GetLevels() || data->GetLevels()->Levels().size() < 2) SomeLevels();
    auto& challenge = NewChallenge(Challenge::Type::Tournament);
    challenge.AddPlayer("dino-green", Players::Blue, false);
    // Index 1 exists because the check above brings in a catalogue of six when there are fewer
    // than two levels. The id is put into the challenge before the screen is built, so it opens
    // with that tile ticked.
    challenge.levels = {data->GetLevels()->Levels()[1].id};
    auto* screen = ScreenLevels::Build(Root())->GetComponent<ScreenLevels>();
    screen->Initialize();
    screen->Hide(true);
    screen->Show(false);
    Wait(1.0);
    Shot("road_levels.png");
    const auto paper = Pixel(400, 400);
    EXPECT_GT(paper.r, 0.8f);
}

TEST_F(RoadScreenshotTest, ResultsOfAQuickGame) {
    auto& challenge = NewChallenge(Challenge::Type::Quick);
    General::Common::Game game;
    game.levelId = "memory";
    // Each entry holds the face, the seat, the result text, the rank from 0 and, when given,
    // whether a bot played. The two with 9 pairs share rank 1 and the next has rank 2, not 3, so
    // the picture shows a tie.
    game.players = {{"dino-green", Players::Blue, "12 pairs", 0},
                    {"cat-ginger", Players::Green, "9 pairs", 1},
                    {"robot-steel", Players::Red, "9 pairs", 1, true},
                    {"alien-green", Players::Pink, "4 pairs", 2, true}};
    challenge.games.push_back(game);
    auto* screen = ScreenFinishers::Build(Root())->GetComponent<ScreenFinishers>();
    screen->Initialize();
    screen->Hide(true);
    screen->Show(false);
    Wait(2.0);
    Shot("road_results.png");
    EXPECT_GT(Pixel(960, 290).r, 0.8f);  // the first row's paper
}

TEST_F(RoadScreenshotTest, ResultsOfATournamentGame) {
    auto& challenge = NewChallenge(Challenge::Type::Tournament);
    challenge.tournament->GetPlayers() = {{"dino-green", Players::Blue, 2}, {"fox-red", Players::Green, 1}};
    // The cast is valid because NewChallenge creates a classic tournament. The leader has 2 of the
    // 3 cups needed, so this is a game in the middle of the tournament.
    static_cast<General::Common::TournamentClassic*>(challenge.tournament.get())->winCups = 3;
    General::Common::Game game;
    game.players = {{"dino-green", Players::Blue, "31", 0}, {"fox-red", Players::Green, "17", 1}};
    challenge.games.push_back(game);
    auto* screen = ScreenFinishers::Build(Root())->GetComponent<ScreenFinishers>();
    screen->Initialize();
    screen->Hide(true);
    screen->Show(false);
    Wait(2.0);
    Shot("road_results_tournament.png");
    // A tournament row counts the cups won so far, 2, and not the 31 of this game. With two
    // players the third row, index 2, is switched off.
    EXPECT_EQ(screen->finisherData[0].finisher->count->text(), "x2");
    EXPECT_FALSE(screen->finisherData[2].position->activeSelf());
}

TEST_F(RoadScreenshotTest, PodiumOfATournament) {
    auto& challenge = NewChallenge(Challenge::Type::Tournament);
    // Wins of 3, 1, 1 and 0 make three groups for four people: the first alone, two sharing second
    // place, and the last on the third step.
    challenge.tournament->GetPlayers() = {{"dino-green", Players::Blue, 3},
                                          {"cat-ginger", Players::Green, 1},
                                          {"robot-steel", Players::Red, 1},
                                          {"frog-green", Players::Pink, 0}};
    auto* screen = ScreenPedestal::Build(Root())->GetComponent<ScreenPedestal>();
    screen->Initialize();
    screen->Hide(true);
    screen->Show(false);
    Wait(4.0);
    Shot("road_podium.png");
    EXPECT_EQ(screen->LastCount(), 3);
    // The shared second step must show exactly two faces, so index 1 is on and index 2 is off.
    EXPECT_TRUE(screen->secondPedestal.players[1].faceRT->gameObject().activeSelf());
    EXPECT_FALSE(screen->secondPedestal.players[2].faceRT->gameObject().activeSelf());
    const auto gold = Pixel(960, 700);  // the first block
    EXPECT_GT(gold.r, gold.b);
}

// The popups share one canvas and are pictured in turn. Each is hidden and given a frame before
// the next is built, or it would still stand in the next picture.
TEST_F(RoadScreenshotTest, TheThreeTournamentPopups) {
    auto* cups = UI::Popup::PopupTournamentCups::Build(Root())->GetComponent<UI::Popup::PopupTournamentCups>();
    cups->Initialize();
    cups->Show({}, nullptr, false);
    Wait(0.6);
    Shot("road_popup_cups.png");
    cups->Hide(true, std::nullopt, true);
    Frame();

    Challenge saved(Challenge::Type::Tournament);
    saved.CreateTournament(General::Common::Tournament::Type::Classic);
    // Only Blue and Red play, and the popup keeps one place per seat: Blue is 0, Green 1, Red 2.
    // Place 1 is therefore off though two people play. Red has no wins and so gets no medal, but
    // still reads x0.
    saved.tournament->GetPlayers() = {{"dino-green", Players::Blue, 2}, {"panda-classic", Players::Red, 0}};
    auto* resume = UI::Popup::PopupTournamentContinue::Build(Root())->GetComponent<UI::Popup::PopupTournamentContinue>();
    resume->Show({saved}, nullptr, false);
    Wait(0.6);
    Shot("road_popup_continue.png");
    EXPECT_TRUE(resume->playerData[0].go->activeSelf());
    EXPECT_FALSE(resume->playerData[1].go->activeSelf());
    EXPECT_TRUE(resume->playerData[0].medal->activeSelf());
    EXPECT_FALSE(resume->playerData[2].medal->activeSelf());
    EXPECT_EQ(resume->playerData[2].count->text(), "x0");
    resume->Hide(true, std::nullopt, true);
    Frame();

    Challenge board(Challenge::Type::Puzzle);
    // Blue's pieces are 5 with the flag off and 9 with it on, and the popup is expected to read
    // x5, so a flagged piece does not count even when its number is higher. Pink has only a
    // flagged piece and so shows no step.
    auto hares = std::make_unique<General::Common::PuzzleHaresAndCarrots>("cosmos", false);
    hares->players.resize(2);
    hares->players[0].id = "alien-green";
    hares->players[0].player = Players::Blue;
    hares->players[0].characters = {{5, false}, {9, true}};
    hares->players[1].id = "bear-brown";
    hares->players[1].player = Players::Pink;
    hares->players[1].characters = {{7, true}};
    // Ownership passes to the challenge here; hares is null afterwards, so its players are filled
    // in above.
    board.puzzle = std::move(hares);
    auto* boardPopup =
        UI::Popup::PopupTournamentContinuePuzzle::Build(Root())->GetComponent<UI::Popup::PopupTournamentContinuePuzzle>();
    boardPopup->Show({board}, nullptr, false);
    Wait(0.6);
    Shot("road_popup_continue_board.png");
    EXPECT_EQ(boardPopup->playerData[0].count->text(), "x5");
    // Pink is second in the player list but stands at index 3, since places follow the seat and
    // not the order of joining.
    EXPECT_TRUE(boardPopup->playerData[3].go->activeSelf());
    EXPECT_FALSE(boardPopup->playerData[3].step->activeSelf());
    EXPECT_EQ(boardPopup->playerData[3].count->text(), "");
}

TEST_F(RoadScreenshotTest, ContinuePopupsCloseAtOnceWithoutAChallenge) {
    auto* resume = UI::Popup::PopupTournamentContinue::Build(Root())->GetComponent<UI::Popup::PopupTournamentContinue>();
    // Starts false, so the test also fails if the callback is never called. No frame runs between
    // Show and the check: the popup must find the wrong type and report the cancel before Show
    // returns.
    bool cancelled = false;
    resume->Show({std::string("not a challenge")}, [&](bool c, const std::optional<UI::Popup::Values>&) { cancelled = c; },
                 false);
    EXPECT_TRUE(cancelled);
}

} // namespace
} // namespace road
