#pragma once
// Result texts with localised variables: set a local variable of the designer-set string, then
// read its text in the current language with the extra positional arguments.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/LocalizedString.h"

namespace Quorrel::Frolix::General::Common {

struct LocalizeExtension {
    static std::string GetLocalizedStringEx(LocalizedString& localizedString, const std::string& name, int value,
                                            std::initializer_list<engine::SmartValue> arguments = {});
    static std::string GetLocalizedStringEx(LocalizedString& localizedString,
                                            const std::vector<std::pair<std::string, int>>& values,
                                            std::initializer_list<engine::SmartValue> arguments = {});
    static std::string GetLocalizedStringEx(LocalizedString& localizedString, const std::string& name,
                                            const std::string& value,
                                            std::initializer_list<engine::SmartValue> arguments = {});
    static std::string GetLocalizedStringEx(LocalizedString& localizedString, const std::string& name,
                                            const char* value, std::initializer_list<engine::SmartValue> arguments = {}) {
        return GetLocalizedStringEx(localizedString, name, std::string(value), arguments);
    }
};

} // namespace Quorrel::Frolix::General::Common
