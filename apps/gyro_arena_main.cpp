// Gyro Arena: the game's executable (window, headless runner, screenshots).
#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Gyro Arena: spinning tops fight last-gyro-standing battles in a shrinking arena."};
    app.set_version_flag("--version", GYRO_VERSION);
    CLI11_PARSE(app, argc, argv);
    std::puts("Gyro Arena");
    return 0;
}
