/*
 * Runs the real DataManager and GameManager without a screen and checks how catalogue loading, its
 * failures and the count of pending loads behave. A test adds a DataManager to a new object, which
 * raises GameManager's AsyncCount at once, then steps frames until the load ends and reads the
 * catalogues through getters that give null until then. The count has to come back to 0 on
 * success, on failure and when the loader is destroyed midway. Further tests cover GameManager's
 * own state, a Challenge built from the loaded catalogues, and the first choice of language.
 */
#include <fstream>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "engine/core/Time.h"
#include "services/ToolsSettings.h"
#include "tests/core/CoreTest.h"

namespace {

using namespace Quorrel::Frolix::General::Common;
using Quorrel::MobileTools::ToolsSettings;

class ManagersTest : public CoreTest {
protected:
    // Adding the component is enough to begin the load, so a test that needs its own assets must
    // write them and set the asset root before calling this.
    DataManager* MakeDataManager() {
        auto* go = engine::GameObject::Create("DataManager");
        return go->AddComponent<DataManager>();
    }
    // The assets folder must exist already, since a file stream creates no directories and a
    // failed open passes silently here. The temporary stream closes at the end of the statement,
    // so the text is on disk when this returns.
    void WriteAsset(const std::string& key, const std::string& text) {
        std::ofstream(Dir() / "assets" / (key + ".json")) << text;
    }
};

TEST_F(ManagersTest, CataloguesLoadHeadlessWithNoError) {
    auto* data = MakeDataManager();
    auto* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->AsyncCount(), 1) << "raised before the first wait";
    EXPECT_EQ(data->GetCharacters(), nullptr);
    Frames(5);
    EXPECT_EQ(game->AsyncCount(), 0);
    ASSERT_NE(data->GetCharacters(), nullptr);
    ASSERT_NE(data->GetLevels(), nullptr);
    ASSERT_NE(data->GetPuzzles(), nullptr);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);

    const auto& characters = *data->GetCharacters();
    EXPECT_GE(characters.groups.size(), 8u);
    ASSERT_NE(characters.GetCharacterGroup("dinos"), nullptr);
    for (const auto& g : characters.groups) {
        EXPECT_GE(g.ids.size(), 2u) << g.id;
        EXPECT_LE(g.ids.size(), 4u) << g.id;
        ASSERT_NE(characters.GetCharacter(g.defaultId), nullptr) << g.id;
        for (const auto& id : g.ids) {
            const auto* c = characters.GetCharacter(id);
            ASSERT_NE(c, nullptr) << id;
            // Compares addresses, not contents. The lookup gives one group per id, so an id listed
            // in two groups would fail in one of them.
            EXPECT_EQ(characters.GetCharacterGroupByCharacter(id), &g) << "one group per look: " << id;
            EXPECT_EQ(c->icon, "face/" + id);
            // Free, or priced from 100 to 1000 inclusive: a cost of 50 fails.
            EXPECT_TRUE(c->cost == 0 || (c->cost >= 100 && c->cost <= 1000)) << id;
        }
    }
    const auto& puzzles = *data->GetPuzzles();
    ASSERT_EQ(puzzles.puzzles.size(), 3u);
    for (const auto& p : puzzles.puzzles) {
        EXPECT_FALSE(p.scenes.empty()) << p.id;
        EXPECT_GT(p.prize, 0) << p.id;
    }
}

TEST_F(ManagersTest, CatalogueTextsExistInBothLanguages) {
    auto* data = MakeDataManager();
    Frames(5);
    for (const char* locale : {"en", "ru"}) {
        ASSERT_TRUE(engine::Localization::SelectLocale(locale));
        for (const auto& p : data->GetPuzzles()->puzzles)
            for (const auto* text : {&p.label, &p.description, &p.tutorial})
                EXPECT_TRUE(engine::Localization::Has(text->table, text->entry)) << locale << " " << text->entry;
        for (const auto& g : data->GetCharacters()->groups)
            EXPECT_TRUE(engine::Localization::Has("Characters", g.id)) << locale << " " << g.id;
    }
    // Relies on the loop above ending with "ru", which is still the selected locale here.
    EXPECT_EQ(data->GetPuzzles()->GetLabel("ludo"), "Лудо");
}

TEST_F(ManagersTest, FailedLoadIsLoggedAndTheCountStillDrops) {
    std::filesystem::create_directories(Dir() / "assets");
    // Valid JSON, but the cost is text where a number is needed, so the characters record cannot
    // be read and its getter stays null.
    WriteAsset("DataCharacters", R"({"groups":[],"characters":[{"id":"x","cost":"expensive"}]})");
    WriteAsset("DataLevels", R"({"levels":[]})");
    // DataPuzzles is missing.
    engine::Assets::SetRoot(Dir() / "assets");
    ToolsSettings::Instance()->debugMode = ToolsSettings::DebugMode::Enabled;
    std::vector<std::string> errors;
    // The sink holds a reference to the local list, so it has to be removed before the test
    // returns.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    auto* data = MakeDataManager();
    Frames(5);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(GameManager::Instance()->AsyncCount(), 0);
    EXPECT_EQ(data->GetCharacters(), nullptr);
    ASSERT_NE(data->GetLevels(), nullptr) << "an empty minigame list is a catalogue";
    // An empty list is a third state beside null and filled: the catalogue exists, yet Loaded()
    // answers false.
    EXPECT_FALSE(data->GetLevels()->Loaded());
    EXPECT_EQ(data->GetPuzzles(), nullptr);
    auto has = [&](const std::string& line) { return std::find(errors.begin(), errors.end(), line) != errors.end(); };
    EXPECT_TRUE(has("[DataManager] Async Operation Handle for CharactersData not Succeeded and empty"));
    EXPECT_TRUE(has("[DataManager] Async Operation Handle for PuzzlesData not Succeeded and empty"));
}

TEST_F(ManagersTest, OnlyThePersistentInstanceLoads) {
    auto* go = engine::GameObject::Create("temp");
    // Outside such a build block the component starts loading as soon as it is added. The block
    // lets the flag be cleared first, and then no load starts by itself.
    engine::World::BeginBuild();
    auto* data = go->AddComponent<DataManager>();
    data->dontDestroyOnLoad = false;
    engine::World::EndBuild();
    Frames(5);
    EXPECT_EQ(data->GetCharacters(), nullptr);
    // A direct call still loads with the flag off; the flag holds back just the automatic start.
    data->LoadData();
    Frames(5);
    EXPECT_NE(data->GetCharacters(), nullptr);
}

TEST_F(ManagersTest, DestroyedLoaderStillLowersTheCount) {
    auto* data = MakeDataManager();
    auto* game = GameManager::Instance();
    EXPECT_EQ(game->AsyncCount(), 1);
    // No frame has run since the load began, so the object goes while its load is pending. A count
    // left at 1 would look like a load that never ends.
    engine::World::Destroy(&data->gameObject());
    Frames(2);
    EXPECT_EQ(game->AsyncCount(), 0);
}

TEST_F(ManagersTest, GameManagerWakesAtSixtyFramesAndKeepsTheChallenge) {
    auto* game = GameManager::Instance();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(game->IsDontDestroyOnLoad());
    EXPECT_EQ(game->GetChallenge(), nullptr);
    game->SetChallenge(Challenge(Challenge::Type::Tournament));
    ASSERT_NE(game->GetChallenge(), nullptr);
    EXPECT_EQ(game->GetChallenge()->type, Challenge::Type::Tournament);
    // GetRewarded gives the live list by reference, which is why IsRewarded sees the new entry.
    game->GetRewarded().push_back("cat-black");
    EXPECT_TRUE(game->IsRewarded("cat-black"));
    EXPECT_FALSE(game->IsRewarded("cat-white"));

    std::vector<GameManager::SceneState> seen;
    game->OnSceneLoad.Subscribe([&](GameManager::SceneState s) { seen.push_back(s); });
    game->OnSceneLoad.Invoke(GameManager::SceneState::Menu);
    EXPECT_EQ(seen, (std::vector<GameManager::SceneState>{GameManager::SceneState::Menu}));
    // Pins the numbers behind the names, so reordering the enum fails here.
    EXPECT_EQ(int(GameManager::SceneState::None), -1);
    EXPECT_EQ(int(GameManager::SceneState::Game), 3);
}

TEST_F(ManagersTest, ChallengeReadsTheRunningCatalogues) {
    auto* data = MakeDataManager();
    Frames(5);
    Challenge c(Challenge::Type::Puzzle);
    c.AddPlayer("dino-green", Quorrel::Frolix::General::Enums::Players::Red, false);
    // One seat was added by hand; filling up with bots brings the total to four.
    c.ApplyBots();
    EXPECT_EQ(c.players.size(), 4u);
    c.CreatePuzzle(*data->GetPuzzles()->GetPuzzle("cosmos"), false);
    // No catalogue is passed, unlike in the board tests. CreatePuzzle must run first, as it is
    // what sets c.puzzle.
    c.puzzle->Prepare(c);
    EXPECT_EQ(c.puzzle->GetPlayers().size(), 4u);
    EXPECT_EQ(c.puzzle->sceneIndex, 0);
}

TEST_F(ManagersTest, FirstLanguageFromTheSystem) {
    struct Row {
        const char* system;
        const char* stored;  // null: nothing stored
    };
    // The region is ignored after either separator, as "ru-RU" and "be_BY" show. Systems in "de"
    // or "en-US" store nothing at all, which differs from storing "en".
    for (const Row& row : {Row{"uk", "ru"}, Row{"ru-RU", "ru"}, Row{"be_BY", "ru"}, Row{"zh-Hans", "en"},
                           Row{"zh-Hant", "en"}, Row{"zh", "en"}, Row{"de", nullptr}, Row{"en-US", nullptr}}) {
        // A stored choice is never replaced, as the end of this test shows, so a key left by the
        // previous row would hide the result of this one.
        engine::Preferences::DeleteKey("selected-locale");
        GameManager::ChooseFirstLanguage(row.system);
        if (row.stored)
            EXPECT_EQ(engine::Preferences::GetString("selected-locale"), row.stored) << row.system;
        else
            EXPECT_FALSE(engine::Preferences::HasKey("selected-locale")) << row.system;
    }
    engine::Preferences::SetString("selected-locale", "en");
    GameManager::ChooseFirstLanguage("ru");
    EXPECT_EQ(engine::Preferences::GetString("selected-locale"), "en") << "a stored choice stays";
}

} // namespace
