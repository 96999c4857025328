/*
 * Checks how the save helpers scramble, write, back up and recover a small JSON file, with a fresh
 * folder for each case. A save goes through a _temp file and two renames, which move the present
 * main file to _backup and the new one into its place. A load reads the main file and turns to the
 * backup when that one is missing or unreadable. The cases look at the files themselves as well as
 * the loaded values, after normal saves, forced failures and damage done by hand.
 */
#include "services/Utils.h"

#include <stdexcept>

#include "engine/base/FileStore.h"
#include "tests/services/ServicesFixture.h"

namespace {

using namespace Quorrel::MobileTools;
using Json = Utils::Json;
namespace fs = std::filesystem;

class ToolSaveFileTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Read after the base SetUp, which points the data folder at this case's own directory.
        folder = Utils::SaveFolderPath();
    }
    // The suffix is empty for the main file; "_backup" gives ads_backup.json.
    fs::path File(const std::string& suffix) const { return folder / ("ads" + suffix + ".json"); }
    // The order of insertion matters because cases compare exact text, with consent_status written
    // before age.
    static Json Ads(int consent, int age) {
        Json data = Json::object();
        data["consent_status"] = consent;
        data["age"] = age;
        return data;
    }
    // Unscrambles the file's text directly, without the recovery done by LoadSaveFile, so a case
    // sees what is really on disk. The scrambling is its own inverse, so the same call and key
    // undo it.
    std::string Plain(const fs::path& path) const {
        std::string text;
        engine::FileStore::ReadText(path, text);
        return Utils::EncryptDecrypt(text, ToolsSettings::Instance()->saveFileKey);
    }
    // Finds the files that a load has set aside by the mark in their names, as the rest of the
    // name is not fixed. The folder must exist, or directory_iterator throws.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(e.path());
        return found;
    }

    fs::path folder;
};

TEST_F(ToolSaveFileTest, FolderIsSaveFilesInTheDataFolder) { EXPECT_EQ(folder, dir / "SaveFiles"); }

TEST_F(ToolSaveFileTest, ScramblingTwiceGivesTheTextBack) {
    const std::string texts[] = {"", R"({"consent_status":1,"age":21})", "Привет, мир", "emoji \xF0\x9F\x8E\xB2 die", "tab\tnul"};
    // The listed numbers run from 7 bits to 17 (0x1D800 is 120832, above 65535), so the round trip
    // is also tried with keys wider than a byte and wider than 16 bits.
    for (int key : {ToolsSettings::DefaultSaveFileKey, 0x7F, 0x3FF, 0xABCD, 0x1D800}) {
        for (const auto& text : texts) {
            const std::string scrambled = Utils::EncryptDecrypt(text, key);
            // Empty text has nothing to change, so only the round trip applies to it.
            if (!text.empty()) {
                EXPECT_NE(scrambled, text);
            }
            EXPECT_EQ(Utils::EncryptDecrypt(scrambled, key), text) << key << " " << text;
        }
    }
}

TEST_F(ToolSaveFileTest, AdsFileIsCompactJsonBeforeScrambling) {
    Utils::SaveToFile(Ads(1, 21), folder, "ads");
    EXPECT_EQ(Plain(File("")), R"({"consent_status":1,"age":21})");
    const auto node = Utils::LoadSaveFile(folder, "ads");
    ASSERT_TRUE(node);
    EXPECT_EQ(Utils::GetInt(*node, "consent_status"), 1);
    EXPECT_EQ(Utils::GetInt(*node, "age"), 21);
    // Absent keys read as 0 and false instead of failing.
    EXPECT_EQ(Utils::GetInt(*node, "missing"), 0);
    EXPECT_FALSE(Utils::GetBool(*node, "missing"));
}

TEST_F(ToolSaveFileTest, JsonWriterEscapesStrings) {
    Json data = Json::object();
    data["name"] = "say \"hi\"\\ok\n";
    data["list"] = Json::array({1, true, "x"});
    data["nested"] = Json::object({{"f", 1.5}});
    const std::string text = Utils::ConvertToJsonString(data, false);
    EXPECT_EQ(text, R"({"name":"say \"hi\"\\ok\n","list":[1,true,"x"],"nested":{"f":1.5}})");
    EXPECT_EQ(Json::parse(text), data);
    // With true the quotes are escaped as well, so the text can be placed inside another string
    // literal.
    EXPECT_EQ(Utils::ConvertToJsonString(Ads(1, 21), true), R"({\"consent_status\":1,\"age\":21})");
    // A null value is refused with an exception, not written as null.
    EXPECT_THROW(Utils::ConvertToJsonString(Json::object({{"n", nullptr}}), false), std::invalid_argument);

    Utils::SaveToFile(data, folder, "ads");
    EXPECT_EQ(Utils::LoadSaveFile(folder, "ads"), data);
}

// The backup stays one save behind: after 1/21 and then 2/12, the main file holds 2/12 and the
// backup 1/21.
TEST_F(ToolSaveFileTest, SavingTwiceKeepsTheFirstAsBackup) {
    Utils::SaveToFile(Ads(1, 21), folder, "ads");
    Utils::SaveToFile(Ads(2, 12), folder, "ads");
    EXPECT_EQ(Plain(File("_backup")), R"({"consent_status":1,"age":21})");
    EXPECT_EQ(Plain(File("")), R"({"consent_status":2,"age":12})");
    EXPECT_FALSE(fs::exists(File("_temp")));
}

TEST_F(ToolSaveFileTest, MissingMainFileFallsBackToTheBackup) {
    // With neither file present the result is empty, not a node of defaults.
    EXPECT_FALSE(Utils::LoadSaveFile(folder, "ads"));
    Utils::SaveToFile(Ads(1, 21), folder, "ads");
    Utils::SaveToFile(Ads(2, 12), folder, "ads");
    fs::remove(File(""));  // a save that stopped between its two renames
    const auto node = Utils::LoadSaveFile(folder, "ads");
    ASSERT_TRUE(node);
    EXPECT_EQ(Utils::GetInt(*node, "consent_status"), 1);
}

// Each round starts with 2/12 in the main file and 1/21 in the backup, then makes a third save
// fail at one step. The main file must end as 2/12 each time. At steps 3 and 4 the backup is
// untouched; at step 5 the main file had already been moved over it, so bringing it back leaves no
// backup.
TEST_F(ToolSaveFileTest, FailedSaveRestoresTheBackupOnlyWhenItMovedTheMainFile) {
    struct Case {
        int step;
        const char* main;    // main file after the failed third save
        const char* backup;  // backup after it
    };
    const Case cases[] = {
        {3, R"({"consent_status":2,"age":12})", R"({"consent_status":1,"age":21})"},  // the newest stays in place
        {4, R"({"consent_status":2,"age":12})", R"({"consent_status":1,"age":21})"},
        {5, R"({"consent_status":2,"age":12})", ""},  // moved away, then brought back
    };
    for (const auto& c : cases) {
        fs::remove_all(folder);
        Utils::SaveToFile(Ads(1, 21), folder, "ads");
        Utils::SaveToFile(Ads(2, 12), folder, "ads");
        // Cleared because every round logs the same path, and a line from an earlier one would
        // satisfy the check below.
        lines.clear();
        Utils::FailNextSaveAtStep(c.step);
        Utils::SaveToFile(Ads(3, 30), folder, "ads");
        EXPECT_EQ(Plain(File("")), c.main) << c.step;
        // An empty string here means that the backup must not exist at all, not that it is an
        // empty file.
        if (*c.backup) {
            EXPECT_EQ(Plain(File("_backup")), c.backup) << c.step;
        } else {
            EXPECT_FALSE(fs::exists(File("_backup"))) << c.step;
        }
        EXPECT_FALSE(fs::exists(File("_temp"))) << c.step;
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "An exception occured while saving to " + File("").string())) << c.step;
    }
}

// The write fails before anything is renamed. The old main file is therefore still in place, and
// no backup has been made from it.
TEST_F(ToolSaveFileTest, WriteFailureMidFileLeavesTheOldFileWhole) {
    Utils::SaveToFile(Ads(1, 21), folder, "ads");
    engine::FileStore::FailNextWrites(1);
    Utils::SaveToFile(Ads(2, 12), folder, "ads");
    EXPECT_EQ(Plain(File("")), R"({"consent_status":1,"age":21})");
    EXPECT_FALSE(fs::exists(File("_backup")));
}

TEST_F(ToolSaveFileTest, UnreadableMainFileIsMovedAsideAndTheBackupRead) {
    Utils::SaveToFile(Ads(1, 21), folder, "ads");
    Utils::SaveToFile(Ads(2, 12), folder, "ads");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(File(""), std::ios::trunc) << "garbage";
    const auto node = Utils::LoadSaveFile(folder, "ads");
    ASSERT_TRUE(node);
    EXPECT_EQ(Utils::GetInt(*node, "consent_status"), 1);
    ASSERT_EQ(Aside().size(), 1u);
    std::string kept;
    engine::FileStore::ReadText(Aside()[0], kept);
    EXPECT_EQ(kept, "garbage");

    // Nothing readable at all: none, and both files kept aside.
    std::ofstream(File("_backup"), std::ios::trunc) << "junk";
    // The main file was already moved aside by the first load. This one finds only the damaged
    // backup and moves that too, making two.
    EXPECT_FALSE(Utils::LoadSaveFile(folder, "ads"));
    EXPECT_EQ(Aside().size(), 2u);
}

} // namespace
