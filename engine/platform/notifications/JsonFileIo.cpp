/*
 * Reads and writes small JSON files through folder_files, turning a failed parse into an error
 * text instead of an exception.
 */
#include "engine/platform/notifications/JsonFileIo.h"

#include <system_error>

#include "engine/platform/FolderFiles.h"

namespace eng {

JsonFileRead ReadJsonFile(const std::filesystem::path& file) {
    JsonFileRead out;
    std::string text;
    if (!folder_files::Read(file, text, out.missing, out.error, 8u << 20)) {
        if (out.missing) out.error.clear();
        return out;
    }
    out.value = nlohmann::json::parse(text, nullptr, false);
    // With exceptions off, a failed parse yields a discarded value; resetting it lets callers test
    // value alone.
    if (out.value->is_discarded()) {
        out.value.reset();
        out.error = "not valid JSON";
    }
    return out;
}

bool WriteJsonFileAtomic(const std::filesystem::path& file, const nlohmann::json& value, std::string& error) {
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default handler would throw
    // from dump.
    const std::string text = value.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return folder_files::Replace(file, text, 0644, /*durable=*/true, error);
}

void SetAsideUnreadable(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::rename(file, file.string() + ".corrupt", ec);
}

}  // namespace eng
