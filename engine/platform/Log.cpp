#include "engine/platform/Log.h"

#include <memory>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserPage.h"
#endif

namespace eng {
namespace {

// One lock guards the sinks and the capture, so the single-threaded sinks are enough and a
// removed capture is never called afterwards.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::stderr_sink_st> stderrSink = std::make_shared<spdlog::sinks::stderr_sink_st>();
    std::shared_ptr<spdlog::sinks::basic_file_sink_st> fileSink;
    bool stderrEnabled = true;
    Log::Capture capture;

    LogState() { stderrSink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v"); }
};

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
    return spdlog::level::err;
}

void Emit(LogState& s, Log::Level level, std::string_view message) {
    spdlog::details::log_msg msg(spdlog::source_loc{}, "", ToSpd(level),
                                 spdlog::string_view_t(message.data(), message.size()));
#ifdef __EMSCRIPTEN__
    // The browser console shows the time and the level itself.
    if (s.stderrEnabled) web::ConsoleLine(static_cast<int>(level), message);
#else
    if (s.stderrEnabled) s.stderrSink->log(msg);
#endif
    if (s.fileSink) {
        s.fileSink->log(msg);
        s.fileSink->flush();  // rare lines; keep them when the process dies right after
    }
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
    s.fileSink.reset();
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false);
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.fileSink = std::move(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Emit(s, Level::Error, std::string("cannot open log file: ") + e.what());
        return false;
    }
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.fileSink.reset();
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

void Log::SetCapture(Capture capture) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capture = std::move(capture);
}

}  // namespace eng
