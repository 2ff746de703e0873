#pragma once
// Helpers for the screens' text labels.
namespace eng {
class UiText;
}

class UiUtil {
public:
    // The label shows the text whose key is the name of its scene object (line breaks applied);
    // nothing changes when there is no label or that text is empty.
    static void SetupLabel(eng::UiText* label);
};
