#pragma once
// The bloom's full-screen shader ("MobileBloom"), three passes:
// 0 keeps what is brighter than 1 - _FadeAmount (scaled back to the full range), 1 blurs with taps
// _BlurAmount texels apart, 2 adds _BloomTex times _BloomAmount over the picture.
#include <string>

namespace nw::gfx::shaders {

// A program per pass (BloomFragmentSource): a branch on the pass would have the software renderer
// run all three.
inline constexpr const char* kBloomFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform sampler2D uBloomTex;
uniform float uBloomAmount, uBlurAmount, uFadeAmount;
out vec4 oColor;
void main() {
#if PASS == 0
    // Four filtered taps a texel apart cover every pixel that shrinks into this one, so a thin
    // bright line at an angle does not break into stripes.
    vec2 t = 1.0 / vec2(textureSize(uMainTex, 0));
    vec4 c = (texture(uMainTex, vUv + vec2(-t.x, -t.y)) + texture(uMainTex, vUv + vec2(t.x, -t.y)) +
              texture(uMainTex, vUv + vec2(-t.x, t.y)) + texture(uMainTex, vUv + t)) * 0.25;
    float knee = max(uFadeAmount, 0.001);
    oColor = vec4(max(c.rgb - vec3(1.0 - knee), vec3(0.0)) / knee, 1.0);
#elif PASS == 1
    vec2 s = uBlurAmount / vec2(textureSize(uMainTex, 0));
    vec3 sum = texture(uMainTex, vUv).rgb * 0.2;
    sum += texture(uMainTex, vUv + vec2(s.x, 0.0)).rgb * 0.1;
    sum += texture(uMainTex, vUv - vec2(s.x, 0.0)).rgb * 0.1;
    sum += texture(uMainTex, vUv + vec2(0.0, s.y)).rgb * 0.1;
    sum += texture(uMainTex, vUv - vec2(0.0, s.y)).rgb * 0.1;
    sum += texture(uMainTex, vUv + s).rgb * 0.1;
    sum += texture(uMainTex, vUv - s).rgb * 0.1;
    sum += texture(uMainTex, vUv + vec2(s.x, -s.y)).rgb * 0.1;
    sum += texture(uMainTex, vUv + vec2(-s.x, s.y)).rgb * 0.1;
    oColor = vec4(sum, 1.0);
#else
    oColor = vec4(texture(uMainTex, vUv).rgb + texture(uBloomTex, vUv).rgb * uBloomAmount, 1.0);
#endif
}
)";
inline constexpr int kBloomPasses = 3;

inline std::string BloomFragmentSource(int pass) {
    return "#version 300 es\n#define PASS " + std::to_string(pass) + "\n" + kBloomFragment;
}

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
    // The bloom's texels under the tile and one more round it (the filter reaches that far),
    // read in filtered taps of 2 x 2 texels: a tap is at least a quarter of the brightest texel
    // it covers, so a tile where any texel adds light is never missed.
    vec2 size = vec2(textureSize(uBloomTex, 0));
    vec2 from = floor((gl_FragCoord.xy - 0.5) * 16.0 / uPicture * size) - 1.0;
    vec2 to = ceil((gl_FragCoord.xy + 0.5) * 16.0 / uPicture * size);
    float most = 0.0;
    for (float y = from.y + 1.0; y < to.y + 2.0; y += 2.0)
        for (float x = from.x + 1.0; x < to.x + 2.0; x += 2.0) {
            vec3 b = texture(uBloomTex, vec2(x, y) / size).rgb;
            most = max(most, max(b.r, max(b.g, b.b)));
        }
    oColor = vec4(most * 4.0 * uBloomAmount * 255.0 >= 0.5 ? 1.0 : 0.0, 0.0, 0.0, 1.0);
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
