/*
 * Sends each log line to up to three outputs: stderr (or the browser console), an open file and a
 * capture function. The public calls fetch one shared state, lock its mutex and then work on it,
 * so lines from different threads do not interleave and settings cannot change in the middle of a
 * line. Helpers that take the state expect the lock to be held already.
 */
#include "engine/platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>

#include <unistd.h>

#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_sinks.h>
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserPage.h"
#endif

#include "engine/platform/FolderFiles.h"

namespace eng {
namespace {

constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

// One lock guards the sinks and the capture, so the single-threaded sinks are enough and a
// removed capture is never called afterwards.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::stderr_sink_st> stderrSink = std::make_shared<spdlog::sinks::stderr_sink_st>();
    spdlog::pattern_formatter fileFormat{kPattern};
    int fileFd = -1;
    std::string filePath;
    bool stderrEnabled = true;
    Log::Level stderrMin = Log::Level::Info;
    Log::Capture capture;

    LogState() { stderrSink->set_pattern(kPattern); }
};

// Built on first use, so logging works even from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return spdlog::level::info;
        case Log::Level::Warning: return spdlog::level::warn;
        case Log::Level::Error: break;
    }
    // Error and any value outside the enum end up here.
    return spdlog::level::err;
}

// Straight to descriptor 2: the one line about a dropped sink must not depend on the sinks.
void RawStderr(const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
}

void CloseFileLocked(LogState& s) {
    if (s.fileFd >= 0) ::close(s.fileFd);
    // Cleared so that a second close cannot hit a descriptor number that has since been reused.
    s.fileFd = -1;
}

void Emit(LogState& s, Log::Level level, std::string_view message) {
    spdlog::details::log_msg msg(spdlog::source_loc{}, "", ToSpd(level),
                                 spdlog::string_view_t(message.data(), message.size()));
    // Relies on the enumerators rising in severity. The minimum applies to stderr alone: with
    // Warning set, an Info line still reaches the file and the capture.
    if (s.stderrEnabled && level >= s.stderrMin) {
#ifdef __EMSCRIPTEN__
        // The browser console shows the time and the level itself.
        web::ConsoleLine(static_cast<int>(level), message);
#else
        try {
            s.stderrSink->log(msg);
        } catch (const std::exception& e) {
            s.stderrEnabled = false;
            RawStderr(std::string("log: stderr output stopped: ") + e.what());
        }
#endif
    }
    if (s.fileFd >= 0) {
        // Written at once: the lines are rare, and kept when the process dies right after.
        spdlog::memory_buf_t line;
        bool ok = true;
        try {
            s.fileFormat.format(msg, line);
        } catch (const std::exception&) {
            ok = false;
            // Gives the shared failure message below a reason, as a formatting exception need not
            // set errno.
            errno = EINVAL;
        }
        if (!ok || !folder_files::WriteAll(s.fileFd, std::string_view(line.data(), line.size()))) {
            // Taken before the close, which may change errno.
            const int err = errno;
            CloseFileLocked(s);
            RawStderr("log: writing " + s.filePath + " failed (" + std::generic_category().message(err) +
                      "); the log file is no longer written");
        }
    }
    // Runs with the mutex held, so a capture that logs would lock it twice on one thread.
    if (s.capture) s.capture(level, std::string(message));
}

}  // namespace

void Log::Write(Level level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    Emit(s, level, message);
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseFileLocked(s);
    std::string error;
    s.fileFd = folder_files::OpenForAppend(std::filesystem::path(path), 0644, error);
    // Kept for the message printed if a later write fails.
    s.filePath = path;
    if (s.fileFd >= 0) return true;
    // Emit rather than Write, because the mutex is already held and is not recursive.
    Emit(s, Level::Error, "cannot open log file: " + error);
    return false;
}

bool Log::FileOpen() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.fileFd >= 0;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseFileLocked(s);
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

void Log::SetStderrMinLevel(Level level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrMin = level;
}

void Log::SetCapture(Capture capture) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capture = std::move(capture);
}

}  // namespace eng
