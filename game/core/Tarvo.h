#pragma once
// The game's logger: its messages reach the engine log as information, warning and error lines,
// message text only. Log and LogWarning write while isDebugBuild is set (from the start in debug
// builds, off in release builds); LogError always writes.
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "engine/platform/Log.h"

class Tarvo {
public:
#ifdef NDEBUG
    static constexpr bool kDebugBuild = false;
#else
    static constexpr bool kDebugBuild = true;
#endif
    static inline bool isDebugBuild = kDebugBuild;

    template <class T>
    static void Log(const T& obj) {
        if (isDebugBuild) eng::Log::Info(Text(obj));
    }
    template <class T>
    static void LogWarning(const T& obj) {
        if (isDebugBuild) eng::Log::Warning(Text(obj));
    }
    template <class T>
    static void LogError(const T& obj) {
        eng::Log::Error(Text(obj));
    }

    // The text form of a message: strings as they are, anything else through fmt ("{}").
    template <class T>
    static std::string Text(const T& obj) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(obj));
        else
            return fmt::format("{}", obj);
    }
};
