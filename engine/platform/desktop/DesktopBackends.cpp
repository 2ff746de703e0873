/*
 * Binds the platform's two factory functions to their desktop choices: settings kept in a file
 * under the given folder, web requests handled by the libcurl implementation.
 */
#include "engine/platform/PlatformBackends.h"

#include "engine/platform/curl/CurlWebRequests.h"
#include "engine/platform/file/FileSettingsStore.h"

namespace eng {

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::filesystem::path& folder) {
    return std::make_unique<FileSettingsStore>(folder);
}

std::unique_ptr<WebRequests> CreateWebRequests(const std::string& userAgent) {
    return std::make_unique<CurlWebRequests>(userAgent);
}

}  // namespace eng
