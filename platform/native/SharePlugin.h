#pragma once
// The share plug-in: records what would have gone to the share sheet and answers through the message bridge
// with "true" or another word, optionally followed by ";" and the chosen app's name.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/native/NativeBridge.h"

namespace platform {

class SharePlugin : public NativePlugin {
public:
    static constexpr const char* kClassName = "com.quorrel.share.SharePlugin";

    struct Share {
        std::string message;
        std::string link;
    };

    SharePlugin();

    // Where the outcome goes: the tools manager's scene object.
    std::string callbackObject = "ToolsManager";
    std::string callbackMethod = "OnShareCompleted";
    // The outcome the simulated sheet gives.
    std::string answer = "true;Frolix";
    // False: shares wait for Answer, as if the player were still in the sheet.
    bool answerAtOnce = true;

    std::vector<Share> Shares() const;
    void ClearShares();
    // Sends `result` for the waiting share; false when none waits.
    bool Answer(const std::string& result);
    bool HasPending() const;

    static std::shared_ptr<SharePlugin> Registered();

private:
    mutable std::mutex mutex_;
    std::vector<Share> shares_;
    bool pending_ = false;
};

} // namespace platform
