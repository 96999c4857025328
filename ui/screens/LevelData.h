#pragma once
// One tile of the level choice: a catalogue minigame as the list shows it, with its tick.
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Localization.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::UI::Screens {

struct LevelData {
    std::string id;
    std::string icon;   // sprite key
    engine::LocalText label;  // follows the language
    engine::Vec2i time;
    bool available = true;
    bool isNew = false;
    engine::Event<bool> selectedChanged;  // listeners of the tick

    bool Selected() const { return _selected; }
    // A different value is stored and then told to the listeners.
    void SetSelected(bool selected) {
        if (selected == _selected) return;
        _selected = selected;
        selectedChanged.Invoke(selected);
    }
    void SetSelectedWithoutCallback(bool selected) { _selected = selected; }

private:
    bool _selected = false;
};

} // namespace Quorrel::Frolix::UI::Screens
