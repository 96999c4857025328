#pragma once
// The bridge to the device's native classes, simulated: static calls by class and method name with int and
// string arguments, answered by plug-ins registered under their class names, and string messages that a
// plug-in sends back to a method of a scene object by name.
//
// A failed call (unknown class, unknown method or signature, a plug-in that throws) is logged and comes back
// as a failed NativeResult; nothing is thrown to the caller.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using NativeArg = std::variant<int, std::string>;
using NativeArgs = std::vector<NativeArg>;

enum class NativeArgKind { Int, String };

struct NativeResult {
    bool ok = false;
    std::string error;               // why it failed; empty on success
    std::optional<NativeArg> value;  // what the method returned, if anything

    explicit operator bool() const { return ok; }
    static NativeResult Success(std::optional<NativeArg> value = std::nullopt) { return {true, {}, std::move(value)}; }
    static NativeResult Failure(std::string error) { return {false, std::move(error), std::nullopt}; }
};

// "(int, string)", as signatures read in messages.
std::string SignatureText(const std::vector<NativeArgKind>& kinds);
std::string SignatureText(const NativeArgs& args);

// One native class: its static methods, each by name and signature.
class NativePlugin {
public:
    using Method = std::function<NativeResult(const NativeArgs&)>;

    virtual ~NativePlugin() = default;

    // The method of that name whose signature matches the arguments; nullptr when none.
    const Method* FindMethod(std::string_view name, const NativeArgs& args) const;
    bool HasMethod(std::string_view name) const;
    // The signatures defined under `name`: "(int)" or "(int) or (string)"; empty when none.
    std::string SignaturesOf(std::string_view name) const;

protected:
    void Define(std::string name, std::vector<NativeArgKind> signature, Method method);

private:
    struct Entry {
        std::string name;
        std::vector<NativeArgKind> signature;
        Method method;
    };
    std::vector<Entry> methods_;
};

class NativeBridge {
public:
    using MessageSink = std::function<void(const std::string& objectName, const std::string& methodName,
                                           const std::string& message)>;

    // Registers (or replaces) the plug-in answering `className`.
    static void Register(const std::string& className, std::shared_ptr<NativePlugin> plugin);
    static void Unregister(const std::string& className);
    static std::shared_ptr<NativePlugin> Find(const std::string& className);
    template <class T> static std::shared_ptr<T> Find(const std::string& className) {
        return std::dynamic_pointer_cast<T>(Find(className));
    }

    static NativeResult CallStatic(const std::string& className, const std::string& method, const NativeArgs& args = {});

    // The engine installs the sink that finds the object and calls its method; an empty function removes it.
    // The sink is called on the thread that sends, and decides when the message is delivered.
    static void SetMessageSink(MessageSink sink);
    // What plug-ins call to answer the game. False (and logged) when no sink is installed.
    static bool SendMessage(const std::string& objectName, const std::string& methodName, const std::string& message);

    // Handles of native classes open now (each NativeClass counts one until it is released).
    static int OpenHandles();

    // Back to the built-in plug-ins, fresh; other registrations are dropped. The message sink is kept.
    static void Reset();

private:
    friend class NativeClass;
    static void HandleOpened();
    static void HandleReleased();
};

// A handle to one native class, opened by name and released when it goes out of scope (or by Release).
class NativeClass {
public:
    explicit NativeClass(std::string className);
    ~NativeClass();
    NativeClass(const NativeClass&) = delete;
    NativeClass& operator=(const NativeClass&) = delete;
    NativeClass(NativeClass&& other) noexcept;
    NativeClass& operator=(NativeClass&& other) noexcept;

    // False when no plug-in answers the class (logged at open), or after Release.
    bool IsValid() const { return plugin_ != nullptr; }
    const std::string& ClassName() const { return className_; }

    NativeResult CallStatic(const std::string& method, const NativeArgs& args = {}) const;
    void Release();

private:
    std::string className_;
    std::shared_ptr<NativePlugin> plugin_;
    bool open_ = false;
};

} // namespace platform
