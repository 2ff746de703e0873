// What recording a match costs per frame: an engine whose only work is the recording (the frame
// time kept, the stick read and kept, the events and fingerprints looked at), beside the same
// engine without it. The difference is the recorder's share of a match frame (BM_MatchFrame/10).
// The stick moves and the frame time jitters every frame: nothing packs, the worst case.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/replay/MatchTape.h"

namespace {

struct Rig {
    eng::Engine engine;
    eng::Input* input = nullptr;
    MatchTape* tape = nullptr;
    explicit Rig(bool record) {
        input = engine.Provide<eng::Input, eng::Input>(std::make_unique<eng::Input>());
        if (record)
            tape = engine.Provide<MatchTape, MatchTape>(
                std::make_unique<MatchTape>(engine, MatchTape::Context{"0.0.0", "0000000000000000", "en"}));
        input->PointerPress({100.0f, 100.0f});
        Restart();
    }
    // A new recording now and then, so that a long run does not keep every frame it made.
    void Restart() {
        if (!tape) return;
        tape->MatchEnded();
        tape->Request(MatchEvent::Play);
        engine.RunFrame();
    }
};

void RunFrames(benchmark::State& state, bool record) {
    Rig rig(record);
    uint64_t i = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(i) * 0.05f;
        rig.input->SetAxisSource("Horizontal", "bench", std::sin(t));
        rig.input->SetAxisSource("Vertical", "bench", std::cos(t * 0.7f));
        rig.engine.RunFrame(1.0f / 30.0f + static_cast<float>(i % 7) * 1e-4f);
        benchmark::DoNotOptimize(ReadPlayerStick());
        if (++i % 20000 == 0) rig.Restart();
    }
}

void BM_RecordedFrame(benchmark::State& state) { RunFrames(state, true); }
void BM_UnrecordedFrame(benchmark::State& state) { RunFrames(state, false); }

}  // namespace

BENCHMARK(BM_RecordedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnrecordedFrame)->Unit(benchmark::kMicrosecond);
