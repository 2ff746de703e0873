#pragma once
// Shared by the fuzz targets: a check that stops the run like a crash, so libFuzzer keeps the
// input that broke it, and a quiet engine log (logging every rejected input only slows the run).
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Log.h"

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

inline std::string_view FuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() { eng::Log::SetStderrEnabled(false); }
