#pragma once
// The engine's scene and UI types that a screen or widget header names only by pointer, declared
// once, so that such a header needs none of the widgets' own headers.
namespace eng {
class Animator;
class CanvasGroup;
class GameObject;
class RectTransform;
class Template;
class Transform;
class UiButton;
class UiIconLabelRow;
class UiImage;
class UiInputField;
class UiSlider;
class UiText;
}  // namespace eng
