#pragma once
// Sums of stored numbers: a profile may hold any int32 (edited files, old bugs), so a reward
// added to a balance or one added to a counter stops at the end of the range instead of wrapping.
#include <algorithm>
#include <cstdint>
#include <limits>

constexpr int32_t SatAdd(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

constexpr int32_t SatMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) * b, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
