#pragma once
// Put on a scene object with a text label: when it starts, the label takes the text whose key
// is the object's name. The work runs on GameManager, so it completes even when the label's
// object is switched off meanwhile.
#include "engine/core/Component.h"

class UIAutoText : public eng::Component {
public:
    void Start() override;
};
