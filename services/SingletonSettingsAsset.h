#pragma once
// Single-instance base of the settings assets: the asset named after the class, or defaults.
#include <memory>
#include <string>
#include <typeinfo>

#include "services/SettingsAssetUtilities.h"

namespace Quorrel::MobileTools {

namespace detail {
// "ToolsSettings" for Quorrel::MobileTools::ToolsSettings.
std::string ShortTypeName(const std::type_info& type);
} // namespace detail

template <class T>
class SingletonSettingsAsset {
public:
    static T* Instance() {
        if (!_instance) _instance = SettingsAssetUtilities::CreateFromResources<T>(detail::ShortTypeName(typeid(T)));
        return _instance.get();
    }

    // Tests: forget the loaded asset so the next Instance() reads it anew.
    static void ResetInstance() { _instance.reset(); }

private:
    static inline std::unique_ptr<T> _instance;
};

} // namespace Quorrel::MobileTools
