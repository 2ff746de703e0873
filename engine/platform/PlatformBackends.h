#pragma once
// The platform's real backends for the stored settings and the web requests: files and
// libcurl on the desktop, the browser's storage and fetch in the web build.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebRequests.h"

namespace eng {

// The stored settings kept in `folder` (created when missing).
std::unique_ptr<SettingsStore> OpenSettingsStore(const std::filesystem::path& folder);
// `userAgent` names the application to the servers; the browser sends its own instead.
std::unique_ptr<WebRequests> CreateWebRequests(const std::string& userAgent);

}  // namespace eng
