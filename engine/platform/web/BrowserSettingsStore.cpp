/*
 * Holds settings in memory and stores them as one record file in a folder that the page syncs to
 * the browser's persistent storage. Load fills the values at construction; Flush writes them when
 * they are dirty and then asks for a sync. The visibility listener flushes when the page is
 * hidden, and the destructor flushes a last time.
 */
#include "engine/platform/web/BrowserSettingsStore.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/SettingsRecord.h"
#include "engine/platform/web/BrowserPage.h"

namespace eng {

BrowserSettingsStore::BrowserSettingsStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) Log::ErrorF("settings: cannot create {}: {}", folder_.string(), ec.message());
    Load();
    // Whatever is still pending goes out before the page may be frozen or closed.
    visibilityListener_ = web::AddVisibilityListener([this](bool hidden) {
        // Showing the page again needs no write. When hidden, the sync is requested even if Flush
        // had nothing to write.
        if (!hidden) return;
        Flush();
        web::PersistStorage();
    });
}

BrowserSettingsStore::~BrowserSettingsStore() {
    // The listener captures this, so it must be gone before the object is.
    web::RemoveVisibilityListener(visibilityListener_);
    Flush();
}

void BrowserSettingsStore::Load() {
    const std::filesystem::path path = folder_ / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // a first start
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    SettingsRecordRead record = ReadSettingsRecord(text.str());
    std::string problem = std::move(record.problem);
    // A single value that is not a string rejects the whole record, and the first such key is
    // named in the log.
    if (problem.empty() && !record.notStrings.empty())
        problem = "the value of " + record.notStrings.front().first + " is not a string";
    if (problem.empty()) {
        values_ = std::move(record.values);
    } else {
        std::filesystem::path aside = folder_ / (std::string(kFileName) + ".corrupt-" + SettingsRecordStamp());
        // If the stamped name is taken, -2, -3 and so on are appended until a free one is found,
        // so an earlier kept record is not replaced.
        for (int n = 2; std::filesystem::exists(aside); ++n)
            aside = folder_ / (std::string(kFileName) + ".corrupt-" + SettingsRecordStamp() + "-" + std::to_string(n));
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        Log::ErrorF("settings: {} is unreadable ({}); kept as {}{}", path.string(), problem, aside.filename().string(),
                    ec ? " failed: " + ec.message() : "");
        if (!ec) web::PersistStorage();
    }
}

bool BrowserSettingsStore::Flush() {
    if (!dirty_) return true;
    // On failure dirty_ stays set, so the next Flush tries again.
    if (!Write(WriteSettingsRecord(values_))) return false;
    dirty_ = false;
    web::PersistStorage();
    return true;
}

// The whole record into a temporary file, then renamed over the old one: the folder never
// holds half a record, whenever the sync to IndexedDB happens to copy it.
bool BrowserSettingsStore::Write(const std::string& text) {
    const std::filesystem::path temp = folder_ / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered text out so that a write error shows in the stream state before the
        // rename; the enclosing block then closes the file.
        out.flush();
        if (!out) {
            Log::ErrorF("settings: cannot write {}", temp.string());
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, folder_ / kFileName, ec);
    if (ec) {
        Log::ErrorF("settings: cannot replace {}: {}", (folder_ / kFileName).string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace eng
