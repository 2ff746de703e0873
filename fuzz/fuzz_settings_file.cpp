// The stored-settings file, settings.json in the profile folder, as found at start: any bytes
// give a store that either holds the file's string values (a copy of the file kept aside byte for
// byte when some value is not a string) or, for a file that is not a JSON object, starts empty
// with the file kept aside byte for byte. Either way the next save writes
// a record that the next start reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/file/FileSettingsStore.h"
#include "fuzz/FuzzCheck.h"

namespace fs = std::filesystem;

namespace {

fs::path folder;  // one folder for the whole run, emptied before each input

void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    // A memory-backed folder when there is one: every save is synced to disk.
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string pattern = base + "/gyro-fuzz-settings-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        pattern = fs::temp_directory_path().string() + "/gyro-fuzz-settings-XXXXXX";
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    }
    folder = pattern;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    {
        std::ofstream out(folder / eng::FileSettingsStore::kFileName, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FUZZ_CHECK(out.good());
    }

    const nlohmann::json expected = nlohmann::json::parse(bytes, nullptr, false);
    const bool readable = !expected.is_discarded() && expected.is_object();
    const std::string probe = bytes.substr(0, 16);  // may well be invalid UTF-8
    {
        eng::FileSettingsStore store(folder);
        if (readable) {
            bool unusable = false;
            for (const auto& [key, value] : expected.items()) {
                if (value.is_string()) FUZZ_CHECK(store.Get(key) == value.get<std::string>());
                else FUZZ_CHECK(!store.Has(key));
                unusable = unusable || !value.is_string();
            }
            FUZZ_CHECK(store.SetAsidePath().empty() == !unusable);
            if (unusable) FUZZ_CHECK(ReadFile(store.SetAsidePath()) == bytes);
        } else {
            FUZZ_CHECK(!store.SetAsidePath().empty());
            FUZZ_CHECK(ReadFile(store.SetAsidePath()) == bytes);
            FUZZ_CHECK(!fs::exists(store.FilePath()));
        }
        store.Set("\x01probe", probe);
        FUZZ_CHECK(store.Flush());
    }

    eng::FileSettingsStore next(folder);
    FUZZ_CHECK(next.SetAsidePath().empty());
    FUZZ_CHECK(next.Has("\x01probe"));
    if (IsUtf8(probe)) FUZZ_CHECK(next.Get("\x01probe") == probe);
    if (readable) {
        for (const auto& [key, value] : expected.items())
            if (value.is_string() && key != "\x01probe") FUZZ_CHECK(next.Get(key) == value.get<std::string>());
    }
    return 0;
}
