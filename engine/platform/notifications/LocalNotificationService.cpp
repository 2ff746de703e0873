/*
 * Keeps notification channels and two lists of notifications, scheduled and displayed, in memory
 * and mirrors them to one JSON file. The constructor loads that file, and a change made later is
 * followed by a Save of the whole state. No timer runs here: a notification moves from scheduled
 * to displayed when DeliverDue compares its time with the clock, which sending, cancelling and
 * both list getters trigger.
 */
#include "engine/platform/notifications/LocalNotificationService.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/notifications/JsonFileIo.h"

namespace eng {
namespace {

using nlohmann::json;

int64_t ToMillis(WallTime t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
WallTime FromMillis(int64_t ms) { return WallTime(std::chrono::milliseconds(ms)); }

json ChannelToJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", c.importance},
            {"canBypassDnd", c.canBypassDnd},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"vibrationPattern", c.vibrationPattern},
            {"lockScreenVisibility", c.lockScreenVisibility}};
}

NotificationChannel ChannelFromJson(const json& j) {
    NotificationChannel c;
    // The id is required: at() throws when it is missing, and Load then rejects the whole file.
    // The fields below fall back to defaults when absent, but a present value of the wrong type
    // throws as well.
    c.id = j.at("id").get<std::string>();
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.importance = j.value("importance", 3);
    c.canBypassDnd = j.value("canBypassDnd", false);
    c.canShowBadge = j.value("canShowBadge", false);
    c.enableLights = j.value("enableLights", false);
    c.enableVibration = j.value("enableVibration", false);
    c.vibrationPattern = j.value("vibrationPattern", std::vector<int64_t>{});
    c.lockScreenVisibility = j.value("lockScreenVisibility", 0);
    return c;
}

json NotificationToJson(const LocalNotification& n) {
    // Only fireTimeMs is read back; editing fireTimeLocal in the file changes nothing.
    return {{"id", n.id},
            {"channel", n.channelId},
            {"title", n.title},
            {"text", n.text},
            {"fireTimeMs", ToMillis(n.fireTime)},
            {"fireTimeLocal", FormatIsoLocal(n.fireTime)}};  // for a person reading the file
}

LocalNotification NotificationFromJson(const json& j) {
    LocalNotification n;
    n.id = j.at("id").get<int>();
    n.channelId = j.at("channel").get<std::string>();
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.fireTime = FromMillis(j.at("fireTimeMs").get<int64_t>());
    return n;
}

}  // namespace

LocalNotificationService::LocalNotificationService(std::filesystem::path file, const Clock* clock)
    : file_(std::move(file)), clock_(clock) {
    Load();
}

WallTime LocalNotificationService::Now() const {
    return clock_ ? clock_->Now() : std::chrono::system_clock::now();
}

void LocalNotificationService::Load() {
    JsonFileRead read = ReadJsonFile(file_);
    if (read.missing) return;
    std::string error = read.error;
    if (read.value) {
        try {
            const json& j = *read.value;
            // Everything is parsed into locals first, so an exception halfway leaves the members
            // at their empty defaults instead of half a schedule.
            std::vector<NotificationChannel> channels;
            std::vector<LocalNotification> scheduled, displayed;
            for (const auto& c : j.at("channels")) channels.push_back(ChannelFromJson(c));
            for (const auto& n : j.at("scheduled")) scheduled.push_back(NotificationFromJson(n));
            for (const auto& n : j.at("displayed")) displayed.push_back(NotificationFromJson(n));
            nextId_ = std::max(1, j.value("nextId", 1));
            channels_ = std::move(channels);
            scheduled_ = std::move(scheduled);
            displayed_ = std::move(displayed);
            // Ids must stay unique even if the stored counter lags behind the lists: with nextId 3
            // in the file and a displayed notification of id 7, the next id becomes 8.
            for (const auto* list : {&scheduled_, &displayed_})
                for (const auto& n : *list) nextId_ = std::max(nextId_, n.id + 1);
            return;
        } catch (const json::exception& e) {
            error = e.what();
        }
    }
    // Reached when the file could not be read, was not valid JSON, or had the wrong shape. Moving
    // it away matters because the next Save would replace it.
    Log::WarningF("notification schedule {} cannot be read ({}); kept aside, starting empty", file_.string(), error);
    SetAsideUnreadable(file_);
}

void LocalNotificationService::Save() {
    json channels = json::array(), scheduled = json::array(), displayed = json::array();
    for (const auto& c : channels_) channels.push_back(ChannelToJson(c));
    for (const auto& n : scheduled_) scheduled.push_back(NotificationToJson(n));
    for (const auto& n : displayed_) displayed.push_back(NotificationToJson(n));
    const json j = {{"nextId", nextId_}, {"channels", channels}, {"scheduled", scheduled}, {"displayed", displayed}};
    std::string error;
    const bool ok = WriteJsonFileAtomic(file_, j, error);
    // Logs only on the change from success to failure; saved_ starts true, so a first failure is
    // logged and repeats stay quiet until a write succeeds again.
    if (!ok && saved_) Log::ErrorF("notification schedule {} cannot be written: {}", file_.string(), error);
    saved_ = ok;
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it != channels_.end()) {
        if (*it == channel) return;  // registered again as it is: nothing to write
        *it = channel;
    } else {
        channels_.push_back(channel);
    }
    Save();
}

int LocalNotificationService::SendNotification(LocalNotification notification, const std::string& channelId) {
    const bool known = std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; });
    if (!known) {
        Log::WarningF("notification not sent: no channel \"{}\"", channelId);
        return -1;
    }
    // Runs before the new entry is added, so even a notification whose time has already passed is
    // first scheduled and moves to displayed on a later call.
    DeliverDue();
    // Any id or channel the caller put in the notification is overwritten here.
    notification.id = nextId_++;
    notification.channelId = channelId;
    scheduled_.push_back(std::move(notification));
    Save();
    // Save leaves the lists alone, so the last element is still the one just added; the argument
    // itself was moved from.
    return scheduled_.back().id;
}

void LocalNotificationService::CancelAllScheduledNotifications() {
    DeliverDue();  // what has fired already is in the tray, not in the schedule
    // Nothing more to write: if DeliverDue moved anything, it has saved that already.
    if (scheduled_.empty()) return;
    scheduled_.clear();
    Save();
}

void LocalNotificationService::CancelAllDisplayedNotifications() {
    DeliverDue();
    if (displayed_.empty()) return;
    displayed_.clear();
    Save();
}

int LocalNotificationService::DeliverDue() {
    const WallTime now = Now();
    // Due entries go to the front, and both groups keep their order. With now at 100 and fire
    // times 50, 200, 100, the list becomes 50, 100, 200 and firstFuture points at 200, so two are
    // moved; a time equal to now counts as due.
    auto firstFuture = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                             [&](const LocalNotification& n) { return n.fireTime <= now; });
    // Counted before the erase below, which invalidates firstFuture.
    const int moved = static_cast<int>(firstFuture - scheduled_.begin());
    if (moved == 0) return 0;
    displayed_.insert(displayed_.end(), scheduled_.begin(), firstFuture);
    scheduled_.erase(scheduled_.begin(), firstFuture);
    Save();
    return moved;
}

std::vector<LocalNotification> LocalNotificationService::Scheduled() {
    // Reading the list can therefore change both lists and write the file, which is why this
    // getter is not const.
    DeliverDue();
    return scheduled_;
}

std::vector<LocalNotification> LocalNotificationService::Displayed() {
    DeliverDue();
    return displayed_;
}

}  // namespace eng
