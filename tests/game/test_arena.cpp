// The arena environment: arena, obstacle, weather and water loading with reuse, the ambient look
// and its fog colour, the obstacles' delayed show, the death ring's steps and its timetable.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/MainCamera.h"
#include "game/battle/MatchState.h"
#include "game/content/SceneSettings.h"
#include "game/core/ControllerScene.h"
#include "game/core/GameManagerCalls.h"
#include "game/core/GameManagerTypes.h"
#include "game/data/ProfileProperties.h"
#include "tests/game/ArenaFixture.h"

namespace {

// Drives ArenaDirector inside a started game and looks at what it leaves in the scene, running
// frames in between because loading, the delayed obstacle show and the ring's shrinking are spread
// over frames. Tests choose a stage through the player's level, then call the director and compare
// its public fields with the look or model expected. Director, match state and profile are shared
// through Instance(), so within a test each step starts from what the one before left. The builds
// map and hud.calls record which prefabs were made and what the match told the screen. Frame
// counts assume 30 a second: 60 frames are two seconds.
class ArenaTest : public GameFixture {
protected:
    void SetUp() override {
        StartGame();
        engine().RunFrames(10);  // the start-up's arena loader finishes
    }

    // Loads the arena of `level` and lets the loader and its weather and water sequences finish.
    void LoadLevel(int level) {
        // The level goes in before LoadArena, which takes the stage from the profile; the other
        // way round the previous level's arena would load again.
        ProfileProperties::Instance()->SetLevelPlayer(level);
        ArenaDirector::Instance()->LoadArena();
        engine().RunFrames(10);
    }
    // Uses find, so asking about an id adds no empty entry to the director's map. An id never
    // loaded, an empty reference and a switched-off object all give false, so a false result alone
    // does not prove that a model is stored.
    bool Active(const std::map<std::string, eng::Ref<eng::GameObject>>& loaded, const std::string& id) const {
        auto it = loaded.find(id);
        return it != loaded.end() && it->second && it->second->activeSelf();
    }
    glm::vec4 Background() const { return ControllerScene::Instance()->mainCamera->camera->backgroundColor; }
};

}  // namespace

// Walks levels 1, 2, 4, 1 and 6 in one game, so each load meets the models stored by the earlier
// ones. Build counts show reuse, while active flags, colours and materials show that the look was
// applied again.
TEST_F(ArenaTest, EachModelIsBuiltOnceAndTheLookIsReappliedEveryTime) {
    // Start-up loaded level 1: AR001, Obstacle_001, clear weather.
    ASSERT_EQ(ArenaDirector::Instance()->currentArena, "AR001");
    ASSERT_EQ(ArenaDirector::Instance()->currentObstacle, "Obstacle_001");
    // Counting starts after start-up has built its own models, so AR001 and Obstacle_001 must stay
    // at zero for the whole test.
    for (const char* p : {"Prefabs/Arena/AR001", "Prefabs/Arena/AR002", "Prefabs/Obstacle/Obstacle_001",
                          "Prefabs/Obstacle/Obstacle_002", "Prefabs/VFX/VFX_WEATHER_001", "Prefabs/VFX/VFX_WEATHER_002"})
        CountBuilds(p);

    LoadLevel(2);  // same arena and obstacles, evening
    // Checked before the lookups by key further down, which would themselves add zero entries to
    // the map.
    EXPECT_TRUE(builds.empty());
    EXPECT_EQ(Background(), ArenaDirector::Instance()->ambientColor[1]);
    EXPECT_EQ(ArenaDirector::Instance()->gameLighting->color, ArenaDirector::Instance()->lightColor[1]);

    LoadLevel(4);  // obstacle set 2, rain, grey-green water
    EXPECT_EQ(builds["Prefabs/Obstacle/Obstacle_002"], 1);
    EXPECT_EQ(builds["Prefabs/VFX/VFX_WEATHER_002"], 1);
    EXPECT_FALSE(Active(ArenaDirector::Instance()->loadedObstacle, "Obstacle_001"));
    EXPECT_FALSE(Active(ArenaDirector::Instance()->loadedWeather, "VFX_WEATHER_001"));
    EXPECT_EQ(ArenaDirector::Instance()->water->material, ArenaDirector::Instance()->listWaterMaterial[1]);
    EXPECT_EQ(ArenaDirector::Instance()->currentAnimatorObstacle, ArenaDirector::Instance()->loadedObstacle["Obstacle_002"]->GetComponent<eng::Animator>());

    LoadLevel(1);  // back: the stored models come back on
    // The zero count together with the active flag below proves reuse: the first set was switched
    // off at level 4 and is now shown again without a second build.
    EXPECT_EQ(builds["Prefabs/Obstacle/Obstacle_001"], 0);
    EXPECT_EQ(builds["Prefabs/VFX/VFX_WEATHER_001"], 0);
    EXPECT_TRUE(Active(ArenaDirector::Instance()->loadedObstacle, "Obstacle_001"));
    EXPECT_TRUE(Active(ArenaDirector::Instance()->loadedWeather, "VFX_WEATHER_001"));
    EXPECT_FALSE(Active(ArenaDirector::Instance()->loadedWeather, "VFX_WEATHER_002"));

    LoadLevel(6);  // the second arena
    EXPECT_EQ(builds["Prefabs/Arena/AR002"], 1);
    EXPECT_FALSE(Active(ArenaDirector::Instance()->loadedArena, "AR001"));
    EXPECT_TRUE(Active(ArenaDirector::Instance()->loadedArena, "AR002"));
    EXPECT_EQ(ArenaDirector::Instance()->loadedArena["AR002"]->transform().parent(), ArenaDirector::Instance()->parentArena);
    EXPECT_EQ(builds["Prefabs/Arena/AR001"], 0);
}

// Level 4 needs Obstacle_002, whose template is replaced by null. The director still moves its
// current id on, but stores no model and keeps no animator from the previous set, and the later
// steps of the load carry on.
TEST_F(ArenaTest, AMissingTemplateIsNotStoredAndTheLoaderGoesOn) {
    resources().Register("Prefabs/Obstacle/Obstacle_002", nullptr);  // a path with nothing behind it
    LoadLevel(4);
    EXPECT_EQ(ArenaDirector::Instance()->currentObstacle, "Obstacle_002");
    // Uses count because indexing the map with this id would create the very entry the test says
    // is absent.
    EXPECT_EQ(ArenaDirector::Instance()->loadedObstacle.count("Obstacle_002"), 0u);
    EXPECT_EQ(ArenaDirector::Instance()->currentAnimatorObstacle, nullptr);
    EXPECT_EQ(Background(), ArenaDirector::Instance()->ambientColor[3]) << "the ambient step still runs";
    EXPECT_TRUE(Active(ArenaDirector::Instance()->loadedWeather, "VFX_WEATHER_002"));
}

// Checks the conversion twice for each value: directly on one channel, then through SetAmbient and
// the fog. Values outside 0 to 1 are clamped, so 1.2 gives 255 and -0.3 gives 0, while 0.2 gives
// exactly 51.
TEST_F(ArenaTest, FogTakesTheAmbientColourInEightBitsRoundingHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // 0.5 and 0.3 land exactly on halves (127.5, 76.5): to the even neighbour, one up, one down.
    const Case cases[] = {{0.5f, 128}, {0.3f, 76}, {1.2f, 255}, {-0.3f, 0}, {0.2f, 51}, {1.0f, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(ArenaDirector::ToFogColor32(glm::vec4(c.in)).r, c.out) << c.in;
        // Entry 0 is overwritten because SetAmbient(true) reads that one whatever the level is.
        ArenaDirector::Instance()->ambientColor[0] = glm::vec4(c.in, c.in, c.in, 1.0f);
        ArenaDirector::Instance()->SetAmbient(true);
        EXPECT_FLOAT_EQ(ArenaDirector::Instance()->fog->fogColor.g * 255.0f, static_cast<float>(c.out)) << c.in;
        EXPECT_EQ(Background(), ArenaDirector::Instance()->ambientColor[0]) << "the background keeps the full colour";
    }
}

// SetAmbient(false) follows the level's stage and SetAmbient(true) takes entry 0. Level 10 gives
// entry 5 first, so the switch to entry 0 is a visible change and not a leftover of start-up.
TEST_F(ArenaTest, TheHomeLookIsTheDayLookWhateverTheLevel) {
    ProfileProperties::Instance()->SetLevelPlayer(10);  // thunderstorm
    ArenaDirector::Instance()->SetAmbient(false);
    EXPECT_EQ(Background(), ArenaDirector::Instance()->ambientColor[5]);
    EXPECT_EQ(ArenaDirector::Instance()->gameLighting->color, ArenaDirector::Instance()->lightColor[5]);
    EXPECT_EQ(ArenaDirector::Instance()->currentAmbient, GameManagerTypes::AMBIENT::THUNDERSTORM);
    ArenaDirector::Instance()->SetAmbient(true);
    EXPECT_EQ(Background(), ArenaDirector::Instance()->ambientColor[0]);
    const glm::vec4 home = ArenaDirector::Instance()->fog->fogColor;
    ProfileProperties::Instance()->SetLevelPlayer(1);  // "am" 1 is the day look too
    ArenaDirector::Instance()->SetAmbient(false);
    EXPECT_EQ(ArenaDirector::Instance()->fog->fogColor, home);
    EXPECT_EQ(ArenaDirector::Instance()->gameLighting->color, ArenaDirector::Instance()->lightColor[0]);
}

// Ids in the stage table count from 1 and the director's lists from 0, so id 6 needs a list of at
// least six entries. A new stage with a higher id fails here until the lists grow with it.
TEST_F(ArenaTest, EveryAmbientAndWaterLookTheStagesUseIsCovered) {
    for (const B_Stage& s : game->database()->stages.Collections()) {
        EXPECT_LT(s.AmbientId() - 1, static_cast<int>(ArenaDirector::Instance()->ambientColor.size())) << s.Stage();
        EXPECT_LT(s.AmbientId() - 1, static_cast<int>(ArenaDirector::Instance()->lightColor.size())) << s.Stage();
        EXPECT_LT(s.WaterId() - 1, static_cast<int>(ArenaDirector::Instance()->listWaterMaterial.size())) << s.Stage();
    }
}

TEST_F(ArenaTest, WaterOutsideTheListOrMissingStaysAsItIs) {
    const auto before = ArenaDirector::Instance()->water->material;
    ArenaDirector::Instance()->listWaterMaterial.resize(1);  // level 4 asks for look 2
    LoadLevel(4);
    EXPECT_EQ(ArenaDirector::Instance()->water->material, before);
    // The list has a second slot again, but with nothing in it; an empty entry must not replace
    // the material already on the water.
    ArenaDirector::Instance()->listWaterMaterial = {before, nullptr};
    LoadLevel(9);
    EXPECT_EQ(ArenaDirector::Instance()->water->material, before);
}

// Asking for obstacles hides their holder at once and shows it later. The checks sit on both sides
// of the two seconds: 57 frames are 1.9 s, and four more make 61 frames, about 2.03 s.
TEST_F(ArenaTest, ObstaclesShowTwoSecondsAfterTheMatchAsksAndPopUp) {
    eng::GameObject* holder = ArenaDirector::Instance()->parentObstacle->gameObject();
    ArenaDirector::Instance()->SetActiveObstacle(true);
    EXPECT_FALSE(holder->activeSelf());
    engine().RunFrames(57);  // 1.9 s
    EXPECT_FALSE(holder->activeSelf());
    engine().RunFrames(4);
    EXPECT_TRUE(holder->activeSelf());
    ASSERT_TRUE(ArenaDirector::Instance()->currentAnimatorObstacle);
    EXPECT_TRUE(ArenaDirector::Instance()->currentAnimatorObstacle->IsPlaying("Obstacle_001_spawn"));
    engine().RunFrames(60);
    EXPECT_FALSE(ArenaDirector::Instance()->currentAnimatorObstacle->IsPlaying()) << "played once";
    EXPECT_EQ(ArenaDirector::Instance()->loadedObstacle["Obstacle_001"]->transform().GetChild(0)->localScale(), glm::vec3(1.0f));

    ArenaDirector::Instance()->SetActiveObstacle(false);
    EXPECT_FALSE(holder->activeSelf());
    // Hidden again before the two seconds are up: the earlier show does not bring them back.
    ArenaDirector::Instance()->SetActiveObstacle(true);
    // The hide comes 0.5 s into the wait. The 90 frames after it are 3 s, well past the moment
    // when the first request would have shown the holder.
    engine().RunFrames(15);
    ArenaDirector::Instance()->SetActiveObstacle(false);
    engine().RunFrames(90);
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(ArenaTest, TheRingIsBuiltOnceAndResetToFullSizeAtTheOrigin) {
    CountBuilds("Prefabs/VFX/VFX_DEATHRING");
    ArenaDirector::Instance()->ResetDeathRing();
    ASSERT_TRUE(ArenaDirector::Instance()->deathRing);
    EXPECT_EQ(ArenaDirector::Instance()->deathRing->transform().parent(), ArenaDirector::Instance()->deathRingParent);
    EXPECT_EQ(ArenaDirector::Instance()->deathRing->transform().position(), glm::vec3(0.0f));
    ASSERT_TRUE(ArenaDirector::Instance()->deathRingAnimator);
    EXPECT_FALSE(ArenaDirector::Instance()->deathRingAnimator->IsPlaying());
    EXPECT_TRUE(ArenaDirector::Instance()->deathRingParent->gameObject()->activeSelf());

    // Leaves the ring small and hidden, so the second reset has both the size and the visibility
    // to restore.
    ArenaDirector::Instance()->deathRingParent->SetLocalScale(glm::vec3(0.3f));
    ArenaDirector::Instance()->deathRingParent->gameObject()->SetActive(false);
    ArenaDirector::Instance()->ResetDeathRing();
    EXPECT_EQ(builds["Prefabs/VFX/VFX_DEATHRING"], 1);
    EXPECT_EQ(ArenaDirector::Instance()->deathRingParent->localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(ArenaDirector::Instance()->deathRingParent->gameObject()->activeSelf());
    // Its wall and its boxes are boundary bodies.
    int bounds = 0;
    // Adds one for each direct child tagged as boundary; deeper descendants are not counted.
    for (eng::Transform* c : ArenaDirector::Instance()->deathRing->transform().children()) bounds += c->gameObject()->CompareTag("Bound");
    EXPECT_GE(bounds, 24);
}

TEST_F(ArenaTest, TheRingShrinksByHundredthsUntilItsSizeIsReached) {
    struct Case {
        float size;
        int steps;
        float final;
    };
    // Single precision: after 50 steps 1 - 50 * 0.01 is 0.5000005, still above 0.5.
    const Case cases[] = {{0.5f, 51, 0.4900005f}, {2.0f, 1, 0.99f}, {0.955f, 5, 0.95f}};
    ArenaDirector::Instance()->ResetDeathRing();
    MatchState::Instance()->isGameplay = true;
    for (const Case& c : cases) {
        ArenaDirector::Instance()->deathRingParent->SetLocalScale(glm::vec3(1.0f));
        ArenaDirector::Instance()->SetDeathRing(c.size);
        int steps = 1;  // the first runs inside the call
        // Read after SetDeathRing, so the step already made inside the call is not counted again
        // by the loop.
        float last = ArenaDirector::Instance()->deathRingParent->localScale().x;
        for (int f = 0; f < 200; ++f) {
            engine().RunFrame();
            float now = ArenaDirector::Instance()->deathRingParent->localScale().x;
            // A frame counts as a step when the scale changed. The 200 frames leave room for the
            // longest case, 51 steps, and would also reveal shrinking that goes on past the
            // target.
            if (now != last) ++steps;
            last = now;
        }
        EXPECT_EQ(steps, c.steps) << c.size;
        EXPECT_NEAR(last, c.final, 1e-6f) << c.size;
    }
    MatchState::Instance()->isGameplay = false;
    ArenaDirector::Instance()->deathRingParent->SetLocalScale(glm::vec3(1.0f));
    ArenaDirector::Instance()->SetDeathRing(0.5f);
    engine().RunFrames(5);
    EXPECT_EQ(ArenaDirector::Instance()->deathRingParent->localScale(), glm::vec3(1.0f)) << "no match, no shrink";
}

// Plays the ring's animation by itself, without gyros, and compares the calls the HUD received
// with a list built from the timetable.
TEST_F(ArenaTest, TheRingAnimationWarnsShrinksAndClosesEveryMatch) {
    ArenaDirector::Instance()->ResetDeathRing();
    MatchState::Instance()->isGameplay = true;
    ArenaDirector::Instance()->deathRingAnimator->Play("DeathRing");
    const auto& steps = SceneSettings::RingTimetable();
    const double start = eng::Time::time();
    // Runs 15 s past the last timetable entry so the final shrink can finish; the cap of 4200
    // frames, 140 s, ends the loop if time does not get there.
    engine().RunUntil([&] { return eng::Time::time() - start > steps.back().time + 15.0; }, 30 * 140);
    MatchState::Instance()->isGameplay = false;

    std::vector<std::string> expected;
    // The order of these three lines is part of the expectation: an entry with count 3 and size
    // 0.5 must give "count 3" and then "disable".
    for (const auto& s : steps) {
        if (s.endGame) expected.push_back("endgame");
        if (s.count > 0) expected.push_back("count " + std::to_string(s.count));
        if (s.size > 0.0f) expected.push_back("disable");
    }
    EXPECT_EQ(hud.calls, expected);
    EXPECT_GE(std::count(hud.calls.begin(), hud.calls.end(), "disable"), 3);
    const float finalScale = ArenaDirector::Instance()->deathRingParent->localScale().x;
    EXPECT_LE(finalScale, SceneSettings::kFinalRingSize + 1e-4f);
    EXPECT_GT(finalScale, 0.0f);
    EXPECT_LT(SceneSettings::kRingRadius * finalScale, SceneSettings::Gyro().radius) << "no gyro fits inside";
    EXPECT_LE(steps.back().time, 110.0f) << "matches end within two minutes";
}

// Plays whole matches at three levels in the same game, so each also starts from the state the
// previous match left behind.
TEST_F(ArenaTest, MatchesWithTheRealArenaEndEvenWhenThePlayerDoesNothing) {
    const auto& steps = SceneSettings::RingTimetable();
    for (int level : {1, 5, 10}) {
        // A "result" left from the previous level would end the second wait below at once.
        hud.calls.clear();
        ProfileProperties::Instance()->SetLevelPlayer(level);
        ArenaDirector::Instance()->LoadArena();
        GameManagerCalls::SpawnRandomizeGyro();
        ASSERT_TRUE(RunUntil([&] { return MatchState::Instance()->isGameplay; }, 30 * 20)) << level;
        const double start = eng::Time::time();
        // The frame cap allows 10 s beyond the last ring step, more than the 5 s accepted below,
        // so a slightly late end is reported as late rather than as no end.
        const bool ended = RunUntil([&] { return std::count(hud.calls.begin(), hud.calls.end(), "result") > 0; },
                                    30 * static_cast<int>(steps.back().time + 10.0f));
        EXPECT_TRUE(ended) << "level " << level;
        EXPECT_LE(eng::Time::time() - start, steps.back().time + 5.0) << "level " << level;
        engine().RunFrames(90);  // the end of the match clears the arena
        EXPECT_TRUE(MatchState::Instance()->gyroParticipants.empty());
        EXPECT_FALSE(ArenaDirector::Instance()->deathRingParent->gameObject()->activeSelf());
    }
}
