// Match start and participant spawning, the controller's per-frame work (effect queue, power-up
// spawner, frame-rate probe) and the participant lookups.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/Gyro.h"
#include "game/battle/GyroCanvas.h"
#include "game/battle/MatchScreens.h"
#include "game/core/GUtil.h"
#include "game/core/GameManager.h"
#include "game/core/Tarvo.h"
#include "game/data/DatabaseManager.h"
#include "game/core/Saturating.h"

namespace {

// Stands in wherever a variant has no model or no template, so a participant is not lost through
// one bad id.
constexpr const char* kFallbackGyroId = "GD001";

// Fills up with zeros on the left: (7, 2) gives "07" and (3, 3) gives "003". A number with more
// digits than asked for keeps them.
std::string Padded(int value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, value);
    return buf;
}

// Without a database the key itself is shown, so the label is still readable.
std::string UiText(const char* key) {
    auto* db = DatabaseManager::Instance();
    return db ? db->uis.GetContentByName(key) : std::string(key);
}

// The pointer leads into the loaded tables. A caller that waits across frames needs its own copy
// of the row.
const B_Stage* StageOf(int level) {
    auto* db = DatabaseManager::Instance();
    return db ? db->stages.GetStage(level) : nullptr;
}

// The model of a variant id, or of the fallback gyro when the id has none.
P_Gyro ModelOrFallback(const std::string& id) {
    auto* db = DatabaseManager::Instance();
    if (db) {
        if (auto m = db->GetPGyroByID(id)) return *m;
        Tarvo::LogWarning("no gyro model " + id + "; using " + kFallbackGyroId);
        if (auto m = db->GetPGyroByID(kFallbackGyroId)) return *m;
    }
    // Last resort with no usable table: only the id is filled in, which is enough to build the
    // template path.
    P_Gyro bare;
    bare.id = kFallbackGyroId;
    return bare;
}

}  // namespace

void GameManager::SpawnRandomizeGyro() { StartSequence(_SpawnRandomizeGyro()); }

// Prepares tuning and participant count for the player's level; it runs at the start of
// matchmaking and again after each finished match. Without a stage row the count and the unscaled
// tuning stay as they are.
void GameManager::SetDifficult() {
    const B_Stage* stage = StageOf(LevelPlayer());
    // Must go before ScaleTuning: JoinParticipant gives the player's gyro the numbers in
    // tuningBase, which are meant to be free of the stage's multiplier.
    KeepTuningBase();
    if (!stage) {
        Tarvo::LogWarning("SetDifficult: no stage row for level " + std::to_string(LevelPlayer()));
        return;
    }
    ScaleTuning(stage->MultiplierEnemy());
    // No more rivals than the spawner can set down around its circle.
    const glm::vec3 at = spawner ? spawner->localPosition() : glm::vec3(0.0f);
    const int capacity = SpawnCapacity(glm::length(glm::vec2(at.x, at.z)), stage->SizeEnemy());
    // A positive rivalCount overrides the stage; otherwise the stage decides, with at least one
    // rival.
    int rivals = rivalCount > 0 ? rivalCount : std::max(stage->EnemysCount(), 1);
    if (rivals + 1 > capacity) {
        Tarvo::LogWarning(fmt::format("stage {}: {} rivals do not fit around the spawner; {} play", stage->Stage(),
                                      rivals, capacity - 1));
        // The capacity includes the player: if 15 gyros fit and 20 rivals are asked for, 14 rivals
        // play and totalParticipant becomes 15.
        rivals = capacity - 1;
    }
    totalParticipant = rivals + 1;
}

// Solves the chord rule for n, the largest whole number not above pi / asin(r / R). With R = 10
// and r = 2 that is 3.1416 / 0.2014 = 15.6, so 15 gyros fit: their chord is 4.16, while 16 would
// have only 3.90 of the 4 needed.
int GameManager::SpawnCapacity(float spawnRadius, int sizeEnemy) {
    // Neighbours on the circle are a chord 2 R sin(pi / n) apart; two gyros need 2 r of it.
    constexpr float kBodyRadius = 1.0f;  // the widest point of a gyro at scale 1
    constexpr int kUnlimited = 1 << 20;
    const float r = kBodyRadius * static_cast<float>(std::max(sizeEnemy, 1));
    if (spawnRadius <= 0.0f) return kUnlimited;  // no spawner (a bare test rig): nothing to fit
    // Keeps the argument of asin below 1. Two is the smallest result, since a match needs the
    // player and one rival.
    if (r >= spawnRadius) return 2;
    // The spawner turns by whole degrees (360 / participants), so never more than 360.
    return std::clamp(static_cast<int>(std::floor(glm::pi<float>() / std::asin(r / spawnRadius))), 2, 360);
}

namespace {

// A participant's draw from the shared random source: name, number and gyro, in that order (a
// recorded match replays these draws).
struct Entrant {
    // Stays empty when there are no player names; for index 0 JoinParticipant puts the player's
    // own name in its place.
    std::string name;
    std::string variantId;
};

Entrant DrawEntrant(int index, const std::string& rivalGyroId, const std::string& equipped) {
    auto* db = DatabaseManager::Instance();
    eng::Random& random = eng::Random::Shared();
    // All three draws are made even when their result is overruled below, so the shared source
    // moves on by the same steps whatever gyro is equipped or forced. The indexing relies on Range
    // never returning its upper bound here.
    const int gyroIndex = random.Range(0, db ? static_cast<int>(db->gyroId.size()) : 0);
    const int nameIndex = random.Range(0, db ? static_cast<int>(db->players.Collections().size()) : 0);
    const int number = random.Range(1, 100);
    Entrant e;
    e.variantId = kFallbackGyroId;
    if (db && !db->players.Collections().empty())
        e.name = db->players.Collections()[nameIndex].PlayerName() + Padded(number, 2);
    if (db && !db->gyroId.empty()) e.variantId = db->gyroId[gyroIndex];
    // Later lines win: fallback, drawn gyro, forced rival gyro, and for index 0, the player, the
    // equipped one.
    if (!rivalGyroId.empty()) e.variantId = rivalGyroId;
    if (index == 0) e.variantId = equipped;
    return e;
}

// The name label of a new gyro, from the controller's template or else the loaded one.
GyroCanvas* AttachLabel(eng::GameObject& gyro, std::shared_ptr<const eng::Template> labelTemplate) {
    if (!labelTemplate) {
        Tarvo::LogWarning(std::string("no name-label template ") + GameManagerTypes::GYRO_CANVAS_PREFAB_PATH);
        return nullptr;
    }
    eng::GameObject* lg = eng::Resources::Instantiate(*labelTemplate, &gyro.transform());
    if (!lg) return nullptr;
    lg->transform().SetLocalPosition(glm::vec3(0.0f));
    // Last among the children, because Gyro::Start takes the mesh from child 0.
    lg->transform().SetAsLastSibling();
    return lg->GetComponent<GyroCanvas>();
}

void ShowJoinedCount(int joined, int total, const char* separator) {
    if (MatchScreens* screens = eng::GetService<MatchScreens>())
        screens->MatchmakingSetTotal(UiText("lbl_participant") + separator + std::to_string(joined) + "/" +
                                     std::to_string(total));
}

}  // namespace

// Gathers the participants one after another: draw, load, place, join, then the fight. It gives up
// control at each co_await, and the arena can be cleared in between, so objects are held by
// reference and tested again after the waits for templates.
eng::Sequence GameManager::_SpawnRandomizeGyro() {
    BeginMatchmaking();
    float incRot = 0.0f;
    // A copy of the row: a change of language reloads the tables while the gyros gather, and the
    // match pays what its stage said when it began.
    const B_Stage* row = StageOf(LevelPlayer());
    const std::optional<B_Stage> stage = row ? std::optional<B_Stage>(*row) : std::nullopt;
    const int sizeEnemy = stage ? stage->SizeEnemy() : 1;
    // Whole degrees by integer division: 8 participants stand 45 degrees apart, 7 stand 51 apart
    // and leave a slightly wider last gap.
    const float rotSpawn = totalParticipant > 0 ? static_cast<float>(360 / totalParticipant) : 0.0f;
    // The pauses between arrivals add up to about one second, however many gyros join; loading
    // time comes on top.
    const float countWaiting = totalParticipant > 0 ? 1.0f / static_cast<float>(totalParticipant) : 0.0f;

    for (int i = 0; i < totalParticipant; ++i) {
        Entrant entrant = DrawEntrant(i, rivalGyroId, GyroIdEquipped());
        P_Gyro pGyro = ModelOrFallback(entrant.variantId);
        // The spawner has to turn before PlaceGyro reads its position, or the gyro would land on
        // the spot of the one before.
        TurnSpawner(incRot);

        std::shared_ptr<eng::ResourceRequest> request;
        co_await GUtil::LoadTemplate(GYRO_PREFAB_PATH + pGyro.id, &request);
        auto gyroTemplate = GUtil::TemplateOf(request);
        if (!gyroTemplate) {
            // Keep the participant count: the match goes on with the basic gyro in its place.
            Tarvo::LogWarning(std::string("no gyro template ") + GYRO_PREFAB_PATH + pGyro.id + "; using " +
                              kFallbackGyroId);
            co_await GUtil::LoadTemplate(std::string(GYRO_PREFAB_PATH) + kFallbackGyroId, &request);
            gyroTemplate = GUtil::TemplateOf(request);
        }
        if (!gyroTemplate) {
            Tarvo::LogError(std::string("no gyro template ") + GYRO_PREFAB_PATH + kFallbackGyroId);
            // This participant is left out, and incRot stays as it was, so the next one takes the
            // free spot on the circle.
            continue;
        }

        // Arrival.
        eng::GameObject* g = PlaceGyro(*gyroTemplate);
        // The raw pointer g may be used after the next wait only once this reference has been
        // found alive.
        eng::Ref<eng::GameObject> gRef(g);
        co_await GUtil::LoadTemplate(GYRO_VFX_PREFAB_PATH + "VFX_SPAWN", &request);
        if (!gRef) continue;  // the arena was cleared meanwhile

        if (auto spawnFx = GUtil::TemplateOf(request))
            eng::Resources::Instantiate(*spawnFx, g->transform().position(), glm::quat(1, 0, 0, 0));
        else
            Tarvo::LogWarning("no spawn effect template " + GYRO_VFX_PREFAB_PATH + "VFX_SPAWN");
        Gyro* gyro = g->GetComponent<Gyro>();
        if (!gyro) {
            Tarvo::LogError("gyro template " + gyroTemplate->path() + " has no Gyro component");
            eng::Destroy(g);
            continue;
        }
        eng::Ref<Gyro> gyroRef(gyro);
        // Listed before the next wait, so that CleanArena can find and destroy this gyro while its
        // label is still loading.
        gyroParticipants.push_back(gyroRef);
        // Worked out from the index and not summed up: with 45 degrees the gyro after index 2
        // stands at 135.
        incRot = rotSpawn * static_cast<float>(i + 1);
        co_await GUtil::LoadTemplate(GYRO_CANVAS_PREFAB_PATH, &request);
        if (!gyroRef) continue;

        // Label and data.
        GyroCanvas* label = AttachLabel(*g, gyroCanvas ? gyroCanvas : GUtil::TemplateOf(request));
        JoinParticipant(i, *gyro, pGyro, entrant.name, label, sizeEnemy);
        co_await eng::WaitSeconds{countWaiting};
    }
    co_await eng::WaitSeconds{1.0};
    // The pointer leads to this sequence's own copy of the row, or is null when the level had
    // none.
    StartFight(stage ? &*stage : nullptr);
}

void GameManager::BeginMatchmaking() {
    // Whatever is still pending goes to the stored settings' writer before the match starts.
    if (auto* store = eng::GetService<eng::SettingsStore>()) store->Commit();
    isGameplay = false;
    // A value left over from the last match would make GyroDeath return before ending this one.
    decidingFixedStep.reset();
    // Sets totalParticipant, so it has to come before the count is shown and before the spawn
    // loop.
    SetDifficult();
    joinedParticipant = 0;
    bitEarned = 0;
    ShowJoinedCount(joinedParticipant, totalParticipant, "");
    gyroParticipants.clear();
    participantName.clear();
}

void GameManager::TurnSpawner(float degrees) {
    if (!rotatorSpawner) return;
    // A frame of 10 ms or more gives k = 1 and the turn is completed at once; at 120 frames a
    // second k is about 0.83, and the spawner stops short of the full angle.
    const float k = std::clamp(eng::Time::deltaTime() * 100.0f, 0.0f, 1.0f);
    rotatorSpawner->SetRotation(glm::slerp(rotatorSpawner->rotation(), eng::EulerDegrees({0.0f, degrees, 0.0f}), k));
}

// Creates the gyro where the spawner stands now, or at the origin when there is none.
eng::GameObject* GameManager::PlaceGyro(const eng::Template& gyroTemplate) {
    const glm::vec3 spawnAt = spawner ? spawner->position() : glm::vec3(0.0f);
    eng::GameObject* g = eng::Resources::Instantiate(gyroTemplate, spawnAt, glm::quat(1, 0, 0, 0));
    BattleFeedback::PlaySpawn();
    g->name = "Gyro";
    if (parentGyro) g->transform().SetParent(parentGyro, true);
    return g;
}

// Gives a placed gyro its role, name, colour and tuning. Index 0 is the player. Type and scale
// must be set before SetData, which picks the rival's skill by the type and works out the mass
// from the scale.
void GameManager::JoinParticipant(int index, Gyro& gyro, const P_Gyro& model, std::string name, GyroCanvas* label,
                                  int sizeEnemy) {
    MatchScreens* screens = eng::GetService<MatchScreens>();
    if (index > 0) {
        gyro.gyroType = GyroType::Enemy;
        gyro.transform().SetLocalScale(gyro.transform().localScale() * static_cast<float>(sizeEnemy));
    } else {
        gyro.gyroType = GyroType::Player;
        BattleFeedback::FollowWithCamera(&gyro);
        if (screens) screens->HudSetData();
        name = PlayerName();
    }
    participantName.push_back(name);

    // White remains when no palette is set.
    glm::vec4 colour(1.0f);
    if (!participantColor.empty())
        colour = participantColor[eng::Random::Shared().Range(0, static_cast<int>(participantColor.size()) - 1)];
    if (screens) screens->MatchmakingSetJoined("<color=red>" + name + "</color> " + UiText("lbl_joined"));

    // The stage's multiplier is the computer gyros' edge: the player's gyro gets the tuning as set.
    if (index == 0 && tuningBase)
        gyro.SetData(model, name, label, colour, tuningBase->baseSpeed, tuningBase->maxSpeed, tuningBase->baseBounce,
                     tuningBase->maxBounce);
    else
        gyro.SetData(model, name, label, colour, baseSpeed, maxSpeed, baseBounce, maxBounce);

    joinedParticipant += 1;
    ShowJoinedCount(joinedParticipant, totalParticipant, " ");
}

// Turns the gathered gyros into a running match. A null stage leaves the bits and the experience
// points at the values they had.
void GameManager::StartFight(const B_Stage* stage) {
    MatchScreens* screens = eng::GetService<MatchScreens>();
    if (screens) {
        screens->ChangeMenuGameplay();
        screens->HudDisableWillShrink();
    }
    // Gyros destroyed while the others gathered leave dead references, which go before the list is
    // ordered and shown.
    std::erase_if(gyroParticipants, [](const eng::Ref<Gyro>& g) { return !g; });
    gyroLeft = totalParticipant;
    // One below the last place, so it stands for "not ranked yet" until GyroDeath sets the real
    // rank.
    rankPlayer = totalParticipant + 1;
    if (screens) {
        screens->HudSetLeftCount(gyroLeft);
        screens->HudSetKillCount(0);
        screens->ResultSetKillCount(0);
        screens->ResultSetKillBy("");
    }

    // The player's gyro goes last, the leaderboard shows the first four.
    if (Gyro* player = GetGyroByType(GyroType::Player); player && !gyroParticipants.empty()) {
        // A swap, not a shift: player, A, B, C becomes C, A, B, player.
        auto it = std::find_if(gyroParticipants.begin(), gyroParticipants.end(),
                               [player](const eng::Ref<Gyro>& g) { return g.Get() == player; });
        std::iter_swap(it, gyroParticipants.end() - 1);
    }
    for (int r = 0; r < 4 && r < static_cast<int>(gyroParticipants.size()); ++r) {
        Gyro* g = gyroParticipants[r].Get();
        if (!g || !screens) continue;
        const glm::u8vec4 c = Gyro::ToColor32(g->colorParticipant);
        screens->HudSetLeaderboardName(r, g->participantName, false, c);
        screens->ResultSetLeaderboardName(r, g->participantName, false, c);
    }

    // The stage's pay is the starting sum; knock-outs and a win add to it, and _EndGame settles
    // it.
    if (stage) {
        bitEarned = stage->BitGained();
        xpGained = stage->ExperieceGained();
    }
    // From here on Gyro::Update lets the gyros charge and move instead of freezing them.
    isGameplay = true;
    clashLog.Clear();
    SetDailyBattleTime(SatAdd(DailyBattleTime(), 1));

    ResetDeathRing();
    timerGameplay = 0.0f;
    // One empty slot per place, needed before the first knock-out, because GyroDeath writes by
    // index and skips an index beyond the end.
    gyroParticipantsDeath.assign(static_cast<size_t>(std::max(totalParticipant, 0)), eng::Ref<Gyro>());

    for (auto& ref : gyroParticipants) {
        Gyro* g = ref.Get();
        if (!g) continue;
        // Lifts the full freeze of the waiting time; Gyro::Update then locks the rotation alone.
        if (auto* body = g->GetComponent<eng::Rigidbody>()) body->SetConstraints(eng::RigidbodyConstraints::None);
        g->SetActiveMaxParticle(false);
    }

    BattleFeedback::PlayDeathRing(deathRingAnimator);
    SetActiveObstacle(true);
}

void GameManager::Update() {
    // The effect queue and the power-up timer count frames of game time: a pause stops them.
    const bool gameTimeRuns = eng::Time::deltaTime() > 0.0f;
    if (gameTimeRuns && !particleQueue.empty()) {
        eng::Sequence next = std::move(particleQueue.front());
        particleQueue.pop_front();
        StartSequence(std::move(next));
    }

    if (isGameplay && gameTimeRuns) {
        // Counts frames, not seconds: 200 frames are about 3.3 s at 60 frames a second. The steps
        // are whole numbers from 0, so the exact float comparison holds.
        timerGameplay += 1.0f;
        if (timerGameplay == 200.0f) {
            timerGameplay = 0.0f;
            SpawnPowerUp();
        }
    }

    ProbeFrame(eng::Time::deltaTime());
}

void GameManager::SpawnPowerUp() {
    if (spawnPositionPowerup.empty()) return;
    const int index = eng::Random::Shared().Range(0, static_cast<int>(spawnPositionPowerup.size()) - 1);
    eng::Transform* point = spawnPositionPowerup[index];
    // A point that already has a child is taken. No other point is tried, and the next chance
    // comes 200 frames later.
    if (!point || point->childCount() > 0) return;
    const int k = eng::Random::Shared().Range(1, kPowerUpKinds + 1);
    // Three digits, so kind 2 is looked up as POWERUP_002.
    const std::string name = "POWERUP_" + Padded(k, 3);
    if (!GUtil::TemplateOf(GUtil::rr)) return;
    auto* resources = eng::GetService<eng::Resources>();
    auto tmpl = resources ? resources->Load(POWERUP_PREFAB_PATH + name) : nullptr;
    if (!tmpl) {
        Tarvo::LogWarning("no power-up template " + POWERUP_PREFAB_PATH + name);
        return;
    }
    // Made a child of the point, which is what marks the point as taken in the test above.
    if (eng::GameObject* p = eng::Resources::Instantiate(*tmpl, point->position(), glm::quat(1, 0, 0, 0), point))
        powerUpSpawned.emplace_back(p);
}
