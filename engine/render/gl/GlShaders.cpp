#include "engine/render/gl/GlShaders.h"

namespace eng::gl::shaders {

// Fog of the scene: uFog = (mode, start, end, density); mode 0 off, 1 linear, 2 exp, 3 exp2.
#define GYRO_FOG_FUNCTION                                                       \
    "uniform vec4 uFog;\n"                                                      \
    "uniform vec3 uFogColor;\n"                                                 \
    "float fogVisibility(float d) {\n"                                          \
    "    if (uFog.x < 0.5) return 1.0;\n"                                       \
    "    if (uFog.x < 1.5) return clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);\n" \
    "    float k = uFog.w * d;\n"                                               \
    "    if (uFog.x < 2.5) return clamp(exp(-k), 0.0, 1.0);\n"                  \
    "    return clamp(exp(-k * k), 0.0, 1.0);\n"                                \
    "}\n"

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;   // scale xy, offset zw
uniform vec4 uUvTransform2;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec2 vUv2;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv2 = aUv * uUvTransform2.xy + uUvTransform2.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = "in vec3 vWorldPos;\n"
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
    if (uDetail > 0.0) {
        vec4 tex2 = texture(uTexture, vUv2);
        tex.rgb = mix(tex.rgb, max(tex.rgb, tex2.rgb * tex.a), uDetail);
    }
    vec4 albedo = tex * vColor;
    float alpha = uOpaque > 0.5 ? 1.0 : albedo.a * uColor.a;
    vec3 base = albedo.rgb * uColor.rgb * (uOpaque > 0.5 ? 1.0 : uColor.a);
    vec3 rgb = base;
    if (uUnlit < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        float sky = 0.7 + 0.3 * n.y;   // a little more ambient from above than below
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(l + v);
        float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), uSpecular.y) * uSpecular.x : 0.0;
        float rim = uSpecular.z * pow(1.0 - max(dot(n, v), 0.0), 3.0);
        rgb = base * (uAmbient * sky + uLightColor * ndl) + (uLightColor * highlight + uAmbient * rim) * alpha;
    }
    rgb += uEmissive * alpha;
    float vis = fogVisibility(length(vWorldPos - uCameraPos));
    fragColor = vec4(mix(uFogColor * alpha, rgb, vis), alpha);
}
)";

// Unlit surfaces (glows, energy walls, lamps): colour times texture, plus fog. No normals, no
// light, no second texture sample: on a software rasterizer these large blended surfaces cost
// what their pixels cost, so the shader does only what they show. Same result as the lit
// shader's unlit path.
const char* const kUnlitVertex = R"(
layout(location = 0) in vec3 aPosition;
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
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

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
    if (uFog.x < 0.5) {
        fragColor = vec4(rgb, alpha);
        return;
    }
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
layout(location = 4) in vec4 aFill;       // radial?, amount, origin, clockwise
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
        float a = atan(d.x, d.y) - vFill.z * 1.5707963;
        float sweep = fract(a / 6.2831853 + 2.0);
        if (vFill.w < 0.5) sweep = 1.0 - sweep;
        if (sweep > vFill.y) discard;
    }
    fragColor = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

}  // namespace eng::gl::shaders
