/*
 * Schedules the come-back reminders and cancels them. A pause clears what is there and schedules
 * anew, while start and resume only clear. `title` and `body` hold the message in use: SetMessages
 * draws them from the list, and CreateTimedNotification calls it again for each reminder, so the
 * three may differ or repeat.
 */
#include "game/services/LocalNotificationManager.h"

#include <chrono>

#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/notifications/LocalNotificationService.h"
#include "game/core/Tarvo.h"
#include "game/services/ServiceSettings.h"

namespace {

eng::LocalNotificationService* Service() {
    return eng::Engine::Current() ? eng::GetService<eng::LocalNotificationService>() : nullptr;
}

// Prefers the engine's clock and falls back to the system's. There is no engine test here: the one
// caller gets this far only after Service has returned a service.
eng::WallTime Now() {
    const auto* clock = eng::GetService<eng::Clock>();
    return clock ? clock->Now() : std::chrono::system_clock::now();
}

// An index outside the list gives an empty text, which covers an empty list as well as titles and
// bodies of different lengths.
std::string TextAt(const std::vector<std::string>& texts, int i) {
    if (i < 0 || static_cast<size_t>(i) >= texts.size()) return {};
    return texts[static_cast<size_t>(i)];
}

}  // namespace

LocalNotificationManager::LocalNotificationManager() : messages(ServiceSettings::Current().pushMessages) {}

void LocalNotificationManager::Start() {
    ClearNotification();
    SetMessages();
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
    // Clearing on pause as well keeps two pauses in a row from leaving six reminders scheduled
    // instead of three.
    ClearNotification();
    if (!paused) {
        Tarvo::Log("cancel All Notifications");
        return;
    }
    Tarvo::Log("setOneDay Notification");
    SetOneDayNotificaiton();
}

void LocalNotificationManager::RequestAuthorization() { requestAuthorizationCount = requestAuthorizationCount + 1; }

void LocalNotificationManager::SetMessages() {
    const int count = static_cast<int>(messages.pushNotificationProperty.Title().size());
    // The index is drawn over the titles and used for both lists, so title i stays with body i.
    // With no titles the title comes out empty whatever the draw gives.
    const int i = eng::Random::Shared().Range(0, count);
    title = GetitleMessage(i);
    body = GetBodyMessage(i);
}

void LocalNotificationManager::SetNotification(const std::string& newTitle, const std::string& newBody) {
    title = newTitle;
    body = newBody;
}

void LocalNotificationManager::SetOneDayNotificaiton() {
    // Tests the texts already held, such as those from the draw in Start; without a title or a
    // body nothing is scheduled.
    if (title.empty() || body.empty()) return;
    CreateTimedNotification(24);
    CreateTimedNotification(48);
    CreateTimedNotification(72);
}

void LocalNotificationManager::CreateTimedNotification(int hour) {
    // Comes before the service lookup, so `title` and `body` change even when there is no service
    // to send them.
    SetMessages();
    auto* service = Service();
    if (!service) return;
    eng::NotificationChannel channel;
    channel.id = ANDROID_CHANNEL_ID;
    channel.name = "Tarvo Channel";
    channel.description = "This channel for Tarvo Games";
    channel.importance = 4;  // high
    // The notification below names its channel by id, so the channel is registered before anything
    // is sent to it.
    service->RegisterChannel(channel);

    eng::LocalNotification notification;
    notification.title = title;
    notification.text = body;
    notification.fireTime = Now() + std::chrono::hours(hour);
    service->SendNotification(notification, ANDROID_CHANNEL_ID);
}

void LocalNotificationManager::ClearNotification() {
    if (auto* service = Service()) {
        service->CancelAllScheduledNotifications();
        service->CancelAllDisplayedNotifications();
    }
}

std::string LocalNotificationManager::GetitleMessage(int i) const { return TextAt(messages.pushNotificationProperty.Title(), i); }

std::string LocalNotificationManager::GetBodyMessage(int i) const { return TextAt(messages.pushNotificationProperty.Body(), i); }
