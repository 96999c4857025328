/*
 * Fills named variables into a caller's LocalizedString and looks its text up through one shared
 * helper. The overloads differ only in the variables they set: these stay in the caller's string
 * and show up in its later reads too, whereas the positional arguments last for a single lookup.
 */
#include "core/utils/LocalizeExtension.h"

namespace Quorrel::Frolix::General::Common {

namespace {
std::string Text(const LocalizedString& s, std::initializer_list<engine::SmartValue> arguments) {
    // A copy, because adding to s.variables itself would pile up another set of positional
    // arguments on every call.
    engine::SmartArgs args = s.variables;
    for (const auto& a : arguments) args.Add(a);
    return engine::Localization::Get(s.table, s.entry, args);
}
} // namespace

std::string LocalizeExtension::GetLocalizedStringEx(LocalizedString& s, const std::string& name, int value,
                                                    std::initializer_list<engine::SmartValue> arguments) {
    s.variables.Set(name, value);
    return Text(s, arguments);
}

std::string LocalizeExtension::GetLocalizedStringEx(LocalizedString& s,
                                                    const std::vector<std::pair<std::string, int>>& values,
                                                    std::initializer_list<engine::SmartValue> arguments) {
    // Every pair goes in before the one lookup, so a pattern using several variables never appears
    // half filled.
    for (const auto& [name, value] : values) s.variables.Set(name, value);
    return Text(s, arguments);
}

std::string LocalizeExtension::GetLocalizedStringEx(LocalizedString& s, const std::string& name,
                                                    const std::string& value,
                                                    std::initializer_list<engine::SmartValue> arguments) {
    s.variables.Set(name, value);
    return Text(s, arguments);
}

} // namespace Quorrel::Frolix::General::Common
