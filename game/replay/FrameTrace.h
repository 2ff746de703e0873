#pragma once
// A developer's aid for a replay that no longer plays as recorded: with GYRO_FRAME_TRACE=PREFIX
// in the environment, every recording and every playback writes PREFIX-<n>.txt (n counts them in
// the process), one block per frame of the match: the frame, the clock, the shared random
// source, the scene's size and the physics world as it stands (PhysicsWorld::DebugState). Two
// files of the same match differ first where the runs parted. Off (and free) otherwise.
#include <cstdio>
#include <memory>

namespace eng {
class Engine;
}

class FrameTrace {
public:
    // Opens the next file when tracing is on; a no-op otherwise.
    void Begin();
    void End();
    void Write(eng::Engine& engine, size_t frame);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};
