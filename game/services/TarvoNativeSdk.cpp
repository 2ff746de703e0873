/*
 * Answers the two native sharing calls on the desktop. "ShareMe" decodes its first argument,
 * checks that it looks like a JPEG and replaces one fixed file. Bad input or a failed write is
 * only logged.
 */
#include "game/services/TarvoNativeSdk.h"

#include "engine/platform/FolderFiles.h"
#include "engine/platform/social/NativeBridge.h"
#include "game/core/Tarvo.h"
#include "game/services/Base64.h"

namespace {

bool IsJpeg(const std::string& bytes) {
    // A JPEG starts with FF D8, and the next marker starts with FF. Only these bytes are checked,
    // not the rest of the image.
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

// `path` is <profile folder>/<subfolder>/<name>; neither the subfolder nor the file is
// followed when it is a symbolic link.
void SavePicture(const std::filesystem::path& path, const std::string& bytes) {
    std::string error;
    // For <profile>/shared/share.jpg this opens <profile>, then "shared" relative to it.
    eng::FolderFd profile = eng::FolderFd::Open(path.parent_path().parent_path(), error);
    eng::FolderFd folder;
    if (profile.ok()) folder = eng::FolderFd::OpenSub(profile.get(), path.parent_path().filename().string(), error);
    if (!folder.ok() ||
        !eng::folder_files::Replace(folder.get(), path.filename().string(), bytes, 0644, /*durable=*/false, error)) {
        Tarvo::LogError("Sharing: cannot write " + path.string() + ": " + error);
        return;
    }
    Tarvo::Log("Sharing: picture saved to " + path.string());
}

}  // namespace

void RegisterTarvoNativeSdk(eng::NativeBridge& bridge, const std::filesystem::path& picturePath) {
    bridge.Register(kTarvoNativeClass, "Init", [](const std::vector<std::string>&) { Tarvo::Log("Sharing ready"); });
    // The path is captured by value because the handler runs long after this function has
    // returned.
    bridge.Register(kTarvoNativeClass, "ShareMe", [picturePath](const std::vector<std::string>& args) {
        const auto bytes = args.empty() ? std::nullopt : Base64Decode(args[0]);
        if (!bytes || !IsJpeg(*bytes)) {
            Tarvo::LogWarning("Sharing: the picture is not base64 JPEG data; nothing shared");
            return;
        }
        SavePicture(picturePath, *bytes);
    });
}
