#pragma once
// The engine's scene and UI types that a screen, widget or template header names only by pointer
// or reference, declared once, so that such a header needs none of their own headers.
namespace eng {
class Animator;
class CanvasGroup;
class GameObject;
class RectTransform;
class Resources;
class Scene;
class Template;
class Transform;
class UiButton;
class UiIconLabelRow;
class UiImage;
class UiInputField;
class UiSlider;
class UiText;
}  // namespace eng
