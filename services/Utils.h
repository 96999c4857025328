#pragma once
// The tools' own small state files (the advertising manager's "ads"): compact JSON, scrambled
// unit by unit with the settings' key, written through a temporary file while the previous
// version is kept as a backup.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Quorrel::MobileTools {

class Utils {
public:
    using Json = nlohmann::ordered_json;

    // The data folder + "/SaveFiles".
    static std::filesystem::path SaveFolderPath();

    // folder/name.json, written via folder/name_temp.json; the old folder/name.json becomes
    // folder/name_backup.json. Failures are logged here; nothing is thrown to the caller.
    static void SaveToFile(const Json& data, const std::filesystem::path& folderPath, const std::string& filename);
    // The file's JSON, none when there is nothing to read. A missing main file falls back to the
    // backup (a save that stopped between its two renames); an unreadable one is moved aside.
    static std::optional<Json> LoadSaveFile(const std::filesystem::path& folderPath, const std::string& filename);

    // XOR of every UTF-16 unit of the (UTF-8) text with the low 16 bits of the key; the same
    // call unscrambles. This is obfuscation, not security: anyone with the key reads the file. Units that end up as lone surrogates are kept through the UTF-8 form.
    static std::string EncryptDecrypt(const std::string& inText, int key);

    // Compact JSON, members in their order, strings escaped. With addQuoteEscapes the whole text
    // is escaped for use inside a quoted string. Throws std::invalid_argument for a null value.
    static std::string ConvertToJsonString(const Json& data, bool addQuoteEscapes);

    // Members of a loaded node: a missing member, or one of another kind, reads as 0 or false.
    static int GetInt(const Json& node, const std::string& member);
    static bool GetBool(const Json& node, const std::string& member);

    // Tests: the next save throws when it reaches this step (3 temp write, 4 backup, 5 rename).
    static void FailNextSaveAtStep(int step) { _failAtStep = step; }

private:
    static inline int _failAtStep = 0;
};

} // namespace Quorrel::MobileTools
