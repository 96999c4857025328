/*
 * Simulates dialogs without showing anything: each Show call ends in Open, which stores the
 * callback under a new id and starts a delayed answer. Simulated answers and those arriving
 * through ReceiveMessage meet in Answer, which removes the entry and then calls back, so a
 * callback runs at most once.
 */
#include "services/NativeDialog/DialogManager.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "services/ToolsManager.h"

namespace Quorrel::MobileTools::NativeDialog {

void DialogManager::OnInitialize() { engine::World::DontDestroyOnLoad(&gameObject()); }

int DialogManager::Open(std::function<void(bool)> callback) {
    int id = _nextId++;
    _callbacks[id] = std::move(callback);
    StartRoutine(MockAnswer(id));
    return id;
}

engine::Routine DialogManager::MockAnswer(int id) {
    co_await engine::RealSeconds(mockCallbackDelay);
    // A dialog closed or answered during the delay is no longer in the map, and the check keeps it
    // from causing an "Undefined id" warning. With mockResult off the entry stays until a message
    // or Close removes it.
    if (mockResult && _callbacks.count(id)) OnSubmit(std::to_string(id));
}

int DialogManager::ShowSelect(const std::string& message, const std::string& negative, const std::string& positive,
                              std::function<void(bool)> callback, const std::string& icon) {
    // The empty braces are the title; six arguments select the titled overload.
    return ShowSelect({}, message, negative, positive, std::move(callback), icon);
}
int DialogManager::ShowSelect(const std::string&, const std::string&, const std::string&, const std::string&,
                              std::function<void(bool)> callback, const std::string&) {
    return Open(std::move(callback));
}
int DialogManager::ShowSubmit(const std::string& message, const std::string& submit, std::function<void(bool)> callback,
                              const std::string& icon) {
    return ShowSubmit({}, message, submit, std::move(callback), icon);
}
int DialogManager::ShowSubmit(const std::string&, const std::string&, const std::string&,
                              std::function<void(bool)> callback, const std::string&) {
    return Open(std::move(callback));
}

// Drops the callback without calling it; an unknown id changes nothing.
void DialogManager::Close(int id) { _callbacks.erase(id); }

void DialogManager::Answer(const std::string& idStr, bool result) {
    int id = 0;
    auto [ptr, ec] = std::from_chars(idStr.data(), idStr.data() + idStr.size(), id);
    // from_chars reports bad text through ec and does not throw, so text without a number, a
    // number too large for int and an id already answered all end in the same warning.
    auto it = ec == std::errc() ? _callbacks.find(id) : _callbacks.end();
    if (it == _callbacks.end()) {
        ToolsManager::LogWarning(LogTag, fmt::format("Undefined id: {0}", idStr));
        return;
    }
    // Moved out and erased before the call, so the callback may itself open or close dialogs
    // without disturbing an iterator in use here.
    auto callback = std::move(it->second);
    _callbacks.erase(it);
    if (callback) callback(result);
}

void DialogManager::OnSubmit(const std::string& idStr) { Answer(idStr, true); }
void DialogManager::OnCancel(const std::string& idStr) { Answer(idStr, false); }

bool DialogManager::ReceiveMessage(const std::string& method, const std::string& message) {
    if (method == "OnSubmit") OnSubmit(message);
    else if (method == "OnCancel") OnCancel(message);
    else return false;
    return true;
}

} // namespace Quorrel::MobileTools::NativeDialog
