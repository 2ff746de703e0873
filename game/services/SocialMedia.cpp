/*
 * Passes pictures to the native sharing class as base64 text. The constructor looks up the bridge
 * once, and without one the sharing calls do nothing.
 */
#include "game/services/SocialMedia.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/LocalFile.h"
#include "engine/platform/social/NativeBridge.h"
#include "game/core/Tarvo.h"
#include "game/services/Base64.h"
#include "game/services/ServiceSettings.h"
#include "game/services/TarvoNativeSdk.h"

SocialMedia::SocialMedia() {
    // The pointer is not looked up again, so a bridge provided later goes unnoticed by this
    // object.
    bridge_ = eng::Engine::Current() ? eng::GetService<eng::NativeBridge>() : nullptr;
    if (bridge_) bridge_->CallStatic(kTarvoNativeClass, "Init");
}

void SocialMedia::ShareMe(const std::string& base64Img) {
    if (bridge_) bridge_->CallStatic(kTarvoNativeClass, "ShareMe", {base64Img, ""});
}

void SocialMedia::Clicked() {
    const std::string picture = BuiltInPicture();
    if (picture.empty()) {
        Tarvo::LogWarning("Sharing: no built-in picture");
        return;
    }
    ShareMe(picture);
}

std::string SocialMedia::BuiltInPicture() {
    const ServiceSettings& s = ServiceSettings::Current();
    if (s.dataDir.empty()) return {};
    // Pictures are read up to a limit of 4 MiB, counted before base64 makes them a third longer.
    const auto read = eng::ReadFileSync((std::filesystem::path(s.dataDir) / s.sharePictureAsset).string(), 4u << 20);
    return read.ok() ? Base64Encode(read.text) : std::string();
}
