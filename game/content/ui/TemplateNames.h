#pragma once
// The names the sources of the screen templates use unqualified: ScreenStyle as S, the engine's
// GameObject and RectTransform, glm's vectors. Included by those .cpp files only; a header keeps
// its names qualified.
#include <glm/glm.hpp>

#include "engine/ui/UiFwd.h"
#include "game/ui/ScreenStyle.h"

using S = ScreenStyle;
using eng::GameObject;
using eng::RectTransform;
using glm::vec2;
using glm::vec4;
