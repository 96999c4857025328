#pragma once
// A label's font that follows the language: the font asset per locale, an event that carries it,
// and the component that raises the event when the language changes.
#include <map>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Localization.h"
#include "engine/core/Behaviour.h"

namespace Quorrel::Frolix::General::Common {

// Font asset key per locale; `fallback` for the locales not listed.
struct LocalizedFont {
    std::map<std::string, std::string> perLocale;
    std::string fallback;

    const std::string& ForLocale(const std::string& locale) const {
        auto it = perLocale.find(locale);
        return it == perLocale.end() ? fallback : it->second;
    }
};

using UpdateFontEvent = engine::Event<const std::string&>;

class LocalizedFontEvent : public engine::Behaviour {
public:
    LocalizedFont font;
    UpdateFontEvent OnUpdateAsset;

    void OnEnable() override {
        _subscription = engine::Localization::OnLocaleChanged.Subscribe([this](const std::string& locale) { Raise(locale); });
        Raise(engine::Localization::SelectedLocale());
    }
    void OnDisable() override { engine::Localization::OnLocaleChanged.Unsubscribe(_subscription); }

private:
    void Raise(const std::string& locale) { OnUpdateAsset.Invoke(font.ForLocale(locale)); }
    engine::Subscription _subscription = 0;
};

} // namespace Quorrel::Frolix::General::Common
