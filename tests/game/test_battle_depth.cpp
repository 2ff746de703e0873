// What makes fights differ and read well: bodies from the gyro table, clashes that throw the
// lighter gyro further and a full-spin hit further still, the computer gyros' skill curve, the
// hit-stop and its hand-back of the time scale, and name labels that keep apart in a crowd.
#include <algorithm>

#include "game/battle/BattleFeedback.h"
#include "game/battle/EnemySkill.h"
#include "game/battle/GyroBuild.h"
#include "game/battle/GyroCanvas.h"
#include "game/battle/LabelLayout.h"
#include "game/battle/MatchState.h"
#include "game/battle/MatchTuning.h"
#include "game/core/GameManagerCalls.h"
#include "engine/render/WorldLabel.h"
#include "tests/game/MatchFixture.h"

namespace {

// Two enemies alone on the floor: `hitter` drives into `target` at rest, whose speed just after
// the clash is returned.
struct ClashRig {
    // Held by reference, so a rig must not outlive the test that made it.
    MatchFixture& f;
    Gyro* hitter = nullptr;
    Gyro* target = nullptr;

    // Parks the pair, waits out the cooldown, sets the hitter up, then launches it along +x and
    // runs until the clash log grows. The target starts at rest, so its x velocity afterwards is
    // the throw, positive when it is away from the hitter. Each call sets mass, spin, bounce and
    // positions anew, which lets one rig serve several throws in a row.
    float ThrowOf(float targetMass, float hitterSpin) {
        auto* hb = hitter->GetComponent<eng::Rigidbody>();
        auto* tb = target->GetComponent<eng::Rigidbody>();
        tb->SetMass(targetMass);
        // Six units apart while the frames below run, so the pair does not begin the wait in
        // contact.
        hb->SetPosition({-6.0f, 0.02f, 0.0f});
        tb->SetPosition({0.0f, 0.02f, 0.0f});
        f.engine().RunFrames(45);  // any earlier clash has cooled down
        hitter->lastHitGyro = target;  // it steers at the target
        target->lastHitGyro = hitter;
        hitter->alreadyCollide = target->alreadyCollide = true;
        hitter->currentSpinPower = hitterSpin;
        // The tuning as set (the player's gyro plays with it): a stage's share of it makes the hit
        // itself softer, which is the stage's difficulty, not a fault of the clash.
        const auto& tuning = MatchTuning::Instance()->tuningBase.value();
        hitter->baseBounce = tuning.baseBounce * hitter->build.hitFactor;
        // Only the full-spin bounce takes the charge factor; the base bounce has the hit factor
        // alone.
        hitter->maxBounce = tuning.maxBounce * hitter->build.hitFactor * hitter->build.chargeFactor;
        // A spin of 0 picks baseBounce and a spin of 1 picks maxBounce, matching the spin power
        // set above.
        hitter->bounce = hitterSpin >= 1.0f ? hitter->maxBounce : hitter->baseBounce;
        hitter->isBoss = hitterSpin >= 1.0f;  // holds full spin until the clash
        // Placed again because the gyros may have moved during the wait. At 8 units a second the
        // 2.2 between the centres would close in about 0.28 s, some eight frames, well within the
        // 60 allowed below.
        hb->SetPosition({-2.2f, 0.02f, 0.0f});
        tb->SetPosition({0.0f, 0.02f, 0.0f});
        // Any speed left from the wait would be added to the throw that is returned.
        tb->SetVelocity({0.0f, 0.0f, 0.0f});
        hb->SetVelocity({8.0f, 0.0f, 0.0f});
        // The log keeps the entries of earlier throws, so a new clash shows as growth, not as a
        // non-empty log.
        const size_t before = MatchState::Instance()->clashLog.entries().size();
        // An EXPECT, because gtest's fatal assertions need a function that returns void. After a
        // timeout the method still returns a speed, but the test is marked as failed.
        EXPECT_TRUE(f.engine().RunUntil([&] { return MatchState::Instance()->clashLog.entries().size() > before; }, 60));
        f.engine().RunFrame();
        // The flag is lent for one throw only; left on, it would hold the spin power in the next
        // call too.
        hitter->isBoss = false;
        return tb->velocity().x;
    }
};

}  // namespace

TEST_F(MatchFixture, AClashThrowsAHeavierGyroLessAndAFullSpinHitFurther) {
    StartGame(61);
    ASSERT_TRUE(StartFight(1));
    auto enemies = Enemies();
    ASSERT_GE(enemies.size(), 2u);
    // With the others switched off, a new entry in the clash log can only come from this pair.
    for (auto& g : MatchState::Instance()->gyroParticipants)
        if (g.Get() != enemies[0] && g.Get() != enemies[1]) g->gameObject()->SetActive(false);
    ClashRig rig{*this, enemies[0], enemies[1]};
    // The reference throw. The next two each change one value against it, the mass or the spin, so
    // a difference has a single cause.
    const float light = rig.ThrowOf(2.0f, 0.0f);
    const float heavy = rig.ThrowOf(4.0f, 0.0f);
    const float full = rig.ThrowOf(2.0f, 1.0f);
    EXPECT_GT(light, 0.5f) << "thrown away from the hitter";
    // The limits are relative to the first throw: if light were 4, heavy would have to stay under
    // 3 and full go above 6.
    EXPECT_LT(heavy, light * 0.75f) << "twice the mass, the same clash";
    EXPECT_GT(full, light * 1.5f) << "a full-spin hit throws much further";
}

// A contact that follows a clash at once is the same clash: no second reset of spin power.
TEST_F(MatchFixture, GyrosThatTouchAgainAtOnceAreStillInTheSameClash) {
    StartGame(62);
    ASSERT_TRUE(StartFight(1));
    auto enemies = Enemies();
    for (auto& g : MatchState::Instance()->gyroParticipants)
        if (g.Get() != enemies[0] && g.Get() != enemies[1]) g->gameObject()->SetActive(false);
    ClashRig rig{*this, enemies[0], enemies[1]};
    // The speed does not matter here; the call is made to leave the pair just after a clash.
    rig.ThrowOf(2.0f, 0.0f);
    const size_t after = MatchState::Instance()->clashLog.entries().size();
    // Pressed together again straight away.
    enemies[0]->GetComponent<eng::Rigidbody>()->SetPosition(enemies[1]->transform().position() -
                                                           glm::vec3(1.5f, 0.0f, 0.0f));
    // Three frames are far fewer than the 45 that ThrowOf waits for the cooldown, so the renewed
    // contact falls inside it.
    engine().RunFrames(3);
    EXPECT_EQ(MatchState::Instance()->clashLog.entries().size(), after);
}

TEST_F(MatchFixture, ASizePowerUpMakesTheGyroBiggerAndHeavierUntilNone) {
    StartGame(63);
    ASSERT_TRUE(StartFight(1));
    Gyro* g = Enemies()[0];
    auto* body = g->GetComponent<eng::Rigidbody>();
    // Read before any power-up, as the base for both mass checks.
    const float mass = body->mass();
    // Applies a power-up directly, without the gyro having to drive over it. The ten seconds are
    // far longer than the frames run here, so the effect ends by NONE and not by running out.
    auto take = [&](PowerUp::POWER_UP_TYPE type, float value) {
        auto* p = engine().scene().CreateObject("POWERUP_003")->AddComponent<PowerUp>();
        p->type = type;
        p->value = value;
        p->time = 10.0f;
        p->SetPowerUp(*g);
    };
    // The name's size on screen is its own, not its gyro's.
    ASSERT_TRUE(g->gyroCanvas.Get() && g->gyroCanvas.Get()->labelPlayerName);
    // The lossy scale includes the parents' scales, so it would show the gyro's growth if the
    // label did not make up for it. The absolute value ignores a mirrored axis.
    auto nameScale = [&] { return std::abs(g->gyroCanvas.Get()->labelPlayerName->transform().lossyScale().y); };
    engine().RunFrame();
    const float nameBefore = nameScale();
    take(PowerUp::POWER_UP_TYPE::SIZE, 0.5f);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1.5f);
    // The mass follows the square of the scale: 1.5 * 1.5 = 2.25.
    EXPECT_NEAR(body->mass(), mass * 2.25f, 1e-4f);
    engine().RunFrame();
    EXPECT_NEAR(nameScale(), nameBefore, 1e-4f);
    take(PowerUp::POWER_UP_TYPE::NONE, 1.0f);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, g->defaultSize);
    EXPECT_NEAR(body->mass(), mass, 1e-4f);
}

TEST_F(MatchFixture, TheSpawnerOffersEveryKindOfPowerUp) {
    StartGame(64);
    ASSERT_TRUE(StartFight(1));
    std::set<std::string> seen;
    // The kind differs from spawn to spawn, so this tries up to 300 times and stops once three
    // names have turned up.
    for (int i = 0; i < 300 && seen.size() < 3; ++i) {
        for (auto& p : MatchState::Instance()->powerUpSpawned)
            if (p) seen.insert(p->name), eng::Destroy(p.Get());
        // Emptied each round, so that the next pass sees only what was spawned after it.
        MatchState::Instance()->powerUpSpawned.clear();
        engine().RunFrame();  // the destroyed ones leave their points
        GameManagerCalls::SpawnPowerUp();
    }
    // Since the loop stops at three names, an unexpected one would take the place of a right one
    // and fail the comparison.
    EXPECT_EQ(seen, (std::set<std::string>{"POWERUP_001", "POWERUP_002", "POWERUP_003"}));
}

TEST_F(MatchFixture, AHitStopSlowsTheFightBrieflyAndNeverOverridesAPause) {
    StartGame(65);
    ASSERT_TRUE(StartFight(1));
    // Half the threshold impact, so the time scale must stay at 1.
    BattleFeedback::HitStop(BattleFeedback::kHitStopImpact * 0.5f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f) << "a light clash does not stop anything";
    BattleFeedback::HitStop(1.0f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), BattleFeedback::kHitStopScale);
    EXPECT_TRUE(engine().RunUntil([] { return eng::Time::timeScale() == 1.0f; }, 60));

    BattleFeedback::HitStop(1.0f);
    eng::Time::SetTimeScale(0.0f);  // the pause dialog opens meanwhile
    // Runs three frames past the length of the hit-stop, so its end falls inside the wait. If it
    // restored the scale blindly, the pause would be lifted here.
    engine().RunFrames(BattleFeedback::kHitStopFrames + 3);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f);
    BattleFeedback::HitStop(1.0f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f) << "no hit-stop starts over a pause";
    // The time scale is static, so the zero would otherwise stay after this test.
    eng::Time::SetTimeScale(1.0f);
}

TEST_F(MatchFixture, EveryGigaBodyIsHeavierHitsHarderTakesLessAndWindsUpSoonerThanItsKiloForm) {
    StartGame(66);
    const auto& db = *game->database();
    // With an empty table the loop would compare nothing and the test would pass.
    ASSERT_FALSE(db.gyroEvos.Collections().empty());
    for (const auto& evo : db.gyroEvos.Collections()) {
        // Both forms get the same three sizes, so what differs between them comes from their table
        // rows.
        const GyroBuild kilo = GyroBuild::Of(GyroBuild::RowOf(evo.KiloID()), 1.0f, 1.0f, 1.0f);
        const GyroBuild giga = GyroBuild::Of(GyroBuild::RowOf(evo.GigaID()), 1.0f, 1.0f, 1.0f);
        // Of accepts a null row and answers with the default body, so a missing row has to be
        // caught by its own check.
        ASSERT_TRUE(GyroBuild::RowOf(evo.GigaID())) << evo.GigaID();
        EXPECT_GT(giga.mass, kilo.mass) << evo.GigaID();
        EXPECT_GT(giga.hitFactor, kilo.hitFactor) << evo.GigaID();
        // The guard factor runs the other way from the rest: a smaller one means less is taken
        // from a hit.
        EXPECT_LT(giga.guardFactor, kilo.guardFactor) << evo.GigaID();
        EXPECT_GT(giga.spinGain, kilo.spinGain) << evo.GigaID();
        EXPECT_NEAR(giga.paceFactor, kilo.paceFactor, 0.02f) << "same family, same pace: " << evo.GigaID();
    }
}

TEST(GyroBuild, ARowWithoutStatsGetsTheDefaultBodyAtItsModelsSize) {
    // The radius is half of the first size, 1.2 / 2 = 0.6, and the height is the third size as
    // given. The factors of 1 leave the tuning they multiply unchanged.
    const GyroBuild b = GyroBuild::Of(nullptr, 1.2f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(b.radius, 0.6f);
    EXPECT_FLOAT_EQ(b.height, 0.5f);
    EXPECT_FLOAT_EQ(b.paceFactor, 1.0f);
    EXPECT_FLOAT_EQ(b.hitFactor, 1.0f);
    EXPECT_FLOAT_EQ(b.guardFactor, 1.0f);
    EXPECT_FLOAT_EQ(b.spinGain, 1.0f);
}

TEST(EnemySkill, GrowsWithTheLevelAndBossesPlayAhead) {
    EnemySkill prev = EnemySkill::ForLevel(1, false);
    for (int level = 2; level <= 45; ++level) {
        const EnemySkill s = EnemySkill::ForLevel(level, false);
        // Neighbouring levels may be equal, so the curve can have flat steps. A curve flat all the
        // way is caught by the strict comparison of levels 1 and 30 below.
        EXPECT_LE(s.reactionFrames, prev.reactionFrames) << level;
        EXPECT_LE(s.aimErrorDegrees, prev.aimErrorDegrees) << level;
        EXPECT_GE(s.patience, prev.patience) << level;
        EXPECT_GE(s.chasePlayer, prev.chasePlayer) << level;
        prev = s;
    }
    EXPECT_LT(EnemySkill::ForLevel(30, false).aimErrorDegrees, EnemySkill::ForLevel(1, false).aimErrorDegrees);
    EXPECT_LT(EnemySkill::ForLevel(10, true).aimErrorDegrees, EnemySkill::ForLevel(10, false).aimErrorDegrees);
}

TEST(LabelLayout, ShortNamesDropOnlyTheTwoTrailingDigits) {
    // R2D22 loses its 22, but R2D2 and Neo7 end in a single digit and stay. 42 stays too, since
    // cutting it would leave no name.
    const std::pair<const char*, const char*> cases[] = {
        {"RimRider60", "RimRider"}, {"Ana07", "Ana"}, {"Ana", "Ana"}, {"R2D2", "R2D2"}, {"R2D22", "R2D"}, {"Neo7", "Neo7"}, {"42", "42"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(LabelLayout::ShortName(in), out) << in;
}

// Nine gyros in a heap: the player's label stays whole and in place, the others shorten, climb
// or fade, and no two visible labels overlap.
TEST(LabelLayout, LabelsInACrowdedFrameNeverOverlap) {
    std::vector<LabelLayout::Label> labels;
    for (int i = 0; i < 9; ++i) {
        LabelLayout::Label l;
        // The anchors spread over only 14 by 10, while a seven-letter name is 7 * 11 = 77 wide and
        // 22 high, so unmoved labels would all cover one another.
        l.anchor = {500.0f + 7.0f * static_cast<float>(i % 3), 400.0f + 5.0f * static_cast<float>(i / 3)};
        l.charWidth = 11.0f;
        l.height = 22.0f;
        l.text = "Rider" + std::to_string(10 + i);
        // Label 4 is far ahead of the rest, which run from 0 down to -8 in index order.
        l.priority = i == 4 ? 1e9f : -static_cast<float>(i);
        labels.push_back(l);
    }
    labels[4].text = "Me";
    const auto placed = LabelLayout::Arrange(labels);
    // The results are matched to the labels by index, so the count has to agree before they are
    // read.
    ASSERT_EQ(placed.size(), labels.size());
    EXPECT_TRUE(placed[4].visible);
    EXPECT_EQ(placed[4].text, "Me");
    EXPECT_FLOAT_EQ(placed[4].rise, 0.0f);
    int visible = 0, shortened = 0;
    for (size_t a = 0; a < placed.size(); ++a) {
        if (!placed[a].visible) continue;
        ++visible;
        if (placed[a].text != labels[a].text) ++shortened;
        // Starting at a + 1 checks each pair once and never a label against itself.
        for (size_t b = a + 1; b < placed.size(); ++b) {
            if (!placed[b].visible) continue;
            // Strict comparisons: labels that only share an edge do not count as overlapping.
            const bool overlap = placed[a].min.x < placed[b].max.x && placed[b].min.x < placed[a].max.x &&
                                 placed[a].min.y < placed[b].max.y && placed[b].min.y < placed[a].max.y;
            EXPECT_FALSE(overlap) << placed[a].text << " / " << placed[b].text;
        }
    }
    EXPECT_GE(visible, 2) << "stacking keeps more than one name readable";
    EXPECT_GE(shortened, 1);
    // Labels far apart are left alone.
    const auto apart = LabelLayout::Arrange({labels[0], [&] {
                                                 auto l = labels[1];
                                                 // Moves a copy, so the heap's own label stays as it
                                                 // was. A shift of 400 is well beyond the 77 that a
                                                 // full name takes.
                                                 l.anchor += glm::vec2(400.0f, 0.0f);
                                                 return l;
                                             }()});
    EXPECT_EQ(apart[1].text, labels[1].text);
    EXPECT_TRUE(apart[0].visible && apart[1].visible);
    EXPECT_FLOAT_EQ(apart[1].rise, 0.0f);
}
