/*
 * Tracks the progress of a fixed list of achievements, taken from the settings, and keeps it in a
 * JSON object of id to percent. The constructor merges stored progress into that list;
 * ReportProgress raises it and saves, but only after Authenticate has succeeded.
 */
#include "engine/platform/social/SocialService.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/notifications/JsonFileIo.h"

namespace eng {

SocialService::SocialService(std::filesystem::path file, Settings settings)
    : file_(std::move(file)), settings_(std::move(settings)) {
    // Every known achievement starts at zero, so the early returns below still leave a complete
    // list.
    for (const auto& id : settings_.achievementIds) achievements_.push_back({id, 0.0});
    JsonFileRead read = ReadJsonFile(file_);
    if (read.missing) return;
    if (!read.value || !read.value->is_object()) {
        Log::WarningF("social progress {} cannot be read ({}); kept aside", file_.string(),
                      read.error.empty() ? "not a JSON object" : read.error);
        SetAsideUnreadable(file_);
        return;
    }
    // Walks the known ids, not the file: stored ids that are not in the settings are ignored, and
    // a value that is not a number leaves zero.
    for (auto& a : achievements_) {
        auto it = read.value->find(a.id);
        if (it != read.value->end() && it->is_number()) a.percentCompleted = it->get<double>();
    }
}

void SocialService::Authenticate(const std::function<void(bool)>& callback) {
    authenticated_ = settings_.signInSucceeds;
    if (callback) callback(authenticated_);
}

void SocialService::LoadAchievements(const std::function<void(const std::vector<SocialAchievement>&)>& callback) {
    static const std::vector<SocialAchievement> kNone;
    if (callback) callback(authenticated_ ? achievements_ : kNone);
}

void SocialService::ReportProgress(const std::string& id, double percent, const std::function<void(bool)>& callback) {
    auto it = std::find_if(achievements_.begin(), achievements_.end(), [&](const auto& a) { return a.id == id; });
    // NaN has to be refused here, since clamp would pass it through.
    const bool ok = authenticated_ && it != achievements_.end() && std::isfinite(percent);
    if (ok) {
        // With 40 stored, a report of 25 keeps 40, and a report of 130 becomes 100.
        it->percentCompleted = std::max(it->percentCompleted, std::clamp(percent, 0.0, 100.0));
        Save();
    }
    if (callback) callback(ok);
}

double SocialService::ProgressOf(const std::string& id) const {
    for (const auto& a : achievements_)
        if (a.id == id) return a.percentCompleted;
    return 0.0;
}

void SocialService::Save() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& a : achievements_) j[a.id] = a.percentCompleted;
    std::string error;
    if (!WriteJsonFileAtomic(file_, j, error)) Log::ErrorF("social progress {} cannot be written: {}", file_.string(), error);
}

}  // namespace eng
