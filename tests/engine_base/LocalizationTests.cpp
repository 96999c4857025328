/*
 * Checks text lookup by locale, and then the loading of asset files that such tables come from.
 * The localization fixture writes small string tables into the test folder; the tests choose a
 * locale, look up keys and fill patterns with variables. Lookup goes from the selected table to
 * the English one and ends at the key itself. The choice, the loaded tables and the system
 * language are static state, so tests call Reset when they need the choice or the files to be read
 * again. The asset tests cover finding the root folder, refusing keys that point outside it, and
 * failing without touching the caller's output.
 */
#include "tests/engine_base/BaseTest.h"

namespace engine::testing {
namespace {

class LocalizationTest : public BaseTest {
protected:
    void SetUp() override {
        BaseTest::SetUp();
        // English alone has menu.back and only_en. The fallback tests depend on these gaps in the
        // other tables, so adding the keys there would empty those tests of meaning.
        WriteFile(dir / "assets/strings/en.json", R"({
            "title": "Frolix",
            "UI": {"play": "Play", "coins": "{0} coins", "menu": {"back": "Back"}},
            "Games": {"result": "{score} points in {time}", "only_en": "English only"}
        })");
        WriteFile(dir / "assets/strings/ru.json", R"({
            "title": "Фроликс",
            "UI": {"play": "Играть", "coins": "{0} монет"},
            "Games": {"result": "{score} очков за {time}"}
        })");
        WriteFile(dir / "assets/strings/zh-Hans.json", R"({"UI": {"play": "玩"}})");
        WriteFile(dir / "assets/strings/notes.txt", "not a table");
        // No table exists for "de" at this point, so a test that changes nothing starts on the
        // English fallback.
        Localization::SetSystemLanguage("de");
    }
};

TEST_F(LocalizationTest, LocalesAreTheTableFilesSorted) {
    EXPECT_EQ(Localization::AvailableLocales(), (std::vector<std::string>{"en", "ru", "zh-Hans"}));
}

TEST_F(LocalizationTest, FirstLocaleComesFromStoredChoiceThenSystemThenFallback) {
    EXPECT_EQ(Localization::SelectedLocale(), "en");  // German system: fallback

    // The locale has been chosen by the query above. Reset drops that choice, so that the next
    // query decides again from the new system language.
    Localization::Reset();
    Localization::SetSystemLanguage("ru");
    EXPECT_EQ(Localization::SelectedLocale(), "ru");

    Localization::Reset();
    Localization::SetSystemLanguage("zh-Hant");  // same language, other script: nearest table
    EXPECT_EQ(Localization::SelectedLocale(), "zh-Hans");

    Localization::Reset();
    Localization::SetSystemLanguage("ru");
    // The system language would give "ru" here, so getting "en" shows that the stored choice is
    // asked first.
    Preferences::SetString(Localization::PreferenceKey, "en");
    EXPECT_EQ(Localization::SelectedLocale(), "en");
}

TEST_F(LocalizationTest, LooksUpTablesNestedKeysAndTheDefaultTable) {
    EXPECT_EQ(Localization::Get("", "title"), "Frolix");
    EXPECT_EQ(Localization::Get("UI", "play"), "Play");
    // The dot steps into a nested object: menu is found inside UI, and back inside menu.
    EXPECT_EQ(Localization::Get("UI", "menu.back"), "Back");
    EXPECT_TRUE(Localization::Has("Games", "only_en"));
    EXPECT_FALSE(Localization::Has("Games", "nothing"));
}

TEST_F(LocalizationTest, PerTableFilesJoinTheirLocaleUnderTheFileName) {
    WriteFile(dir / "assets/strings/en/Race.json", R"({"label": "Race", "tips": {"tap": "Tap to run"}})");
    // One unreadable table file must not spoil its neighbours: Race and the main English table are
    // still expected to answer below.
    WriteFile(dir / "assets/strings/en/Broken.json", "{ not json");
    WriteFile(dir / "assets/strings/ru/Race.json", R"({"label": "Гонка"})");
    Localization::Reset();
    // The folders en and ru add tables to locales that already exist. They do not add second
    // entries to the list.
    EXPECT_EQ(Localization::AvailableLocales(), (std::vector<std::string>{"en", "ru", "zh-Hans"}));
    EXPECT_EQ(Localization::Get("Race", "tips.tap"), "Tap to run");
    EXPECT_EQ(Localization::Get("UI", "play"), "Play");  // the main table is still there
    ASSERT_TRUE(Localization::SelectLocale("ru"));
    EXPECT_EQ(Localization::Get("Race", "label"), "Гонка");
    // The Russian Race file has no tips, so the fallback to English also works key by key inside a
    // table that comes from its own file.
    EXPECT_EQ(Localization::Get("Race", "tips.tap"), "Tap to run");
}

TEST_F(LocalizationTest, MissingTextFallsBackToEnglishThenToTheKey) {
    ASSERT_TRUE(Localization::SelectLocale("ru"));
    EXPECT_EQ(Localization::Get("UI", "play"), "Играть");
    EXPECT_EQ(Localization::Get("Games", "only_en"), "English only");
    EXPECT_EQ(Localization::Get("Games", "nowhere"), "nowhere");
    EXPECT_EQ(Localization::Get("Games", "nowhere"), "nowhere");
    // The two keys are only_en, absent from the Russian table, and nowhere, absent from both.
    // Asking for nowhere a second time adds nothing.
    EXPECT_EQ(Logged(LogLevel::Warning), 2);  // once per missing key, not per call
}

TEST_F(LocalizationTest, SelectingALocaleRaisesTheEventAndStoresTheChoice) {
    std::vector<std::string> events;
    Localization::OnLocaleChanged.Subscribe([&](const std::string& code) {
        // The handler looks up text itself, and the recorded entry must hold the Russian word. The
        // new locale therefore has to be in force before the event is raised.
        events.push_back(code + ":" + Localization::Get("UI", "play"));
    });
    EXPECT_TRUE(Localization::SelectLocale("ru"));
    EXPECT_TRUE(Localization::SelectLocale("ru"));  // no change, no event
    // A refused code must leave the selection, the event list and the stored preference as they
    // were, which the next three checks confirm.
    EXPECT_FALSE(Localization::SelectLocale("xx"));
    EXPECT_EQ(Localization::SelectedLocale(), "ru");
    EXPECT_EQ(events, std::vector<std::string>{"ru:Играть"});
    EXPECT_EQ(Preferences::GetString(Localization::PreferenceKey), "ru");
}

TEST_F(LocalizationTest, FormatsNamedAndPositionalVariables) {
    SmartArgs args;
    // Add fills the positions in order, so {0} is 3, {1} is 2.5 and {2} is 0.1f. The float must
    // print as 0.1, without the extra digits it would show if widened to a double.
    args.Set("score", 12).Set("time", "1:05").Add(3).Add(2.5).Add(0.1f);
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"{score} points in {time}", "12 points in 1:05"},
        {"{0} + {1} + {2}", "3 + 2.5 + 0.1"},
        {"{0:00}:{score:000}", "03:012"},
        {"{1:0.00} {1:F1} {0:D3}", "2.50 2.5 003"},
        {"{{score}} {unknown} {9}", "{score} {unknown} {9}"},
        {"open { brace", "open { brace"},
        {"", ""},
    };
    // Zeros in a format set the least number of digits, so 3 with 00 gives 03 and 12 with 000
    // gives 012. Doubled braces become single ones, and a placeholder without a value, such as
    // {9}, stays in the text as written.
    for (const auto& c : cases) EXPECT_EQ(Localization::Format(c.pattern, args), c.expected) << c.pattern;
    // The minus sign does not count towards the width: -5 is padded to 05 and then gets its sign.
    EXPECT_EQ(Localization::Format("{0:00}", {-5}), "-05");
    // -0.04 rounds to zero at one decimal place, and a rounded zero must not keep the minus sign.
    EXPECT_EQ(Localization::Format("{0:0.0}", {-0.04}), "0.0");
    // Variables named "0" and "1" win over positional arguments, as the level list sets them.
    SmartArgs named;
    named.Set("0", 4).Set("1", 30).Add(99);
    EXPECT_EQ(Localization::Format("{0}-{1}", named), "4-30");
}

TEST_F(LocalizationTest, GetWithVariablesFormatsTheTranslatedPattern) {
    ASSERT_TRUE(Localization::SelectLocale("ru"));
    SmartArgs args;
    args.Set("score", 5).Set("time", "0:42");
    EXPECT_EQ(Localization::Get("Games", "result", args), "5 очков за 0:42");
    EXPECT_EQ(Localization::Get("UI", "coins", {250}), "250 монет");
}

TEST_F(LocalizationTest, UnreadableTableIsLoggedAndFallsBack) {
    WriteFile(dir / "assets/strings/de.json", "{ broken");
    // A locale can be selected although its file does not parse. The damage shows as a logged
    // error, and the text comes from English.
    ASSERT_TRUE(Localization::SelectLocale("de"));
    EXPECT_EQ(Localization::Get("UI", "play"), "Play");
    EXPECT_GE(Logged(LogLevel::Error), 1);
}

TEST_F(LocalizationTest, SystemLanguageNames) {
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"ru", "Russian"}, {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"zh-Hans", "ChineseSimplified"},
                 {"zh-Hant", "ChineseTraditional"}, {"pt-BR", "Portuguese"}, {"xx", "Unknown"}};
    // The script decides between the two Chinese names, while the region in pt-BR makes no
    // difference. An unlisted code gets a name too, not an empty text.
    for (const auto& c : cases) {
        Localization::SetSystemLanguage(c.code);
        EXPECT_EQ(Localization::SystemLanguageName(), c.name) << c.code;
    }
}

class AssetsTest : public BaseTest {};

TEST_F(AssetsTest, RootComesFromSetterThenEnvironment) {
    EXPECT_EQ(Assets::Root(), dir / "assets");
    // An empty path takes back the root that was set, so the next query has to find one by itself.
    Assets::SetRoot({});
    const char* env = std::getenv("FROLIX_ASSETS");
    // The result depends on the machine running the test, so both cases are accepted. A variable
    // that is set but empty counts as not set.
    if (env && *env) EXPECT_EQ(Assets::Root(), std::filesystem::path(env));
    else EXPECT_FALSE(Assets::Root().empty());
}

TEST_F(AssetsTest, LoadsJsonByKeyWithFolders) {
    WriteFile(dir / "assets/catalogues/DataLevels.json", R"({"b": 1, "a": 2})");
    nlohmann::ordered_json j;
    ASSERT_TRUE(Assets::LoadJson("catalogues/DataLevels", j));
    // The ordered JSON type keeps the order of the file, so "b" comes first. A plain
    // nlohmann::json would sort the keys and give "a".
    EXPECT_EQ(j.begin().key(), "b");
    EXPECT_EQ(Assets::Path("catalogues/DataLevels.json"), dir / "assets/catalogues/DataLevels.json");
}

TEST_F(AssetsTest, RefusesKeysThatLeaveTheRoot) {
    // The file really exists one level above the root. A load that followed "../secret" would
    // therefore succeed, so its failure comes from the refusal and not from a missing file.
    WriteFile(dir / "secret.json", "{}");
    for (const char* key : {"../secret", "a/../../secret", "/etc/passwd", "..", "", "a\\b"}) {
        nlohmann::json j;
        EXPECT_FALSE(Assets::IsSafeKey(key)) << key;
        EXPECT_FALSE(Assets::LoadJson(key, j)) << key;
        EXPECT_TRUE(Assets::Path(key).empty()) << key;
    }
    EXPECT_TRUE(Assets::IsSafeKey("strings/en"));
    // Six refused keys at two errors each make twelve, which fits one from LoadJson and one from
    // Path, with IsSafeKey answering silently.
    EXPECT_EQ(Logged(LogLevel::Error), 12);
}

TEST_F(AssetsTest, MissingOrBrokenAssetIsAClearError) {
    // The starting value 1 is a marker. It must survive both failed loads, so callers can put
    // defaults in the output beforehand.
    nlohmann::json j = 1;
    EXPECT_FALSE(Assets::LoadJson("DataCharacters", j));
    EXPECT_TRUE(LogContains("DataCharacters"));
    WriteFile(dir / "assets/Broken.json", "{\"a\":");
    EXPECT_FALSE(Assets::LoadJson("Broken", j));
    EXPECT_TRUE(LogContains("not valid JSON"));
    EXPECT_EQ(j, 1);
    std::string text;
    EXPECT_FALSE(Assets::ReadText("nothing.txt", text));
    // One error for each failure: the missing JSON, the broken JSON and the missing text file.
    EXPECT_EQ(Logged(LogLevel::Error), 3);
}

} // namespace
} // namespace engine::testing
