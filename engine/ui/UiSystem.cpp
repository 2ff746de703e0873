/*
 * Lays out, draws and hit-tests the UI from one flat list of nodes, stored in drawing order. Build
 * fills the list by walking each root canvas depth first; Draw reads it forwards and the raycasts
 * read it backwards, so what is drawn last is hit first. BeginFrame rebuilds it, routes the
 * pointer, then feeds typing and the navigator. AfterUpdate rebuilds it again, so that changes
 * made during the frame show, and draws. Press, drag and joystick targets are held from the
 * pointer going down until it is released.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiSelectable.h"

namespace eng {

namespace {

constexpr glm::ivec2 kDefaultScreen{540, 960};

// Sibling indices from the root: orders objects as a depth-first walk would.
std::vector<int> ScenePath(const GameObject& go) {
    std::vector<int> path;
    for (const Transform* t = &go.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    // Collected from the object upwards, so 3, 0, 2 becomes 2, 0, 3. Compared as vectors, a
    // parent's path is a prefix of its child's and sorts first.
    std::reverse(path.begin(), path.end());
    return path;
}

UiRect ToScreen(const Canvas& c, const UiRect& r) {
    glm::vec2 a = c.CanvasToScreen(r.min), b = c.CanvasToScreen(r.max);
    // Canvas y grows up and window y down, so the mapped corners can swap; sorting them keeps min
    // below max.
    return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

UiSystem* UiSystem::Get() {
    Engine* e = Engine::Current();
    return e ? e->Service<UiSystem>() : nullptr;
}

// The override wins, then the renderer's size if both sides are positive; the default keeps layout
// working without a renderer.
glm::ivec2 UiSystem::ScreenSize() {
    if (UiSystem* ui = Get(); ui && ui->screenOverride_) return *ui->screenOverride_;
    if (Engine::Current())
        if (Renderer* r = Renderer::Get(); r && r->screenWidth() > 0 && r->screenHeight() > 0)
            return {r->screenWidth(), r->screenHeight()};
    return kDefaultScreen;
}

// ---- layout -----------------------------------------------------------------

void UiSystem::Build() {
    nodes_.clear();
    Engine* engine = Engine::Current();
    if (!engine) return;
    std::vector<std::pair<std::vector<int>, Canvas*>> roots;
    for (Canvas* c : Canvas::All()) {
        GameObject* go = c->gameObject();
        // Canvases of another scene, and those waiting to be destroyed, are left out. Nested
        // canvases get no root of their own.
        if (!go || &go->scene() != &engine->scene() || go->IsDestroyScheduled() || c->IsDestroyScheduled()) continue;
        if (!c->isActiveAndEnabled() || !c->IsRootCanvas()) continue;
        roots.emplace_back(ScenePath(*go), c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        // A higher sortOrder comes later and so lies on top; equal ones follow their place in the
        // scene.
        if (a.second->sortOrder != b.second->sortOrder) return a.second->sortOrder < b.second->sortOrder;
        return a.first < b.first;
    });
    for (auto& [path, canvas] : roots) Visit(*canvas->gameObject(), nullptr, VisitState{}, *canvas);
    nodesStale_ = false;
}

void UiSystem::EnsureBuilt() {
    if (nodesStale_) Build();
}

void UiSystem::LayoutNow() { Build(); }

// Adds the object before its children, which puts parents underneath. The state is passed by
// value, so what a branch changes reaches its descendants but not its siblings.
void UiSystem::Visit(GameObject& go, const UiPlacement* parent, VisitState state, const Canvas& canvas) {
    if (!go.activeSelf() || go.IsDestroyScheduled()) return;
    // Layout components run before any child is placed, because the placements below read the
    // rectangles they set.
    for (auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* sv = dynamic_cast<UiScrollView*>(c.get())) sv->PreLayout();
        else if (auto* vl = dynamic_cast<UiVerticalLayout*>(c.get())) vl->Apply();
        else if (auto* row = dynamic_cast<UiIconLabelRow*>(c.get())) row->Apply();
    }
    Node n;
    n.go = &go;
    n.canvas = &canvas;
    n.place = parent ? PlaceChild(*parent, go) : UiPlacement{{{0.0f, 0.0f}, canvas.size()}, {}};
    n.screenRect = ToScreen(canvas, n.place.canvasRect());
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Once a group stops blocking raycasts,
        // a group below it cannot turn that back on.
        state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        state.blocks = state.blocks && g->blocksRaycasts;
    }
    n.alpha = state.alpha;
    n.blocksRaycasts = state.blocks;
    n.clipped = state.clipped;
    // Taken before this object's own mask is applied: a mask clips its descendants, not itself.
    n.clipRect = state.clip;
    // Children get a pointer to this local copy, not to the entry in nodes_, which moves when the
    // vector grows.
    const UiPlacement place = n.place;
    const UiRect screen = n.screenRect;
    nodes_.push_back(n);

    bool clips = false;
    if (auto* m = go.GetComponent<UiRectMask>(); m && m->enabled()) clips = true;
    if (auto* sv = go.GetComponent<UiScrollView>(); sv && sv->enabled()) clips = true;
    if (clips) {
        // A mask inside a mask can only narrow the visible area.
        state.clip = state.clipped ? state.clip.Intersect(screen) : screen;
        state.clipped = true;
    }
    // Children may be re-parented by game code during a frame, not during layout.
    const std::vector<Transform*> children = go.transform().children();
    for (Transform* child : children) Visit(*child->gameObject(), &place, state, canvas);
}

// ---- drawing ----------------------------------------------------------------

void UiSystem::Draw() {
    drawList_.Clear();
    for (const Node& n : nodes_) {
        if (n.clipped && n.clipRect.empty()) continue;
        const auto& comps = n.go->components();
        // Tints are set in a pass of their own, since a selectable may come after its graphic in
        // the component list.
        for (auto& c : comps)
            if (auto* s = dynamic_cast<UiSelectable*>(c.get()); s && s->enabled()) s->ApplyTint();
        UiDrawContext ctx;
        ctx.list = &drawList_;
        ctx.canvas = n.canvas;
        ctx.scaleFactor = n.canvas->scaleFactor();
        ctx.screenRect = n.screenRect;
        ctx.localSize = n.place.local.size();
        ctx.scale = glm::abs(n.place.toCanvas.scale);
        ctx.alpha = n.alpha;
        if (n.clipped) ctx.clip = {n.clipRect.min.x, n.clipRect.min.y, n.clipRect.max.x, n.clipRect.max.y};
        const glm::quat& q = n.go->transform().localRotation();
        if (q != glm::quat(1, 0, 0, 0)) ctx.rotationDegrees = glm::degrees(glm::eulerAngles(q).z);
        for (auto& c : comps)
            if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && g->enabled()) g->Draw(ctx);
    }
}

void UiSystem::AfterUpdate(Engine&) {
    Build();
    Draw();
    // The ring goes into the list after all nodes, so it lies over them.
    navigator_.Draw(*this, drawList_, now_);
    if (!pushToRendererOverlay) return;
    if (Renderer* r = Renderer::Get()) {
        auto& out = r->overlay().quads;
        out.insert(out.end(), drawList_.quads.begin(), drawList_.quads.end());
    }
}

// ---- hit testing ------------------------------------------------------------

int UiSystem::RaycastNode(glm::vec2 pos, UiGraphic** hit) {
    // Returns the index of the topmost node hit, or -1 with a null graphic. Components are also
    // tried last to first, as the later one is drawn over the earlier.
    EnsureBuilt();
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const Node& n = nodes_[i];
        if (!n.blocksRaycasts || (n.clipped && !n.clipRect.Contains(pos))) continue;
        const auto& comps = n.go->components();
        for (size_t k = comps.size(); k-- > 0;) {
            auto* g = dynamic_cast<UiGraphic*>(comps[k].get());
            if (g && g->enabled() && g->raycastTarget && g->HitTest(pos, n.screenRect)) {
                if (hit) *hit = g;
                return i;
            }
        }
    }
    if (hit) *hit = nullptr;
    return -1;
}

UiGraphic* UiSystem::Raycast(glm::vec2 pos) {
    UiGraphic* g = nullptr;
    RaycastNode(pos, &g);
    return g;
}

bool UiSystem::IsPointerOverUi(glm::vec2 pos) { return Raycast(pos) != nullptr; }

// Finds the nearest handler from the object upwards. For a button in a scroll list, clicks find
// the button and drags find the list. One that is not interactable is still returned, so it hides
// the handlers above it; callers check IsInteractable themselves.
UiSelectable* UiSystem::HandlerFor(GameObject* go, bool clicks) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            auto* s = dynamic_cast<UiSelectable*>(c.get());
            if (s && s->enabled() && (clicks ? s->HandlesClicks() : s->HandlesDrag())) return s;
        }
    }
    return nullptr;
}

UiSelectable* UiSystem::SelectableAt(glm::vec2 pos) {
    UiGraphic* g = Raycast(pos);
    return g ? HandlerFor(g->gameObject(), true) : nullptr;
}

UiJoystick* UiSystem::JoystickAt(glm::vec2 pos) {
    EnsureBuilt();
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        // A joystick is found by its rectangle and needs no graphic. RoutePointer asks only when
        // the press hit no raycast target.
        if (!n.blocksRaycasts || (n.clipped && !n.clipRect.Contains(pos)) || !n.screenRect.Contains(pos)) continue;
        if (auto* j = n.go->GetComponent<UiJoystick>(); j && j->enabled()) return j;
    }
    return nullptr;
}

// ---- pointer and typing -----------------------------------------------------

UiInputField* UiSystem::focused() const { return focused_.Get(); }

void UiSystem::SetFocus(UiInputField* field) {
    UiInputField* old = focused_.Get();
    if (old == field) return;
    // Set before the old field is deactivated: a ClearFocus for the old field then finds another
    // one focused and leaves text input on.
    focused_ = field;
    if (old) old->DeactivateInputField();
    if (textInputHandler_ && !old) textInputHandler_(true);
}

void UiSystem::ClearFocus(UiInputField* field) {
    if (focused_.Get() != field) return;
    focused_.Reset();
    if (textInputHandler_) textInputHandler_(false);
}

void UiSystem::RoutePointer(Engine& engine) {
    Input* in = engine.Service<Input>();
    if (!in) return;
    const glm::vec2 pos = in->pointerPosition();
    auto canvasDelta = [](const UiSelectable* s, glm::vec2 d) {
        Canvas* c = nullptr;
        if (s)
            if (auto* rt = s->GetComponent<RectTransform>()) c = rt->canvas();
        const float f = c ? c->scaleFactor() : Canvas::DefaultScaleFactor();
        // Window pixels to canvas units, with y turned up: at scale 2, 10 right and 20 down
        // becomes (5, -10).
        return glm::vec2(d.x / f, -d.y / f);
    };

    if (in->pointerDown()) {
        UiGraphic* hit = nullptr;
        RaycastNode(pos, &hit);
        UiSelectable* target = hit ? HandlerFor(hit->gameObject(), true) : nullptr;
        // A press on anything but the focused field deselects it, empty space included.
        if (UiInputField* f = focused_.Get(); f && f != target) f->OnDeselect();
        press_.Reset();
        drag_.Reset();
        dragging_ = false;
        pressOnUi_ = hit != nullptr;
        pressPos_ = lastPos_ = pos;
        if (hit) {
            if (target && target->IsInteractable()) {
                press_ = target;
                target->pressed_ = true;
                target->OnPointerDown({pos, {0, 0}, {0, 0}});
            }
            // The drag target is looked up separately, so one press can hold a button to click and
            // the list around it to drag.
            UiSelectable* d = HandlerFor(hit->gameObject(), false);
            if (d && d->IsInteractable()) drag_ = d;
        } else if (UiJoystick* j = JoystickAt(pos)) {
            joystick_ = j;
            j->Begin(pos);
        }
    }

    if (in->pointerHeld() || in->pointerUp()) {
        const glm::vec2 delta = pos - lastPos_;
        if (UiSelectable* d = drag_.Get(); d && !dragging_) {
            Canvas* c = nullptr;
            if (auto* rt = d->GetComponent<RectTransform>()) c = rt->canvas();
            // The threshold is in canvas units: 10 at scale 2 means 20 pixels, the same distance
            // to the eye on each screen.
            const float threshold = dragThreshold * (c ? c->scaleFactor() : Canvas::DefaultScaleFactor());
            if (glm::length(pos - pressPos_) > threshold) {
                dragging_ = true;
                // The pressed control gets no OnPointerUp once a drag starts. A slider therefore
                // commits once per gesture, from OnPointerUp or from OnEndDrag.
                if (UiSelectable* p = press_.Get()) p->pressed_ = false;
                press_.Reset();  // a drag is not a click
                d->OnBeginDrag({pos, pos - pressPos_, canvasDelta(d, pos - pressPos_)});
                // The first drag event covers the whole way from the press, so the distance spent
                // on the threshold is not lost. Later events carry only the movement since the
                // last one.
                d->OnDrag({pos, pos - pressPos_, canvasDelta(d, pos - pressPos_)});
            }
        } else if (UiSelectable* dd = drag_.Get(); dd && dragging_ && delta != glm::vec2(0.0f)) {
            dd->OnDrag({pos, delta, canvasDelta(dd, delta)});
        }
        if (UiJoystick* j = joystick_.Get()) j->Move(pos);
        lastPos_ = pos;
    }

    if (in->pointerUp()) {
        if (UiSelectable* p = press_.Get()) {
            p->pressed_ = false;
            p->OnPointerUp({pos, {0, 0}, {0, 0}});
            // It is a click only if the release is over the control that took the press; sliding
            // off before letting go cancels it.
            UiSelectable* under = SelectableAt(pos);
            if (under == p && p->IsInteractable()) p->OnPointerClick({pos, {0, 0}, {0, 0}});
        }
        if (UiSelectable* d = drag_.Get(); d && dragging_) d->OnEndDrag({pos, {0, 0}, {0, 0}});
        if (UiJoystick* j = joystick_.Get()) j->End();
        press_.Reset();
        drag_.Reset();
        joystick_.Reset();
        dragging_ = false;
        pressOnUi_ = false;
    }

    if (in->wheelDelta() != 0.0f) {
        UiGraphic* hit = Raycast(pos);
        // The wheel goes to the nearest drag handler, so over a button in a list it reaches the
        // scroll view.
        if (UiSelectable* s = hit ? HandlerFor(hit->gameObject(), false) : nullptr; s && s->IsInteractable())
            s->OnScroll(in->wheelDelta());
    }
    // A press that began on the UI counts as over it until released, even when the pointer slides
    // off.
    pointerOverUi_ = (in->pointerHeld() && pressOnUi_) || Raycast(pos) != nullptr;
}

void UiSystem::BeginFrame(Engine& engine) {
    Build();  // what was on screen, without objects destroyed since
    RoutePointer(engine);
    now_ = engine.time().unscaledTime;
    // Read after the pointer, so a field just clicked counts, but before the field handles its
    // keys: a key that ends the typing is not also taken by the navigator.
    const bool typing = focused_.Get() != nullptr;
    if (UiInputField* f = focused_.Get()) {
        // A field that was hidden or disabled while focused gives up the focus instead of taking
        // keys.
        if (!f->isActiveAndEnabled()) {
            f->DeactivateInputField();
        } else if (Input* in = engine.Service<Input>()) {
            f->ProcessTyping(*in, engine.time().unscaledDeltaTime, engine.time().unscaledTime);
        }
    }
    if (Input* in = engine.Service<Input>()) navigator_.Update(*this, *in, now_, typing);
}

}  // namespace eng
