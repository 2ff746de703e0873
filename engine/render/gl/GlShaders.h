#pragma once
// Shader bodies of the GL renderer; gl::ShaderHeader() is put in front of each.
// Kept to the GLSL ES 3.00 subset.

namespace eng::gl::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace eng::gl::shaders
