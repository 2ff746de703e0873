#pragma once
// Local stand-in for a mobile local-notification service: channels and notifications, the
// schedule kept in a JSON file (the profile folder's notifications.json), so it survives the
// game being closed as a real service's would. A scheduled notification whose time has come
// counts as shown (in the tray) until it is cancelled. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/LocalTime.h"

namespace eng {

class Clock;

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 2 low, 3 default, 4 high
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<int64_t> vibrationPattern;
    int lockScreenVisibility = 0;
    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    int id = 0;  // given by the service
    std::string channelId;
    std::string title;
    std::string text;
    WallTime fireTime{};
};

class LocalNotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";

    // Loads the file (a missing one is an empty schedule; an unreadable one is moved aside as
    // .corrupt and the schedule starts empty). `clock` may be null: the system clock.
    LocalNotificationService(std::filesystem::path file, const Clock* clock = nullptr);

    // Registers or replaces a channel.
    void RegisterChannel(const NotificationChannel& channel);
    // Schedules the notification on a registered channel; returns its id, or -1 (with a
    // warning) when the channel is unknown.
    int SendNotification(LocalNotification notification, const std::string& channelId);
    void CancelAllScheduledNotifications();
    void CancelAllDisplayedNotifications();

    // Moves the notifications whose time has come to the shown ones; returns how many.
    int DeliverDue();
    std::vector<LocalNotification> Scheduled();
    std::vector<LocalNotification> Displayed();
    const std::vector<NotificationChannel>& Channels() const { return channels_; }

    const std::filesystem::path& path() const { return file_; }
    // The last write of the file succeeded (a failure is logged once per failing streak).
    bool saved() const { return saved_; }

private:
    WallTime Now() const;
    void Load();
    void Save();

    std::filesystem::path file_;
    const Clock* clock_;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    std::vector<LocalNotification> displayed_;
    int nextId_ = 1;
    bool saved_ = true;
};

}  // namespace eng
