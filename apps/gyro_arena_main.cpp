// Gyro Arena: the game's executable (window, headless runner, screenshots).
#include <CLI/CLI.hpp>

#include <cstdio>

#include "demo_scene.h"

int main(int argc, char** argv) {
    CLI::App app{"Gyro Arena: spinning tops fight last-gyro-standing battles in a shrinking arena."};
    app.set_version_flag("--version", GYRO_VERSION);
    DemoOptions demo;
    AddDemoOptions(app, demo);
    CLI11_PARSE(app, argc, argv);
    if (DemoRequested(demo)) return RunDemo(demo);
    std::puts("Gyro Arena");
    return 0;
}
