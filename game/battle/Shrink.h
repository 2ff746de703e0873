#pragma once
// A keyboard test of the pop animations: A starts an endless shrink-grow cycle of this object's
// children, B the same cycle beginning with a grow.
#include "engine/core/Component.h"

class Shrink : public eng::Component {
public:
    static constexpr float kDuration = 0.3f;
    void Update() override;
};
