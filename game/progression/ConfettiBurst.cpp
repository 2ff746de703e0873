/*
 * Animates a pool of paper pieces that Awake builds once and every burst reuses. Play draws new
 * random launch values and restarts one shared clock, Update advances it, and Pose computes each
 * piece's place, turn and fade from the clock and those launch values, so no error builds up
 * between frames. Stop hides the pool.
 */
#include "game/progression/ConfettiBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiImage.h"

void ConfettiBurst::Awake() {
    // The fallback palette also keeps the modulo by colors.size() below from dividing by zero.
    if (colors.empty())
        colors = {{1.0f, 0.83f, 0.25f, 1.0f}, {1.0f, 0.36f, 0.42f, 1.0f}, {0.30f, 0.78f, 1.0f, 1.0f},
                  {0.40f, 0.90f, 0.45f, 1.0f}, {0.80f, 0.50f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    eng::SpritePtr paper = eng::SpriteFactory::RoundedRect(16, 16, 3.0f);
    for (int i = 0; i < pieces; ++i) {
        eng::GameObject* go = gameObject()->scene().CreateObject("Piece", &transform());
        auto* rect = go->AddComponent<eng::RectTransform>();
        rect->Anchor({0.5f, 0.0f}).SetPivot({0.5f, 0.5f});
        // Pieces 0, 3, 6 and so on are long ribbons, which makes 20 of the default 60.
        const bool ribbon = i % 3 == 0;
        rect->SetSize(ribbon ? glm::vec2(12.0f, 34.0f) : glm::vec2(26.0f, 18.0f));
        Piece p;
        p.image = go->AddComponent<eng::UiImage>();
        p.image->sprite = paper;
        p.image->type = eng::UiImageType::Sliced;
        p.image->raycastTarget = false;
        p.image->color = colors[static_cast<size_t>(i) % colors.size()];
        go->SetActive(false);
        pieces_.push_back(p);
    }
}

void ConfettiBurst::Play() {
    // A burst nobody sees (a claim made while the screen is hidden) would wait, frozen, for the
    // screen to open.
    if (!gameObject()->activeInHierarchy()) {
        Stop();
        return;
    }
    time_ = 0.0f;
    playing_ = true;
    for (Piece& p : pieces_) {
        p.start = {random_.Range(-140.0f, 140.0f), random_.Range(-20.0f, 40.0f)};
        p.velocity = {random_.Range(-spread, spread), random_.Range(launchSpeed.x, launchSpeed.y)};
        p.spin = random_.Range(-720.0f, 720.0f);
        if (p.image) p.image->gameObject()->SetActive(true);
    }
    // Posed at time 0 at once, so the pieces do not show where the previous burst left them.
    Pose();
}

void ConfettiBurst::Stop() {
    playing_ = false;
    time_ = 0.0f;
    for (Piece& p : pieces_)
        if (p.image) p.image->gameObject()->SetActive(false);
}

void ConfettiBurst::Update() {
    if (!playing_) return;
    time_ += eng::Time::unscaledDeltaTime();
    if (time_ >= duration) {
        Stop();
        return;
    }
    Pose();
}

void ConfettiBurst::Pose() {
    const float t = time_;
    // Opaque for the first 65% of the duration, then a linear fade: with 2.2 s it starts at 1.43
    // s, is at half by 1.815 s and reaches 0 at 2.2 s.
    const float fade = std::clamp((duration - t) / (duration * 0.35f), 0.0f, 1.0f);
    for (Piece& p : pieces_) {
        if (!p.image) continue;
        // Air drag keeps the pieces floating once the launch is spent.
        const float drag = 1.6f;
        // The integral of a speed that decays as exp(-drag * t). It approaches 1 / 1.6 = 0.625, so
        // a piece launched sideways at 700 drifts less than 437.5 units.
        const float k = (1.0f - std::exp(-drag * t)) / drag;
        glm::vec2 pos = p.start + p.velocity * k;
        // The fall is not slowed by the drag term: at 1 s with gravity 2200 it is 605 units.
        pos.y -= gravity * 0.5f * t * t * 0.55f;
        auto* rect = p.image->GetComponent<eng::RectTransform>();
        rect->anchoredPosition = pos;
        p.image->transform().SetLocalRotation(eng::EulerDegrees({0.0f, 0.0f, p.spin * t}));
        // A flutter: the piece turns its face away and back.
        const float flutter = 0.35f + 0.65f * std::abs(std::cos(t * 6.0f + p.spin * 0.01f));
        // The height scale stays between 0.35 and 1, so a piece never vanishes edge-on, and the
        // spin shifts the phase so that pieces do not flutter in step.
        p.image->transform().SetLocalScale({1.0f, flutter, 1.0f});
        p.image->color.a = fade;
    }
}
