#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {

// Stacks the active children (those with a RectTransform) from the top down,
// `spacing` apart, inside the padding. Each child keeps its height
// (sizeDelta.y); with controlChildWidth it spans the width. With fitHeight
// the object's own height becomes the stack's (for a scroll view's content;
// it needs equal y anchors). Runs every frame before the UI is placed.
class UiVerticalLayout : public Component {
public:
    float spacing = 0.0f;
    float paddingLeft = 0.0f, paddingRight = 0.0f, paddingTop = 0.0f, paddingBottom = 0.0f;
    bool controlChildWidth = true;
    bool fitHeight = true;

    void Apply();
    float contentHeight() const { return contentHeight_; }

private:
    float contentHeight_ = 0.0f;
};

class UiText;

// An icon and a label laid out together inside the object's rectangle, so that they never touch:
// the label gets the room left after the icon and the gap, no more than its text needs at its set
// size, and the pair is centred (or starts at the left padding). The label then fits that room
// by itself (UiText::bestFit). Runs every frame before the UI is placed.
class UiIconLabelRow : public Component {
public:
    GameObject* icon = nullptr;   // has a RectTransform; its width is kept
    UiText* label = nullptr;
    float gap = 18.0f;            // canvas units between icon and text
    float paddingLeft = 20.0f, paddingRight = 20.0f;
    bool centred = true;

    void Apply();

private:
    std::string measuredText_;
    float measuredSize_ = 0.0f, measuredWidth_ = 0.0f;
};

// Clips everything drawn below its object to its rectangle (and keeps the
// pointer from reaching what is clipped away).
class UiRectMask : public Component {};

}  // namespace eng
