// The cross-promotion list: the server's body (a bare JSON array, wrapped as {"apps": ...} the
// way SDKController reads it) and the cached text kept in the stored settings under "cpvideo",
// read back at start as it is. Neither crashes or throws, and a refused text leaves the list
// alone and says why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/services/B_Apps.h"

namespace {
void ReadList(std::string_view text) {
    B_Apps apps;
    apps.apps.push_back(B_App{7, "kept", "", "", "", ""});
    std::string error;
    if (!B_Apps::FromJson(text, apps, error)) {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(apps.apps.size() == 1 && apps.apps[0].package == "kept");
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzText(data, size);
    ReadList(std::string("{\"apps\":") + std::string(text) + "}");  // the server's body
    ReadList(text);                                                // the cache
    return 0;
}
