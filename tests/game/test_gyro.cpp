// The gyro in a running match: spin power and its full-spin effect, clashes through the physics,
// power-ups, the spawn layout and names, the missing-template fallback, the power-up spawner,
// the difficulty and the frame-rate probe.
#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/render/NullRenderer.h"
#include "game/battle/MatchState.h"
#include "game/battle/MatchTuning.h"
#include "game/core/ControllerScene.h"
#include "game/core/FrameRateProbe.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "tests/game/FoundationSupport.h"
#include "tests/game/MatchFixture.h"

TEST_F(MatchFixture, SpinPowerFillsInAHundredFramesAndCountsThePlayersFullSpin) {
    StartGame(31);
    ASSERT_TRUE(StartFight(1));
    Gyro* player = Player();
    for (Gyro* e : Enemies()) e->gameObject()->SetActive(false);  // no clash to reset the count
    const int countBefore = ProfileProperties::Instance()->UseMaxSpinPowerCount();
    const int dailyBefore = ProfileProperties::Instance()->DailyUseMaxSpinPower();
    engine().RunFrames(50);
    EXPECT_NEAR(player->currentSpinPower, 0.5f, 0.011f);
    EXPECT_FALSE(player->maxVfx->activeSelf());
    EXPECT_FLOAT_EQ(player->speed, player->baseSpeed);
    engine().RunFrames(52);
    EXPECT_FLOAT_EQ(player->currentSpinPower, 1.0f);
    EXPECT_TRUE(player->maxVfx->activeSelf());
    EXPECT_FLOAT_EQ(player->speed, player->maxSpeed);
    EXPECT_FLOAT_EQ(player->bounce, player->maxBounce);
    EXPECT_EQ(ProfileProperties::Instance()->UseMaxSpinPowerCount(), countBefore + 1);
    EXPECT_EQ(ProfileProperties::Instance()->DailyUseMaxSpinPower(), dailyBefore + 1);
}

// A gyro keeps only its heading: turned any way round, level or tipped, it ends level and facing
// where it faced. (An Euler read gives a level turn past 90 degrees as (180, 180 - yaw, 180), and
// the gyro came out mirrored front to back.)
TEST_F(MatchFixture, AGyroKeepsItsHeadingWhenItIsLevelledWhateverWayItFaces) {
    StartGame(35);
    GameManagerCalls::SpawnRandomizeGyro();
    ASSERT_TRUE(engine().RunUntil([] { return !MatchState::Instance()->gyroParticipants.empty(); }, 30 * 30));
    ASSERT_FALSE(MatchState::Instance()->isGameplay);
    Gyro* gyro = MatchState::Instance()->gyroParticipants.front().Get();
    ASSERT_NE(gyro, nullptr);
    struct Turn {
        float pitch, yaw, roll;
    };
    const Turn turns[] = {{0, 30, 0},  {0, 120, 0},  {0, 180, 0}, {0, -135, 0},
                          {4, 100, 0}, {0, -95, -3}, {6, 45, 2},  {-5, 170, 4}};
    for (const Turn& t : turns) {
        gyro->transform().SetRotation(eng::EulerDegrees({t.pitch, t.yaw, t.roll}));
        const glm::vec3 before = gyro->transform().forward();
        engine().RunFrame();
        const glm::vec3 up = gyro->transform().up();
        const glm::vec3 after = gyro->transform().forward();
        const float wanted = std::atan2(before.x, before.z);
        const float got = std::atan2(after.x, after.z);
        EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "turn " << t.pitch << "," << t.yaw << "," << t.roll;
        EXPECT_NEAR(std::remainder(got - wanted, 6.2831853f), 0.0f, 1e-3f)
            << "turn " << t.pitch << "," << t.yaw << "," << t.roll;
    }
}

TEST_F(MatchFixture, OnABossLevelComputerGyrosStartAtFullSpin) {
    StartGame(32);
    ASSERT_TRUE(StartFight(5));
    engine().RunFrame();
    for (Gyro* e : Enemies()) {
        EXPECT_TRUE(e->isBoss);
        EXPECT_FLOAT_EQ(e->currentSpinPower, 1.0f);
        EXPECT_FLOAT_EQ(e->speed, e->maxSpeed);
    }
    EXPECT_FALSE(Player()->isBoss);
}

// Two gyros driven into each other: each records the other, loses its spin power, and the one
// knocked out afterwards credits its last clash partner.
TEST_F(MatchFixture, AClashRecordsThePartnerWhoIsCreditedWithTheKnockOut) {
    StartGame(33);
    ASSERT_TRUE(StartFight(1));
    auto enemies = Enemies();
    Gyro* a = enemies[0];
    Gyro* b = enemies[1];
    for (auto& g : MatchState::Instance()->gyroParticipants)
        if (g.Get() != a && g.Get() != b) g->gameObject()->SetActive(false);  // out of the way
    // Far apart until any clash of the opening has cooled down.
    a->GetComponent<eng::Rigidbody>()->SetPosition({-7.0f, 0.02f, 0.0f});
    b->GetComponent<eng::Rigidbody>()->SetPosition({7.0f, 0.02f, 0.0f});
    engine().RunFrames(50);
    a->GetComponent<eng::Rigidbody>()->SetPosition({-2.0f, 0.02f, 0.0f});
    b->GetComponent<eng::Rigidbody>()->SetPosition({2.0f, 0.02f, 0.0f});
    a->GetComponent<eng::Rigidbody>()->SetVelocity({6.0f, 0.0f, 0.0f});
    b->GetComponent<eng::Rigidbody>()->SetVelocity({-6.0f, 0.0f, 0.0f});
    a->lastHitGyro = nullptr;
    b->lastHitGyro = nullptr;
    a->alreadyCollide = b->alreadyCollide = true;
    a->currentSpinPower = b->currentSpinPower = 0.0f;  // the softest hit they have
    // Computer gyros with the first stage's small share of the bounce: their hits are soft, yet
    // the two must still bounce apart.
    ASSERT_LT(a->baseBounce, 0.5f * MatchTuning::Instance()->tuningBase.value().baseBounce * a->build.hitFactor);
    // Each of the two handles the clash. (Its isCollide may already be cleared again when the
    // clash falls on the last frame of the 10-frame window, so the clash log is what is read.)
    const size_t before = MatchState::Instance()->clashLog.entries().size();
    auto handled = [&](const Gyro* g) {
        const auto& log = MatchState::Instance()->clashLog.entries();
        return std::any_of(log.begin() + static_cast<long>(before), log.end(),
                           [g](const ClashLog::Entry& e) { return e.gyro == reinterpret_cast<uintptr_t>(g); });
    };
    ASSERT_TRUE(engine().RunUntil([&] { return handled(a) && handled(b); }, 30));
    EXPECT_TRUE(a->lastHitGyro.Get() == b && b->lastHitGyro.Get() == a);
    EXPECT_LT(a->currentSpinPower, 0.1f);
    engine().RunFrames(2);
    const float av = a->GetComponent<eng::Rigidbody>()->velocity().x;
    const float bv = b->GetComponent<eng::Rigidbody>()->velocity().x;
    EXPECT_LT(av, 0.0f) << "pushed back";
    EXPECT_GT(bv, 0.0f);
    EXPECT_GT(bv - av, 1.0f) << "they fly apart, not merely stop";
    a->Death();
    EXPECT_EQ(b->killed, 1);
    EXPECT_NEAR(b->transform().localScale().x, 1.3f, 1e-5f);
}

TEST_F(MatchFixture, PowerUpsChangeTheGyroForTheRestOfTheMatch) {
    StartGame(34);
    ASSERT_TRUE(StartFight(1));
    Gyro* g = Enemies()[0];
    const float base = g->baseSpeed, max = g->maxSpeed, bounce = g->baseBounce;
    auto make = [&](PowerUp::POWER_UP_TYPE type, float value, float time) {
        eng::GameObject* o = engine().scene().CreateObject("POWERUP_001(Clone)");
        auto* p = o->AddComponent<PowerUp>();
        p->type = type;
        p->value = value;
        p->time = time;
        MatchState::Instance()->powerUpSpawned.emplace_back(o);
        return p;
    };
    auto* spent = make(PowerUp::POWER_UP_TYPE::SPEED, 0.0f, 5.0f);
    spent->SetPowerUp(*g);
    EXPECT_FLOAT_EQ(g->baseSpeed, base);
    EXPECT_FALSE(spent->gameObject()->IsDestroyScheduled()) << "a power-up with value 0 stays";
    auto* timeless = make(PowerUp::POWER_UP_TYPE::SPEED, 1.5f, 0.0f);
    timeless->SetPowerUp(*g);
    EXPECT_FLOAT_EQ(g->baseSpeed, base) << "time 0: nothing";

    auto* speed = make(PowerUp::POWER_UP_TYPE::SPEED, 1.5f, 5.0f);
    speed->SetPowerUp(*g);
    EXPECT_TRUE(speed->gameObject()->IsDestroyScheduled());
    make(PowerUp::POWER_UP_TYPE::SPEED, 1.5f, 5.0f)->SetPowerUp(*g);
    EXPECT_FLOAT_EQ(g->baseSpeed, base * 2.25f);
    EXPECT_FLOAT_EQ(g->maxSpeed, max * 2.25f);
    make(PowerUp::POWER_UP_TYPE::BOUNCE, 2.0f, 5.0f)->SetPowerUp(*g);
    EXPECT_FLOAT_EQ(g->baseBounce, bounce * 2.0f);
    make(PowerUp::POWER_UP_TYPE::SIZE, 0.5f, 5.0f)->SetPowerUp(*g);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.5f);
    make(PowerUp::POWER_UP_TYPE::NONE, 1.0f, 5.0f)->SetPowerUp(*g);
    EXPECT_FLOAT_EQ(g->baseSpeed, base);
    EXPECT_FLOAT_EQ(g->maxSpeed, max);
    EXPECT_FLOAT_EQ(g->baseBounce, bounce);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.0f);
    engine().RunFrame();
    ASSERT_EQ(MatchState::Instance()->powerUpSpawned.size(), 2u) << "the taken ones are gone from the list";
    EXPECT_EQ(MatchState::Instance()->powerUpSpawned[0].Get(), spent->gameObject());
    EXPECT_EQ(MatchState::Instance()->powerUpSpawned[1].Get(), timeless->gameObject());
}

// Names with two digits, the player's own name and gyro, the spawn places around the rotator,
// the player last in list order.
TEST_F(MatchFixture, SpawnPlacesNamesAndOrder) {
    StartGame(35);
    SetStage(4, 6, 70, 40, 100);  // 7 participants: 360 / 7 = 51 degrees apart
    ProfileProperties::Instance()->SetGyroIdEquipped("GD004");
    ASSERT_TRUE(StartFight(4));
    ASSERT_EQ(MatchState::Instance()->gyroParticipants.size(), 7u);
    EXPECT_EQ(MatchState::Instance()->gyroParticipants.back()->gyroType, GyroType::Player);
    EXPECT_EQ(MatchState::Instance()->gyroParticipants.back()->pGyro->id, "GD004");
    ASSERT_EQ(MatchState::Instance()->participantName.size(), 7u);
    EXPECT_EQ(MatchState::Instance()->participantName[0], ProfileProperties::Instance()->PlayerName());
    const std::regex twoDigits(".+[0-9][0-9]");
    for (size_t i = 1; i < 7; ++i) EXPECT_TRUE(std::regex_match(MatchState::Instance()->participantName[i], twoDigits)) << MatchState::Instance()->participantName[i];
    for (auto& ref : MatchState::Instance()->gyroParticipants) {
        Gyro* g = ref.Get();
        const size_t i = std::find(MatchState::Instance()->participantName.begin(), MatchState::Instance()->participantName.end(), g->participantName) -
                         MatchState::Instance()->participantName.begin();
        ASSERT_LT(i, 7u);
        const glm::vec3 p = g->transform().position();
        float heading = std::atan2(p.x, p.z) * 57.29578f;
        if (heading < -1.0f) heading += 360.0f;
        EXPECT_NEAR(heading, 51.0f * static_cast<float>(i), 0.5f) << g->participantName;
    }
    EXPECT_EQ(screens.totals.front(), game->database()->uis.GetContentByName("lbl_participant") + "0/7");
    EXPECT_EQ(screens.totals.back(), game->database()->uis.GetContentByName("lbl_participant") + " 7/7");
    EXPECT_EQ(screens.joined[0], "<color=red>" + ProfileProperties::Instance()->PlayerName() + "</color> " +
                                     game->database()->uis.GetContentByName("lbl_joined"));
}

// A gyro template that is missing: the basic gyro takes its place and the count holds.
TEST_F(MatchFixture, AMissingGyroTemplateFallsBackToTheBasicGyro) {
    CapturedLog log;
    missingTemplates = {"GD003"};
    StartGame(36);
    ProfileProperties::Instance()->SetGyroIdEquipped("GD003");
    ASSERT_TRUE(StartFight(1));
    EXPECT_EQ(static_cast<int>(MatchState::Instance()->gyroParticipants.size()), MatchState::Instance()->totalParticipant);
    EXPECT_EQ(Player()->gameObject()->GetComponent<Gyro>()->pGyro->id, "GD003");
    const auto warnings = log.Of(eng::Log::Level::Warning);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "no gyro template Prefabs/Gyro/GD003; using GD001"), warnings.end());
}

// Every 200 frames one attempt; the last of the three points is never chosen.
TEST_F(MatchFixture, PowerUpsAppearEveryTwoHundredFramesOnAllButTheLastPoint) {
    StartGame(37);
    ASSERT_TRUE(StartFight(1));
    for (auto& g : MatchState::Instance()->gyroParticipants) g->gameObject()->SetActive(false);  // nobody takes them
    auto& points = ControllerScene::Instance()->spawnPositionPowerup;
    engine().RunFrames(198);
    EXPECT_TRUE(MatchState::Instance()->powerUpSpawned.empty());
    engine().RunFrames(2);
    EXPECT_EQ(MatchState::Instance()->powerUpSpawned.size(), 1u);
    engine().RunFrames(200 * 6);
    EXPECT_EQ(points[2]->childCount(), 0);
    EXPECT_EQ(points[0]->childCount() + points[1]->childCount(), 2);
    EXPECT_LE(MatchState::Instance()->powerUpSpawned.size(), 2u) << "an occupied point is skipped";
}

TEST_F(MatchFixture, TheStageMultiplierScalesTheSceneTuningOnceNotOnEveryCall) {
    StartGame(38);
    SetStage(1, 3, 70, 40, 100, 1.1f);
    for (int k = 0; k < 3; ++k) GameManagerCalls::SetDifficult();
    EXPECT_FLOAT_EQ(MatchTuning::Instance()->baseSpeed, 30.0f * 1.1f);
    EXPECT_FLOAT_EQ(MatchTuning::Instance()->maxSpeed, 50.0f * 1.1f);
    EXPECT_FLOAT_EQ(MatchTuning::Instance()->baseBounce, 1.2f * 1.1f);
    EXPECT_FLOAT_EQ(MatchTuning::Instance()->maxBounce, 2.0f * 1.1f);
    EXPECT_EQ(MatchState::Instance()->totalParticipant, 4);
}

// The frame-rate probe fires once, 3 s after start-up, and lowers the render scale on a slow device.
TEST(FrameRateProbe, LowersTheRenderScaleOnceBySmoothedFrameRate) {
    struct Case {
        float frameSeconds, scale;
    };
    for (Case c : {Case{1.0f / 20.0f, 0.7f}, Case{1.0f / 12.0f, 0.5f}, Case{1.0f / 30.0f, 1.0f}}) {
        eng::NullRenderer* renderer = nullptr;
        GameBootstrap::Options o;
        o.seed = 1;
        o.addServices = [&](eng::Engine& e) {
            renderer = e.Provide<eng::Renderer, eng::NullRenderer>(std::make_unique<eng::NullRenderer>(1080, 1920));
        };
        GameBootstrap game(o);
        game.engine().SetFixedFrameDelta(c.frameSeconds);
        ASSERT_TRUE(game.RunUntilStarted());
        game.engine().RunFrames(static_cast<int>(2.9f / c.frameSeconds));
        EXPECT_FLOAT_EQ(renderer->renderScale(), 1.0f);
        game.engine().RunFrames(static_cast<int>(0.4f / c.frameSeconds));
        EXPECT_FLOAT_EQ(renderer->renderScale(), c.scale) << c.frameSeconds;
        EXPECT_TRUE(FrameRateProbe::Instance()->scrn);
    }
}
