#pragma once
// The renderer's GLSL ES 3.00 programs, as source text.
#include <string>

namespace nw::gfx::shaders {

// Lit surfaces: up to kMaxLights point and spot lights, ambient darkness, distance fog.
inline constexpr int kMaxLights = 8;

// The normal test in uUvMode 1 uses aNormal before rotation, so the texture turns with the object.
// With uSize.x 4, an aPos.x of 0.5 becomes 2; a uUvST scale of 0.5 and offset of 0.25 then give
// 1.25. vNormal may arrive at any length, as the fragment stage normalizes it.
inline constexpr const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec3 uSize;
uniform int uUvMode;
uniform vec4 uUvST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vec2 uv = aUv;
    if (uUvMode == 1) {
        // Boxes and planes: the texture keeps its size in metres whatever the box's size.
        vec3 p = aPos * uSize;
        vec3 n = abs(aNormal);
        uv = n.x > 0.5 ? p.zy : (n.y > 0.5 ? p.xz : p.xy);
    }
    vUv = uv * uUvST.xy + uUvST.zw;
    gl_Position = uViewProj * world;
}
)";

// Compiled once per light count, shadow use and texture kind (see SceneFragmentSource): a loop
// of a fixed length the compiler unrolls, no shadow code where no light casts one, no texture
// read where there is no texture. The software renderer runs both sides of a branch, so what a
// variant does not need is left out of it rather than branched round.
inline constexpr const char* kSceneFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec4 uLightPos[LIGHT_SLOTS];    // position, 1 / range squared
uniform vec4 uLightColor[LIGHT_SLOTS];  // colour times intensity, 1 for a spot light
uniform vec4 uLightDir[LIGHT_SLOTS];    // forward, cosine of half the cone
uniform vec3 uViewport;       // size in pixels, vignette strength
#if SHADOWS
uniform mat4 uShadowMatrix;
uniform int uShadowLight;     // which light casts the shadow map
uniform highp sampler2DShadow uShadowMap;

float Shadow(vec3 world) {
    vec4 p = uShadowMatrix * vec4(world, 1.0);
    vec3 q = p.xyz / p.w * 0.5 + 0.5;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
    // Four filtered taps: soft enough edges for the price.
    float t = 0.75 / float(textureSize(uShadowMap, 0).x);
    float lit = texture(uShadowMap, vec3(q.xy + vec2(-t, -t), q.z)) + texture(uShadowMap, vec3(q.xy + vec2(t, -t), q.z)) +
                texture(uShadowMap, vec3(q.xy + vec2(-t, t), q.z)) + texture(uShadowMap, vec3(q.xy + vec2(t, t), q.z));
    return lit * 0.25;
}
#endif
out vec4 oColor;

void main() {
    vec4 base = uColor;
#if TEXTURE != 0
    base *= texture(uTex, vUv);
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
#if SHADOWS
    // Outside the loop: the software renderer would otherwise read the shadow map for every light.
    float shadowFactor = Shadow(vWorld);
#endif
    for (int i = 0; i < LIGHTS; i++) {
        vec3 toLight = uLightPos[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        vec3 l = toLight * inversesqrt(max(d2, 1e-8));
        float x2 = min(d2 * uLightPos[i].w, 1.0);  // (distance / range) squared
        // Bright close by, falling off fast, and nothing past the range.
        float window = 1.0 - x2 * x2;
        float falloff = window * window / (1.0 + 25.0 * x2);
        float cone = 1.0;
        if (uLightColor[i].w > 0.5) {
            float c = dot(-l, uLightDir[i].xyz);
            cone = smoothstep(uLightDir[i].w, mix(uLightDir[i].w, 1.0, 0.35), c);
        }
#if SHADOWS
        float shadow = i == uShadowLight ? shadowFactor : 1.0;
#else
        float shadow = 1.0;
#endif
        // Wrapped diffuse so surfaces turned away from a light are not pitch black.
        float diffuse = clamp(dot(n, l) * 0.8 + 0.2, 0.0, 1.0);
        light += uLightColor[i].rgb * diffuse * falloff * cone * shadow;
    }
#if TEXTURE == 2
    // A camera's live view carries its own light already.
    vec3 color = base.rgb + uEmission;
#else
    vec3 color = base.rgb * light + uEmission;
#endif
    float f = length(vWorld - uEye) * uFogDensity;
    vec2 d = gl_FragCoord.xy / uViewport.xy - 0.5;
    float vignette = clamp(1.0 - uViewport.z * dot(d, d) * 2.2, 0.0, 1.0);
    oColor = vec4(mix(uFogColor, color, exp(-f * f)) * vignette, base.a);
}
)";

// What a surface's texture is: none, a picture, a camera's live view.
enum class SceneTexture { None = 0, Picture = 1, CameraView = 2 };
inline constexpr int kSceneTextureKinds = 3;

// The lines before kSceneFragment for one variant.
inline std::string SceneFragmentSource(int lights, bool shadows, SceneTexture texture) {
    return "#version 300 es\n#define LIGHTS " + std::to_string(lights) + "\n#define LIGHT_SLOTS " +
           std::to_string(lights > 0 ? lights : 1) + "\n#define SHADOWS " + (shadows ? "1" : "0") +
           "\n#define TEXTURE " + std::to_string(static_cast<int>(texture)) + "\n" + kSceneFragment;
}

// The id pass: each object in a colour of its own.
inline constexpr const char* kIdVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";
// Writes uId with no light, fog or texture applied, because a pixel read back has to match one
// object exactly; blending two ids would name a third object or none.
inline constexpr const char* kIdFragment = R"(#version 300 es
precision highp float;
uniform vec4 uId;
out vec4 oColor;
void main() { oColor = uId; }
)";

// Depth only, for shadow maps.
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision highp float;
void main() {}
)";

// The scene drawn below the output's size, scaled up to it.
inline constexpr const char* kUpscaleVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3): one triangle that covers the
// screen without a vertex buffer. The visible part sees vUv run from 0 to 1, so the scene fills
// the target exactly.
inline constexpr const char* kUpscaleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() { oColor = texture(uScene, vUv); }
)";

// The same with the bloom added where it lights the picture: the bloom's last pass folded into it.
inline constexpr const char* kUpscaleBloomFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloomTex;
uniform float uBloomAmount;
out vec4 oColor;
void main() {
    vec4 c = texture(uScene, vUv);
    oColor = vec4(c.rgb + texture(uBloomTex, vUv).rgb * uBloomAmount, c.a);
}
)";

// The 2D pass: pixel positions from the top left, one texture per batch.
inline constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// Texel and vertex colour multiply in all four channels, so a plain quad must sample an opaque
// white texel to show vColor unchanged.
inline constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; }
)";

// Lines and 3D text in the world: unlit, coloured per vertex, through the font atlas.
inline constexpr const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// The vertices are already in world space, so there is no model matrix. Skipping light and fog
// keeps lines and text at their given colour at any distance.
inline constexpr const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace nw::gfx::shaders
