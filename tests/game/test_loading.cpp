// The loading screen: the bar the start-up fills stops at 1, its text cycles while it shows, and
// the start-up leaves it full and hidden.
#include "engine/ui/UiText.h"
#include "game/ui/UILoading.h"
#include "tests/game/ScreensFixture.h"

namespace {

using screens_test::ScreensFixture;

class Loading : public ScreensFixture {
protected:
    UILoading* loading() const { return ui()->loading; }
};

TEST_F(Loading, TheStartUpLeavesTheBarFullAndTheScreenHidden) {
    EXPECT_FLOAT_EQ(loading()->fillAmount(), 1.0f);
    EXPECT_FALSE(Active(loading()));
}

TEST_F(Loading, TheBarEmptiesWhenShownAndNeverGoesPastOne) {
    struct Case {
        const char* name;
        std::vector<float> adds;
        float fill;
    };
    // Eleven steps of 0.1 add up to 1.1 and 0.3 + 0.9 to 1.2, both held at 1; the half-full row
    // shows that smaller sums are kept as they are.
    const Case cases[] = {
        {"eleven tenths", std::vector<float>(11, 0.1f), 1.0f},
        {"an overshooting step", {0.3f, 0.9f}, 1.0f},
        {"steps after full", {0.95f, 0.1f, 0.1f, 0.1f}, 1.0f},
        {"half", {0.25f, 0.25f}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loading()->gameObject()->SetActive(true);
        EXPECT_FLOAT_EQ(loading()->fillAmount(), 0.0f);
        for (float a : c.adds) loading()->AddFillAmount(a);
        EXPECT_NEAR(loading()->fillAmount(), c.fill, 1e-5f);
        // Hiding is needed between rows: the bar empties on being shown, so the next row would
        // otherwise start from this one's fill.
        loading()->gameObject()->SetActive(false);
    }
}

TEST_F(Loading, TheTextCyclesEveryFifthOfASecondWhileShownAndStartsOverWhenShownAgain) {
    loading()->gameObject()->SetActive(true);
    // Four texts make a full cycle; the last two entries prove that it wraps.
    const char* cycle[] = {"LOADING", "LOADING.", "LOADING..", "LOADING...", "LOADING", "LOADING."};
    for (const char* text : cycle) {
        EXPECT_EQ(loading()->labelLoading->text, text);
        RunSeconds(0.2);
    }
    loading()->gameObject()->SetActive(false);
    // By now 1.2 s have been shown, which puts the cycle at "LOADING..", so finding "LOADING"
    // after reopening means it restarted rather than resumed.
    RunSeconds(0.5);
    loading()->gameObject()->SetActive(true);
    EXPECT_EQ(loading()->labelLoading->text, "LOADING");
    RunSeconds(0.1);
    EXPECT_EQ(loading()->labelLoading->text, "LOADING");
}

}  // namespace
