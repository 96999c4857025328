#pragma once
// Local notifications, simulated: channels and scheduled notifications are kept in
// "notifications.json" in the data folder, so a test or a person can see what is scheduled.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"

namespace platform {

struct NotificationChannel {
    std::string id, name, description, group;
    int importance = 3;
    bool canBypassDnd = false, canShowBadge = false, enableLights = false, enableVibration = false;
    int lockScreenVisibility = 1;
};

struct ScheduledNotification {
    std::int32_t id = 0;
    std::string channelId, title, text, smallIcon, largeIcon, intentData;
    engine::DateTime fireTime;
    bool autoCancel = true;
    bool displayed = false;  // in the tray rather than waiting for its time
};

class NotificationCenter {
public:
    // While one is open, the stored file is written once, when the last one closes: reminders
    // scheduled together cost one write, with the same final bytes.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static void Initialize();
    static std::optional<NotificationChannel> GetChannel(const std::string& id);
    static void RegisterChannel(const NotificationChannel& channel);
    static std::int32_t Send(ScheduledNotification notification);
    static void Cancel(std::int32_t id);
    static void CancelAllDisplayed();
    static void CancelAllScheduled();
    static std::vector<ScheduledNotification> Scheduled();
    // The intent data of the notification that opened the app, if any.
    static std::optional<std::string> LastIntent();
    static void SetLastIntent(std::optional<std::string> intent);
    // Moves notifications whose time has come into the tray.
    static void Deliver(engine::DateTime now);
    static int ChannelRegistrations();
    static void Reset();
};

} // namespace platform
