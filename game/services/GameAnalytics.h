#pragma once
// The game's way to the game analytics SDK: design events (a name with a number) and
// progression events. Does nothing when the engine has no game analytics service.
#include <string_view>

enum class GAProgressionStatus { Start, Complete, Fail };

class GameAnalytics {
public:
    static void Initialize();
    static void NewDesignEvent(std::string_view eventName, double eventValue);
    static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01);
    static void NewProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                    std::string_view progression02);
};
