#pragma once
// One minigame in the catalogue (not the minigame base class Games::Level).
#include <string>
#include <vector>

#include "core/utils/LocalizedString.h"
#include "core/utils/SerializableDate.h"
#include "engine/base/Types.h"

namespace Quorrel::Frolix::General::Data {

struct Level {
    std::string id;            // the id of the minigame's scene
    std::string icon;          // sprite key of the tile icon
    bool canAlone = true;      // one person without bots may play it
    int prize = 0;             // coins recorded when a person wins it
    engine::Vec2i time;        // the duration text's variables "0" and "1"
    Common::LocalizedString label, description, tutorial;
    Common::SerializableDate release;
    std::vector<std::string> scenes;  // scene names of the variants
};

} // namespace Quorrel::Frolix::General::Data
