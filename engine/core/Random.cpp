/*
 * Produces a repeatable stream of 64-bit numbers from one seed and maps it to integers and floats.
 * Both kinds of draw advance the same state, so an extra draw anywhere shifts all later results.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // Each call moves x on, so the four words differ and even seed 0 cannot give the all-zero
    // state, from which the generator would never leave.
    for (auto& s : s_) s = SplitMix(x);
}

uint64_t Random::NextU64() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the difference may not fit an int: -2000000000 to 2000000000 spans
    // 4000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The limit is a multiple of span, so each remainder is equally likely. For span 10 the six
    // highest 64-bit values are drawn again.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;  // reject the biased tail
    uint64_t v;
    do v = NextU64();
    while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

float Random::Value() {
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
    constexpr double kMax = static_cast<double>((1u << 24) - 1);
    return static_cast<float>(static_cast<double>(NextU64() >> 40) / kMax);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

}  // namespace eng
