#pragma once
// The engine log: information, warning and error lines to stderr and, once the profile folder
// is known, to a log file as well. Safe to call from any thread, and it never throws: a sink that
// fails (a full disk, a closed stream) is dropped with one line to stderr and the game goes on.
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace eng {

class Log {
public:
    enum class Level { Info, Warning, Error };
    using Capture = std::function<void(Level, const std::string&)>;

    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
    static void Write(Level level, std::string_view message);

    // fmt-style formatting: Log::InfoF("loaded {} tables", n).
    template <typename... Args>
    static void InfoF(fmt::format_string<Args...> f, Args&&... args) {
        Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void WarningF(fmt::format_string<Args...> f, Args&&... args) {
        Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void ErrorF(fmt::format_string<Args...> f, Args&&... args) {
        Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Appends every line to the file as well (creating it; never through a symbolic link). False,
    // with an error line, when the file cannot be opened; the previous file, if any, is closed
    // either way.
    static bool OpenFile(const std::string& path);
    // The log file is open (it is closed when a write to it fails).
    static bool FileOpen();
    static void CloseFile();

    // Stderr output can be muted (the tests capture instead); on by default.
    static void SetStderrEnabled(bool enabled);
    // Lines below this level stay off stderr (release builds keep warnings and errors).
    static void SetStderrMinLevel(Level level);

    // Every line is also handed to the capture (the message text only), on the logging thread.
    // An empty function removes it. The capture must not log itself.
    static void SetCapture(Capture capture);
};

}  // namespace eng
