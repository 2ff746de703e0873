// The stored profile text (the "_data" record): reading any bytes never crashes, a record that
// reads writes back to a text that reads to the same record, and one that does not read is
// kept aside under "_data.corrupt" instead of being lost.
#include <cstddef>
#include <cstdint>

#include "engine/platform/MemorySettingsStore.h"
#include "fuzz/FuzzCheck.h"
#include "game/data/UserData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = FuzzText(data, size);

    UserData read;
    const bool ok = UserData::FromJsonText(text, read);
    if (ok) {
        UserData again;
        FUZZ_CHECK(UserData::FromJsonText(read.ToJsonText(), again));
        FUZZ_CHECK(again == read);
    } else {
        FUZZ_CHECK(read == UserData{});  // a refused text leaves the record alone
    }

    eng::MemorySettingsStore store;
    store.Set(UserData::kKey, std::string(text));
    const UserData loaded = UserData::Load(store);
    if (ok || text.empty()) {
        FUZZ_CHECK(loaded == (ok ? read : UserData{}));
        FUZZ_CHECK(!store.Has(UserData::kCorruptKey));
    } else {
        FUZZ_CHECK(loaded == UserData{});
        FUZZ_CHECK(store.Flushed().count(UserData::kCorruptKey) == 1);
        FUZZ_CHECK(store.Flushed().at(UserData::kCorruptKey) == text);
    }
    return 0;
}
