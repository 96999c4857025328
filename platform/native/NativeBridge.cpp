/*
 * Routes calls by class and method name to registered plug-ins and carries messages back to one
 * sink. CallStatic looks the plug-in up for each call, while a NativeClass looks it up once and
 * keeps it; both go through Invoke, which picks the overload by argument kinds and turns errors
 * and exceptions into logged failures. The registry's mutex guards the plug-in map and the sink,
 * but is not held while a plug-in method or the sink runs, so these can call the bridge again.
 */
#include "platform/native/NativeBridge.h"

#include <atomic>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "platform/native/AnrManagerPlugin.h"
#include "platform/native/SharePlugin.h"
#include "platform/native/VibrationPlugin.h"

namespace platform {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<NativePlugin>, std::less<>> plugins;
    NativeBridge::MessageSink sink;
    // Atomic because handles are counted without taking the mutex.
    std::atomic<int> openHandles{0};

    // Runs inside the first Reg() call, so a built-in's constructor must not use the bridge: it
    // would re-enter the static's initialisation.
    Registry() { InstallBuiltIns(); }

    void InstallBuiltIns() {
        plugins.clear();
        plugins[VibrationPlugin::kClassName] = std::make_shared<VibrationPlugin>();
        plugins[SharePlugin::kClassName] = std::make_shared<SharePlugin>();
        plugins[AnrManagerPlugin::kClassName] = std::make_shared<AnrManagerPlugin>();
    }
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

NativeResult Fail(std::string error) {
    engine::Log::Errorf("NativeBridge: {}", error);
    return NativeResult::Failure(std::move(error));
}

// The plug-in comes as a bare pointer, so the caller must own a share of it until the call
// returns. Null stands for an unknown class and gives a failure.
NativeResult Invoke(const std::string& className, const NativePlugin* plugin, const std::string& method,
                    const NativeArgs& args) {
    if (!plugin) return Fail(fmt::format("no native class '{}' for the call '{}'", className, method));
    const NativePlugin::Method* fn = plugin->FindMethod(method, args);
    if (!fn) {
        std::string error = fmt::format("no method '{}{}' in '{}'", method, SignatureText(args), className);
        // A known name with the wrong arguments also lists what would fit: calling create with one
        // int gives "no method 'create(int)'" followed by "; it takes (int, int)".
        if (plugin->HasMethod(method)) error += fmt::format("; it takes {}", plugin->SignaturesOf(method));
        return Fail(std::move(error));
    }
    try {
        NativeResult result = (*fn)(args);
        // A failure the plug-in returns itself is logged here and passed on unchanged; Fail would
        // wrap it in a new result.
        if (!result.ok) engine::Log::Errorf("NativeBridge: '{}.{}' failed: {}", className, method, result.error);
        return result;
    } catch (const std::exception& e) {
        return Fail(fmt::format("'{}.{}' threw: {}", className, method, e.what()));
    } catch (...) {
        return Fail(fmt::format("'{}.{}' threw an unknown exception", className, method));
    }
}

const char* KindName(NativeArgKind kind) { return kind == NativeArgKind::Int ? "int" : "string"; }

// Whatever is not an int counts as a string, so another argument kind would need a case here and
// in KindName.
NativeArgKind KindOf(const NativeArg& arg) {
    return std::holds_alternative<int>(arg) ? NativeArgKind::Int : NativeArgKind::String;
}

}  // namespace

// Two ints give "(int, int)" and no arguments give "()".
std::string SignatureText(const std::vector<NativeArgKind>& kinds) {
    std::string out = "(";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (i) out += ", ";
        out += KindName(kinds[i]);
    }
    return out + ")";
}

std::string SignatureText(const NativeArgs& args) {
    std::vector<NativeArgKind> kinds;
    for (const auto& a : args) kinds.push_back(KindOf(a));
    return SignatureText(kinds);
}

// ---- NativePlugin ----

void NativePlugin::Define(std::string name, std::vector<NativeArgKind> signature, Method method) {
    methods_.push_back({std::move(name), std::move(signature), std::move(method)});
}

// Tries the methods in the order they were defined and returns the first whose name, argument
// count and kinds all match; nothing is converted, so an int never fits a string parameter. The
// pointer leads into methods_, so the plug-in must outlive its use.
const NativePlugin::Method* NativePlugin::FindMethod(std::string_view name, const NativeArgs& args) const {
    for (const auto& m : methods_) {
        if (m.name != name || m.signature.size() != args.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < args.size() && match; ++i) match = KindOf(args[i]) == m.signature[i];
        if (match) return &m.method;
    }
    return nullptr;
}

// Ignores the signature, which lets Invoke tell wrong arguments from an unknown name.
bool NativePlugin::HasMethod(std::string_view name) const {
    for (const auto& m : methods_)
        if (m.name == name) return true;
    return false;
}

// Overloads are joined in definition order, as in "(int) or (int, string)"; an unknown name gives
// an empty text.
std::string NativePlugin::SignaturesOf(std::string_view name) const {
    std::string out;
    for (const auto& m : methods_) {
        if (m.name != name) continue;
        if (!out.empty()) out += " or ";
        out += SignatureText(m.signature);
    }
    return out;
}

// ---- NativeBridge ----

void NativeBridge::Register(const std::string& className, std::shared_ptr<NativePlugin> plugin) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    // Registering replaces the plug-in of that name, and a null one removes it.
    if (plugin)
        r.plugins[className] = std::move(plugin);
    else
        r.plugins.erase(className);
}

void NativeBridge::Unregister(const std::string& className) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    r.plugins.erase(className);
}

// Returns a share of ownership, so the plug-in stays alive for the caller even if it is
// unregistered meanwhile.
std::shared_ptr<NativePlugin> NativeBridge::Find(const std::string& className) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.plugins.find(className);
    return it == r.plugins.end() ? nullptr : it->second;
}

NativeResult NativeBridge::CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) {
    // Held for the call, so a concurrent Unregister cannot free the plug-in under it.
    std::shared_ptr<NativePlugin> plugin = Find(className);
    return Invoke(className, plugin.get(), method, args);
}

void NativeBridge::SetMessageSink(MessageSink sink) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    r.sink = std::move(sink);
}

// Returns true once the sink has been called, which says nothing about whether the target object
// handled the message.
bool NativeBridge::SendMessage(const std::string& objectName, const std::string& methodName, const std::string& message) {
    MessageSink sink;
    {
        auto& r = Reg();
        std::lock_guard lock(r.mutex);
        // Copied so that the sink runs unlocked; one that called back into the bridge would
        // otherwise block on this mutex.
        sink = r.sink;
    }
    if (!sink) {
        engine::Log::Errorf("NativeBridge: no message sink, message to '{}.{}' dropped", objectName, methodName);
        return false;
    }
    sink(objectName, methodName, message);
    return true;
}

int NativeBridge::OpenHandles() { return Reg().openHandles.load(); }

// Puts back fresh built-ins and drops all other plug-ins. The sink and the handle count stay as
// they are, and a NativeClass opened earlier keeps its old plug-in.
void NativeBridge::Reset() {
    auto& r = Reg();
    std::map<std::string, std::shared_ptr<NativePlugin>, std::less<>> old;
    {
        std::lock_guard lock(r.mutex);
        // Swap and reinstall share one lock, so no lookup finds the built-ins missing in between.
        old.swap(r.plugins);
        r.InstallBuiltIns();
    }
    // The old plug-ins (a watchdog thread among them) stop here, outside the lock.
    old.clear();
}

void NativeBridge::HandleOpened() { ++Reg().openHandles; }
void NativeBridge::HandleReleased() { --Reg().openHandles; }

// ---- NativeClass ----

NativeClass::NativeClass(std::string className) : className_(std::move(className)) {
    // Kept for the life of the handle, so a later Unregister or Reset does not redirect its calls.
    // If nothing is found the handle stays closed, is not counted, and its calls return a failure.
    plugin_ = NativeBridge::Find(className_);
    if (!plugin_) {
        engine::Log::Errorf("NativeBridge: no native class '{}'", className_);
        return;
    }
    open_ = true;
    NativeBridge::HandleOpened();
}

NativeClass::~NativeClass() { Release(); }

NativeClass::NativeClass(NativeClass&& other) noexcept
    : className_(std::move(other.className_)), plugin_(std::move(other.plugin_)), open_(other.open_) {
    other.plugin_.reset();
    // The open state moves without touching the count: one open handle moved once still counts as
    // 1. Left true here, the source would be released as well and the count would drop twice.
    other.open_ = false;
}

NativeClass& NativeClass::operator=(NativeClass&& other) noexcept {
    // Without this test, assigning a handle to itself would release its own plug-in first.
    if (this != &other) {
        Release();
        className_ = std::move(other.className_);
        plugin_ = std::move(other.plugin_);
        open_ = other.open_;
        other.plugin_.reset();
        other.open_ = false;
    }
    return *this;
}

NativeResult NativeClass::CallStatic(const std::string& method, const NativeArgs& args) const {
    return Invoke(className_, plugin_.get(), method, args);
}

// Can be called repeatedly, since open_ lets only the first call lower the count. Later calls
// through the handle fail as for an unknown class.
void NativeClass::Release() {
    if (open_) NativeBridge::HandleReleased();
    open_ = false;
    plugin_.reset();
}

}  // namespace platform
