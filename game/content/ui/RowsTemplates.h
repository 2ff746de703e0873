#pragma once
// The progression screens and their rows, registered under "Prefabs/UI/":
//   GyroMenu            the gyro shop (UIGyroMenu)
//   Rewards             achievements, daily quests and the login calendar in tabs (UIReward)
//   InGameNotification  the banner of a newly claimable quest or achievement
//   Rows/GyroList, Rows/Achievement, Rows/DailyQuest   the list rows
// and the shop's pictures in the ResourceManager: "IM001" (not owned: the Bit coin), "IM087"
// (owned) and one per gyro id, rendered from the gyro's model when a renderer can draw it.
#include <string>

#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"

void RegisterProgressionScreens(eng::Resources& resources);

class ProgressionTemplates {
public:
    static constexpr const char* kGyroRow = "Prefabs/UI/Rows/GyroList";
    static constexpr const char* kAchievementRow = "Prefabs/UI/Rows/Achievement";
    static constexpr const char* kDailyQuestRow = "Prefabs/UI/Rows/DailyQuest";

    static eng::GameObject* BuildGyroMenu(eng::Scene& scene);
    static eng::GameObject* BuildRewards(eng::Scene& scene);
    static eng::GameObject* BuildInGameNotification(eng::Scene& scene);
    static eng::GameObject* BuildGyroRow(eng::Scene& scene);
    static eng::GameObject* BuildAchievementRow(eng::Scene& scene);
    static eng::GameObject* BuildDailyQuestRow(eng::Scene& scene);

    // Puts "IM001", "IM087" and every gyro's picture into the ResourceManager, where missing.
    static void InstallIcons();
    // A gyro's picture: its model rendered at three quarters from above; a drawn disc in the
    // family's colours where nothing can be rendered (headless).
    static eng::SpritePtr GyroIcon(const std::string& gyroId, int size = 192);
    static eng::SpritePtr OwnedIcon(int size = 96);
    static eng::SpritePtr MysteryGyroIcon(int size = 160);
};
