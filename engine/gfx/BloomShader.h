#pragma once
// The bloom's full-screen shader ("MobileBloom"), one program with three passes:
// 0 keeps what is brighter than 1 - _FadeAmount (scaled back to the full range), 1 blurs with taps
// _BlurAmount texels apart, 2 adds _BloomTex times _BloomAmount over the picture.
namespace nw::gfx::shaders {

inline constexpr const char* kBloomFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform sampler2D uBloomTex;
uniform int uPass;
uniform float uBloomAmount, uBlurAmount, uFadeAmount;
out vec4 oColor;
void main() {
    vec4 c = texture(uMainTex, vUv);
    if (uPass == 0) {
        // Four filtered taps a texel apart cover every pixel that shrinks into this one, so a thin
        // bright line at an angle does not break into stripes.
        vec2 t = 1.0 / vec2(textureSize(uMainTex, 0));
        c = (texture(uMainTex, vUv + vec2(-t.x, -t.y)) + texture(uMainTex, vUv + vec2(t.x, -t.y)) +
             texture(uMainTex, vUv + vec2(-t.x, t.y)) + texture(uMainTex, vUv + t)) * 0.25;
        float knee = max(uFadeAmount, 0.001);
        oColor = vec4(max(c.rgb - vec3(1.0 - knee), vec3(0.0)) / knee, 1.0);
    } else if (uPass == 1) {
        vec2 s = uBlurAmount / vec2(textureSize(uMainTex, 0));
        vec3 sum = c.rgb * 0.2;
        sum += texture(uMainTex, vUv + vec2(s.x, 0.0)).rgb * 0.1;
        sum += texture(uMainTex, vUv - vec2(s.x, 0.0)).rgb * 0.1;
        sum += texture(uMainTex, vUv + vec2(0.0, s.y)).rgb * 0.1;
        sum += texture(uMainTex, vUv - vec2(0.0, s.y)).rgb * 0.1;
        sum += texture(uMainTex, vUv + s).rgb * 0.1;
        sum += texture(uMainTex, vUv - s).rgb * 0.1;
        sum += texture(uMainTex, vUv + vec2(s.x, -s.y)).rgb * 0.1;
        sum += texture(uMainTex, vUv + vec2(-s.x, s.y)).rgb * 0.1;
        oColor = vec4(sum, 1.0);
    } else {
        oColor = vec4(c.rgb + texture(uBloomTex, vUv).rgb * uBloomAmount, 1.0);
    }
}
)";

// The last pass without a full-screen draw: which tiles of kBloomTile pixels the bloom lights
// (one texel per tile: 1 where it adds anything visible), then the bloom added over those only.
inline constexpr int kBloomTile = 16;
inline constexpr const char* kBloomMaskFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uBloomTex;
uniform highp vec2 uPicture;  // the picture's size in pixels
uniform float uBloomAmount;
out vec4 oColor;
void main() {
    vec2 size = vec2(textureSize(uBloomTex, 0));
    vec2 from = floor((gl_FragCoord.xy - 0.5) * 16.0 / uPicture * size) - 1.0;
    vec2 to = ceil((gl_FragCoord.xy + 0.5) * 16.0 / uPicture * size);
    float most = 0.0;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++) {
            ivec2 at = ivec2(from) + ivec2(x, y);
            if (float(at.x) > to.x || float(at.y) > to.y) continue;
            at = clamp(at, ivec2(0), ivec2(size) - 1);
            vec3 b = texelFetch(uBloomTex, at, 0).rgb;
            most = max(most, max(b.r, max(b.g, b.b)));
        }
    oColor = vec4(most * uBloomAmount * 255.0 >= 0.5 ? 1.0 : 0.0, 0.0, 0.0, 1.0);
}
)";
inline constexpr const char* kBloomTilesVertex = R"(#version 300 es
uniform sampler2D uMask;
uniform highp vec2 uPicture;
void main() {
    int tile = gl_VertexID / 6, corner = gl_VertexID % 6;
    ivec2 tiles = textureSize(uMask, 0);
    ivec2 t = ivec2(tile % tiles.x, tile / tiles.x);
    if (texelFetch(uMask, t, 0).r < 0.5) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);  // all six corners at one point: nothing drawn
        return;
    }
    const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    vec2 p = min(vec2((t + corners[corner]) * 16), uPicture);
    gl_Position = vec4(p / uPicture * 2.0 - 1.0, 0.0, 1.0);
}
)";
inline constexpr const char* kBloomTilesFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uBloomTex;
uniform highp vec2 uPicture;
uniform float uBloomAmount;
out vec4 oColor;
void main() { oColor = vec4(texture(uBloomTex, gl_FragCoord.xy / uPicture).rgb * uBloomAmount, 0.0); }
)";

}  // namespace nw::gfx::shaders
