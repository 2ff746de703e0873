#pragma once
// Reminds the player to come back: whenever the application is paused, three local
// notifications are scheduled 24, 48 and 72 hours ahead, each with a title and body drawn from
// the message list; at start and on every resume all of them are cancelled, shown or not.
#include <cstdint>
#include <string>

#include "game/core/SingletonComponent.h"
#include "game/services/PushNotificationMessages.h"

class LocalNotificationManager : public SingletonComponent<LocalNotificationManager> {
public:
    static constexpr const char* ANDROID_CHANNEL_ID = "com.qz.tarvo.sdk.ANDROID";

    LocalNotificationManager();

    std::string title;
    std::string body;
    PushNotificationMessages messages;  // setting (from ServiceSettings)
    int32_t requestAuthorizationCount = 0;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    void RequestAuthorization();
    void SetMessages();
    void SetNotification(const std::string& title, const std::string& body);
    void SetOneDayNotificaiton();
    void CreateTimedNotification(int hour);
    void ClearNotification();
    std::string GetitleMessage(int i) const;
    std::string GetBodyMessage(int i) const;
};
