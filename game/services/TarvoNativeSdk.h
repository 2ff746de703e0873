#pragma once
// The desktop side of the maker's native sharing class "com.qz.tarvo.sdk.TARVO_SDK": "Init"
// readies it; "ShareMe(base64Jpeg, text)" stands in for the system share sheet by saving the
// picture to `picturePath` in the profile folder (the path is ours, never taken from the call).
#include <filesystem>

namespace eng {
class NativeBridge;
}

inline constexpr const char* kTarvoNativeClass = "com.qz.tarvo.sdk.TARVO_SDK";

void RegisterTarvoNativeSdk(eng::NativeBridge& bridge, const std::filesystem::path& picturePath);
