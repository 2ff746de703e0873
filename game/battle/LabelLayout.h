#pragma once
// Keeps the gyros' name labels readable in a crowd. Each label is a box on the screen above its
// gyro; the most important labels are placed first (the player's, then the nearest to the
// camera), and a label that would cover one already placed first drops its two digits
// ("RimRider60" -> "RimRider"), then climbs above the others in steps of its own height, and
// fades out when that is not enough. Labels that stay visible never overlap.
#include <string>
#include <vector>

#include <glm/glm.hpp>

class LabelLayout {
public:
    struct Label {
        glm::vec2 anchor{0.0f};   // screen point of the label's centre, pixels, y down
        float charWidth = 10.0f;  // pixels per character at this label's size
        float height = 20.0f;     // pixels
        std::string text;         // the full name
        float priority = 0.0f;    // higher is placed first
    };
    struct Placement {
        std::string text;         // the full or the short name
        float rise = 0.0f;        // pixels above the anchor
        bool visible = true;
        glm::vec2 min{0.0f}, max{0.0f};  // its box on the screen (when visible)
    };
    static constexpr int kMaxSteps = 2;   // climbs of one label height before it fades

    // One placement per label, in the order given.
    static std::vector<Placement> Arrange(const std::vector<Label>& labels);
    // The name without the two digits a computer player's name ends in.
    static std::string ShortName(const std::string& name);
};
