#pragma once
#include <cstdint>

namespace eng {

// Seedable random source with the same results on every platform
// (SplitMix64 seeding a xoshiro256** generator).
class Random {
public:
    explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    // Where the sequence stands (equal states draw the same numbers from here on).
    uint64_t stateDigest() const { return s_[0] ^ (s_[1] * 3) ^ (s_[2] * 5) ^ (s_[3] * 7); }

    uint64_t NextU64();
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]

    // The game's one shared source (seeded from the command line or the clock).
    static Random& Shared();

private:
    uint64_t s_[4]{};
    uint64_t seed_ = 0;
};

}  // namespace eng
