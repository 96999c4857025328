// Achievement progress per type, collection, the progress file and the game events bound to it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/AchievementEvents.h"
#include "core/AchievementsManager.h"
#include "core/GameManager.h"
#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/DataFolder.h"
#include "engine/base/FileStore.h"
#include "tests/core/CoreTest.h"

namespace {

using namespace Quorrel::Frolix::General::Common;
using Quorrel::Frolix::General::Data::AchievementInfo;
using Quorrel::Frolix::General::Data::AchievementsData;
using Quorrel::Frolix::General::Data::AchievementType;

// The name and description stay at their defaults, since progress and prizes do not depend on them
// in these tests.
AchievementInfo Info(const std::string& id, AchievementType type, int amount, int prize) {
    AchievementInfo info;
    info.id = id;
    info.type = type;
    info.amount = amount;
    info.prize = prize;
    return info;
}

// The whole file is read as one string for exact comparison; a file that cannot be opened reads as
// an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture fixes the clock and records each popup, so tests can check what was stored and also
// what the player was told. Tests take a manager from Manager() and read its records through
// Record().
class AchievementsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // 2026-03-04 05:06:07 UTC
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 4, 5, 6, 7));
        // Only the id of each popup is kept, in order of showing, so an achievement announced
        // twice appears twice.
        _popup = AchievementsManager::OnShowPopup.Subscribe([this](const AchievementInfo& i) { shown.push_back(i.id); });
    }
    void TearDown() override {
        // The event is static and the handler captures this fixture, so it must be removed before
        // the fixture goes away; otherwise a later popup would call into a dead object.
        AchievementsManager::OnShowPopup.Unsubscribe(_popup);
        CoreTest::TearDown();
    }

    // A loaded manager holding the test catalogue instead of the shipped one.
    AchievementsManager* Manager(bool testCatalogue = true) {
        auto* m = engine::GameObject::Create("Achievements")->AddComponent<AchievementsManager>();
        // Loading runs over frames. It must finish before the catalogue is replaced or progress is
        // read.
        Frames(3);
        if (testCatalogue) {
            AchievementsData data;
            // The amounts are the goals used throughout: three for incredible, ten for value, two
            // for unique. The eggs entry has three too, but reaching it does not unlock it.
            data.achievementInfos = {Info("simple", AchievementType::Simple, 0, 10),
                                     Info("incredible", AchievementType::Incredible, 3, 20),
                                     Info("value", AchievementType::Value, 10, 30),
                                     Info("unique", AchievementType::Unique, 2, 40),
                                     Info("eggs", AchievementType::EasterEggs, 3, 5)};
            m->SetAchievementsData(data);
        }
        return m;
    }
    // Gives the stored record for an id, or null while no progress has been made on it.
    const Achievement* Record(AchievementsManager* m, const std::string& id) { return m->GetAchievementsSave()->Get(id); }

    std::vector<std::string> shown;

private:
    engine::Subscription _popup = 0;
};

// An amount below the goal is stored and leaves the record Locked. Reaching the goal of 10 with 12
// stores 10, so progress cannot show more than its goal.
TEST_F(AchievementsTest, ValueStoresProgressThenUnlocksCutToItsGoal) {
    auto* m = Manager();
    EXPECT_FALSE(m->Unlock("value", 7));
    EXPECT_EQ(Record(m, "value")->amount, 7);
    EXPECT_EQ(Record(m, "value")->status, AchievementStatus::Locked);
    EXPECT_TRUE(m->Unlock("value", 12));
    const auto* r = Record(m, "value");
    EXPECT_EQ(r->amount, 10);
    EXPECT_EQ(r->status, AchievementStatus::Unlocked);
    // Records hold whole seconds, so the clock's milliseconds are divided by 1000. The fixed clock
    // makes an exact comparison possible.
    EXPECT_EQ(r->timestamp, engine::Clock::NowUtc().ToUnixMilliseconds() / 1000);
    // One popup only: the first call stored progress without announcing anything.
    EXPECT_EQ(shown, std::vector<std::string>{"value"});
}

TEST_F(AchievementsTest, EachTypeCountsItsOwnWay) {
    // An empty value means the step reports a number; otherwise it reports the text.
    struct Step {
        const char* id;
        int amount;
        const char* value;
        bool unlocked;
    };
    // Incredible adds up its amounts, 1 + 1 + 1 reaching 3. Unique counts different values, so the
    // second A adds nothing and B completes the two. Eggs stay locked even after four different
    // values, and simple unlocks on each call.
    const std::vector<std::vector<Step>> cases = {
        {{"incredible", 1, "", false}, {"incredible", 1, "", false}, {"incredible", 1, "", true}},
        {{"unique", 0, "A", false}, {"unique", 0, "A", false}, {"unique", 0, "B", true}},
        {{"eggs", 0, "x", false}, {"eggs", 0, "x", false}, {"eggs", 0, "y", false}, {"eggs", 0, "z", false},
         {"eggs", 0, "w", false}},
        {{"simple", 0, "", true}, {"simple", 0, "", true}},
    };
    for (const auto& steps : cases) {
        auto* m = Manager();
        // Progress is written to disk and the next manager loads it, so the save is emptied to
        // start each list from nothing.
        m->SetAchievementsSave({});
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const auto& s = steps[i];
            // The two forms of Unlock are chosen by argument type: text for types that collect
            // values, a number for those that count.
            const bool got = *s.value ? m->Unlock(s.id, std::string(s.value)) : m->Unlock(s.id, s.amount);
            EXPECT_EQ(got, s.unlocked) << s.id << " step " << i;
        }
        // The manager is destroyed at once, so that the next round does not run with two of them.
        engine::World::DestroyImmediate(&m->gameObject());
    }
    auto* m = Manager();
    // The rounds above already stored A and B for unique and four eggs; without this reset the
    // lists checked below would start out filled.
    m->SetAchievementsSave({});
    m->Unlock("unique", std::string("A"));
    m->Unlock("unique", std::string("A"));
    m->Unlock("unique", std::string("B"));
    // A repeated value is kept once, and the values stay in the order they were first reported.
    EXPECT_EQ(Record(m, "unique")->ids, (std::vector<std::string>{"A", "B"}));
    for (const char* v : {"x", "x", "y"}) m->Unlock("eggs", std::string(v));
    EXPECT_EQ(Record(m, "eggs")->ids, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Record(m, "eggs")->status, AchievementStatus::Locked);
}

// Collect returns the prize only while a record is Unlocked, then marks it Collected. A missing,
// Locked or Collected record pays 0.
TEST_F(AchievementsTest, CollectPaysOnceForUnlockedAndReUnlockStartsOver) {
    auto* m = Manager();
    EXPECT_EQ(m->Collect("simple"), 0) << "no record yet";
    EXPECT_FALSE(m->HaveUnlocked());
    // Three of ten leaves a record that exists but is still Locked, a different case from having
    // no record.
    m->Unlock("value", 3);
    EXPECT_EQ(m->Collect("value"), 0) << "locked";
    ASSERT_TRUE(m->Unlock("simple"));
    EXPECT_TRUE(m->HaveUnlocked());
    EXPECT_EQ(m->Collect("simple"), 10);
    EXPECT_EQ(Record(m, "simple")->status, AchievementStatus::Collected);
    EXPECT_EQ(m->Collect("simple"), 0) << "collected";
    EXPECT_FALSE(m->HaveUnlocked());
    // Unlock itself does not protect a collected achievement: a new call unlocks it and makes the
    // prize payable again. Callers that report running totals have to hold back after the goal.
    EXPECT_TRUE(m->Unlock("simple")) << "a reached goal unlocks again";
    EXPECT_EQ(Record(m, "simple")->status, AchievementStatus::Unlocked);
    // The two popups are both for simple; the progress on value showed none.
    EXPECT_EQ(shown.size(), 2u);
}

// For eggs the amount field holds how many values have already been paid, not progress towards a
// goal.
TEST_F(AchievementsTest, EasterEggsPayForEveryValueNotYetPaid) {
    auto* m = Manager();
    AchievementsManager::AchievementsSave save;
    Achievement eggs;
    eggs.id = "eggs";
    // The record is filled in by hand because reporting values leaves eggs Locked.
    eggs.status = AchievementStatus::Unlocked;
    eggs.amount = 1;
    eggs.ids = {"a", "b", "c"};
    save.achievements.push_back(eggs);
    m->SetAchievementsSave(save);
    // Three values were found and one was paid, so two remain at a prize of 5 each, giving 10.
    EXPECT_EQ(m->Collect("eggs"), 2 * 5);
    EXPECT_EQ(Record(m, "eggs")->amount, 3);
    // The status stays Unlocked so that eggs found later can still be paid. What stops a second
    // payment is the amount, now equal to the number of values.
    EXPECT_EQ(Record(m, "eggs")->status, AchievementStatus::Unlocked);
    EXPECT_EQ(m->Collect("eggs"), 0);
}

// An id missing from the catalogue must leave no trace: no record in memory and no file on disk.
TEST_F(AchievementsTest, UnknownIdsAndAnEmptyCatalogueChangeNothing) {
    auto* m = Manager();
    EXPECT_FALSE(m->Unlock("nope"));
    EXPECT_EQ(m->Collect("nope"), 0);
    EXPECT_TRUE(m->GetAchievementsSave()->achievements.empty());
    EXPECT_FALSE(engine::FileStore::Exists(AchievementsManager::FilePath()));
    // With an empty catalogue even an id that was valid a moment ago is unknown, and the same rule
    // holds.
    m->SetAchievementsData({});
    EXPECT_FALSE(m->Unlock("simple"));
    EXPECT_TRUE(m->GetAchievementsSave()->achievements.empty());
}

// Records are written in the order they first gained progress, not in catalogue order, where
// simple comes first.
TEST_F(AchievementsTest, ProgressFileIsCompactInFileOrderAndReadsBack) {
    auto* m = Manager();
    m->Unlock("value", 4);
    m->Unlock("unique", std::string("A"));
    m->Unlock("simple");
    const std::string ts = std::to_string(engine::Clock::NowUtc().ToUnixMilliseconds() / 1000);
    // The text is compared byte for byte: fixed key order, no spaces, empty fields written out.
    // Only the unlocked record has a timestamp; the two Locked ones keep 0.
    EXPECT_EQ(ReadFile(AchievementsManager::FilePath()),
              R"({"achievements":[{"id":"value","status":0,"timestamp":0,"amount":4,"ids":[]},)"
              R"({"id":"unique","status":0,"timestamp":0,"amount":0,"ids":["A"]},)"
              R"({"id":"simple","status":1,"timestamp":)" + ts + R"(,"amount":0,"ids":[]}]})");
    const auto parsed = AchievementsManager::Parse(ReadFile(AchievementsManager::FilePath()));
    // Parsing and writing again must give the same bytes, so nothing is lost or reordered by a
    // load and a save.
    EXPECT_EQ(AchievementsManager::Serialize(parsed), ReadFile(AchievementsManager::FilePath()));
}

// Key order does not matter, unknown keys such as extra are skipped, and missing ones take their
// defaults. An odd record therefore does not cost the player the rest of the file.
TEST_F(AchievementsTest, LenientReadKeepsDefaultsForMissingAndShuffledKeys) {
    const auto save = AchievementsManager::Parse(
        R"({"extra":1,"achievements":[{"ids":["q"],"amount":2,"id":"u"},{"id":"s","status":7}]})");
    ASSERT_EQ(save.achievements.size(), 2u);
    EXPECT_EQ(save.achievements[0].id, "u");
    EXPECT_EQ(save.achievements[0].amount, 2);
    EXPECT_EQ(save.achievements[0].status, AchievementStatus::Locked);
    EXPECT_EQ(save.achievements[1].status, AchievementStatus::Locked) << "an unknown status reads as Locked";
}

// A missing file, an empty one and a plain null all mean no progress yet. Broken JSON or a wrong
// shape also starts empty, but the file is set aside under a new name so its contents are not
// overwritten.
TEST_F(AchievementsTest, LoadingStartsEmptyOrReadsAndKeepsACorruptFileAside) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        std::size_t records;
        bool movedAside;
    };
    const Case cases[] = {
        {"missing", nullptr, 0, false},
        {"empty", "", 0, false},
        {"null", "null", 0, false},
        {"valid", R"({"achievements":[{"id":"simple","status":2,"timestamp":5,"amount":0,"ids":[]}]})", 1, false},
        {"not json", "{\"achievements\":[", 0, true},
        {"wrong shape", R"({"achievements":5})", 0, true},
    };
    for (const auto& c : cases) {
        // The folder is emptied first, or a file set aside by an earlier case would be counted for
        // this one.
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the manager starts to load.
        if (c.text) std::ofstream(AchievementsManager::FilePath()) << c.text;
        auto* m = engine::GameObject::Create("Achievements")->AddComponent<AchievementsManager>();
        // The load is registered with the game manager as soon as the component is added, and
        // released once it ends. The count must return to 0 for corrupt files too, or waiting code
        // would hang.
        EXPECT_EQ(GameManager::Instance()->AsyncCount(), 1) << c.name;
        Frames(3);
        EXPECT_EQ(GameManager::Instance()->AsyncCount(), 0) << c.name;
        ASSERT_NE(m->GetAchievementsSave(), nullptr) << c.name;
        EXPECT_EQ(m->GetAchievementsSave()->achievements.size(), c.records) << c.name;
        bool aside = false;
        // The new name contains this mark, so searching for it tells a file set aside from the
        // ordinary progress file.
        for (const auto& e : std::filesystem::directory_iterator(Dir()))
            aside |= e.path().filename().string().find(".corrupt-") != std::string::npos;
        EXPECT_EQ(aside, c.movedAside) << c.name;
        engine::World::DestroyImmediate(&m->gameObject());
        // The world is reset so the next case starts with no loads pending, and the data folder is
        // then pointed back at the test's own directory.
        engine::World::Reset();
        engine::DataFolder::Set(Dir());
    }
}

// Unlock ignores an id that the catalogue lacks, so a missing entry would fail silently in the
// game. This test catches such a gap between the events and the shipped data.
TEST_F(AchievementsTest, ShippedCatalogueHoldsEveryBoundAchievement) {
    auto* m = Manager(false);
    const auto* data = m->GetAchievementsData();
    ASSERT_NE(data, nullptr);
    EXPECT_GE(data->AchievementInfos().size(), 12u);
    std::set<std::string> ids;
    for (const auto& info : data->AchievementInfos()) {
        // Insert reports false for an id already in the set, which reveals a duplicate.
        EXPECT_TRUE(ids.insert(info.id).second) << "one record per id: " << info.id;
        EXPECT_GT(info.prize, 0) << info.id;
        EXPECT_FALSE(info.name.IsEmpty()) << info.id;
        // A simple achievement has no goal to count towards, so only the other types need a
        // positive amount.
        if (info.type != AchievementType::Simple) {
            EXPECT_GT(info.amount, 0) << info.id;
        }
    }
    using E = AchievementEvents;
    for (const char* id : {E::FirstGame, E::Games10, E::Games100, E::FirstWin, E::Wins25, E::TournamentWon,
                           E::BoardFinished, E::BoardsAll, E::CoinsSaved, E::CharactersOpened, E::FamilyTable,
                           E::FamilyArena, E::FamilyOneButton, E::FamilySurvival, E::FamilySteering, E::Secrets})
        EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_EQ(data->Get(E::Secrets)->type, AchievementType::EasterEggs);
    for (const char* locale : {"en", "ru"}) {
        // The test stops if a locale cannot be selected, since the checks below would then look up
        // texts in the wrong language.
        ASSERT_TRUE(engine::Localization::SelectLocale(locale));
        for (const auto& info : data->AchievementInfos())
            for (const auto* text : {&info.name, &info.description})
                EXPECT_TRUE(engine::Localization::Has(text->table, text->entry)) << locale << " " << text->entry;
    }
    // The type matters here: Unique counts different games, so replaying one game cannot complete
    // the family.
    EXPECT_EQ(data->Get(E::FamilyTable)->type, AchievementType::Unique);
}

// The bound events, against the shipped catalogue.
class AchievementEventsTest : public AchievementsTest {
protected:
    // Each seat is a pair of rank and bot flag. Rank 0 is the winner, and -1 on all seats is used
    // for a tie.
    static Game GameOf(const std::string& level, std::vector<std::pair<int, bool>> seats) {
        Game g;
        g.levelId = level;
        for (auto [rank, ai] : seats) {
            Game::Player p;
            p.rank = rank;
            p.ai = ai;
            g.players.push_back(p);
        }
        return g;
    }
    // Counts popups rather than records, so an achievement announced a second time is noticed.
    int Shown(const std::string& id) const { return int(std::count(shown.begin(), shown.end(), id)); }
};

// The events report running totals, so the same goal stays reached game after game. Each must be
// announced when it is crossed and then left alone.
TEST_F(AchievementEventsTest, CountsUnlockWhenTheyCrossTheirGoalAndNotAfter) {
    auto* m = Manager(false);
    const Game lost = GameOf("Memory", {{0, true}, {1, false}});
    // The second argument is the number of games played so far. Games10 is reached at 10, and the
    // calls with 11 and 12 must not show it again.
    for (int played = 1; played <= 12; ++played) AchievementEvents::GameEnded(lost, played);
    EXPECT_EQ(Shown(AchievementEvents::FirstGame), 1);
    EXPECT_EQ(Shown(AchievementEvents::Games10), 1);
    EXPECT_EQ(Record(m, AchievementEvents::Games100)->amount, 12);
    EXPECT_EQ(Shown(AchievementEvents::FirstWin), 0) << "a bot won";
    EXPECT_GT(m->Collect(AchievementEvents::Games10), 0);
    // Unlock alone would reopen a collected achievement; here the thirteenth game must leave
    // Games10 as it is.
    AchievementEvents::GameEnded(lost, 13);
    EXPECT_EQ(Shown(AchievementEvents::Games10), 1) << "collected goals stay collected";

    const Game won = GameOf("Memory", {{0, false}, {1, true}});
    // Thirty wins pass the goal of 25 by five, yet the record stays at 25 and each popup appears
    // once.
    for (int i = 0; i < 30; ++i) AchievementEvents::GameEnded(won, 14 + i);
    EXPECT_EQ(Shown(AchievementEvents::FirstWin), 1);
    EXPECT_EQ(Shown(AchievementEvents::Wins25), 1);
    EXPECT_EQ(Record(m, AchievementEvents::Wins25)->amount, 25);

    const Game alone = GameOf("Memory", {{0, false}});
    // The wins above already left a FirstWin record, so progress is cleared; otherwise the null
    // check below could not hold.
    m->SetAchievementsSave({});
    AchievementEvents::GameEnded(alone, 1);
    EXPECT_EQ(Record(m, AchievementEvents::FirstWin), nullptr) << "a lone seat beats nobody";
}

TEST_F(AchievementEventsTest, FamiliesCountDistinctGamesOfTheirOwn) {
    auto* m = Manager(false);
    // The family is returned as a C string, so the text is compared and not the pointer. An
    // unknown level gives a null pointer, which callers have to expect.
    EXPECT_STREQ(AchievementEvents::FamilyOf("TicTacToe"), AchievementEvents::FamilyTable);
    EXPECT_STREQ(AchievementEvents::FamilyOf("BombersClassic"), AchievementEvents::FamilyArena);
    EXPECT_STREQ(AchievementEvents::FamilyOf("Football"), AchievementEvents::FamilySteering);
    EXPECT_EQ(AchievementEvents::FamilyOf("Nothing"), nullptr);
    // A bot wins each of these games, so a family counts games played, not won. Memory is repeated
    // to show that it counts once, and Squares must land in neither list checked below.
    for (const char* level : {"Memory", "Memory", "Pipes", "Tanks", "Stacks", "Squares"})
        AchievementEvents::GameEnded(GameOf(level, {{0, true}, {1, true}}), 1);
    EXPECT_EQ(Shown(AchievementEvents::FamilyTable), 1);
    // Level ids are stored in lower case, in the order the games were first played.
    EXPECT_EQ(Record(m, AchievementEvents::FamilyTable)->ids, (std::vector<std::string>{"memory", "pipes", "stacks"}));
    EXPECT_EQ(Record(m, AchievementEvents::FamilyArena)->ids, std::vector<std::string>{"tanks"});
}

// Each event is sent more often than its goal needs, to show that repeats neither count twice nor
// announce twice.
TEST_F(AchievementEventsTest, BoardsCoinsCharactersTournamentsAndEggs) {
    auto* m = Manager(false);
    AchievementEvents::TournamentEnded(false);
    // A lost tournament leaves no record at all, not even one with zero progress.
    EXPECT_EQ(Record(m, AchievementEvents::TournamentWon), nullptr);
    AchievementEvents::TournamentEnded(true);
    AchievementEvents::TournamentEnded(true);
    EXPECT_EQ(Shown(AchievementEvents::TournamentWon), 1);

    // Five finished boards but only three different ones: ludo and island are repeated.
    for (const char* board : {"ludo", "ludo", "island", "cosmos", "island"}) AchievementEvents::PuzzleFinished(board);
    EXPECT_EQ(Shown(AchievementEvents::BoardFinished), 1);
    EXPECT_EQ(Shown(AchievementEvents::BoardsAll), 1);

    // The total falls to 100 and then climbs to 3000, so a goal passed on the way up must not be
    // announced again when the coins come back.
    for (int coins : {500, 1500, 2500, 100, 3000}) AchievementEvents::CoinsChanged(coins);
    EXPECT_EQ(Shown(AchievementEvents::CoinsSaved), 1);
    for (int n = 1; n <= 12; ++n) AchievementEvents::CharactersOpenedChanged(n);
    EXPECT_EQ(Shown(AchievementEvents::CharactersOpened), 1);

    // 02:30 local: a night game, everyone tied, four people.
    engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 4, 2, 30, 0));
    const Game tie = GameOf("Memory", {{-1, false}, {-1, false}, {-1, false}, {-1, false}});
    AchievementEvents::GameEnded(tie, 1);
    // The same night game ends twice, yet each of its three eggs is stored once.
    AchievementEvents::GameEnded(tie, 2);
    EXPECT_EQ(Record(m, AchievementEvents::Secrets)->ids,
              (std::vector<std::string>{AchievementEvents::EggAllTie, AchievementEvents::EggFullHouse,
                                        AchievementEvents::EggNightOwl}));
    EXPECT_EQ(Shown(AchievementEvents::Secrets), 0) << "easter eggs never unlock by themselves";
}

// One game end can touch many achievements. They are gathered into a single write, and a write
// that fails must not hide an unlock from the player or damage the old file.
TEST_F(AchievementEventsTest, AGameEndWritesItsUnlocksOnceAndAFailedWriteIsStillReported) {
    auto* m = Manager(false);
    const auto file = AchievementsManager::FilePath();
    // At night, four people tied: the first game, its counts, the family and three easter eggs.
    engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 4, 2, 30, 0));
    const Game tie = GameOf("Memory", {{-1, false}, {-1, false}, {-1, false}, {-1, false}});
    // The counter is taken just before the game end, so only flushes caused by it are measured.
    const auto flushes = engine::FileStore::Flushes();
    AchievementEvents::GameEnded(tie, 1);
    EXPECT_EQ(Shown(AchievementEvents::FirstGame), 1);
    EXPECT_EQ(Record(m, AchievementEvents::Secrets)->ids.size(), 3u);
    EXPECT_EQ(engine::FileStore::Flushes() - flushes, 2) << "one write: the file and its folder";
    // The file matches the progress in memory, so the single write came after the last of the
    // unlocks.
    EXPECT_EQ(ReadFile(file), AchievementsManager::Serialize(*m->GetAchievementsSave()));

    const std::string old = ReadFile(file);
    const int failed = engine::FileStore::FailedWrites().count;
    // Only the next write fails; the one made later by the coin event goes through.
    engine::FileStore::FailNextWrites(1);
    AchievementEvents::GameEnded(GameOf("Pipes", {{0, false}, {1, true}}), 2);
    // The popup comes from the progress in memory, so it appears although nothing reached the
    // disk.
    EXPECT_EQ(Shown(AchievementEvents::FirstWin), 1);
    EXPECT_EQ(engine::FileStore::FailedWrites().count, failed + 1);
    EXPECT_EQ(ReadFile(file), old) << "the failed write left the old file whole";
    // Each save writes the complete progress, not just what changed, which is how the win lost
    // from disk is recovered here.
    AchievementEvents::CoinsChanged(10);  // the next save carries the game's unlocks too
    EXPECT_EQ(AchievementsManager::Parse(ReadFile(file)).Get(AchievementEvents::FirstWin)->status,
              AchievementStatus::Unlocked);
}

} // namespace
