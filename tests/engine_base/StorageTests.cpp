/*
 * Checks how data reaches the disk and comes back, from the folder up to the preferences.
 * FileStore replaces whole files, JsonFile puts parsing and the handling of corrupt text on top,
 * and Preferences keeps its values in memory until Save writes them to preferences.json in the
 * data folder. The tests make writes fail on demand, count flushes and damage files by hand. A
 * failed write must leave the old content, and a damaged file must be moved aside and not lost.
 * The folder, the counters and the armed failures are static, so tests compare differences or
 * switch back what they set.
 */
#include <sys/stat.h>

#include "engine/base/JsonFile.h"
#include "tests/engine_base/BaseTest.h"

namespace engine::testing {
namespace {

class StorageTest : public BaseTest {
protected:
    // Every file in the data folder, by name.
    std::vector<std::string> DataFiles() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(DataFolder::Path())) names.push_back(e.path().filename().string());
        // A directory iterator gives names in no fixed order, so they are sorted for the
        // comparisons in the tests.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(StorageTest, DataFolderIsCreatedAndNamesLoseLeadingSlashes) {
    EXPECT_EQ(DataFolder::Path(), dir / "data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
    // Joining a path with an absolute one discards the left side. Without dropping the slash the
    // result would be /settings.json, outside the data folder.
    EXPECT_EQ(DataFolder::File("/settings.json"), dir / "data" / "settings.json");
    std::filesystem::remove_all(dir / "data");
    EXPECT_TRUE(FileStore::WriteAtomic(DataFolder::File("a.json"), "{}"));  // a write brings a vanished folder back
}

TEST_F(StorageTest, DefaultFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied because the pointer from getenv may no longer be valid after setenv
    // changes the variable.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(DataFolder::DefaultPath(), dir / "xdg" / "frolix");
    // A relative value is ignored, and the default must still be an absolute path that ends in the
    // same folder name.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DataFolder::DefaultPath().filename(), "frolix");
    EXPECT_TRUE(DataFolder::DefaultPath().is_absolute());
    // The environment belongs to the whole process. A variable that was absent is removed again,
    // as an empty one would not be the same thing.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

TEST_F(StorageTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const auto path = DataFolder::File("record.json");
    ASSERT_TRUE(FileStore::WriteAtomic(path, "first"));
    ASSERT_TRUE(FileStore::WriteAtomic(path, "second, longer"));
    EXPECT_EQ(ReadFile(path), "second, longer");
    // Exactly one name may be left. A temporary file forgotten beside the record would show up
    // here.
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"record.json"});
    EXPECT_TRUE(FileStore::WriteAtomic(dir / "new" / "nested" / "f.txt", "x"));  // folders made on the way
    // The same bytes again leave the file as it is; other bytes of the same length replace it.
    const auto inode = [&] {
        // The inode number identifies the file behind the name. Replacing the file puts another
        // inode there, so an equal number means that nothing was replaced. A failed stat gives 0.
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    ASSERT_TRUE(FileStore::WriteAtomic(path, "second, longer"));
    EXPECT_EQ(inode(), before);
    ASSERT_TRUE(FileStore::WriteAtomic(path, "second, LONGER"));
    EXPECT_NE(inode(), before);
    EXPECT_EQ(ReadFile(path), "second, LONGER");
}

TEST_F(StorageTest, FailedWriteKeepsTheOldFileWholeAndSaysSo) {
    const auto path = DataFolder::File("record.json");
    const std::string old = std::string(4096, 'a');
    ASSERT_TRUE(FileStore::WriteAtomic(path, old));
    FileStore::FailNextWrites(1);
    // The new content is longer than the old and uses another letter, so a partial overwrite could
    // not pass for the old file.
    EXPECT_FALSE(FileStore::WriteAtomic(path, std::string(8192, 'b')));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"record.json"});
    EXPECT_EQ(Logged(LogLevel::Error), 1);
    EXPECT_TRUE(LogContains("record.json"));
    // Only the asked number of writes fail.
    EXPECT_TRUE(FileStore::WriteAtomic(path, "new"));
    EXPECT_EQ(ReadFile(path), "new");
}

TEST_F(StorageTest, OnlyATemporaryDataFolderSkipsTheFlushesToDisk) {
    // Flushes of one write: the file and its folder, unless the file lies in the temporary folder.
    const struct {
        DataFolder::Lifetime lifetime;
        std::filesystem::path file;
        long long flushes;
    } cases[] = {
        {DataFolder::Lifetime::Kept, dir / "data" / "a.json", 2},
        {DataFolder::Lifetime::Temporary, dir / "data" / "a.json", 0},
        {DataFolder::Lifetime::Temporary, dir / "data" / "cloud" / "b.sav", 0},
        {DataFolder::Lifetime::Temporary, dir / "data2" / "c.json", 2},  // beside it, not in it
        {DataFolder::Lifetime::Temporary, dir / "d.json", 2},
    };
    for (const auto& c : cases) {
        DataFolder::Set(dir / "data", c.lifetime);
        // The counter runs on through the whole process, so only the difference around a single
        // write says anything.
        const auto before = FileStore::Flushes();
        // The text includes the counter so that the second case differs from what the first wrote
        // to a.json. Identical bytes would skip the write and give 0 flushes for the wrong reason.
        EXPECT_TRUE(FileStore::WriteAtomic(c.file, "v" + std::to_string(before)));
        EXPECT_EQ(FileStore::Flushes() - before, c.flushes) << c.file;
    }
    // Another folder, or none set, is kept again.
    DataFolder::Set(dir / "data", DataFolder::Lifetime::Temporary);
    // Reset also forgets the temporary lifetime. The path that cost no flush a moment ago costs
    // two again, one for the file and one for its folder.
    DataFolder::Reset();
    const auto before = FileStore::Flushes();
    EXPECT_TRUE(FileStore::WriteAtomic(dir / "data" / "a.json", "after reset"));
    EXPECT_EQ(FileStore::Flushes() - before, 2);
}

TEST_F(StorageTest, AWriteInATemporaryFolderThatFailsStillLeavesTheOldFileWhole) {
    DataFolder::Set(dir / "data", DataFolder::Lifetime::Temporary);
    const auto path = DataFolder::File("record.json");
    const std::string old(4096, 'a');
    ASSERT_TRUE(FileStore::WriteAtomic(path, old));
    // Earlier tests may have added to this count, so it is noted first and the check below expects
    // exactly one more.
    const int failed = FileStore::FailedWrites().count;
    FileStore::FailNextWrites(1);
    EXPECT_FALSE(FileStore::WriteAtomic(path, std::string(8192, 'b')));
    // Leaving out the flushes must not weaken the replacement itself: the old content stays
    // complete, and no temporary file remains.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"record.json"});
    EXPECT_EQ(FileStore::FailedWrites().count, failed + 1);
    EXPECT_EQ(FileStore::FailedWrites().lastPath, path.string());
}

TEST_F(StorageTest, WriteIntoAFolderThatCannotExistFails) {
    // A regular file takes the place where a folder would be needed, so creating the folder fails
    // whatever the user's rights are.
    WriteFile(dir / "blocker", "a file where a folder should be");
    EXPECT_FALSE(FileStore::WriteAtomic(dir / "blocker" / "x.json", "{}"));
    EXPECT_EQ(Logged(LogLevel::Error), 1);
}

TEST_F(StorageTest, ReadTellsMissingFromPresent) {
    std::string text = "untouched";
    // A missing file has its own status, logs no error and leaves the output alone, so a first
    // start is not reported as a fault.
    EXPECT_EQ(FileStore::Read(dir / "none.txt", text), ReadStatus::Missing);
    EXPECT_EQ(text, "untouched");
    WriteFile(dir / "some.txt", "hello\n");
    EXPECT_TRUE(FileStore::ReadText(dir / "some.txt", text));
    EXPECT_EQ(text, "hello\n");
    EXPECT_EQ(Logged(LogLevel::Error), 0);
}

TEST_F(StorageTest, MoveAsideNeverOverwritesAnEarlierCorruptFile) {
    // The stopped clock gives both moves the same second and so the same stamp, 20250307-090807.
    // The second move is thereby forced to find another name.
    Clock::SetFixed(DateTime::FromParts(2025, 3, 7, 9, 8, 7));
    const auto path = DataFolder::File("personal.json");
    WriteFile(path, "broken one");
    // The returned path is the new place of the file. The caller needs it, as the name can differ
    // from the plain stamped one.
    const auto first = FileStore::MoveAside(path, "test");
    EXPECT_EQ(first.filename(), "personal.json.corrupt-20250307-090807");
    WriteFile(path, "broken two");
    const auto second = FileStore::MoveAside(path, "test");
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), "broken one");
    EXPECT_EQ(ReadFile(second), "broken two");
    EXPECT_FALSE(FileStore::Exists(path));
    EXPECT_EQ(Logged(LogLevel::Error), 2);
}

TEST_F(StorageTest, JsonKeepsKeyOrderThroughSaveAndLoad) {
    nlohmann::ordered_json record;
    record["zeta"] = 1;
    record["alpha"] = "two";
    record["mid"] = nlohmann::ordered_json::array({3, 4});
    // The nested object has its keys out of alphabetical order too, so order has to be kept at
    // each level and not just at the top.
    record["beta"] = {{"y", 1}, {"x", 2}};
    const auto path = DataFolder::File("order.json");
    ASSERT_TRUE(JsonFile::Save(path, record));
    EXPECT_EQ(ReadFile(path), R"({"zeta":1,"alpha":"two","mid":[3,4],"beta":{"y":1,"x":2}})");

    nlohmann::ordered_json back;
    ASSERT_EQ(JsonFile::Load(path, back), JsonLoad::Loaded);
    EXPECT_EQ(back.dump(), record.dump());
    // The third argument is the indent. Without it the text is written on one line, as the check
    // above expects.
    ASSERT_TRUE(JsonFile::Save(path, back, 2));
    // Fourteen characters reach just past the first entry: brace, line break, two spaces, the key
    // in quotes, colon, space, 1 and comma.
    EXPECT_EQ(ReadFile(path).substr(0, 14), "{\n  \"zeta\": 1,");
}

TEST_F(StorageTest, MissingOrBlankJsonMeansDefaultsQuietly) {
    nlohmann::json out = 5;
    EXPECT_EQ(JsonFile::Load(DataFolder::File("none.json"), out), JsonLoad::Missing);
    // A file holding nothing but white space counts as missing, not as corrupt. It is neither
    // logged nor moved aside, and the output keeps its 5.
    WriteFile(DataFolder::File("blank.json"), " \n\t");
    EXPECT_EQ(JsonFile::Load(DataFolder::File("blank.json"), out), JsonLoad::Missing);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(Logged(LogLevel::Error), 0);
    EXPECT_TRUE(FileStore::Exists(DataFolder::File("blank.json")));
}

TEST_F(StorageTest, CorruptJsonIsMovedAsideAndNotOverwritten) {
    const auto path = DataFolder::File("settings.json");
    // The text breaks off inside the word true, as an interrupted write might leave it.
    WriteFile(path, R"({"music": tru)");
    nlohmann::json out;
    EXPECT_EQ(JsonFile::Load(path, out), JsonLoad::Corrupt);
    EXPECT_EQ(Logged(LogLevel::Error), 1);
    EXPECT_FALSE(FileStore::Exists(path));
    // Saving the defaults afterwards leaves the broken text where it was moved.
    ASSERT_TRUE(JsonFile::Save(path, nlohmann::json{{"music", true}}));
    const auto files = DataFiles();
    ASSERT_EQ(files.size(), 2u);
    // rfind with position 0 tests for a prefix. The sorted list puts settings.json before the
    // longer name that begins with it, so the moved file is the second entry.
    EXPECT_EQ(files[1].rfind("settings.json.corrupt-", 0), 0u);
    EXPECT_EQ(ReadFile(DataFolder::File(files[1])), R"({"music": tru)");
}

TEST_F(StorageTest, SavingInvalidUtf8DoesNotThrow) {
    // The byte 0xff cannot occur in UTF-8, and nlohmann's dump throws on it by default. Save has
    // to cope with it and still write text that can be loaded.
    nlohmann::json j = {{"name", std::string("bad \xff byte")}};
    EXPECT_TRUE(JsonFile::Save(DataFolder::File("utf.json"), j));
    nlohmann::json back;
    EXPECT_EQ(JsonFile::Load(DataFolder::File("utf.json"), back), JsonLoad::Loaded);
}

TEST_F(StorageTest, PreferencesRoundTripThroughTheFile) {
    EXPECT_FALSE(Preferences::HasKey("selected-locale"));
    // The second argument answers for a key that is not there. Asking must not create the key.
    EXPECT_EQ(Preferences::GetInt("RawardedCoins", 7), 7);
    Preferences::SetInt("RawardedCoins", 30);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetString("selected-locale", "ru");
    Preferences::SetInt("BlueBotEnable", 1);
    ASSERT_TRUE(Preferences::Save());

    // Dropping the values in memory forces the reads below to come from the file. Without it they
    // would pass even if Save had written nothing.
    Preferences::Reset();  // as at the next start
    EXPECT_EQ(Preferences::GetInt("RawardedCoins"), 30);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
    EXPECT_EQ(Preferences::GetString("selected-locale"), "ru");
    EXPECT_TRUE(Preferences::HasKey("BlueBotEnable"));
    const std::string text = ReadFile(DataFolder::File("preferences.json"));
    // The float is written in its short form. Widened to a double it would read
    // 0.10000000149011612.
    EXPECT_NE(text.find("\"volume\": 0.1"), std::string::npos) << text;
    EXPECT_LT(text.find("RawardedCoins"), text.find("volume"));  // insertion order kept
}

TEST_F(StorageTest, PreferencesOfAnotherTypeAnswerTheDefault) {
    Preferences::SetString("s", "text");
    Preferences::SetInt("i", 3);
    Preferences::SetFloat("f", 2.5f);
    EXPECT_EQ(Preferences::GetInt("s", -1), -1);
    EXPECT_EQ(Preferences::GetString("i", "d"), "d");
    // A stored 2.5 is not cut to 2 but answers the default. The other direction works, as the
    // stored 3 reads as 3.0 in the line below.
    EXPECT_EQ(Preferences::GetInt("f", -1), -1);
    EXPECT_EQ(Preferences::GetFloat("i"), 3.f);
    Preferences::SetInt("s", 4);  // a set replaces the type
    EXPECT_EQ(Preferences::GetInt("s"), 4);
}

TEST_F(StorageTest, PreferencesDeleteAndSaveOnlyWhenChanged) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    EXPECT_FALSE(Preferences::HasKey("a"));
    ASSERT_TRUE(Preferences::Save());
    // Reading the file again shows that the deletion was saved too and not only made in memory.
    Preferences::Reset();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Preferences::HasKey("b"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("b"));
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(ReadFile(DataFolder::File("preferences.json")), "{}");

    // The armed failure acts as a probe: had Save tried to write, it would have returned false.
    FileStore::FailNextWrites(1);
    EXPECT_TRUE(Preferences::Save());  // nothing changed: no write to fail
    // The failure was not used up, so it is taken back here. Otherwise it would hit the next
    // write, wherever that happens.
    FileStore::FailNextWrites(0);
}

TEST_F(StorageTest, CorruptPreferencesStartEmptyAndKeepTheOldFileAside) {
    WriteFile(DataFolder::File("preferences.json"), "[1, 2");
    // The file is read at the first query, so this call finds the damage, moves the file aside and
    // answers the default.
    EXPECT_EQ(Preferences::GetInt("x", 9), 9);
    EXPECT_EQ(Logged(LogLevel::Error), 1);
    Preferences::SetInt("x", 1);
    ASSERT_TRUE(Preferences::Save());
    // One is the moved file and the other the new preferences.json that Save has just written.
    EXPECT_EQ(DataFiles().size(), 2u);

    // Valid JSON that is not an object counts as corrupt too.
    Preferences::Reset();
    // This overwrites the good file saved above. It is then moved aside in its turn, so the count
    // below is two corrupt files and no preferences.json.
    WriteFile(DataFolder::File("preferences.json"), "[1, 2]");
    EXPECT_FALSE(Preferences::HasKey("x"));
    EXPECT_FALSE(FileStore::Exists(DataFolder::File("preferences.json")));
    EXPECT_EQ(DataFiles().size(), 2u);  // both broken files kept, side by side
}

TEST_F(StorageTest, PreferencesFollowTheDataFolder) {
    Preferences::SetInt("k", 1);
    ASSERT_TRUE(Preferences::Save());
    // Changing the folder must also drop the values held in memory. Otherwise k would still be
    // found and could be saved into the other folder.
    DataFolder::Set(dir / "other");
    EXPECT_FALSE(Preferences::HasKey("k"));
    DataFolder::Set(dir / "data");
    EXPECT_EQ(Preferences::GetInt("k"), 1);
}

} // namespace
} // namespace engine::testing
