#include "core/GameManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/base/Localization.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/core/Time.h"

namespace Quorrel::Frolix::General::Common {

namespace {
// The language part of a locale code: "ru-RU" and "ru_RU" give "ru", "zh-Hans" gives "zh".
std::string_view LanguagePart(std::string_view code) {
    const auto cut = code.find_first_of("-_.@");
    return cut == std::string_view::npos ? code : code.substr(0, cut);
}
} // namespace

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    if (Instance() != this) return;
    engine::Log::Warning("Set TargetFrameRate for Android to 60...");
    engine::Time::SetTargetFrameRate(60);
    ChooseFirstLanguage(engine::Localization::SystemLanguage());
}

bool GameManager::IsRewarded(const std::string& characterId) const {
    return std::find(_rewarded.begin(), _rewarded.end(), characterId) != _rewarded.end();
}

void GameManager::ChooseFirstLanguage(const std::string& systemLanguage) {
    if (engine::Preferences::HasKey(engine::Localization::PreferenceKey)) return;
    const auto language = LanguagePart(systemLanguage);
    constexpr std::array<std::string_view, 3> russian{"ru", "uk", "be"};
    if (std::find(russian.begin(), russian.end(), language) != russian.end())
        engine::Preferences::SetString(engine::Localization::PreferenceKey, "ru");
    else if (language == "zh")
        engine::Preferences::SetString(engine::Localization::PreferenceKey, "en");
}

AsyncLoadScope::AsyncLoadScope() : _manager(GameManager::Instance()) {
    if (_manager) _manager->SetAsyncCount(_manager->AsyncCount() + 1);
}

AsyncLoadScope::~AsyncLoadScope() {
    if (_manager) _manager->SetAsyncCount(_manager->AsyncCount() - 1);
}

} // namespace Quorrel::Frolix::General::Common
