/*
 * Writes a text trace of a match: Begin opens the file, Write adds a block per frame, and an
 * observer on the physics world adds a block before each physics step until End detaches it.
 */
#include "game/replay/FrameTrace.h"

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"

void FrameTrace::Begin() {
    static int count = 0;
    End();
    const char* prefix = std::getenv("GYRO_FRAME_TRACE");
    if (!prefix || !*prefix) return;
    // The number rises with each Begin that finds the prefix set, even when the file then fails to
    // open.
    const std::string path = std::string(prefix) + "-" + std::to_string(++count) + ".txt";
    file_.reset(std::fopen(path.c_str(), "w"));
    if (!file_) return;
    if (auto* physics = eng::PhysicsWorld::TryGet())
        physics->SetBeforeStepObserver([this, physics] {
            std::fprintf(file_.get(), "S%llu\n", static_cast<unsigned long long>(physics->stepCount()));
            std::fputs(physics->DebugState().c_str(), file_.get());
        });
}

void FrameTrace::End() {
    // The observer writes through file_, so it is removed before the file closes.
    if (file_)
        if (auto* physics = eng::PhysicsWorld::TryGet()) physics->SetBeforeStepObserver({});
    file_.reset();
}

void FrameTrace::Write(eng::Engine& engine, size_t frame) {
    if (!file_) return;
    const eng::TimeState& t = engine.time();
    // %a prints floats in hexadecimal, exactly, so even a last-bit difference shows.
    std::fprintf(file_.get(), "F%zu t%a dt%a phase%a rnd%016llx objects%zu\n", frame, t.time, t.deltaTime,
                 engine.fixedStepPhase(), static_cast<unsigned long long>(eng::Random::Shared().stateDigest()),
                 engine.scene().objectCount());
    if (auto* physics = engine.Service<eng::PhysicsWorld>()) std::fputs(physics->DebugState().c_str(), file_.get());
}
