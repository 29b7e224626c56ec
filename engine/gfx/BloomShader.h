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

}  // namespace nw::gfx::shaders
