#pragma once
// Finishes web requests once per frame, as the game's start-up does.
#include "engine/core/Engine.h"
#include "engine/platform/WebRequests.h"

namespace test_support {

class WebPump : public eng::Subsystem {
public:
    explicit WebPump(eng::WebRequests& web) : web_(web) {}
    void BeginFrame(eng::Engine&) override { web_.Poll(); }

private:
    eng::WebRequests& web_;
};

}  // namespace test_support
