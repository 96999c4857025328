#pragma once
// Loading a seat's character avatar, shared by the minigames' pawns and the boards' walkers.
#include <memory>
#include <string>

#include "core/Players.h"
#include "core/avatar/Avatar.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace Quorrel::Frolix::General::Common {

// The character's avatar under `anchor`. A character without an avatar key or a load that fails
// logs an error and gets a plain look (its face, or a disc of the seat colour), so the seat
// plays on and the set-up never hangs.
engine::Routine LoadAvatar(std::string characterId, engine::Ref<engine::Transform> anchor, Enums::Players colour,
                           std::shared_ptr<engine::Ref<Avatar>> out);
Avatar* MakePlainAvatar(engine::Transform* anchor, Enums::Players colour, const std::string& characterId);

} // namespace Quorrel::Frolix::General::Common
