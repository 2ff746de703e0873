// Template loads, the logger and icons by name.
#include <gtest/gtest.h>

#include "game/FoundationSupport.h"
#include "game/core/GUtil.h"
#include "game/core/ResourceManager.h"
#include "game/core/Tarvo.h"

namespace {
struct Owner : eng::Component {};

// Loads a template, then instantiates what its own request brought.
eng::Sequence LoadAndBuild(std::string path, std::vector<std::string>& built) {
    // Each caller passes its own slot for its request. GUtil::rr holds only the most recent
    // request, so after the co_await it may already belong to another caller. The sequence appends
    // to `built` by reference, so that vector must outlive the frames that finish the load.
    std::shared_ptr<eng::ResourceRequest> mine;
    co_await GUtil::LoadTemplate(path, &mine);
    if (auto t = GUtil::TemplateOf(mine))
        built.push_back(eng::Resources::Instantiate(*t)->name);
    else
        built.push_back("none for " + path);
}
}  // namespace

// Two paths are registered as templates, so a load of any other path ends without one. Owner is
// there only to have a component that can start sequences.
struct TemplateFixture : ::testing::Test {
    eng::Engine engine;
    eng::Resources* resources = nullptr;
    Owner* owner = nullptr;
    void SetUp() override {
        resources = engine.Provide<eng::Resources, eng::Resources>(std::make_unique<eng::Resources>());
        // Each factory keeps its own copy of the path and names the object after it, so the names
        // collected in `built` tell which template was instantiated.
        for (const char* path : {"Prefabs/Gyro/GD001", "Prefabs/VFX/VFX_SPAWN"})
            resources->Register(path, [name = std::string(path)](eng::Scene& s) { return s.CreateObject(name); });
        owner = engine.scene().CreateObject("owner")->AddComponent<Owner>();
        // This static outlives a test, so a request left by an earlier one is cleared.
        GUtil::rr = nullptr;
    }
};

TEST_F(TemplateFixture, OverlappingLoadsEachGetTheirOwnTemplate) {
    std::vector<std::string> built;
    owner->StartSequence(LoadAndBuild("Prefabs/Gyro/GD001", built));
    auto first = GUtil::rr;
    engine.RunFrame();  // the first load is done; the second starts a frame later
    owner->StartSequence(LoadAndBuild("Prefabs/VFX/VFX_SPAWN", built));
    owner->StartSequence(LoadAndBuild("Prefabs/Gyro/GD999", built));
    // No frame has run since the last two starts, so a sequence makes its request within
    // StartSequence.
    EXPECT_NE(GUtil::rr, first);
    EXPECT_EQ(GUtil::rr->path(), "Prefabs/Gyro/GD999");  // the most recent request
    engine.RunFrames(3);
    EXPECT_EQ(built, (std::vector<std::string>{"Prefabs/Gyro/GD001", "Prefabs/VFX/VFX_SPAWN",
                                               "none for Prefabs/Gyro/GD999"}));
}

// Both requests are pending at once and GUtil::rr ends on GD001, so callers that read it would
// build GD001 twice.
TEST_F(TemplateFixture, AllCallersStartedInOneFrameStillGetTheirOwn) {
    std::vector<std::string> built;
    owner->StartSequence(LoadAndBuild("Prefabs/VFX/VFX_SPAWN", built));
    owner->StartSequence(LoadAndBuild("Prefabs/Gyro/GD001", built));
    engine.RunFrames(2);
    EXPECT_EQ(built, (std::vector<std::string>{"Prefabs/VFX/VFX_SPAWN", "Prefabs/Gyro/GD001"}));
}

TEST(Logger, DebugLinesFollowTheFlagErrorsAlwaysWrite) {
    CapturedLog log;
    Tarvo::Log("hello");
    Tarvo::LogWarning(42);
    Tarvo::isDebugBuild = false;
    Tarvo::Log("quiet");
    Tarvo::LogWarning("quiet");
    Tarvo::LogError(std::string("still heard"));
    // The flag is static, so it is set back for the tests that follow.
    Tarvo::isDebugBuild = true;
    EXPECT_EQ(log.Of(eng::Log::Level::Info), std::vector<std::string>{"hello"});
    EXPECT_EQ(log.Of(eng::Log::Level::Warning), std::vector<std::string>{"42"});
    EXPECT_EQ(log.Of(eng::Log::Level::Error), std::vector<std::string>{"still heard"});
}

TEST(Icons, ServedByNameOnceStartedFirstOfADuplicateKept) {
    eng::Engine engine;
    SingletonRegistry::ResetAll();
    auto sprite = [](const char* name) {
        auto s = std::make_shared<eng::Sprite>();
        s->name = name;
        return s;
    };
    // `dup` shares its name with `gd001` but is another object, so comparing pointers shows which
    // one was kept.
    auto gd001 = sprite("GD001"), im001 = sprite("IM001"), dup = sprite("GD001");
    auto* rm = engine.scene().CreateObject("ResourceManager")->AddComponent<ResourceManager>();
    rm->tp1 = {gd001, nullptr};
    rm->tp2 = {im001, dup};
    EXPECT_EQ(rm->GetSprite("GD001"), nullptr);  // not started yet
    CapturedLog log;
    engine.RunFrame();
    EXPECT_EQ(rm->GetSprite("GD001"), gd001);
    EXPECT_EQ(rm->GetSprite("IM001"), im001);
    EXPECT_EQ(rm->GetSprite("IM087"), nullptr);
    auto warnings = log.Of(eng::Log::Level::Warning);
    // The missed lookup of IM087 came before the log was read, so the count also shows that a miss
    // adds no warning.
    ASSERT_EQ(warnings.size(), 2u);  // the empty entry and the duplicate
    EXPECT_NE(warnings[1].find("GD001"), std::string::npos);
}
