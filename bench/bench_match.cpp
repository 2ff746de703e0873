// The cost of one frame of a running match (every gyro's update, the controller, sequences and the
// physics step) at 10, 100 and 1000 gyros, beside a bare Bullet world of the same bodies stepped
// on the same schedule (0.02 s steps inside 1/30 s frames); and the balance run: autopilot
// matches at levels 1, 5 and 10 with their length, the player's ranks and knock-outs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BareBulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Autopilot.h"
#include "game/battle/MatchScreens.h"
#include "game/content/SceneSettings.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameManager.h"
#include "game/data/TableParse.h"
#include "tests/game/MatchRigSupport.h"

namespace {

// A stage table whose row `level` has `enemies` computer gyros.
void SetEnemies(DatabaseManager& db, int level, int enemies) {
    std::string rows;
    for (int s = 1; s <= 30; ++s)
        rows += std::string(rows.empty() ? "" : ",") + "{\"s\":" + std::to_string(s) + ",\"e\":" +
                std::to_string(s == level ? enemies : 3) +
                ",\"ar\":1,\"am\":1,\"w\":1,\"wa\":1,\"o\":1,\"sz\":1,\"m\":1.0,\"xg\":40,\"xn\":100,\"b\":70}";
    std::vector<B_Stage> parsed;
    std::string error;
    ParseTableRows("{\"c\":[" + rows + "]}", parsed, error);
    db.stages = B_Stages(std::move(parsed));
}

struct EndWatch : MatchScreens {
    bool ended = false;
    int rank = 0;
    void ChangeMenuResult(bool isEndGame, bool) override {
        if (!isEndGame) return;
        ended = true;
        rank = GameManager::Instance()->rankPlayer;
    }
};

std::unique_ptr<GameBootstrap> StartGame(uint64_t seed, testrig::GyroBody body = {}) {
    GameBootstrap::Options o;
    o.seed = seed;
    o.addServices = [](eng::Engine& e) {
        e.Provide<eng::PhysicsWorld, eng::PhysicsWorld>(std::make_unique<eng::PhysicsWorld>());
    };
    o.buildScene = [body](GameBootstrap& b) {
        testrig::RegisterTemplates(*b.engine().Service<eng::Resources>(), *b.database(), {}, body);
        testrig::BuildArena(*ArenaDirector::Instance(), *ControllerScene::Instance());
        b.engine().scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
    };
    auto game = std::make_unique<GameBootstrap>(o);
    game->RunUntilStarted();
    return game;
}

constexpr int kSpawned = 100;

// `extra` more computer gyros joined to a running match the way the spawn sequence makes them
// (the gyro template, the match's tuning, a free rigidbody, counted among those left), without
// name labels. The player stays last in the list, as the sequence leaves it.
void AddParticipants(GameManager& gm, int extra) {
    if (extra <= 0) return;
    auto* db = DatabaseManager::Instance();
    const std::string id = db->gyroId.empty() ? std::string("GD001") : db->gyroId.front();
    const P_Gyro model = *db->GetPGyroByID(id);
    auto tmpl = eng::Resources::Get().Load(GameManager::GYRO_PREFAB_PATH + model.id);
    eng::Ref<Gyro> player = gm.gyroParticipants.back();
    gm.gyroParticipants.pop_back();
    for (int i = 0; i < extra; ++i) {
        eng::GameObject* g = eng::Resources::Instantiate(*tmpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        g->name = "Gyro";
        if (gm.parentGyro) g->transform().SetParent(gm.parentGyro, true);
        Gyro* gyro = g->GetComponent<Gyro>();
        gyro->gyroType = GyroType::Enemy;
        gyro->SetData(model, "Bench" + std::to_string(i), nullptr, glm::vec4(1.0f), gm.baseSpeed, gm.maxSpeed,
                      gm.baseBounce, gm.maxBounce);
        if (auto* rb = g->GetComponent<eng::Rigidbody>()) rb->SetConstraints(eng::RigidbodyConstraints::None);
        gm.gyroParticipants.emplace_back(gyro);
    }
    gm.gyroParticipants.push_back(player);
    gm.totalParticipant += extra;
    gm.gyroLeft += extra;
    gm.rankPlayer = gm.totalParticipant + 1;
    gm.gyroParticipantsDeath.assign(static_cast<size_t>(gm.totalParticipant), eng::Ref<Gyro>());
}

// A match keeps its fight on the arena: a gyro thrown past the edge falls and is out. The benchmark
// keeps all n, so a gyro thrown out is set back on its start point instead, at rest, between the
// timed frames. Without it most gyros end up racing along the far wall, which no match plays.
float KeepRadius(const bench::BareWorldSettings& s) {
    bench::BareWorldSettings grid = s;
    grid.groundRadius = 0.0f;  // the home grid's own disc
    return std::max(SceneSettings::kArenaRadius, bench::BareBulletWorld::DiscRadiusFor(grid));
}
eng::Rigidbody* BodyOf(const GameManager& gm, size_t i) {
    return gm.gyroParticipants[i] ? gm.gyroParticipants[i]->GetComponent<eng::Rigidbody>() : nullptr;
}
// Sets gyro i's body at rest on its start point, the home of the bare world's body i.
void SetOnStart(eng::Rigidbody& rb, const bench::BareWorldSettings& s, size_t i) {
    rb.SetPosition(bench::BareBulletWorld::StartPosition(s, static_cast<int>(i)));
    rb.SetVelocity(glm::vec3(0.0f));
}
int ReturnStrays(GameManager& gm, const bench::BareWorldSettings& s, float keepRadius) {
    int returned = 0;
    for (size_t i = 0; i < gm.gyroParticipants.size(); ++i) {
        eng::Rigidbody* rb = BodyOf(gm, i);
        if (!rb || std::hypot(rb->position().x, rb->position().z) <= keepRadius) continue;
        SetOnStart(*rb, s, i);
        ++returned;
    }
    return returned;
}
constexpr int kReturnEvery = 30;  // frames

// One frame of a match of n gyros, placed and sized like the bare world's bodies on a floor that
// nobody falls from, fighting on the arena (ReturnStrays), so that the match keeps all of them.
void BM_MatchFrame(benchmark::State& state) {
    bench::BareWorldSettings s;
    s.bodies = static_cast<int>(state.range(0));
    testrig::GyroBody body;
    body.radius = s.bodyRadius;
    body.height = s.bodyHeight;
    body.mass = s.mass;
    body.drag = s.drag;
    body.friction = s.bodyFriction;
    body.bounciness = s.bodyBounciness;
    auto game = StartGame(1, body);
    GameManager& gm = *game->gameManager();
    // The spawn sequence brings gyros in one by one over a few frames each, every frame stepping
    // all that arrived: fine up to 100, far too slow for 1000. Past that the match starts with
    // kSpawned through the sequence and the rest are built straight into it (AddParticipants).
    const int spawned = std::min(s.bodies, kSpawned);
    SetEnemies(*game->database(), 1, spawned - 1);
    // Room for every arrival on the spawn circle, a floor under all of them, and nothing that
    // knocks a gyro out: the match keeps its n gyros for the whole measurement.
    eng::Scene& scene = game->engine().scene();
    const float spawnRadius = bench::MatchSpawnRadius(s);
    gm.spawner->SetLocalPosition({0.0f, 0.02f, spawnRadius});
    // Clashes fling gyros far over a long measurement, some through the thin far wall: the floor
    // reaches well past it, so that every one of them stays on it ("fallen" counts those that did not).
    scene.Find("Floor")->GetComponent<eng::CylinderCollider>()->SetRadius(bench::MatchFloorRadius(s));
    scene.Find("KillPlane")->tag = "Untagged";
    scene.Find("RingCloser")->SetActive(false);
    gm.SpawnRandomizeGyro();
    game->engine().RunUntil([&] { return gm.isGameplay; }, 30 * 60 * 60);
    gm.deathRingParent->gameObject()->SetActive(false);
    AddParticipants(gm, s.bodies - spawned);
    // Compared with a bare world of s.bodies bodies: a match that set down fewer says so beside its
    // figure (and in its "gyros" counter).
    if (static_cast<int>(gm.gyroParticipants.size()) != s.bodies) {
        char label[64];
        std::snprintf(label, sizeof label, "ONLY %zu OF %d GYROS", gm.gyroParticipants.size(), s.bodies);
        state.SetLabel(label);
    }
    for (size_t i = 0; i < gm.gyroParticipants.size(); ++i)
        if (eng::Rigidbody* rb = BodyOf(gm, i)) SetOnStart(*rb, s, i);
    const float keepRadius = KeepRadius(s);
    for (int i = 0; i < 60; ++i) game->engine().RunFrame();
    double returned = 0.0;
    int frame = 0;
    for (auto _ : state) {
        game->engine().RunFrame();
        if (++frame % kReturnEvery == 0) {
            state.PauseTiming();
            returned += ReturnStrays(gm, s, keepRadius);
            state.ResumeTiming();
        }
    }
    // Untimed: how many gyro pairs touch in such frames (the bare world is matched to it), how fast
    // the gyros go over the floor and how many are out past the arena's edge (the bare world's
    // bodies rest at their homes near the middle), and whether every gyro is still on the floor.
    auto* physics = game->engine().Service<eng::PhysicsWorld>();
    double pairs = 0.0, speeds = 0.0, beyond = 0.0;
    constexpr int kSampled = 60;
    for (int i = 0; i < kSampled; ++i) {
        game->engine().RunFrame();
        if ((i + 1) % kReturnEvery == 0) ReturnStrays(gm, s, keepRadius);
        pairs += physics->touching().bodyPairs;
        for (size_t g = 0; g < gm.gyroParticipants.size(); ++g) {
            const eng::Rigidbody* rb = BodyOf(gm, g);
            if (!rb) continue;
            const glm::vec3 v = rb->velocity(), p = rb->position();
            speeds += std::hypot(v.x, v.z);
            if (std::hypot(p.x, p.z) > SceneSettings::kArenaRadius) beyond += 1.0;
        }
    }
    const double gyroFrames = static_cast<double>(std::max<size_t>(gm.gyroParticipants.size(), 1)) * kSampled;
    int fallen = 0;
    for (auto& g : gm.gyroParticipants)
        if (!g || g->transform().position().y < -0.5f) ++fallen;
    bench::MeasuredTouchingPairs()[s.bodies] = pairs / kSampled;
    bench::MeasuredSpeeds()[s.bodies] = speeds / gyroFrames;
    state.counters["gyros"] = static_cast<double>(gm.gyroLeft);
    state.counters["fallen"] = fallen;
    state.counters["touching_pairs"] = pairs / kSampled;
    state.counters["mean_speed"] = speeds / gyroFrames;          // m/s over the floor
    state.counters["beyond_arena"] = beyond / gyroFrames;        // share of the gyros
    // Gyros set back on the arena per 1000 timed frames.
    state.counters["returned_per_1000"] = 1000.0 * returned / static_cast<double>(std::max<int64_t>(frame, 1));
    state.SetItemsProcessed(state.iterations() * s.bodies);
}
BENCHMARK(BM_MatchFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The bare world of n bodies on the match's floor, with as many touching pairs as the match of the
// same size measured before it in this process (-1 in matchedTo when none did).
bench::BareWorldSettings ContactMatchedBareWorld(int bodies, double& matchedTo) {
    bench::BareWorldSettings s;
    s.bodies = bodies;
    s.groundRadius = bench::MatchFloorRadius(s);
    const auto measured = bench::MeasuredTouchingPairs().find(s.bodies);
    matchedTo = measured != bench::MeasuredTouchingPairs().end() ? measured->second : -1.0;
    if (matchedTo >= 0.0) s.touchingPairs = std::min(s.bodies / 2, static_cast<int>(std::lround(matchedTo)));
    return s;
}

// Settles the world, then steps it on the frame schedule of the engine: 1/30 s frames of 0.02 s
// steps, one frame an iteration.
void StepBareFrames(benchmark::State& state, bench::BareBulletWorld& world) {
    double accumulator = 0.0;
    for (int i = 0; i < 100; ++i) world.Step();
    for (auto _ : state) {
        accumulator += 1.0 / 30.0;
        while (accumulator >= 0.02) {
            world.Step();
            accumulator -= 0.02;
        }
    }
    state.counters["touching_pairs"] = world.touchingBodyPairs();
    state.SetItemsProcessed(state.iterations() * world.bodyCount());
}

// The bare world beside the match: its bodies rest at their homes.
void BM_BareBulletFrame(benchmark::State& state) {
    double matchedTo = 0.0;
    bench::BareBulletWorld world(ContactMatchedBareWorld(static_cast<int>(state.range(0)), matchedTo));
    StepBareFrames(state, world);
    state.counters["matched_to"] = matchedTo;
}
BENCHMARK(BM_BareBulletFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same bare world with its bodies in motion: the whole grid of homes travels at the speed the
// match of the same size measured for its gyros (before it in this process; 15 m/s without one),
// so that Bullet pays for moving bodies as in the match, with the same touching pairs.
void BM_MovingBareBulletFrame(benchmark::State& state) {
    double matchedTo = 0.0;
    bench::BareWorldSettings s = ContactMatchedBareWorld(static_cast<int>(state.range(0)), matchedTo);
    const auto speed = bench::MeasuredSpeeds().find(s.bodies);
    s.formationSpeed = speed != bench::MeasuredSpeeds().end() ? static_cast<float>(speed->second) : 15.0f;
    bench::BareBulletWorld world(s);
    StepBareFrames(state, world);
    state.counters["matched_to"] = matchedTo;
    state.counters["speed"] = s.formationSpeed;
}
BENCHMARK(BM_MovingBareBulletFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// Autopilot matches at one level (state.range(0)), 100 per level by default: prints a table row.
void BM_BalanceRun(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int matches = static_cast<int>(state.range(1));
    for (auto _ : state) {
        auto game = StartGame(1000 + level);
        GameManager& gm = *game->gameManager();
        EndWatch watch;
        game->engine().Lend<MatchScreens>(&watch);
        std::vector<double> lengths;
        std::map<int, int> ranks;
        int kills = 0, unfinished = 0, participants = 0;
        for (int m = 0; m < matches; ++m) {
            watch.ended = false;
            gm.SetLevelPlayer(level);
            gm.SpawnRandomizeGyro();
            game->engine().RunUntil([&] { return gm.isGameplay; }, 30 * 60);
            participants = gm.totalParticipant;
            const double start = eng::Time::time();
            eng::Ref<Gyro> player(gm.GetGyroByType(GyroType::Player));
            int k = 0;
            const bool ended = game->engine().RunUntil(
                [&] {
                    if (player) k = player->killed;
                    return watch.ended;
                },
                30 * 600);
            if (!ended) {
                ++unfinished;
                gm.EndGame();
                game->engine().RunUntil([&] { return watch.ended; }, 300);
                continue;
            }
            lengths.push_back(eng::Time::time() - start - 1.0);  // less the second of slow motion
            ranks[watch.rank] += 1;
            kills += k;
        }
        game->engine().Withdraw<MatchScreens>(&watch);
        std::sort(lengths.begin(), lengths.end());
        const double median = lengths.empty() ? 0 : lengths[lengths.size() / 2];
        const double longest = lengths.empty() ? 0 : lengths.back();
        std::string rankText;
        for (auto [r, n] : ranks) rankText += " " + std::to_string(r) + ":" + std::to_string(n);
        std::printf("BALANCE level %d | participants %d | matches %d | ended %d | median %.1f s | longest %.1f s | "
                    "shortest %.1f s | player kills %.2f/match | ranks%s\n",
                    level, participants, matches, matches - unfinished, median, longest,
                    lengths.empty() ? 0 : lengths.front(), static_cast<double>(kills) / std::max(1, matches),
                    rankText.c_str());
        state.counters["median_s"] = median;
        state.counters["longest_s"] = longest;
        state.counters["unfinished"] = unfinished;
    }
}
BENCHMARK(BM_BalanceRun)->Args({1, 100})->Args({5, 100})->Args({10, 100})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
