// The Ludo board played headless to its podium: bots in both modes, a person on Blue tapping
// the die and a lit tile, taps that must do nothing, and a board rebuilt from a save.
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "engine/base/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "puzzles/ludo/Ludo.h"
#include "tests/support/BoardRun.h"
#include "tests/support/HeadlessCanvas.h"

namespace Quorrel::Frolix::Testing {
namespace {

using Puzzles::Ludo::Ludo;

Ludo* Board() { return dynamic_cast<Ludo*>(Puzzles::Map::Existing()); }

std::optional<engine::Vec2> ScreenOf(const Puzzles::Ludo::Tile& tile) {
    auto* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint(tile.Position());
}

// A person taps a lit tile, the first from `pick` on that no piece of theirs covers (a tap there
// would select that piece); `early` counts taps short of the path's end.
std::function<std::optional<engine::Vec2>()> TapLitTile(std::size_t pick, int* early = nullptr) {
    return [pick, early]() -> std::optional<engine::Vec2> {
        auto* board = Board();
        if (!board || board->SelectedPath().empty()) return std::nullopt;
        const auto& path = board->SelectedPath();
        for (std::size_t i = std::min(pick, path.size() - 1); i < path.size(); ++i) {
            const auto on = path[i]->Ludors();
            const bool covered = std::any_of(on.begin(), on.end(), [&](const Puzzles::Ludo::Ludor* l) {
                return l && int(l->Player()) == board->ActivePlayerIndex();
            });
            if (covered && i + 1 < path.size()) continue;
            if (early && i + 1 < path.size()) ++*early;
            return ScreenOf(*path[i]);
        }
        return std::nullopt;
    };
}

BoardRun::Request LudoRequest(std::uint32_t seed) {
    BoardRun::Request r;
    r.board = "Ludo";
    r.seed = seed;
    return r;
}

// A 1920 x 1080 surface under the board camera, so that screen points of taps and of the
// camera agree; made on the first frame, after the app booted.
struct Surface {
    std::unique_ptr<engine::test::HeadlessCanvas> canvas;
    void Make() {
        if (canvas) return;
        canvas = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
        engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
        engine::Input::SetScreenSize({1920, 1080});
    }
};

int Winners(const nlohmann::json& out) {
    int winners = 0;
    for (const auto& seat : out["seats"]) winners += seat["win"].get<bool>();
    return winners;
}

// One case per test, so the long games run side by side.
struct LudoBotCase {
    const char* name;
    int players;
    Difficult difficulty;
    bool withoutMiniGames;
    std::vector<std::string> levels;
};

class LudoBots : public BoardRunTest, public ::testing::WithParamInterface<LudoBotCase> {};

TEST_P(LudoBots, ReachThePodiumTheSameTwicePerSeed) {
    const auto& c = GetParam();
    auto r = LudoRequest(1);
    r.players = c.players;
    r.withoutMiniGames = c.withoutMiniGames;
    r.levels = c.levels;
    r.difficulty = c.difficulty;
    const auto first = BoardRun::Play(r);
    ASSERT_EQ(first.exitCode, 0) << first.error;
    EXPECT_EQ(first.out["prize"], 100);
    EXPECT_EQ(Winners(first.out), 1) << "the seat whose four pieces finished wins";
    int best = 0;
    for (const auto& seat : first.out["seats"]) best = std::max(best, seat["rank"].get<int>());
    EXPECT_EQ(best, c.players);
    EXPECT_FALSE(first.saveLeft);
    const auto second = BoardRun::Play(r);
    EXPECT_EQ(second.json, first.json) << "one seed, one game";
}

INSTANTIATE_TEST_SUITE_P(BothModes, LudoBots,
                         ::testing::Values(LudoBotCase{"FourHardClassic", 4, Difficult::Hard, true, {}},
                                           LudoBotCase{"TwoEasyClassic", 2, Difficult::Easy, true, {}},
                                           LudoBotCase{"ThreeMediumWithMinigames", 3, Difficult::Medium, false, {"Memory", "TicTacToe"}},
                                           LudoBotCase{"FourHardWithMinigames", 4, Difficult::Hard, false, {"TicTacToe"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without minigames only: the headless run gives a person's taps on the board, not in a minigame.
TEST_F(BoardRunTest, LudoAPersonOnBlueTapsTheDieAndALitTile) {
    auto r = LudoRequest(3);
    r.players = 2;
    r.people = {Players::Blue};
    int early = 0;
    r.mapTap = TapLitTile(0, &early);  // any lit tile moves the piece to the path's end
    Surface surface;
    r.onFrame = [&] { surface.Make(); };
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_GT(out.dieTaps, 10);
    EXPECT_GT(out.mapTaps, 10);
    EXPECT_GT(early, 5) << "taps short of the path's end";
    EXPECT_EQ(Winners(out.out), 1);
}

// The road a player takes: a person on Blue beside three bots, Race between the rounds (the person's
// finger runs it), from the main menu to the podium and Home.
TEST_F(BoardRunTest, LudoAPersonAndThreeBotsWithRaceBetweenRounds) {
    auto r = LudoRequest(6);
    r.people = {Players::Blue};
    r.withoutMiniGames = false;
    r.levels = {"Race"};
    r.mapTap = TapLitTile(0);
    Surface surface;
    auto race = BoardRun::RunsRace(Players::Blue);
    r.onFrame = [&] {
        surface.Make();
        race();
    };
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_GT(out.dieTaps, 5);
    EXPECT_GT(out.mapTaps, 5);
    EXPECT_FALSE(out.out["minigames"].empty());
    EXPECT_EQ(Winners(out.out), 1);
    EXPECT_FALSE(out.saveLeft);
    EXPECT_EQ(out.out["seats"][0]["bot"], false);
}

// The seats' piece lists of a stored board, wherever the file keeps them.
nlohmann::json* PieceSeats(nlohmann::json& j) {
    if (j.is_object()) {
        if (auto it = j.find("players"); it != j.end() && it->is_array() && !it->empty() && (*it)[0].contains("characters"))
            return &*it;
        for (auto& [key, value] : j.items())
            if (auto* found = PieceSeats(value)) return found;
    }
    return nullptr;
}

TEST_F(BoardRunTest, LudoARebuildPutsPiecesOnTheirSlotsAndSendsUnknownTilesHome) {
    auto r = LudoRequest(4);
    r.leaveAfter = 90;
    const auto stopped = BoardRun::Play(r);
    ASSERT_EQ(stopped.exitCode, 0) << stopped.error;
    ASSERT_TRUE(stopped.saveLeft);

    const auto path = General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleInnerFile);
    nlohmann::json save;
    {
        std::ifstream in(path);
        in >> save;
    }
    auto* seats = PieceSeats(save);
    ASSERT_NE(seats, nullptr);
    auto& blue = (*seats)[0]["characters"];
    blue[0] = {{"finished", false}, {"tile", 999}, {"position", 5}};
    blue[1] = {{"finished", false}, {"tile", -1}, {"position", 3}};
    {
        std::ofstream out(path);
        out << save.dump();
    }

    bool checked = false;
    auto again = LudoRequest(4);
    again.resume = true;
    again.onFrame = [&] {
        auto* board = Board();
        if (checked || !board || !board->IsReady()) return;
        checked = true;
        const auto& blueSeat = board->ActivePlayers();
        std::map<Players, std::pair<int, int>> front;  // active count, best position
        std::map<Players, int> best;
        for (const auto& e : blueSeat) {
            const auto colour = e.ludor->Player();
            best[colour] = std::max(best.count(colour) ? best[colour] : -2, e.character->position);
        }
        for (const auto& e : blueSeat) {
            const auto colour = e.ludor->Player();
            const auto p = e.ludor->Body()->position();
            if (e.ludor->Active()) {
                ++front[colour].first;
                EXPECT_EQ(e.character->position, best[colour]) << "the front piece is the furthest";
            }
            if (e.character->position == 0) {
                EXPECT_EQ(e.character->tile, -1);
                EXPECT_NEAR(p.x, e.ludor->StartPosition().x, 1e-3f) << "at home";
                continue;
            }
            auto* tile = board->TileByNumber(e.character->tile);
            ASSERT_NE(tile, nullptr);
            const auto on = tile->Ludors();
            const auto slots = tile->Points(int(on.size()));
            const auto at = std::find(on.begin(), on.end(), e.ludor) - on.begin();
            ASSERT_LT(std::size_t(at), on.size()) << "the tile knows its piece";
            EXPECT_NEAR(p.x, slots[std::size_t(at)].x, 1e-3f);
            EXPECT_NEAR(p.y, slots[std::size_t(at)].y, 1e-3f);
        }
        for (const auto& [colour, f] : front) EXPECT_EQ(f.first, 1) << "one front piece a seat";
        // The two Blue records the board could not place start afresh at home.
        int blueHome = 0;
        for (const auto& e : blueSeat)
            if (e.ludor->Player() == Players::Blue && e.character->position == 0 && e.character->tile == -1) ++blueHome;
        EXPECT_GE(blueHome, 2);
    };
    const auto resumed = BoardRun::Play(again);
    ASSERT_EQ(resumed.exitCode, 0) << resumed.error;
    EXPECT_TRUE(checked);
    EXPECT_EQ(Winners(resumed.out), 1);
}

// Taps the board must refuse, each tried once in a game of a person on Blue against a Green bot:
// the selected piece again, another seat's piece, while the die rolls, while the piece walks and
// on the bot's turn. The bot, on a classic six with pieces at home, brings one out.
TEST_F(BoardRunTest, LudoRefusedTapsAndTheBotsSix) {
    using State = Puzzles::RoundFrame::State;
    auto r = LudoRequest(5);
    r.players = 2;
    r.people = {Players::Blue};
    Surface surface;
    std::map<std::string, int> tried;
    std::function<void()> check;
    int sixesOut = 0, sixesWithOneOut = 0;
    State was = State::NextRound;
    int blueWait = 0;  // frames of Blue's move phase; the person's own taps wait for the probes
    const auto tap = [](const Puzzles::Ludo::Ludor& l) {
        const auto p = l.Body()->position();
        if (auto* camera = engine::Camera::main()) engine::Input::Tap(camera->WorldToScreenPoint({p.x, p.y}), 5);
    };
    const auto piecesOf = [](Ludo& board, Players colour) {
        std::vector<const Ludo::LudoPlayer*> out;
        for (const auto& e : board.ActivePlayers())
            if (e.ludor->Player() == colour) out.push_back(&e);
        return out;
    };
    r.onFrame = [&] {
        surface.Make();
        if (check) {
            check();
            check = {};
            return;
        }
        auto* board = Board();
        if (!board || !board->IsStarted()) return;
        const State state = board->GetState();
        const bool entered = state != was;
        was = state;
        blueWait = state == State::WaitMove && board->ActivePlayerIndex() == int(Players::Blue) ? blueWait + 1 : 0;
        const auto* chosen = board->Selected();
        const int active = board->ActivePlayerIndex();
        const auto expectSame = [&, board, chosen, state](const char* what) {
            check = [=] {
                EXPECT_EQ(board->Selected(), chosen) << what;
                EXPECT_EQ(board->GetState(), state) << what;
            };
        };
        const auto other = [&](Players colour) -> const Ludo::LudoPlayer* {
            for (const auto* e : piecesOf(*board, colour))
                if (e != chosen && !e->character->finished && e->character->position == 0) return e;
            return nullptr;
        };
        if (active == int(Players::Green) && state == State::Moving && entered && board->ActivePlayerSteps() == 6 && chosen) {
            bool home = false, out = false;
            for (const auto* e : piecesOf(*board, Players::Green)) {
                home |= e->character->position == 0 && !e->character->finished && e != chosen;
                out |= e->character->position > 0 && e != chosen;
            }
            // The piece that moves came from home whenever one was there before this move.
            if (chosen->character->position == 0) ++sixesOut;
            if (home && out && chosen->character->position != 0) ADD_FAILURE() << "a six moved a piece on the board while pieces waited at home";
            if (out) ++sixesWithOneOut;
        }
        if (!entered || !chosen) return;
        if (active == int(Players::Blue) && state == State::WaitMove) {
            if (!tried["selected"]) {
                ++tried["selected"];
                tap(*chosen->ludor);
                return expectSame("the selected piece again");
            }
            if (const auto* g = other(Players::Green); g && !tried["other seat"]) {
                ++tried["other seat"];
                tap(*g->ludor);
                return expectSame("another seat's piece");
            }
        }
        if (active == int(Players::Blue) && state == State::WaitDice && !tried["rolling"])
            if (const auto* b = other(Players::Blue)) {
                ++tried["rolling"];
                tap(*b->ludor);
                return expectSame("while the die rolls");
            }
        if (active == int(Players::Blue) && state == State::Moving && !tried["walking"])
            if (const auto* b = other(Players::Blue)) {
                ++tried["walking"];
                tap(*b->ludor);
                return expectSame("while the piece walks");
            }
        if (active == int(Players::Green) && state == State::WaitMove && !tried["bot"] && !board->SelectedPath().empty()) {
            ++tried["bot"];
            if (const auto at = ScreenOf(*board->SelectedPath().back())) engine::Input::Tap(*at, 5);
            return expectSame("on the bot's turn");
        }
    };
    r.mapTap = [&]() -> std::optional<engine::Vec2> {
        return check || blueWait < 3 ? std::nullopt : TapLitTile(0)();
    };
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    for (const char* what : {"selected", "other seat", "rolling", "walking", "bot"}) EXPECT_EQ(tried[what], 1) << what;
    EXPECT_GT(sixesOut, 0);
    EXPECT_GT(sixesWithOneOut, 0) << "a six came while the bot had a piece out";
}

// A path that empties between the tap and the move (a blockade put in its way): the piece stays
// on its tile, still on that tile's list, and the game goes on.
TEST_F(BoardRunTest, LudoAMoveWhosePathEmptiedLeavesThePieceOnItsTile) {
    using State = Puzzles::RoundFrame::State;
    auto r = LudoRequest(5);
    r.players = 2;
    r.people = {Players::Blue};
    Surface surface;
    int phase = 0, blueWait = 0, blocked = -1, position = 0, tile = -1;
    bool sawMoving = false, stayed = false;
    const Ludo::LudoPlayer* piece = nullptr;
    r.onFrame = [&] {
        surface.Make();
        auto* board = Board();
        if (!board || !board->IsStarted()) return;
        const State state = board->GetState();
        const bool blue = board->ActivePlayerIndex() == int(Players::Blue);
        blueWait = state == State::WaitMove && blue ? blueWait + 1 : 0;
        const auto* chosen = board->Selected();
        if (phase == 0 && blueWait == 1 && chosen && chosen->character->position > 0 && !board->SelectedPath().empty()) {
            piece = chosen;
            position = chosen->character->position;
            tile = chosen->character->tile;
            blocked = board->rules.IndexOf(board->SelectedPath().front()->number);
            board->rules.Add(blocked, Players::Green, 1000);
            board->rules.Add(blocked, Players::Green, 1001);
            if (const auto at = TapLitTile(0)()) engine::Input::Tap(*at, 5);
            phase = 1;
            return;
        }
        if (phase == 1) {
            sawMoving |= state == State::Moving;
            if (!sawMoving || state == State::Moving) return;
            EXPECT_EQ(piece->character->position, position) << "no move";
            EXPECT_EQ(piece->character->tile, tile);
            const auto on = board->TileByNumber(tile)->Ludors();
            stayed = std::find(on.begin(), on.end(), piece->ludor) != on.end();
            board->rules.Remove(blocked, 1000);
            board->rules.Remove(blocked, 1001);
            phase = 2;
        }
    };
    r.mapTap = [&]() -> std::optional<engine::Vec2> { return phase == 1 || blueWait < 3 ? std::nullopt : TapLitTile(0)(); };
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_EQ(phase, 2);
    EXPECT_TRUE(stayed) << "the piece still stands on its tile's list";
}

// A picture of a person's move on 1920 x 1080: the lit path, the selector, four colours. It is
// written into the test's data folder, or into FROLIX_SCREENSHOT_DIR when that is set.
TEST_F(BoardRunTest, LudoScreenshotOfAPersonsMove) {
    Surface surface;
    bool saved = false;
    int waiting = 0, moves = 0;
    std::size_t lit = 0;
    auto r = LudoRequest(2);
    r.people = {Players::Blue};
    r.maxSeconds = 3600;
    r.onFrame = [&] {
        surface.Make();
        auto* board = Board();
        const bool blueMoves = board && board->GetState() == Puzzles::RoundFrame::State::WaitMove && board->ActivePlayerIndex() == 0;
        if (!blueMoves) waiting = 0;
        if (saved || !blueMoves) return;
        // The third move of Blue, so that pieces stand out on the track.
        if (++waiting == 1) ++moves;
        if (moves < 3) return;
        if (waiting == 45) (*surface.canvas)->RequestFrame();
        if (waiting == 46) {
            saved = (*surface.canvas)->SavePNG(engine::test::HeadlessCanvas::Out("ludo_move.png").string());
            lit = board->SelectedPath().size();
        }
    };
    const auto tap = TapLitTile(99);
    r.mapTap = [&]() -> std::optional<engine::Vec2> {
        if (!saved && moves >= 3) return std::nullopt;
        return tap();
    };
    const auto out = BoardRun::Play(r);
    surface.canvas.reset();
    EXPECT_EQ(out.exitCode, 0) << out.error;
    ASSERT_TRUE(saved);
    EXPECT_GT(lit, 0u);
}

} // namespace
} // namespace Quorrel::Frolix::Testing
