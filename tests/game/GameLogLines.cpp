// The game's information and warning lines are on for the whole suite, in every build type: its
// tests check what the game says, and a release build leaves those lines out by default.
#include <gtest/gtest.h>

#include "game/core/Tarvo.h"

namespace {

struct GameLogLinesOn : ::testing::Environment {
    void SetUp() override { Tarvo::isDebugBuild = true; }
};

[[maybe_unused]] ::testing::Environment* const kGameLogLines = ::testing::AddGlobalTestEnvironment(new GameLogLinesOn);

}  // namespace
