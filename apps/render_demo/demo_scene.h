#pragma once
// The renderer's showcase: a lit arena over water with spinning tops, sparks,
// name labels and a UI panel, shown in a window or written to a PNG.
#include <cstdint>
#include <string>

namespace CLI {
class App;
}

struct DemoOptions {
    std::string screenshot;   // write the demo scene to this PNG and exit (else: a window)
    uint64_t frames = 0;      // stop after this many frames (0: until closed)
    double seconds = 0.0;     // stop after this many seconds (0: until closed)
    bool pacingReport = false;  // print frame interval statistics as JSON at the end
};

void AddDemoOptions(CLI::App& app, DemoOptions& options);
// Exit code: 0 done, 1 the screenshot could not be written, 2 no window/GL.
int RunDemo(const DemoOptions& options);
