/*
 * Binds the two platform factories to their browser implementations, handing the caller sole
 * ownership; the string given to CreateWebRequests is not used.
 */
#include "engine/platform/PlatformBackends.h"
#include "engine/platform/web/BrowserSettingsStore.h"
#include "engine/platform/web/FetchWebRequests.h"

namespace eng {

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::filesystem::path& folder) {
    return std::make_unique<BrowserSettingsStore>(folder);
}

std::unique_ptr<WebRequests> CreateWebRequests(const std::string&) { return std::make_unique<FetchWebRequests>(); }

}  // namespace eng
