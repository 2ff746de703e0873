// A symbolic link planted in the profile folder under any of the game's file names must never
// lead a write outside it: the file it points to stays byte- and mode-identical, and the link is
// refused with one log line that says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/file/FileSettingsStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/analytics/AnalyticsLog.h"
#include "engine/platform/notifications/JsonFileIo.h"
#include "engine/platform/notifications/LocalNotificationService.h"
#include "engine/platform/social/SocialService.h"

namespace {

namespace fs = std::filesystem;
using eng::Log;

struct TempDir {
    fs::path path;
    explicit TempDir(const char* what) {
        // A std::string gives mkdtemp the writable buffer it needs, and the label tells decoy and
        // profile folders apart in /tmp.
        std::string pattern = std::string("/tmp/gyro-") + what + "-XXXXXX";
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string ReadFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so a deleted decoy also fails the
    // comparison with its text.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One planted link together with the code that tries to write under that name. The write function
// returns void, which the ASSERT macros need; a failed ASSERT leaves that function alone, and the
// decoy is still checked afterwards.
struct LinkCase {
    const char* name;  // the file name in the profile folder that is a link to the decoy
    std::function<void(const fs::path& profile)> write;
    bool refusalLogged;  // false where the name is never opened at all (temp names are unique)
};

TEST(ProfileFolderLinks, NoWriteEverFollowsALinkPlantedUnderAGameFileName) {
    const std::vector<LinkCase> cases = {
        {"settings.json.tmp",
         [](const fs::path& p) {
             eng::FileSettingsStore store(p);
             store.Set("_data", "{}");
             // The save has to succeed although the link occupies this name, so a store that
             // merely gave up would fail here.
             ASSERT_TRUE(store.Flush());
         },
         false},
        {"settings.json",
         [](const fs::path& p) {
             eng::FileSettingsStore store(p);
             // The link is met on the read side first, then the save must still go through, with
             // one refusal logged for the whole sequence.
             EXPECT_FALSE(store.Has("_data")) << "read through the link";
             store.Set("_data", "{}");
             ASSERT_TRUE(store.Flush());
         },
         true},
        {"analytics_events.jsonl",
         [](const fs::path& p) {
             eng::AnalyticsLog log(p / "analytics_events.jsonl");
             EXPECT_FALSE(log.Write("ev", "p", 1));
         },
         true},
        {"gyro-arena.log",
         [](const fs::path& p) {
             EXPECT_FALSE(Log::OpenFile((p / "gyro-arena.log").string()));
             // Sent after the refused open, to show that logging does not reach the link's target
             // later either. Its text lacks the refusal phrase, so it does not affect the count.
             Log::Info("a line that must not reach the decoy");
             Log::CloseFile();
         },
         true},
        {"notifications.json.tmp",
         [](const fs::path& p) {
             std::string error;
             ASSERT_TRUE(eng::WriteJsonFileAtomic(p / "notifications.json", {{"n", 1}}, error)) << error;
         },
         false},
        {"notifications.json",
         [](const fs::path& p) {
             eng::LocalNotificationService service(p / "notifications.json");
             EXPECT_TRUE(service.Scheduled().empty()) << "read through the link";
             eng::NotificationChannel channel;
             channel.id = "daily";
             service.RegisterChannel(channel);
         },
         true},
        {"social.json",
         [](const fs::path& p) {
             // Construction, sign-in and a progress report all run against the linked name, yet
             // one refusal line is expected in total.
             eng::SocialService social(p / "social.json", {true, {"ACH_1"}});
             social.Authenticate({});
             social.ReportProgress("ACH_1", 50.0, {});
         },
         true},
    };
    const std::string decoyText = "decoy: a file outside the profile folder\n";
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir outside("decoy");
        TempDir profile("profile");
        const fs::path decoy = outside.path / "decoy.txt";
        std::ofstream(decoy, std::ios::binary) << decoyText;
        // Set explicitly because the mode at creation depends on the umask of whoever runs the
        // test.
        ASSERT_EQ(chmod(decoy.c_str(), 0644), 0);
        fs::create_symlink(decoy, profile.path / c.name);

        std::vector<std::string> lines;
        Log::SetStderrEnabled(false);
        // The capture holds a reference to lines, so it must be cleared before this iteration ends
        // and the vector is destroyed.
        Log::SetCapture([&lines](Log::Level, const std::string& text) { lines.push_back(text); });
        c.write(profile.path);
        Log::SetCapture({});
        Log::SetStderrEnabled(true);

        EXPECT_EQ(ReadFile(decoy), decoyText);
        struct stat st {};
        ASSERT_EQ(stat(decoy.c_str(), &st), 0);
        // The mask 07777 drops the file type bits and keeps the permissions along with setuid,
        // setgid and sticky.
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        int refusals = 0;
        for (const std::string& l : lines) refusals += l.find("is a symbolic link; refused") != std::string::npos;
        // An exact count: a silent refusal fails the case, and so does one logged twice.
        EXPECT_EQ(refusals, c.refusalLogged ? 1 : 0);
    }
}

}  // namespace
