#pragma once
// String messages sent to a scene object's method by name (what the native plug-ins answer
// through). A component that takes messages implements MessageTarget.
#include <string>

namespace engine {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    // True when this component has a method of that name.
    virtual bool ReceiveMessage(const std::string& method, const std::string& message) = 0;
};

class Messages {
public:
    // Finds the active object by name and calls the first component that takes the method.
    // False (logged) when no such object or method exists.
    static bool Send(const std::string& objectName, const std::string& method, const std::string& message);
};

} // namespace engine
