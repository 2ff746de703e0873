/*
 * Exercises the process-wide logger through its three outputs: the capture, the file and stderr.
 * Each test redirects the outputs it needs, logs a few lines and then reads back what arrived. The
 * stderr, level and file settings are static state shared by the tests, so a test that changes one
 * puts it back before finishing. Text on stderr is checked by pointing descriptor 2 at a temporary
 * file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "support/ScratchMount.h"
#include "support/CapturedLog.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using eng::Log;
using test_support::ReadLines;
using test_support::TempDir;

// The log's own stderr output is under test here: the capture leaves it as it is.
struct Captured : test_support::CapturedLog {
    Captured() : CapturedLog(Stderr::Keep) {}
};

TEST(PlatformLog, CaptureSeesLevelAndTextAndStopsWhenRemoved) {
    std::vector<std::pair<Log::Level, std::string>> lines;
    {
        Captured capture;
        Log::Info("hello");
        Log::WarningF("{} gyros left", 3);
        Log::Error("boom");
        lines = capture.Lines();
    }
    Log::Info("after the capture is gone");
    const std::vector<std::pair<Log::Level, std::string>> expected = {
        {Log::Level::Info, "hello"}, {Log::Level::Warning, "3 gyros left"}, {Log::Level::Error, "boom"}};
    EXPECT_EQ(lines, expected);
}

TEST(PlatformLog, ManyThreadsWriteWholeLinesToFileAndCapture) {
    const TempDir dir("log");
    const std::string path = (dir.path / "engine.log").string();
    ASSERT_TRUE(Log::OpenFile(path));
    Log::SetStderrEnabled(false);
    constexpr int kThreads = 4, kLines = 500;
    {
        Captured capture;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i) Log::InfoF("thread {} line {} end", t, i);
            });
        for (auto& th : threads) th.join();
        EXPECT_EQ(capture.Lines().size(), size_t{kThreads * kLines});
    }
    Log::SetStderrEnabled(true);
    // Closed before reading. The line logged next must not land in the file, or the exact count
    // below would be 2001 and not 2000.
    Log::CloseFile();
    Log::Info("not in the closed file");

    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), size_t{kThreads * kLines});
    // Threads may interleave freely, but the numbers of each one must run 0, 1, 2 and so on in
    // file order.
    std::vector<int> nextPerThread(kThreads, 0);
    for (const auto& line : lines) {
        int t = -1, i = -1;
        const auto at = line.find("thread ");
        ASSERT_NE(at, std::string::npos) << line;
        ASSERT_EQ(std::sscanf(line.c_str() + at, "thread %d line %d end", &t, &i), 2) << line;
        EXPECT_NE(line.find("[info]"), std::string::npos) << line;
        // Stops the test before a mangled thread number can index outside the vector.
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(i, nextPerThread[t]++) << "lines of one thread out of order";
    }
}

TEST(PlatformLog, OpenFileThatCannotExistFailsWithErrorLine) {
    Captured capture;
    // /dev/null is a device and no directory, so this open fails even for root.
    EXPECT_FALSE(Log::OpenFile("/dev/null/engine.log"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].first, Log::Level::Error);
}

}  // namespace

namespace {

// Descriptor 2 into a temp file while it lives, to see what reaches stderr.
struct StderrToFile {
    char path[32] = "/tmp/gyro-stderr-XXXXXX";
    // mkstemp fills in the X characters in place, so path must be a writable array declared before
    // fd.
    int fd = mkstemp(path);
    // Taken before the constructor body runs, because dup2 closes the old descriptor 2.
    int saved = dup(STDERR_FILENO);
    StderrToFile() { dup2(fd, STDERR_FILENO); }
    ~StderrToFile() {
        Restore();
        unlink(path);
    }
    // Flushes first so that buffered text still goes to the temp file. saved becomes -1 at the
    // end, which makes the destructor's second call do nothing; the file itself stays until then
    // and can be read.
    void Restore() {
        if (saved < 0) return;
        fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        close(fd);
        saved = -1;
    }
};

TEST(PlatformLog, ReleaseBuildsKeepInformationOffStderrButNeverWarningsOrErrors) {
    std::vector<std::string> lines;
    {
        StderrToFile err;
        Log::SetStderrMinLevel(Log::Level::Warning);
        Log::Info("an information line");
        Log::Warning("a warning line");
        Log::Error("an error line");
        Log::SetStderrMinLevel(Log::Level::Info);
        err.Restore();
        lines = ReadLines(err.path);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("a warning line"), std::string::npos);
    EXPECT_NE(lines[1].find("an error line"), std::string::npos);
}

TEST(PlatformLog, AFullDiskDropsTheFileWithOneStderrLineAndLoggingGoesOn) {
    GYRO_SCRATCH_MOUNT_OR_SKIP(mount, 64);
    const std::string path = (mount.path() / "gyro-arena.log").string();
    // Opened while there is still space, so it is a later write that fails and not the open.
    ASSERT_TRUE(Log::OpenFile(path));
    mount.Fill();

    std::vector<std::string> stderrLines;
    int lines = 0;
    {
        StderrToFile err;
        Log::SetStderrEnabled(false);  // only the line about the dropped file reaches stderr
        Captured capture;
        // How many lines still fit is not fixed, so it logs until the file is dropped, at most 200
        // times.
        for (int i = 0; i < 200 && Log::FileOpen(); ++i) Log::InfoF("line {} of a log that fills the disk", i);
        EXPECT_FALSE(Log::FileOpen()) << "the file sink was never dropped";
        Log::Error("after the disk filled up");  // still logged, without throwing
        lines = static_cast<int>(capture.Lines().size());
        Log::SetStderrEnabled(true);
        err.Restore();
        stderrLines = ReadLines(err.path);
    }
    ASSERT_EQ(stderrLines.size(), 1u);
    EXPECT_NE(stderrLines[0].find("No space left on device"), std::string::npos) << stderrLines[0];
    // At least the loop line that met the failure and the error after it.
    EXPECT_GE(lines, 2);
    Log::CloseFile();
}

}  // namespace
