/*
 * Derives an asset's name from its C++ type by demangling it and dropping the namespaces.
 */
#include "services/SingletonSettingsAsset.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Quorrel::MobileTools::detail {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

} // namespace Quorrel::MobileTools::detail
