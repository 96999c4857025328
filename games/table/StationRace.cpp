/*
 * Small helpers behind the station race template: they find the object under a touch, the screen
 * slot of a colour, and play the tap buzz. Both lookups pass a missing input on as null, which
 * their callers test.
 */
#include "games/table/StationRace.h"

#include "core/VibrationManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace Quorrel::Frolix::Games::StationRace {

engine::GameObject* ObjectAt(engine::Vec2 point) {
    auto* collider = engine::Physics2D::OverlapPoint(point);
    return collider ? &collider->gameObject() : nullptr;
}

PlayerData* FindPlayerData(UI::Screens::ScreenGame* screen, Players player) {
    return screen ? screen->DataOf(player) : nullptr;
}

void VibrateTap() { General::Common::VibrationManager::Play(General::Common::VibrationType::Tap); }

} // namespace Quorrel::Frolix::Games::StationRace
