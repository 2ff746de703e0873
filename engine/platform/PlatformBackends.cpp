/*
 * Builds the file-based settings store behind the SettingsStore interface, so callers need not
 * know the concrete class; ownership passes to the caller.
 */
#include "engine/platform/PlatformBackends.h"

#include "engine/platform/CurlWebRequests.h"
#include "engine/platform/FileSettingsStore.h"

namespace eng {

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::filesystem::path& folder) {
    return std::make_unique<FileSettingsStore>(folder);
}

std::unique_ptr<WebRequests> CreateWebRequests() { return std::make_unique<CurlWebRequests>(); }

}  // namespace eng
