// The data folder's index "dbs.txt": any bytes give an index of trimmed "file|type" pairs with
// each type named once.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <set>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/data/DatabaseManager.h"

namespace {
bool Trimmed(const std::string& s) {
    const char* ws = " \t\r\n\f\v";
    return s.empty() || (s.find_first_of(ws) != 0 && s.find_last_of(ws) != s.size() - 1);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DatabaseManager::Index index = DatabaseManager::ParseIndex(FuzzText(data, size));
    std::set<std::string> types;
    for (const auto& [type, file] : index) {
        FUZZ_CHECK(types.insert(type).second);
        for (const std::string* field : {&type, &file}) {
            FUZZ_CHECK(field->find('|') == std::string::npos);
            FUZZ_CHECK(field->find('\n') == std::string::npos);
            FUZZ_CHECK(Trimmed(*field));
        }
    }
    // At most one entry per line.
    FUZZ_CHECK(index.size() <= static_cast<size_t>(std::count(data, data + size, '\n')) + 1);
    return 0;
}
