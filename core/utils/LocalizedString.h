#pragma once
// A reference to one entry of a string table, with its own local variables (the designer-set
// result patterns carry variables such as "score" or "time").
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Localization.h"

namespace Quorrel::Frolix::General::Common {

struct LocalizedString {
    std::string table;  // "" is the default table
    std::string entry;
    engine::SmartArgs variables;

    LocalizedString() = default;
    LocalizedString(std::string table, std::string entry) : table(std::move(table)), entry(std::move(entry)) {}

    bool IsEmpty() const { return entry.empty(); }
    // The text in the current language with the local variables.
    // An unset reference reads as empty text rather than as a missing key.
    std::string GetLocalizedString() const {
        return entry.empty() ? std::string() : engine::Localization::Get(table, entry, variables);
    }
    // The same for a label, which then follows the language.
    engine::LocalText Local() const {
        return entry.empty() ? engine::LocalText() : engine::LocalText(table, entry, variables);
    }
};

// Stored as {"table": ..., "entry": ...}, or as "table/entry" text.
void from_json(const nlohmann::json& j, LocalizedString& s);
void to_json(nlohmann::json& j, const LocalizedString& s);

} // namespace Quorrel::Frolix::General::Common
