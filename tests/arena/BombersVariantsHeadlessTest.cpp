// The Bombers map variants played headless by bots on fixed seeds: each ends by its own rule,
// once, and a seed replays.
#include <string>

#include "games/arena/bombers/Bombers.h"
#include "tests/support/BotRun.h"

namespace arena {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using Testing::BotRun;

struct Row {
    int variant;  // of the Bombers scene list: Conveyor, Labyrinth, Lava, Magnetic, Panic
    const char* scene;
    Difficult difficulty;
};

class BombersVariantsHeadlessTest : public Testing::BotRunTest, public ::testing::WithParamInterface<Row> {};

TEST_P(BombersVariantsHeadlessTest, BotsEndEachVariantByItsRuleOnceAndASeedReplays) {
    const Row row = GetParam();
    for (int bots = 2; bots <= 4; ++bots) {
        SCOPED_TRACE(std::string(row.scene) + ", bots " + std::to_string(bots));
        BotRun::Request request;
        request.level = "Bombers";
        request.variant = row.variant;
        request.bots = bots;
        request.difficulty = row.difficulty;
        // The seed packs variant, bots and difficulty into separate decimal places, so runs don't
        // share one: variant 3 with 2 bots gives 320 plus the difficulty's number. This holds
        // while the difficulty stays below 10.
        request.seed = std::uint32_t(100 * row.variant + 10 * bots + int(row.difficulty));
        request.maxSeconds = 600;
        std::string scene;
        request.onFrame = [&scene](double) {
            // The name is taken while the match runs, on the first frame that finds a running
            // level, because the check comes after Play has returned. Later frames leave it alone.
            if (scene.empty())
                if (auto* level = Games::Bomber::Bombers::Running()) scene = level->gameObject().scene()->name();
        };
        const auto out = BotRun::Play(request);
        ASSERT_TRUE(out.ended) << out.error;
        EXPECT_EQ(scene, row.scene);
        EXPECT_EQ(out.endRuns, 1);
        EXPECT_EQ(out.handOvers, 1);
        // rfind with start 0 matches only at the beginning of the line, so an error that merely
        // mentions Bombers further on doesn't fail the run.
        for (const auto& line : out.errors) EXPECT_NE(line.rfind("Bombers", 0), 0u) << line;  // the variants log their own faults so
        ASSERT_EQ(out.game.players.size(), std::size_t(bots));
        int winners = 0;
        for (const auto& p : out.game.players) winners += p.result == "Winner!";
        // No winner at all is accepted too, since a round may end without one.
        EXPECT_LE(winners, 1);
        if (bots == 4) {
            // The replay has the same request but for the callback, which only reads the scene's
            // name.
            request.onFrame = nullptr;
            EXPECT_EQ(out.Summary(), BotRun::Play(request).Summary());
        }
    }
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const char* scenes[] = {"BombersConveyor", "BombersLabyrinth", "BombersLava", "BombersMagnetic", "BombersPanic"};
    // Variants count from 1 and the array from 0, hence v - 1. Five scenes by three difficulties
    // give 15 rows.
    for (int v = 1; v <= 5; ++v)
        for (Difficult d : {Difficult::Easy, Difficult::Medium, Difficult::Hard}) rows.push_back({v, scenes[v - 1], d});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Variants, BombersVariantsHeadlessTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // GoogleTest needs a distinct name per row, made of letters, digits
                             // and underscores; scene plus difficulty number gives that.
                             return std::string(info.param.scene) + "_" + std::to_string(int(info.param.difficulty));
                         });

} // namespace
} // namespace arena
