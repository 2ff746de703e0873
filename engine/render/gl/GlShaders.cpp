#include "engine/render/gl/GlShaders.h"

#include <forward_list>
#include <string>

namespace eng::gl::shaders {

namespace {
// The text `body` with the switch `define` in front (a shader built in two forms), kept for the
// program's life.
const char* Switched(const char* define, const char* body) {
    static std::forward_list<std::string> texts;
    texts.push_front(std::string(define) + body);
    return texts.front().c_str();
}
}  // namespace

// Fog of the scene, without a branch: a software rasterizer runs both sides of every `if` for
// each block of pixels, so the three kinds are one formula whose unused parts are neutral.
// uFog = (linear scale, linear offset, exponential rate, squared?): see LitFrame's FogTerms.
#define GYRO_FOG_FUNCTION                                                       \
    "uniform vec4 uFog;\n"                                                      \
    "uniform vec3 uFogColor;\n"                                                 \
    "float fogVisibility(float d) {\n"                                          \
    "    float k = uFog.z * d;\n"                                               \
    "    k *= mix(1.0, k, uFog.w);\n"                                           \
    "    return clamp(d * uFog.x + uFog.y, 0.0, 1.0) * exp2(-k);\n"             \
    "}\n"

// The vertex stage of the lit and the unlit surface. LIT (0 or 1, put in front) adds the normal
// and the second texture coordinate, which only the lit surface reads.
const char* const kSurfaceVertexBody = R"(
layout(location = 0) in vec3 aPosition;
#if LIT
layout(location = 1) in vec3 aNormal;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform2;
out vec3 vNormal;
out vec2 vUv2;
#endif
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;   // scale xy, offset zw
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
#if LIT
    vNormal = uNormalMatrix * aNormal;
    vUv2 = aUv * uUvTransform2.xy + uUvTransform2.zw;
#endif
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";
const char* const kLitVertex = Switched("#define LIT 1\n", kSurfaceVertexBody);
const char* const kUnlitVertex = Switched("#define LIT 0\n", kSurfaceVertexBody);

// The lit surface. DETAIL (0 or 1, put in front) adds the second, moving sample of the texture
// (water's caustics): only the materials that use it pay for it, as a software rasterizer would
// sample it for every pixel of every lit surface otherwise.
const char* const kLitFragmentBody = "in vec3 vWorldPos;\n"
                                     "in vec3 vNormal;\n"
                                     "in vec2 vUv;\n"
                                     "in vec2 vUv2;\n"
                                     "in vec4 vColor;\n"
                                     "out vec4 fragColor;\n" GYRO_FOG_FUNCTION R"(
uniform sampler2D uTexture;      // premultiplied alpha
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform float uDetail;
uniform float uOpaque;
uniform float uUnlit;
uniform vec3 uLightDir;          // the way the light travels
uniform vec3 uLightColor;        // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uSpecular;          // strength, shininess, rim light
void main() {
    vec4 tex = texture(uTexture, vUv);
#if DETAIL
    vec4 tex2 = texture(uTexture, vUv2);
    tex.rgb = mix(tex.rgb, max(tex.rgb, tex2.rgb * tex.a), uDetail);
#endif
    vec4 albedo = tex * vColor;
    float alpha = uOpaque > 0.5 ? 1.0 : albedo.a * uColor.a;
    vec3 base = albedo.rgb * uColor.rgb * (uOpaque > 0.5 ? 1.0 : uColor.a);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    float sky = 0.7 + 0.3 * n.y;   // a little more ambient from above than below
    vec3 toCamera = uCameraPos - vWorldPos;
    float distance = length(toCamera);
    vec3 v = toCamera / max(distance, 1e-6);
    vec3 h = normalize(l + v);
    float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uSpecular.y) * uSpecular.x : 0.0;
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = uSpecular.z * edge * edge * edge;
    vec3 rgb = base * (uAmbient * sky + uLightColor * ndl) + (uLightColor * highlight + uAmbient * rim) * alpha;
#if DETAIL
    if (uUnlit > 0.5) rgb = base;  // an unlit surface with the detail sample
#endif
    rgb += uEmissive * alpha;
    float vis = fogVisibility(distance);
    fragColor = vec4(mix(uFogColor * alpha, rgb, vis), alpha);
}
)";
const char* const kLitFragment = Switched("#define DETAIL 0\n", kLitFragmentBody);
const char* const kLitDetailFragment = Switched("#define DETAIL 1\n", kLitFragmentBody);

// Unlit surfaces (glows, energy walls, lamps): colour times texture, plus fog. No normals, no
// light, no second texture sample: on a software rasterizer these large blended surfaces cost
// what their pixels cost, so the shader does only what they show (its vertex stage is the
// surface's with LIT 0). Same result as the lit shader's unlit path.
const char* const kUnlitFragment = "in vec3 vWorldPos;\n"
                                   "in vec2 vUv;\n"
                                   "in vec4 vColor;\n"
                                   "out vec4 fragColor;\n" GYRO_FOG_FUNCTION R"(
uniform sampler2D uTexture;      // premultiplied alpha
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform float uOpaque;
uniform vec3 uCameraPos;
void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor;
    float alpha = uOpaque > 0.5 ? 1.0 : albedo.a * uColor.a;
    vec3 rgb = albedo.rgb * uColor.rgb * (uOpaque > 0.5 ? 1.0 : uColor.a) + uEmissive * alpha;
    float vis = fogVisibility(length(vWorldPos - uCameraPos));
    fragColor = vec4(mix(uFogColor * alpha, rgb, vis), alpha);
}
)";

const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorldPos = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = "in vec3 vWorldPos;\n"
                                    "in vec2 vUv;\n"
                                    "in vec4 vColor;\n"
                                    "out vec4 fragColor;\n" GYRO_FOG_FUNCTION R"(
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform float uAdditive;
void main() {
    vec4 c = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
    float vis = fogVisibility(length(vWorldPos - uCameraPos));
    if (uAdditive > 0.5) {
        fragColor = vec4(c.rgb * vis, 0.0);   // adds light; fades out in fog
    } else {
        fragColor = vec4(mix(uFogColor * c.a, c.rgb, vis), c.a);
    }
}
)";

const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;   // window pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;      // 0..1 across the quad before any cut
layout(location = 4) in vec4 aFill;       // radial?, cut, origin, clockwise
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Radial fills compare a pseudo-angle instead of calling atan: every overlay pixel runs this part
// on a software rasterizer, radial or not. p walks the diamond |x| + |y| = 1 clockwise from the
// top (0 top, 1 right, 2 bottom, 3 left, 4 top again) and grows with the true angle, so the kept
// part is the same; vFill.y is the cut's own pseudo-angle (0..1 of the turn, see DrawOverlay).
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vFill;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    if (vFill.x > 0.5) {
        // Radial fill: keep the sweep from the origin side (0 top, 1 right, 2 bottom, 3 left).
        vec2 d = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
        float t = d.y / max(abs(d.x) + abs(d.y), 1e-6);
        float p = d.x >= 0.0 ? 1.0 - t : 3.0 + t;
        float turn = fract((p - vFill.z) * 0.25 + 1.0);   // clockwise from the origin side, 0..1
        if (vFill.w > 0.5 ? turn > vFill.y : turn < vFill.y) discard;
    }
    fragColor = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

}  // namespace eng::gl::shaders
