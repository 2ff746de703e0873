/*
 * Exercises the key-value settings store in its memory and file versions, mostly the file one. Set
 * changes the copy in memory, Commit or Flush passes it on to be written, and another store opened
 * on the same folder shows what really reached the disk. A settings.json that cannot be used is
 * expected to survive under a name starting with settings.json.corrupt-, so the tests look for
 * such files as well as for values. Log lines are caught to check that failures are reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/platform/file/FileSettingsStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemorySettingsStore.h"
#include "support/ScratchMount.h"

namespace {

namespace fs = std::filesystem;
using eng::FileSettingsStore;
using eng::Log;

// Removes the folder with all it holds at the end of scope. Declare it before any store that uses
// it: locals are destroyed in reverse order, and a store may still write while it closes.
struct TempDir {
    fs::path path;
    TempDir() {
        char pattern[] = "/tmp/gyro-settings-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
};

// The installed lambda holds this, so the object must stay where it is until the destructor clears
// the capture.
struct Captured {
    std::vector<std::pair<Log::Level, std::string>> lines;
    Captured() {
        Log::SetCapture([this](Log::Level level, const std::string& text) { lines.emplace_back(level, text); });
    }
    ~Captured() { Log::SetCapture({}); }
    int Count(Log::Level level) const {
        int n = 0;
        for (const auto& l : lines) n += l.first == level;
        return n;
    }
    bool Mentions(const std::string& text) const {
        for (const auto& l : lines)
            if (l.second.find(text) != std::string::npos) return true;
        return false;
    }
};

// A missing file and an empty one both come back as an empty string, so existence needs its own
// check.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream closes at the end of the statement, so the text can be read back right
// away. It does not create folders.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// rfind with position 0 only tests the start of the name. Directory order is unspecified, so index
// the result only when it holds one file.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}

// The store contract, for both backends.
class PlatformSettingsContract : public ::testing::TestWithParam<std::string> {
protected:
    TempDir dir;
    std::unique_ptr<eng::SettingsStore> Make() {
        if (GetParam() == "memory") return std::make_unique<eng::MemorySettingsStore>();
        return std::make_unique<FileSettingsStore>(dir.path);
    }
};

TEST_P(PlatformSettingsContract, GetSetHasRemove) {
    auto store = Make();
    EXPECT_FALSE(store->Get("_data"));
    EXPECT_FALSE(store->Has("_data"));
    EXPECT_EQ(store->GetOr("_data", ""), "");
    store->Set("_data", "{\"bit\":1000}");
    store->Set("cpvideo", "x");
    store->Set("_data", "{\"bit\":5}");
    EXPECT_EQ(store->Get("_data"), "{\"bit\":5}");
    EXPECT_TRUE(store->Has("cpvideo"));
    store->Remove("cpvideo");
    store->Remove("never-there");
    EXPECT_FALSE(store->Has("cpvideo"));
    EXPECT_EQ(store->GetOr("cpvideo", "fallback"), "fallback");
    EXPECT_TRUE(store->Flush());
}

INSTANTIATE_TEST_SUITE_P(Backends, PlatformSettingsContract, ::testing::Values("memory", "file"));

TEST(PlatformFileSettings, RoundTripAcrossRestartsWithAwkwardValues) {
    TempDir dir;
    // Quotes inside JSON text, a long value, an empty one, and bytes beyond ASCII in key and
    // value. Get returns an optional, so a lost empty value would not compare equal to an empty
    // string.
    const std::map<std::string, std::string> values = {
        {"_data", "{\"playerName\":\"Gyro \\\"Player\\\"\",\"lastDateLogin\":638712864000000000}"},
        {"cpvideo", std::string(4000, 'v')},
        {"empty", ""},
        {"unicode \xC3\xA9\xE2\x82\xAC", "line1\nline2\ttab \xF0\x9F\x8C\x80"},
    };
    {
        FileSettingsStore store(dir.path);
        for (const auto& [k, v] : values) store.Set(k, v);
        EXPECT_TRUE(store.IsDirty());
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
        store.Set("empty", "");  // unchanged: nothing to write
        EXPECT_FALSE(store.IsDirty());
    }
    {
        FileSettingsStore store(dir.path);
        for (const auto& [k, v] : values) EXPECT_EQ(store.Get(k), v) << k;
        store.Remove("cpvideo");
        ASSERT_TRUE(store.Flush());
        // No Flush follows, so closing the store has to write this one.
        store.Set("unflushed", "kept by the close");
    }
    FileSettingsStore store(dir.path);
    EXPECT_FALSE(store.Has("cpvideo"));
    EXPECT_EQ(store.Get("_data"), values.at("_data"));
    EXPECT_EQ(store.Get("unflushed"), "kept by the close");
}

TEST(PlatformFileSettings, FileIsCompactObjectOwnerOnlyAndLeavesNoTemp) {
    TempDir dir;
    const fs::path stale = dir.path / "settings.json.tmp-4242-1-7";  // left by a crash mid-save
    WriteFile(stale, "left by a crash");
    FileSettingsStore store(dir.path);
    EXPECT_FALSE(fs::exists(stale));
    store.Set("_data", "{\"a\":1}");
    store.Set("b", "2");
    ASSERT_TRUE(store.Flush());

    const fs::path file = dir.path / "settings.json";
    // The value is JSON text held as a string, so its quotes are escaped; there are no spaces
    // between tokens.
    EXPECT_EQ(ReadFile(file), "{\"_data\":\"{\\\"a\\\":1}\",\"b\":\"2\"}");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const auto& e : fs::directory_iterator(dir.path)) EXPECT_EQ(e.path().filename(), "settings.json");
}

TEST(PlatformFileSettings, CreatesMissingProfileFolder) {
    TempDir dir;
    const fs::path nested = dir.path / "a" / "b";
    FileSettingsStore store(nested);
    store.Set("k", "v");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(FileSettingsStore(nested).Get("k"), "v");
}

TEST(PlatformFileSettings, UnreadableRecordIsKeptAsideNeverOverwritten) {
    const std::string marker = "PLAYERSECRET";
    // Arrays and bare strings are valid JSON, but the record has to be an object, so they are set
    // aside like broken text.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not json", "{" + marker + " not json"},
        {"empty file", ""},
        {"truncated", "{\"_data\":\"{\\\"" + marker},
        {"array", "[\"" + marker + "\"]"},
        {"bare string", "\"" + marker + "\""},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        WriteFile(dir.path / "settings.json", content);
        Captured log;
        {
            FileSettingsStore store(dir.path);
            EXPECT_FALSE(store.Has("_data"));
            // The bad file has to be moved when the store opens, before a save could replace it.
            EXPECT_FALSE(fs::exists(dir.path / "settings.json"));
            ASSERT_FALSE(store.SetAsidePath().empty());
            EXPECT_EQ(ReadFile(store.SetAsidePath()), content);
            store.Set("_data", "{\"fresh\":true}");
            ASSERT_TRUE(store.Flush());
        }
        EXPECT_GE(log.Count(Log::Level::Error), 1);
        // The log gives the size in place of the content: the bare string is 12 letters and two
        // quotes, so 14 bytes.
        EXPECT_TRUE(log.Mentions("(" + std::to_string(content.size()) + " bytes)"));
        EXPECT_FALSE(log.Mentions(marker)) << "record content must not reach the log";

        // A second bad start in the same second gets its own name; the first copy stays.
        const auto firstAside = AsideFiles(dir.path);
        ASSERT_EQ(firstAside.size(), 1u);
        WriteFile(dir.path / "settings.json", "{broken again");
        FileSettingsStore again(dir.path);
        EXPECT_EQ(AsideFiles(dir.path).size(), 2u);
        EXPECT_EQ(ReadFile(firstAside[0]), content);
    }
}

// Only string values can be loaded, so the next save writes k and drops the other four unless they
// are set again. The original bytes are therefore copied aside when the store opens, and the
// rewritten record, now all strings, adds no second copy.
TEST(PlatformFileSettings, NonStringValuesAreKeptAsideBeforeTheyAreDropped) {
    TempDir dir;
    const std::string found = R"({"_data":{"levelPlayer":7},"k":"v","n":5,"t":true,"z":null})";
    WriteFile(dir.path / "settings.json", found);
    Captured log;
    {
        FileSettingsStore store(dir.path);
        EXPECT_EQ(store.Get("k"), "v");
        for (const char* key : {"_data", "n", "t", "z"}) EXPECT_FALSE(store.Has(key)) << key;
        EXPECT_EQ(log.Count(Log::Level::Warning), 5);  // four values, then the copy kept
        store.Set("_data", "{}");
        ASSERT_TRUE(store.Flush());
    }
    const auto aside = AsideFiles(dir.path);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), found);
    EXPECT_EQ(FileSettingsStore(dir.path).Get("_data"), "{}");
    EXPECT_EQ(AsideFiles(dir.path).size(), 1u) << "a record without unusable values needs no copy";
}

TEST(PlatformFileSettings, FailedWriteReportsTheReasonKeepsOldRecordAndRetries) {
    GYRO_SCRATCH_MOUNT_OR_SKIP(mount, 256);
    const fs::path folder = mount.path() / "profile";
    FileSettingsStore store(folder);
    store.Set("_data", "old");
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.SaveError());

    ASSERT_TRUE(mount.SetReadOnly(true));
    store.Set("_data", "new");
    {
        Captured log;
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(log.Count(Log::Level::Error), 1);
    }
    ASSERT_TRUE(store.SaveError());
    EXPECT_NE(store.SaveError()->find("Read-only file system"), std::string::npos) << *store.SaveError();
    // Still dirty, so the later Flush retries the same value without another Set.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(FileSettingsStore(folder).Get("_data"), "old");

    ASSERT_TRUE(mount.SetReadOnly(false));
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.SaveError());
    EXPECT_EQ(FileSettingsStore(folder).Get("_data"), "new");

    // A full disk is the same: the reason, the old record, and a retry that succeeds.
    mount.Fill();
    // 64 KiB cannot fit on the filled disk. The old record is still readable afterwards, so a save
    // must not truncate it in place.
    store.Set("_data", std::string(64 * 1024, 'x'));
    EXPECT_FALSE(store.Flush());
    ASSERT_TRUE(store.SaveError());
    EXPECT_NE(store.SaveError()->find("No space left"), std::string::npos) << *store.SaveError();
    EXPECT_EQ(FileSettingsStore(folder).Get("_data"), "new");
    fs::remove(mount.path() / "filler");
    EXPECT_TRUE(store.Flush());
}

TEST(PlatformFileSettings, TheWriterWritesTheNewestSnapshotAndFlushWaitsForIt) {
    TempDir dir;
    {
        FileSettingsStore store(dir.path);
        for (int i = 1; i <= 200; ++i) {
            store.Set("_data", std::to_string(i));
            store.Commit();  // returns at once; older snapshots not yet taken are merged
        }
        // Commit has taken the change over, so the store is clean even though the write may still
        // be under way.
        EXPECT_FALSE(store.IsDirty());
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(FileSettingsStore(dir.path).Get("_data"), "200");
        EXPECT_GE(store.WriteCount(), 1u);
        // How many snapshots merge depends on timing, so only the range from 1 to 200 is certain.
        EXPECT_LE(store.WriteCount(), 200u);
        store.Set("_data", "at quit");
        store.Commit();
    }  // the store's end waits for the last snapshot
    EXPECT_EQ(FileSettingsStore(dir.path).Get("_data"), "at quit");
}

TEST(PlatformFileSettings, RecordUnreadableAtStartIsNotReplacedWhenTheFolderComesBack) {
    TempDir dir;
    const fs::path folder = dir.path / "profile";
    // With a file in the folder's place the store cannot read a record, and it must not take that
    // for an empty profile.
    WriteFile(folder, "a file where the folder should be");
    Captured log;
    FileSettingsStore store(folder);
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    store.Set("_data", "new profile");
    EXPECT_FALSE(store.Flush());

    fs::remove(folder);
    fs::create_directory(folder);
    WriteFile(folder / "settings.json", R"({"_data":"the player's real profile"})");
    // The store never loaded this record, so its pending value may be saved only after the one on
    // disk has been moved aside.
    ASSERT_TRUE(store.Flush());
    const auto aside = AsideFiles(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), R"({"_data":"the player's real profile"})");
    EXPECT_EQ(FileSettingsStore(folder).Get("_data"), "new profile");
}

TEST(PlatformFileSettings, InvalidUtf8ValueStillSaves) {
    TempDir dir;
    {
        FileSettingsStore store(dir.path);
        store.Set("_data", "ok");
        store.Set("name", "bad \xFF byte");
        Captured log;
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    }
    FileSettingsStore store(dir.path);
    EXPECT_EQ(store.Get("_data"), "ok");
    // The byte FF never occurs in UTF-8. It is stored as the replacement character U+FFFD, which
    // is EF BF BD, and the rest of the value and the other key stay intact.
    EXPECT_EQ(store.Get("name"), "bad \xEF\xBF\xBD byte");
}

TEST(PlatformMemorySettings, FlushedViewAndFailureSwitch) {
    eng::MemorySettingsStore store;
    store.Set("_data", "1");
    EXPECT_TRUE(store.Flushed().empty());
    ASSERT_TRUE(store.Flush());
    store.SetFailFlush(true);
    store.Set("_data", "2");
    EXPECT_FALSE(store.Flush());
    // Flushed holds the state of the last successful Flush, so the failed one leaves 1 there.
    // FlushCount rises for both attempts.
    EXPECT_EQ(store.Flushed().at("_data"), "1");
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.FlushCount(), 2);
}

}  // namespace
