/*
 * Keeps a map from dialog id to callback and hands each answer to the callback waiting under its
 * id. Show calls return the id, which Close takes as a number and the answer messages carry as
 * decimal text. An entry leaves the map when it is answered or closed, whichever comes first.
 */
#pragma once
// Native one- and two-button dialogs by id. Nothing in the game opens one; the simulated back end
// numbers dialogs 1, 2, 3 ... and answers each with a submit after mockCallbackDelay seconds.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Messages.h"
#include "engine/core/Routine.h"
#include "services/SingletonComponent.h"

namespace Quorrel::MobileTools::NativeDialog {

class DialogManager : public SingletonComponent<DialogManager>, public engine::MessageTarget {
public:
    static constexpr const char* LogTag = "DialogManager";
    float mockCallbackDelay = 1;
    // Off means that no simulated answer comes at all, not that the answer is negative.
    bool mockResult = true;

    int ShowSelect(const std::string& message, const std::string& negative, const std::string& positive,
                   std::function<void(bool)> callback, const std::string& icon = {});
    int ShowSelect(const std::string& title, const std::string& message, const std::string& negative,
                   const std::string& positive, std::function<void(bool)> callback, const std::string& icon);
    int ShowSubmit(const std::string& message, const std::string& submit, std::function<void(bool)> callback,
                   const std::string& icon = {});
    int ShowSubmit(const std::string& title, const std::string& message, const std::string& submit,
                   std::function<void(bool)> callback, const std::string& icon);
    // Gives up on the answer: the callback is released and never called.
    void Close(int id);
    void OnSubmit(const std::string& idStr);
    void OnCancel(const std::string& idStr);
    // Takes "OnSubmit" and "OnCancel" with the id as message, and returns false for other methods.
    bool ReceiveMessage(const std::string& method, const std::string& message) override;

protected:
    void OnInitialize() override;

private:
    int Open(std::function<void(bool)> callback);
    void Answer(const std::string& idStr, bool result);
    engine::Routine MockAnswer(int id);
    // Holds the dialogs still waiting for an answer, including those opened with an empty
    // callback.
    std::map<int, std::function<void(bool)>> _callbacks;
    int _nextId = 1;
};

} // namespace Quorrel::MobileTools::NativeDialog
