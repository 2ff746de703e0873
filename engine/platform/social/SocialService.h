#pragma once
// Local stand-in for a platform social service (sign-in and achievements): one local player,
// a list of known achievements, and the reported progress kept in a JSON file so that it
// carries over between runs. Callbacks run inside the call, on the caller's thread.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct SocialAchievement {
    std::string id;
    double percentCompleted = 0.0;
    bool completed() const { return percentCompleted >= 100.0; }
};

class SocialService {
public:
    struct Settings {
        bool signInSucceeds = true;
        std::vector<std::string> achievementIds;  // the achievements the game has registered
    };

    SocialService(std::filesystem::path file, Settings settings);

    bool IsAuthenticated() const { return authenticated_; }
    void Authenticate(const std::function<void(bool success)>& callback);
    // The known achievements with their progress; empty when not signed in.
    void LoadAchievements(const std::function<void(const std::vector<SocialAchievement>&)>& callback);
    // Fails for an unknown id or when not signed in. Progress never goes down.
    void ReportProgress(const std::string& id, double percent, const std::function<void(bool success)>& callback);

    double ProgressOf(const std::string& id) const;

private:
    void Save();

    std::filesystem::path file_;
    Settings settings_;
    std::vector<SocialAchievement> achievements_;
    bool authenticated_ = false;
};

}  // namespace eng
