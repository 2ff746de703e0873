// The renderer's demo: the engine alone, without the game, in a window or to a PNG.
#include <CLI/CLI.hpp>

#include "demo_scene.h"

int main(int argc, char** argv) {
    CLI::App app{"The renderer's demo scene: lit tops over water, sparks, labels and a UI panel."};
    DemoOptions demo;
    AddDemoOptions(app, demo);  // --screenshot, --frames, --seconds, --pacing-report
    CLI11_PARSE(app, argc, argv);
    return RunDemo(demo);
}
