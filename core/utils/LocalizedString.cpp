/*
 * Converts string references between JSON and memory; the local variables are neither read nor
 * written.
 */
#include "core/utils/LocalizedString.h"

#include "core/utils/JsonRead.h"

namespace Quorrel::Frolix::General::Common {

void from_json(const nlohmann::json& j, LocalizedString& s) {
    if (j.is_string()) {
        const auto text = j.get<std::string>();
        // Only the first slash splits: "menu/title/long" gives table "menu" and entry
        // "title/long", while plain "title" clears the table, which selects the default one.
        const auto slash = text.find('/');
        if (slash == std::string::npos) {
            s.table.clear();
            s.entry = text;
        } else {
            s.table = text.substr(0, slash);
            s.entry = text.substr(slash + 1);
        }
        return;
    }
    Json::Read(j, "table", s.table);
    Json::Read(j, "entry", s.entry);
}

void to_json(nlohmann::json& j, const LocalizedString& s) { j = nlohmann::json{{"table", s.table}, {"entry", s.entry}}; }

} // namespace Quorrel::Frolix::General::Common
