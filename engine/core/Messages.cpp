/*
 * Delivers a named call by finding the object through the World and offering the call to its
 * components in list order. A component that returns false passes it on; the first true ends the
 * search.
 */
#include "engine/core/Messages.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace engine {

bool Messages::Send(const std::string& objectName, const std::string& method, const std::string& message) {
    GameObject* go = World::Find(objectName);
    if (!go) {
        Log::Warningf("Message {} for '{}' dropped: no such active object", method, objectName);
        return false;
    }
    for (auto& c : go->components())
        if (auto* target = dynamic_cast<MessageTarget*>(c.get()))
            if (target->ReceiveMessage(method, message)) return true;
    Log::Warningf("Message {} for '{}' dropped: no component takes it", method, objectName);
    return false;
}

} // namespace engine
