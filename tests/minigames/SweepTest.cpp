// Every registered minigame, bots only and no skip pressed, played headless to its own end: it
// ends once and hands over once, ranks every seat with a result text, pays nothing, logs no error,
// leaves time running at its normal pace and replays its seed (four hard bots; every soak run).
// And every one has its catalogue record, icon and texts in each shipped language.
#include <algorithm>
#include <set>

#include <gmock/gmock.h>

#include "core/data/LevelsData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Localization.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/minigames/Matrix.h"
#include "tests/support/BotRun.h"

namespace {

using namespace Quorrel::Frolix;
using Testing::BotRun;
using Testing::BotRunTest;
using Testing::Minigames::Run;

// With the sounds and sprites loaded, as the app has them: a game asking for a clip or a sprite it
// lacks logs an error.
class Sweep : public BotRunTest, public ::testing::WithParamInterface<Run> {
protected:
    void SetUp() override {
        BotRunTest::SetUp();
        engine::AudioSystem::Init(true);
        ASSERT_TRUE(engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string()));
    }
    void TearDown() override {
        engine::SpriteAtlas::Shared().Clear();
        engine::AudioSystem::Shutdown();
        BotRunTest::TearDown();
    }
};
class Soak : public Sweep {};

void ExpectRanked(const General::Common::Game& game) {
    std::vector<int> ranks;
    for (const auto& p : game.players) {
        EXPECT_TRUE(p.ai) << int(p.player);
        EXPECT_FALSE(p.result.empty()) << "seat " << int(p.player) << " has no result text";
        ranks.push_back(p.rank);
    }
    if (std::all_of(ranks.begin(), ranks.end(), [](int r) { return r == -1; })) return;  // one seat or a full tie
    ASSERT_GT(ranks.size(), 1u) << "a lone seat is ranked " << ranks.front();
    // Dense from 0: ties share a rank and the next rank follows on.
    const std::set<int> distinct(ranks.begin(), ranks.end());
    EXPECT_EQ(*distinct.begin(), 0);
    EXPECT_EQ(*distinct.rbegin(), int(distinct.size()) - 1);
}

void PlayToItsOwnEnd(const Run& run) {
    BotRun::Request r;
    r.level = run.level;
    r.bots = run.seats;
    r.difficulty = run.difficulty;
    r.seed = run.seed;
    r.maxSeconds = Testing::Minigames::CapOf(run);
    const auto out = BotRun::Play(r);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    EXPECT_EQ(out.skipsPressed, 0);
    ASSERT_EQ(int(out.game.players.size()), run.seats);
    ExpectRanked(out.game);
    EXPECT_EQ(out.coins, 0) << "only bots played";
    EXPECT_EQ(out.pendingCoins, 0);
    // The watchdog's report follows the wall clock (a slow frame on a busy machine), not the game.
    std::vector<std::string> errors;
    for (const auto& line : out.errors)
        if (line.rfind("ANRManager:", 0) != 0) errors.push_back(line);
    EXPECT_THAT(errors, ::testing::IsEmpty()) << "errors were logged";
    EXPECT_EQ(out.timeScale, 1.f);
    if (run.replay) {
        EXPECT_EQ(out.Summary(), BotRun::Play(r).Summary()) << "the same seed played another game";
    }
}

TEST_P(Sweep, BotsPlayItToItsOwnEnd) { PlayToItsOwnEnd(GetParam()); }
TEST_P(Soak, BotsPlayItToItsOwnEnd) { PlayToItsOwnEnd(GetParam()); }

std::string NameOf(const ::testing::TestParamInfo<Run>& info) { return Testing::Minigames::NameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(Minigames, Sweep, ::testing::ValuesIn(Testing::Minigames::DefaultRuns()), NameOf);
INSTANTIATE_TEST_SUITE_P(Minigames, Soak, ::testing::ValuesIn(Testing::Minigames::SoakRuns()), NameOf);

class Catalogue : public BotRunTest {};

TEST_F(Catalogue, EveryRegisteredMinigameHasItsRecordIconAndTexts) {
    const auto ids = Games::LevelRegistry::Ids();
    ASSERT_FALSE(ids.empty());
    ASSERT_TRUE(engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string()));
    const auto& atlas = engine::SpriteAtlas::Shared();
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        nlohmann::json json;
        ASSERT_TRUE(engine::Assets::LoadJson("levels/" + id, json)) << "no assets/levels/" << id << ".json";
        const auto record = json.get<General::Data::Level>();
        EXPECT_EQ(record.id, id);
        EXPECT_TRUE(atlas.Has(record.icon)) << "icon sprite '" << record.icon << "'";
        for (const char* locale : {"en", "ru"}) {
            ASSERT_TRUE(engine::Localization::SelectLocale(locale));
            for (const auto* text : {&record.label, &record.description, &record.tutorial}) {
                EXPECT_FALSE(text->IsEmpty()) << "a record text is unset";
                EXPECT_TRUE(engine::Localization::Has(text->table, text->entry))
                    << locale << " lacks " << text->table << '/' << text->entry;
            }
        }
        const auto* entry = Games::LevelRegistry::Find(id);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(record.scenes.empty());
        for (const auto& scene : record.scenes)
            EXPECT_NE(std::find(entry->scenes.begin(), entry->scenes.end(), scene), entry->scenes.end())
                << "scene '" << scene << "' is not registered";
    }
    engine::SpriteAtlas::Shared().Clear();
}

} // namespace
