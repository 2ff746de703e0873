/*
 * Moves a focus between controls by keys, pad or stick and draws a ring around the focused one.
 * Each Update first decides whether keys or the pointer are in charge, then turns input into at
 * most one step, and only then gathers the reachable candidates and moves, scrolls or submits.
 * Positions come from the UI system's nodes in screen pixels, so those must be current when Update
 * and Draw run. A short history of focused controls lets the focus return to an earlier one when
 * the present one drops out.
 */
#include "engine/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Null when the object has no node in the current list, which callers treat as not on screen.
const UiSystem::Node* NodeOf(const UiSystem& ui, const GameObject* go) {
    for (const UiSystem::Node& n : ui.nodes())
        if (n.go == go) return &n;
    return nullptr;
}

UiScrollView* ScrollViewAbove(const UiSelectable& s) {
    for (const Transform* t = s.transform().parent(); t; t = t->parent())
        if (auto* sv = t->gameObject()->GetComponent<UiScrollView>(); sv && sv->enabled()) return sv;
    return nullptr;
}

// The ancestor itself counts as under itself, and a null object is under nothing.
bool IsUnder(const GameObject* go, const GameObject* ancestor) {
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// On a 1920 x 1080 screen the node must be at least 1824 x 1026 and carry an enabled graphic that
// stops the pointer. A large but purely decorative picture therefore does not shut off the
// controls below it.
bool CoversScreen(const UiSystem::Node& n, glm::vec2 screen) {
    if (!n.blocksRaycasts) return false;
    if (n.screenRect.width() < screen.x * 0.95f || n.screenRect.height() < screen.y * 0.95f) return false;
    for (auto& c : n.go->components())
        if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && g->enabled() && g->raycastTarget) return true;
    return false;
}

}  // namespace

// Null also clears keys_, so Update picks no control until a key or a new direction turns it on
// again.
void UiNavigator::SetFocus(UiSelectable* control) {
    focus_ = control;
    keys_ = control != nullptr;
    if (control) Remember(control);
}

void UiNavigator::ShowFocus(UiSystem& ui) {
    const std::vector<UiSelectable*> candidates = Candidates(ui);
    UiSelectable* f = focus_.Get();
    if (!f || std::find(candidates.begin(), candidates.end(), f) == candidates.end()) focus_ = DefaultFocus(candidates);
    keys_ = true;
    if (UiSelectable* nf = focus_.Get()) {
        // A provisional choice stays out of the history, otherwise DefaultFocus would later prefer
        // it to a screen's marked control.
        if (!provisional_) Remember(nf);
        ScrollIntoView(ui, *nf);
    }
}

// Keeps the newest at the back without duplicates, drops controls that are gone, and forgets the
// oldest beyond eight.
void UiNavigator::Remember(UiSelectable* control) {
    std::erase_if(history_, [control](const Ref<UiSelectable>& r) { return r.Get() == control || !r.Get(); });
    history_.emplace_back(control);
    if (history_.size() > 8) history_.erase(history_.begin());
}

std::vector<UiSelectable*> UiNavigator::Candidates(UiSystem& ui) const {
    std::vector<UiSelectable*> out;
    const auto& nodes = ui.nodes();
    const glm::vec2 screen(UiSystem::ScreenSize());
    // Searching from the end finds the last full-screen cover. It and everything before it are
    // left out; with no cover, floor stays -1 and the loop below starts at node 0.
    int floor = -1;
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i)
        if (CoversScreen(nodes[i], screen)) {
            floor = i;
            break;
        }
    for (size_t i = static_cast<size_t>(floor + 1); i < nodes.size(); ++i) {
        const UiSystem::Node& n = nodes[i];
        if (!n.blocksRaycasts || n.alpha <= 0.01f || n.screenRect.empty()) continue;
        for (auto& c : n.go->components()) {
            auto* s = dynamic_cast<UiSelectable*>(c.get());
            if (!s || !s->enabled() || !s->Navigable() || !s->IsInteractable()) continue;
            // Reachable as the pointer would reach it: the topmost thing at its middle is this
            // control; in a scroll list, a part of the list (the list scrolls to it).
            glm::vec2 probe = n.screenRect.center();
            const UiScrollView* sv = ScrollViewAbove(*s);
            const UiSystem::Node* view = sv ? NodeOf(ui, sv->gameObject()) : nullptr;
            // A row scrolled out of sight is probed at the nearest point 1 pixel inside the view:
            // with a view from 100 to 500, a row centred at 620 is tested at 499. That point may
            // hit another row, which is why anything under the view is accepted below.
            if (view) probe = glm::clamp(probe, view->screenRect.min + 1.0f, view->screenRect.max - 1.0f);
            UiGraphic* hit = ui.Raycast(probe);
            if (!hit) continue;
            const bool reachable =
                view ? IsUnder(hit->gameObject(), view->go) : ui.SelectableAt(probe) == s;
            if (reachable) out.push_back(s);
        }
    }
    return out;
}

// One direction per frame with y up; vertical wins over horizontal when both go down together.
glm::ivec2 UiNavigator::PressedDirection(const Input& in) {
    if (in.GetKeyDown(Key::Up) || in.GetKeyDown(Key::PadUp)) return {0, 1};
    if (in.GetKeyDown(Key::Down) || in.GetKeyDown(Key::PadDown)) return {0, -1};
    if (in.GetKeyDown(Key::Left) || in.GetKeyDown(Key::PadLeft)) return {-1, 0};
    if (in.GetKeyDown(Key::Right) || in.GetKeyDown(Key::PadRight)) return {1, 0};
    return {0, 0};
}

glm::ivec2 UiNavigator::HeldDirection(const Input& in) const {
    if (in.GetKey(Key::Up) || in.GetKey(Key::PadUp)) return {0, 1};
    if (in.GetKey(Key::Down) || in.GetKey(Key::PadDown)) return {0, -1};
    if (in.GetKey(Key::Left) || in.GetKey(Key::PadLeft)) return {-1, 0};
    if (in.GetKey(Key::Right) || in.GetKey(Key::PadRight)) return {1, 0};
    const glm::vec2 stick(in.GetAxisSource("Horizontal", "gamepad"), in.GetAxisSource("Vertical", "gamepad"));
    // The stick counts only when no direction key is held, and its stronger axis decides. With a
    // threshold below 0.8, a stick at (0.8, 0.5) gives right; equal axes give a vertical step.
    if (std::max(std::fabs(stick.x), std::fabs(stick.y)) < stickThreshold) return {0, 0};
    if (std::fabs(stick.x) > std::fabs(stick.y)) return {stick.x > 0 ? 1 : -1, 0};
    return {0, stick.y > 0 ? 1 : -1};
}

// Besides returning a control, this sets provisional_, which callers read afterwards to tell a
// firm choice from a stopgap.
UiSelectable* UiNavigator::DefaultFocus(const std::vector<UiSelectable*>& candidates) {
    provisional_ = false;
    if (candidates.empty()) return nullptr;
    // Back to where the focus was before (the button that opened a closed dialog).
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (UiSelectable* s = it->Get(); s && std::find(candidates.begin(), candidates.end(), s) != candidates.end())
            return s;
    // The screen's marked control, else the one on the topmost layer drawn last.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
        if ((*it)->navigationDefault) return *it;
    // Only for now: while screens change, the control it belongs on may not be up yet.
    provisional_ = true;
    return candidates.front();
}

UiSelectable* UiNavigator::Nearest(UiSystem& ui, const std::vector<UiSelectable*>& candidates,
                                   glm::ivec2 dir) const {
    const UiSelectable* from = focus_.Get();
    const UiSystem::Node* fn = from ? NodeOf(ui, from->gameObject()) : nullptr;
    if (!fn) return nullptr;
    // Screen y runs down; directions have y up.
    const glm::vec2 d(static_cast<float>(dir.x), -static_cast<float>(dir.y));
    const UiRect a = fn->screenRect;
    UiSelectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (UiSelectable* s : candidates) {
        if (s == from) continue;
        const UiSystem::Node* n = NodeOf(ui, s->gameObject());
        if (!n) continue;
        const UiRect b = n->screenRect;
        const glm::vec2 delta = b.center() - a.center();
        // The middle must lie more than 1 pixel ahead, so controls level with this one are not
        // taken for being above or below it.
        if (glm::dot(delta, d) <= 1.0f) continue;  // not in that direction
        // The gap to cross in that direction (0 when they overlap), and how far the middles lie
        // apart across it: a control in line beats a nearer one off to the side.
        float along, across;
        if (dir.x != 0) {
            along = dir.x > 0 ? b.min.x - a.max.x : a.min.x - b.max.x;
            across = std::fabs(delta.y);
        } else {
            along = dir.y < 0 ? b.min.y - a.max.y : a.min.y - b.max.y;
            across = std::fabs(delta.x);
        }
        // A control in line with a gap of 200 scores 200; one with a gap of 40 but 120 to the side
        // scores 40 + 180 = 220 and loses. On a tie the earlier candidate stays.
        const float score = std::max(0.0f, along) + 1.5f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void UiNavigator::ScrollIntoView(UiSystem& ui, UiSelectable& control) {
    UiScrollView* sv = ScrollViewAbove(control);
    if (!sv) return;
    const UiSystem::Node* view = NodeOf(ui, sv->gameObject());
    const UiSystem::Node* row = NodeOf(ui, control.gameObject());
    if (!view || !row) return;
    const Canvas* canvas = view->canvas;
    // Node rectangles are in pixels and the scroll offset in canvas units, so distances are
    // divided by this factor.
    const float f = canvas ? canvas->scaleFactor() : Canvas::DefaultScaleFactor();
    float offset = sv->scrollOffset();
    // A row 30 pixels above the view at a factor of 1.5 lowers the offset by 20. A row already
    // inside leaves the offset as it is, though movement is still stopped.
    if (row->screenRect.min.y < view->screenRect.min.y) offset -= (view->screenRect.min.y - row->screenRect.min.y) / f;
    else if (row->screenRect.max.y > view->screenRect.max.y)
        offset += (row->screenRect.max.y - view->screenRect.max.y) / f;
    sv->StopMovement();
    sv->SetScrollOffset(offset);
}

void UiNavigator::Update(UiSystem& ui, const Input& input, double now, bool typing) {
    const glm::ivec2 pressed = PressedDirection(input);
    const glm::ivec2 held = HeldDirection(input);
    const bool keysBefore = keys_;
    // The pointer wins when both are used in one frame. A direction held since before does not
    // count as new, so it cannot take control back from the pointer.
    if (input.pointerActive()) keys_ = false;
    else if (input.anyKeyDown() || (held != glm::ivec2(0) && held != heldDir_)) keys_ = true;
    if (!enabled || typing) {
        // Recorded even here, so a direction held through typing is not taken for a new one
        // afterwards.
        heldDir_ = held;
        return;
    }

    const bool submit = input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::PadA);
    glm::ivec2 dir{0, 0};
    if (pressed != glm::ivec2(0)) {
        dir = pressed;
        // The first step happens at once, the second after repeatDelay and the rest repeatInterval
        // apart, with no more than one step per call.
        nextRepeat_ = now + repeatDelay;
    } else if (held != glm::ivec2(0)) {
        if (held != heldDir_) {
            dir = held;
            nextRepeat_ = now + repeatDelay;
        } else if (now >= nextRepeat_) {
            dir = held;
            nextRepeat_ = now + repeatInterval;
        }
    }
    heldDir_ = held;
    if (!keys_) return;

    const std::vector<UiSelectable*> candidates = Candidates(ui);
    UiSelectable* f = focus_.Get();
    // Checked each time because the control may have been destroyed, disabled or covered since the
    // last call.
    const bool valid = f && std::find(candidates.begin(), candidates.end(), f) != candidates.end();
    if (!valid || !keysBefore) {
        ShowFocus(ui);  // a press after the pointer only shows the focus; a new screen gets its first control
        return;
    }
    if (provisional_ && dir == glm::ivec2(0) && !submit) {
        const bool wasProvisional = provisional_;
        // While the player does nothing, a stopgap focus is tried again in case the screen's
        // marked control has appeared.
        UiSelectable* better = DefaultFocus(candidates);
        if (!provisional_ && better && better != f) {
            focus_ = better;
            Remember(better);
            ScrollIntoView(ui, *better);
            return;
        }
        // DefaultFocus may have cleared the flag; restoring it keeps the search going on later
        // frames.
        provisional_ = wasProvisional;
        return;
    }
    provisional_ = false;  // the player moves from here
    // A control that returns true has used the direction itself, and the focus stays on it.
    if (dir != glm::ivec2(0) && !f->OnNavigate(dir)) {
        if (UiSelectable* next = Nearest(ui, candidates, dir)) {
            focus_ = next;
            Remember(next);
            ScrollIntoView(ui, *next);
        }
    }
    if (submit)
        if (UiSelectable* s = focus_.Get()) s->OnSubmit();
}

void UiNavigator::Draw(UiSystem& ui, DrawList2D& list, double now) const {
    if (!focusVisible()) return;
    const UiSystem::Node* n = NodeOf(ui, focus_.Get()->gameObject());
    if (!n) return;
    const float t = ringThickness;
    const float pulse = 0.8f + 0.2f * static_cast<float>(std::sin(now * 5.0));
    // Draws a hollow frame of four bars whose outer edge lies `inset` pixels outside the control.
    // The side bars stop short of the top and bottom ones, so translucent corners are not painted
    // twice.
    auto frame = [&](float inset, float width, glm::vec4 color) {
        const UiRect r{n->screenRect.min - inset, n->screenRect.max + inset};
        const UiRect bars[4] = {
            {r.min, {r.max.x, r.min.y + width}},
            {{r.min.x, r.max.y - width}, r.max},
            {{r.min.x, r.min.y + width}, {r.min.x + width, r.max.y - width}},
            {{r.max.x - width, r.min.y + width}, {r.max.x, r.max.y - width}},
        };
        for (const UiRect& b : bars) {
            DrawQuad2D q;
            q.min = b.min;
            q.max = b.max;
            q.color = color;
            if (n->clipped) {
                // The clip grows by the ring's full reach, so a control at the edge of a mask
                // still shows its whole ring.
                const UiRect c{n->clipRect.min - 3.0f * t, n->clipRect.max + 3.0f * t};
                q.clip = {c.min.x, c.min.y, c.max.x, c.max.y};
            }
            list.quads.push_back(q);
        }
    };
    // A bright ring between two dark edges reads on light and dark controls alike; it breathes a little.
    const glm::vec4 edge(0.05f, 0.05f, 0.12f, 0.6f);
    glm::vec4 ring = ringColor;
    // pulse runs from 0.6 to 1, so the alpha factor swings gently between 0.94 and 1.
    ring.a *= 0.85f + 0.15f * pulse;
    // With t = 4 the dark edge covers 12 to 8 pixels outside the control, the ring 8 to 4 and the
    // inner edge 4 to 2.
    frame(3.0f * t, t, edge);
    frame(2.0f * t, t, ring);
    frame(t, 0.5f * t, edge);
}

}  // namespace eng
