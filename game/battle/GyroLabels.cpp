/*
 * Projects the name anchor of each active gyro to the screen, sizes its label there in pixels,
 * lets LabelLayout settle the whole set at once, then passes text, lift and visibility back to
 * each GyroCanvas. Anchors leave out the lift of earlier frames, so one layout does not push the
 * next.
 */
#include "game/battle/GyroLabels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldLabel.h"
#include "game/battle/Gyro.h"
#include "game/battle/GyroCanvas.h"
#include "game/battle/LabelLayout.h"
#include "game/battle/MainCamera.h"
#include "game/battle/MatchState.h"
#include "game/core/ControllerScene.h"

void GyroLabels::LateUpdate() {
    ControllerScene* scene = ControllerScene::Instance();
    MatchState* gm = MatchState::Instance();
    MainCamera* rig = scene ? scene->mainCamera.Get() : nullptr;
    eng::Camera* cam = rig ? rig->camera : nullptr;
    if (!cam || !cam->gameObject()->activeInHierarchy()) return;

    // These three grow together, so index i means the same gyro in each and in the placements.
    std::vector<LabelLayout::Label> labels;
    std::vector<GyroCanvas*> canvases;
    std::vector<float> unitPixels;
    const glm::vec3 right = cam->transform().right();
    for (auto& ref : gm->gyroParticipants) {
        Gyro* g = ref.Get();
        GyroCanvas* canvas = g ? g->gyroCanvas.Get() : nullptr;
        if (!canvas || !canvas->labelPlayerName || !g->gameObject()->activeInHierarchy()) continue;
        eng::WorldLabel* text = canvas->labelPlayerName;
        const glm::vec3 at = canvas->LabelAnchor();
        const glm::vec3 s = cam->WorldToScreenPoint(at);
        if (s.z <= 0.0f) continue;  // behind the camera
        // A step along the camera's right axis keeps the depth, so the screen distance is the
        // scale at that depth.
        const glm::vec3 s1 = cam->WorldToScreenPoint(at + right);
        const float ppu = glm::length(glm::vec2(s1) - glm::vec2(s));  // pixels per world unit there
        const float line = text->size * std::abs(text->transform().lossyScale().y) * ppu;
        LabelLayout::Label l;
        l.anchor = glm::vec2(s);
        l.height = line;
        l.charWidth = line * kGlyphAspect;
        l.text = canvas->fullName();
        // Nearer gyros rank higher: depth 10 gives -10, which beats -25.
        l.priority = g->gyroType == GyroType::Player ? 1e9f : -s.z;
        labels.push_back(l);
        canvases.push_back(canvas);
        unitPixels.push_back(ppu);
    }
    const auto placements = LabelLayout::Arrange(labels);
    // Unscaled time keeps fades running at 8 per second, a full fade in 0.125 s, whatever the
    // game's time scale.
    const float fade = kFadePerSecond * eng::Time::unscaledDeltaTime();
    for (size_t i = 0; i < placements.size(); ++i) {
        const auto& p = placements[i];
        // Pixels back to world units: a 20 pixel rise at 40 pixels per unit lifts by 0.5.
        canvases[i]->ApplyLayout(p.text, unitPixels[i] > 1e-4f ? p.rise / unitPixels[i] : 0.0f, p.visible, fade);
    }
}
