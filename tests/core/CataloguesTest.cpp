/*
 * Exercises the character, level and puzzle catalogues on small in-memory sets: look-ups by id,
 * picks kept in preferences, random draws, newness by release date, JSON reading and merging of
 * record files. The character and level cases run on CoreTest, so they start from reset
 * preferences, a data folder of their own and a seeded generator. Random cases loop over many
 * seeds and check properties or the set of outcomes, not one drawn value. The puzzle, newness and
 * JSON cases are plain tests without that fixture, so a global they change has to be put back by
 * hand.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/data/CharactersData.h"
#include "core/data/LevelsData.h"
#include "core/data/PuzzlesData.h"
#include "tests/core/CoreTest.h"
#include "tests/core/TestCatalogues.h"

namespace {

using namespace Quorrel::Frolix::General::Data;
using Quorrel::Frolix::General::Common::IsNewRelease;
using Quorrel::Frolix::General::Common::SerializableDate;

class CharactersDataTest : public CoreTest {
protected:
    // The cases count on groups g0 to g2 with the looks "-a" and "-b" in each. GoogleTest builds a
    // new fixture object per case, so a case may edit the catalogue freely. The member is filled
    // before SetUp resets the engine's globals.
    CharactersData d = MakeCharacters(3);
};

TEST_F(CharactersDataTest, LookUpsByIdAnswerNoneForUnknownIds) {
    EXPECT_EQ(d.GetCharacter("g1-b")->cost, 300);
    // An unknown id gives a null pointer, an empty string or a cost of 0, depending on the return
    // type. Callers must test the pointers before use; a 0 or an empty string alone does not say
    // that the id was missing.
    EXPECT_EQ(d.GetCharacter("nobody"), nullptr);
    EXPECT_EQ(d.GetCharacterGroup("g2")->defaultId, "g2-a");
    EXPECT_EQ(d.GetCharacterGroupByCharacter("g2-b")->id, "g2");
    EXPECT_EQ(d.GetCharacterGroupByCharacter("x"), nullptr);
    EXPECT_EQ(d.GetIcon("g0-a"), "face/g0-a");
    EXPECT_EQ(d.GetIcon("x"), "");
    EXPECT_EQ(d.GetCost("x"), 0);
    EXPECT_EQ(d.GetAvatarReference("g0-b"), "avatar/g0-b");
    EXPECT_EQ(d.GetAvatarReference("x"), "");
    EXPECT_TRUE(d.Loaded());
    EXPECT_FALSE(CharactersData{}.Loaded());
}

TEST_F(CharactersDataTest, PickedLookDefaultThenStoredThenStale) {
    EXPECT_EQ(CharactersData::GetGroupPrefName("g1"), "PickedCharacter-g1");
    EXPECT_EQ(d.GetCharacterByGroup("g1")->id, "g1-a");
    d.SetCharacterToGroup("g1", "g1-b");
    EXPECT_EQ(engine::Preferences::GetString("PickedCharacter-g1"), "g1-b");
    EXPECT_EQ(d.GetCharacterByGroup("g1")->id, "g1-b");
    // A look that the catalogue no longer holds gives none, not the default look.
    engine::Preferences::SetString("PickedCharacter-g1", "g1-retired");
    // The stored id wins even when it resolves to nothing, so callers that need a look must ask
    // for the default themselves, as the next line does.
    EXPECT_EQ(d.GetCharacterByGroup("g1"), nullptr);
    EXPECT_EQ(d.GetDefaultCharacterByGroup("g1")->id, "g1-a");
    EXPECT_EQ(d.GetCharacterByGroup("nogroup"), nullptr);
}

TEST_F(CharactersDataTest, PickedLookLastsIntoTheNextRun) {
    d.SetCharacterToGroup("g0", "g0-b");
    ASSERT_TRUE(engine::Preferences::Save());
    // Reset stands in for a restart. The pick has to come back from what Save wrote to the test's
    // data folder, which stays set; otherwise the group would answer with its default.
    engine::Preferences::Reset();
    EXPECT_EQ(d.GetCharacterByGroup("g0")->id, "g0-b");
}

TEST_F(CharactersDataTest, SetCharacterToGroupChecksOnlyExistence) {
    d.SetCharacterToGroup("nogroup", "g0-a");
    d.SetCharacterToGroup("g0", "nolook");
    // HasKey tells "nothing was written" from "an empty value was written". If either the group or
    // the look is unknown, the call leaves the preferences untouched.
    EXPECT_FALSE(engine::Preferences::HasKey("PickedCharacter-nogroup"));
    EXPECT_FALSE(engine::Preferences::HasKey("PickedCharacter-g0"));
    d.SetCharacterToGroup("g0", "g2-b");  // a look of another group is stored all the same
    // Reading does not check membership either: the stored id is looked up in the whole catalogue,
    // so g0 can answer with a look of g2.
    EXPECT_EQ(d.GetCharacterByGroup("g0")->id, "g2-b");
}

TEST_F(CharactersDataTest, LooksOfAGroup) {
    auto looks = d.GetCharactersByGroup("g2");
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0]->id, "g2-a");
    // An id listed in the group but absent from the characters is skipped, so the result holds no
    // null entry and its size can be smaller than the group's id list.
    d.groups[2].ids.push_back("missing");
    EXPECT_EQ(d.GetCharactersByGroup("g2").size(), 2u);
    EXPECT_TRUE(d.GetCharactersByGroup("unknown").empty());
}

// One picked look takes its whole group: "g2-b" and "g0-a" leave just g1. Two looks of one group
// take it once, and an id outside the catalogue takes nothing.
TEST_F(CharactersDataTest, FreeIdsAndGroups) {
    struct Row {
        std::vector<std::string> picked;
        std::vector<std::string> freeGroups;
    };
    for (const Row& row : {Row{{}, {"g0", "g1", "g2"}}, Row{{"stranger"}, {"g0", "g1", "g2"}},
                           Row{{"g1-a", "g1-b"}, {"g0", "g2"}}, Row{{"g2-b", "g0-a"}, {"g1"}},
                           Row{{"g0-a", "g1-a", "g2-b"}, {}}})
        EXPECT_EQ(d.GetFreeGroupIds(row.picked), row.freeGroups);
    // Here the unit is the look, not the group: "g1-b" is picked, yet "g1-a" stays free, although
    // g1 as a group would count as taken.
    EXPECT_EQ(d.GetFreeIds({"g0-a", "g1-b", "g2-a", "g2-b"}), (std::vector<std::string>{"g0-b", "g1-a"}));
}

class LevelsDataTest : public CoreTest {
protected:
    LevelsData Levels(std::vector<Level> levels) {
        LevelsData d;
        d.levels = std::move(levels);
        return d;
    }
};

TEST_F(LevelsDataTest, LookUps) {
    auto d = Levels({MakeLevel("memory", true, {"Memory"}), MakeLevel("bombers", false, {"BombersA", "BombersB"})});
    d.levels[0].prize = 15;
    d.levels[0].icon = "level/memory";
    EXPECT_EQ(d.GetPrize("memory"), 15);
    EXPECT_EQ(d.GetPrize("nope"), 0);
    EXPECT_EQ(d.GetIcon("memory"), "level/memory");
    EXPECT_EQ(d.GetScenes("nope"), nullptr);
    EXPECT_EQ(d.GetScenes("bombers")->size(), 2u);
    EXPECT_TRUE(d.GetCanAlone("memory"));
    EXPECT_FALSE(d.GetCanAlone("bombers"));
    // An unknown level answers false, the same as a known level that needs company.
    EXPECT_FALSE(d.GetCanAlone("nope"));
    // The search goes through the whole scene list of a level: "BombersB" is the second scene of
    // "bombers" and still finds it.
    EXPECT_EQ(d.GetIdByScene("BombersB"), "bombers");
    EXPECT_EQ(d.GetIdByScene("Elsewhere"), "");
    EXPECT_EQ(d.GetLabel("nope"), "");
    EXPECT_EQ(d.GetFreeIds({"bombers"}), (std::vector<std::string>{"memory"}));
}

TEST_F(LevelsDataTest, RandomOneHonoursAloneAndAnswersNoneWhenNothingFits) {
    auto d = Levels({MakeLevel("a", false), MakeLevel("b", true), MakeLevel("c", false)});
    // One level of three is eligible, so the answer must be "b" whatever the seed. A draw that
    // ignored the flag would soon hit "a" or "c" over thirty seeds.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        engine::Random::Seed(seed);
        EXPECT_EQ(d.GetRandomOne(true), "b");
    }
    EXPECT_EQ(Levels({MakeLevel("a", false)}).GetRandomOne(true), std::nullopt);
    EXPECT_EQ(Levels({}).GetRandomOne(false), std::nullopt);
}

// With n eligible levels the count runs from 2 to n - 1, so 5 gives 2 to 4 and 3 gives exactly 2.
// Pools of 0, 1 or 2 come back whole. The extra "crowd" level is outside n.
TEST_F(LevelsDataTest, RandomManyCountsFromTwoBelowTheWholePool) {
    struct Row {
        int eligible;
        int minCount, maxCount;
    };
    for (const Row& row : {Row{0, 0, 0}, Row{1, 1, 1}, Row{2, 2, 2}, Row{3, 2, 2}, Row{5, 2, 4}}) {
        std::vector<Level> levels;
        for (int i = 0; i < row.eligible; ++i) levels.push_back(MakeLevel("l" + std::to_string(i), true));
        levels.push_back(MakeLevel("crowd", false));  // never eligible alone
        auto d = Levels(levels);
        // The set is ordered, so its first and last entries are the smallest and largest counts
        // seen. Both bounds must turn up within the 60 seeds, so fewer seeds could make the larger
        // pools fail by chance.
        std::set<int> counts;
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            engine::Random::Seed(seed);
            auto ids = d.GetRandomMany(true);
            std::set<std::string> distinct(ids.begin(), ids.end());
            EXPECT_EQ(distinct.size(), ids.size()) << "ids repeat";
            EXPECT_FALSE(distinct.count("crowd"));
            counts.insert(int(ids.size()));
        }
        EXPECT_EQ(*counts.begin(), row.minCount) << row.eligible;
        EXPECT_EQ(*counts.rbegin(), row.maxCount) << row.eligible;
    }
}

// A pool of two has a fixed count, so the order is the one thing that can vary. Seeing both orders
// shows that the picks are shuffled and do not follow the catalogue.
TEST_F(LevelsDataTest, RandomManyOfTwoComesInBothOrders) {
    auto d = Levels({MakeLevel("a", true), MakeLevel("b", true)});
    std::set<std::vector<std::string>> orders;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        orders.insert(d.GetRandomMany(false));
    }
    EXPECT_EQ(orders, (std::set<std::vector<std::string>>{{"a", "b"}, {"b", "a"}}));
}

TEST(PuzzlesData, RandomPicksIgnoreAlone) {
    PuzzlesData d;
    d.puzzles = {MakePuzzleRecord("ludo", Quorrel::Frolix::General::Common::Puzzle::Type::Ludo),
                 MakePuzzleRecord("island", Quorrel::Frolix::General::Common::Puzzle::Type::Classic)};
    std::set<std::string> seen;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        engine::Random::Seed(seed);
        seen.insert(*d.GetRandomOne(true));
        // Asking for puzzles playable alone still returns both records, so the flag filters
        // nothing here, unlike in the levels catalogue.
        EXPECT_EQ(d.GetRandomMany(true).size(), 2u);
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(d.GetPrize("ludo"), 100);
    EXPECT_EQ(d.GetPuzzle("jackal"), nullptr);
    EXPECT_EQ(PuzzlesData{}.GetRandomOne(false), std::nullopt);
    // This test has no fixture to tidy up after it; without the reset the last seed would carry
    // over into whatever runs next.
    engine::Random::Reset();
}

// A release is new while its age in days is below the limit. On 27 December with a limit of 30, 28
// November is 29 days old and new, while 27 November is 30 days old and not. A limit of 0 makes
// even today's release old, and a future date counts as new. The impossible 30 February must
// simply answer false.
TEST(Newness, BoundaryIsDaysNewLevel) {
    const auto now = engine::DateTime::FromParts(2026, 12, 27, 15, 30);
    struct Row {
        SerializableDate release;
        int days;
        bool isNew;
    };
    for (const Row& row : {Row{{2026, 12, 27}, 30, true}, Row{{2026, 12, 27}, 1, true}, Row{{2026, 12, 27}, 0, false},
                           Row{{2026, 11, 27}, 30, false}, Row{{2026, 11, 28}, 30, true}, Row{{2027, 1, 5}, 30, true},
                           Row{{2026, 2, 30}, 30, false}})
        EXPECT_EQ(IsNewRelease(row.release, row.days, now), row.isNew)
            << row.release.year << "-" << row.release.month << "-" << row.release.day << " / " << row.days;
}

TEST_F(LevelsDataTest, NewnessUsesTheClock) {
    // The clock is fixed because IsNew takes no date. From 30 June, 1 June is 29 days back and
    // still new; 31 May is 30 days back and is not.
    engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 6, 30, 12), 0);
    auto d = Levels({MakeLevel("a", true)});
    d.daysNewLevel = 30;
    d.levels[0].release = {2026, 6, 1};
    EXPECT_TRUE(d.IsNew(d.levels[0]));
    d.levels[0].release = {2026, 5, 31};
    EXPECT_FALSE(d.IsNew(d.levels[0]));
    EXPECT_EQ(SerializableDate(), (SerializableDate{2026, 6, 30})) << "a new date is today";
}

TEST(CatalogueJson, ReadsRecordsAndKeepsDefaults) {
    auto j = nlohmann::json::parse(R"({"levels":[{"id":"memory","prize":10,"time":{"x":1,"y":3},
        "label":{"table":"Levels","entry":"memory.label"},"release":{"year":2026,"month":3,"day":9},"scenes":["Memory"]}]})");
    auto d = j.get<LevelsData>();
    // The text gives neither daysNewLevel nor canAlone, so 30 and true are the defaults that
    // survive reading. A reader that demanded those keys would throw here.
    EXPECT_EQ(d.daysNewLevel, 30);
    ASSERT_EQ(d.levels.size(), 1u);
    EXPECT_TRUE(d.levels[0].canAlone);
    EXPECT_EQ(d.levels[0].time, (engine::Vec2i{1, 3}));
    EXPECT_EQ(d.levels[0].label.table, "Levels");
    EXPECT_EQ(d.levels[0].release, (SerializableDate{2026, 3, 9}));
    EXPECT_TRUE(nlohmann::json::parse(R"({"levels":[]})").get<LevelsData>().levels.empty());
}

TEST_F(LevelsDataTest, RecordFilesJoinReplaceAndFollowTheCollectionOrder) {
    const auto folder = engine::DataFolder::Path() / "levels";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // AddRecordsFrom reads the folder.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(folder / name) << text; };
    write("Race.json", R"({"id":"Race","prize":30,"scenes":["Race"]})");
    write("Memory.json", R"({"id":"Memory","prize":10,"scenes":["Memory"]})");
    write("Broken.json", "{ nope");
    write("NoId.json", R"({"prize":5})");
    LevelsData data;
    // Race is in both places and its file wins, raising the prize from 1 to 30. Zz has no file and
    // must survive. Memory exists just as a file and has to end up before the two older entries.
    data.levels.resize(2);
    data.levels[0].id = "Race";
    data.levels[0].prize = 1;
    data.levels[1].id = "Zz";
    data.AddRecordsFrom(folder);
    std::vector<std::string> ids;
    for (const auto& l : data.levels) ids.push_back(l.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"Memory", "Race", "Zz"}));
    EXPECT_EQ(data.GetPrize("Race"), 30);
    // The unreadable file and the record without an id log one error apiece and are skipped,
    // without stopping the good files from loading. The count is exact because SetUp clears the
    // log counters.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 2);
    data.AddRecordsFrom(folder / "missing");  // no folder: nothing changes, nothing logged
    EXPECT_EQ(data.levels.size(), 3u);
}

} // namespace
