#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNavigator.h"

namespace eng {

class Canvas;
class GameObject;
class UiGraphic;
class UiInputField;
class UiJoystick;
class UiSelectable;

// The UI service. Register it once (engine.Provide<UiSystem>(...)) after the
// input service. Every frame:
//   BeginFrame  - routes the primary pointer: a press goes to the nearest
//                 selectable at or above the topmost raycast target under it;
//                 press and release on the same interactable button is a
//                 click; a drag past the threshold inside a scroll view
//                 scrolls it (and cancels the press); a press that hits no
//                 raycast target goes to the topmost joystick under it.
//                 Then the focused input field takes this frame's typing,
//                 and the navigator the arrow / Enter / gamepad keys.
//   AfterUpdate - lays out every active root canvas (by sortOrder, then scene
//                 order) and builds drawList() in drawing order: depth first,
//                 parents before children, children in sibling order. The
//                 quads are also appended to the renderer's overlay when a
//                 renderer service exists.
class UiSystem : public Subsystem {
public:
    static UiSystem* Get();  // the running engine's, or null
    // The running UI system's screen size; else the renderer's; else 540 x 960.
    static glm::ivec2 ScreenSize();

    // A fixed screen size (headless runs, tests); unset: follow the renderer.
    void SetScreenSize(glm::ivec2 size) { screenOverride_ = size; }
    void ClearScreenSize() { screenOverride_.reset(); }

    const DrawList2D& drawList() const { return drawList_; }
    // Keys and gamepad in the menus: the focus and its ring.
    UiNavigator& navigator() { return navigator_; }
    bool pushToRendererOverlay = true;
    float dragThreshold = 24.0f;  // canvas units the pointer moves before a press becomes a drag

    // The pointer is over a raycast target, or was pressed on the UI and is
    // still held (so the game's own pointer handling leaves it alone).
    bool pointerOverUi() const { return pointerOverUi_; }
    bool IsPointerOverUi(glm::vec2 screenPos);
    // The topmost raycast target at a window position, or null.
    UiGraphic* Raycast(glm::vec2 screenPos);
    // The widget a press there would go to (interactable or not), or null.
    UiSelectable* SelectableAt(glm::vec2 screenPos);
    // Lays the UI out now (normally done every frame).
    void LayoutNow();

    UiInputField* focused() const;
    // Told when text entry starts (true) and ends (false): shows the phone's
    // keyboard / starts SDL text input.
    void SetTextInputHandler(std::function<void(bool)> fn) { textInputHandler_ = std::move(fn); }

    void BeginFrame(Engine& engine) override;
    void AfterUpdate(Engine& engine) override;
    void EndFrame(Engine&) override { nodesStale_ = true; }

    // Input field bookkeeping.
    void SetFocus(UiInputField* field);
    void ClearFocus(UiInputField* field);

    // One placed object of the last layout (tools, tests).
    struct Node {
        GameObject* go = nullptr;
        const Canvas* canvas = nullptr;
        UiPlacement place;
        UiRect screenRect;
        UiRect clipRect;
        bool clipped = false;
        float alpha = 1.0f;
        bool blocksRaycasts = true;
    };
    const std::vector<Node>& nodes() const { return nodes_; }

private:
    struct VisitState {
        float alpha = 1.0f;
        bool blocks = true;
        bool clipped = false;
        UiRect clip;
    };
    void Build();
    void EnsureBuilt();
    void Visit(GameObject& go, const UiPlacement* parent, VisitState state, const Canvas& canvas);
    void Draw();
    int RaycastNode(glm::vec2 pos, UiGraphic** hit);
    UiJoystick* JoystickAt(glm::vec2 pos);
    static UiSelectable* HandlerFor(GameObject* go, bool clicks);
    void RoutePointer(Engine& engine);

    std::optional<glm::ivec2> screenOverride_;
    DrawList2D drawList_;
    std::vector<Node> nodes_;
    bool nodesStale_ = true;
    bool pointerOverUi_ = false;
    bool pressOnUi_ = false;
    bool dragging_ = false;
    glm::vec2 pressPos_{0.0f}, lastPos_{0.0f};
    Ref<UiSelectable> press_, drag_;
    Ref<UiJoystick> joystick_;
    Ref<UiInputField> focused_;
    UiNavigator navigator_;
    double now_ = 0.0;
    std::function<void(bool)> textInputHandler_;
};

}  // namespace eng
