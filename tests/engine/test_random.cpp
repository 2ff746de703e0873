/*
 * Draws from two equally seeded generators in lockstep to check repeatability, and checks the
 * bounds of the integer and float ranges.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

TEST(Random, SameSeedSameDrawsAndRangesKeepTheirBounds) {
    eng::Random a(42), b(42);
    std::set<int> seen;
    bool floatHitBounds = false;
    for (int i = 0; i < 20000; ++i) {
        int v = a.Range(0, 4);
        EXPECT_EQ(v, b.Range(0, 4));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 4);  // the upper bound is excluded
        seen.insert(v);
        float f = a.Range(1.0f, 2.0f);
        // The result is unused; the draw keeps b in step with a for the next integer comparison.
        b.Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);  // both bounds included
        floatHitBounds |= (f == 1.0f || f == 2.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(a.Range(5, 5), 5);  // empty range
    EXPECT_EQ(a.Range(-3, -2), -3);
}
