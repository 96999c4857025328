// Every registered board, bots only, played headless from the main menu to its podium and Home in
// each mode its catalogue record allows: it ends within its cap, ranks every seat, leaves no save
// and replays its seed. A short set by default; every seat count, difficulty and a few seeds in
// the soak runs.
#include <algorithm>
#include <ostream>

#include <gtest/gtest.h>

#include "core/level/LevelRegistry.h"
#include "engine/base/Assets.h"
#include "tests/minigames/Matrix.h"
#include "tests/support/BoardRun.h"

namespace {

using namespace Quorrel::Frolix;
using Testing::BoardRun;
using Testing::Minigames::DifficultyName;
using General::Enums::Difficult;

struct BoardCase {
    std::string board;
    bool withoutMiniGames = false;
    int seats = 4;
    Difficult difficulty = Difficult::Hard;
    std::uint32_t seed = 1;
    bool replay = true;
};

void PrintTo(const BoardCase& c, std::ostream* out) {
    *out << c.board << (c.withoutMiniGames ? " alone " : " with minigames ") << DifficultyName(c.difficulty) << ' '
         << c.seats << " seats seed " << c.seed;
}

std::string NameOf(const ::testing::TestParamInfo<BoardCase>& info) {
    const auto& c = info.param;
    std::string name;
    for (char ch : c.board) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name + (c.withoutMiniGames ? "_Alone_" : "_WithMinigames_") + DifficultyName(c.difficulty) + "_" +
           std::to_string(c.seats) + "seats_seed" + std::to_string(c.seed);
}

// The modes a board's catalogue record allows: always with minigames, alone only when it says so.
std::vector<bool> ModesOf(const std::string& board) {
    nlohmann::json data;
    if (!engine::Assets::LoadJson("DataPuzzles", data) || !data.contains("puzzles")) return {false};
    for (const auto& record : data["puzzles"]) {
        const auto scenes = record.value("scenes", std::vector<std::string>{});
        if (std::find(scenes.begin(), scenes.end(), board) == scenes.end()) continue;
        if (record.value("canPlayWithoutMiniGames", false)) return {false, true};
        return {false};
    }
    return {false};
}

// The minigames between rounds: short ones, so a board with minigames stays a test.
const std::vector<std::string> Minigames = {"Memory", "TicTacToe", "Race"};
// The board run's own default cap: easy bots on Ludo with minigames take some 4300 simulated seconds.
constexpr double Cap = 7200;

std::vector<BoardCase> DefaultCases() {
    std::vector<BoardCase> cases;
    for (const auto& board : Games::LevelRegistry::BoardIds())
        for (bool alone : ModesOf(board)) {
            cases.push_back({board, alone, 4, Difficult::Hard, 1, true});
            cases.push_back({board, alone, 2, Difficult::Easy, 2, false});
        }
    return cases;
}

std::vector<BoardCase> SoakCases() {
    std::vector<BoardCase> cases;
    for (const auto& board : Games::LevelRegistry::BoardIds())
        for (bool alone : ModesOf(board))
            for (int seats = 2; seats <= 4; ++seats)
                for (Difficult d : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
                    for (std::uint32_t seed : {2u, 3u, 4u}) cases.push_back({board, alone, seats, d, seed, true});
    return cases;
}

class BoardSweep : public Testing::BoardRunTest, public ::testing::WithParamInterface<BoardCase> {};
class BoardSoak : public BoardSweep {};

void PlayToThePodium(const BoardCase& c) {
    BoardRun::Request r;
    r.board = c.board;
    r.players = c.seats;
    r.withoutMiniGames = c.withoutMiniGames;
    if (!c.withoutMiniGames) r.levels = Minigames;
    r.difficulty = c.difficulty;
    r.seed = c.seed;
    r.maxSeconds = Cap;
    const auto out = BoardRun::Play(r);
    ASSERT_EQ(out.exitCode, 0) << out.error;
    EXPECT_FALSE(out.saveLeft) << "a finished board leaves no save";
    EXPECT_EQ(out.out["withOutMiniGames"], c.withoutMiniGames);
    EXPECT_EQ(out.out["minigames"].empty(), c.withoutMiniGames);
    ASSERT_EQ(int(out.out["seats"].size()), c.seats);
    for (const auto& seat : out.out["seats"]) {
        EXPECT_TRUE(seat["bot"].get<bool>());
        EXPECT_TRUE(seat["rank"].is_number_integer()) << out.json;
    }
    EXPECT_LE(out.out["simSeconds"].get<double>(), Cap);
    if (c.replay) {
        EXPECT_EQ(BoardRun::Play(r).json, out.json) << "the same seed played another board";
    }
}

TEST_P(BoardSweep, BotsPlayItToThePodium) { PlayToThePodium(GetParam()); }
TEST_P(BoardSoak, BotsPlayItToThePodium) { PlayToThePodium(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Boards, BoardSweep, ::testing::ValuesIn(DefaultCases()), NameOf);
INSTANTIATE_TEST_SUITE_P(Boards, BoardSoak, ::testing::ValuesIn(SoakCases()), NameOf);

} // namespace
