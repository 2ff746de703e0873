#include "game/services/TarvoNativeSdk.h"

#include <fstream>
#include <system_error>

#include "engine/platform/social/NativeBridge.h"
#include "game/core/Tarvo.h"
#include "game/services/Base64.h"

namespace {

bool IsJpeg(const std::string& bytes) {
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

void SavePicture(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Tarvo::LogError("Sharing: cannot write " + temp.string());
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Tarvo::LogError("Sharing: cannot write " + path.string() + ": " + ec.message());
        return;
    }
    Tarvo::Log("Sharing: picture saved to " + path.string());
}

}  // namespace

void RegisterTarvoNativeSdk(eng::NativeBridge& bridge, const std::filesystem::path& picturePath) {
    bridge.Register(kTarvoNativeClass, "Init", [](const std::vector<std::string>&) { Tarvo::Log("Sharing ready"); });
    bridge.Register(kTarvoNativeClass, "ShareMe", [picturePath](const std::vector<std::string>& args) {
        const auto bytes = args.empty() ? std::nullopt : Base64Decode(args[0]);
        if (!bytes || !IsJpeg(*bytes)) {
            Tarvo::LogWarning("Sharing: the picture is not base64 JPEG data; nothing shared");
            return;
        }
        SavePicture(picturePath, *bytes);
    });
}
