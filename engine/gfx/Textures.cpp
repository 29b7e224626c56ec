/*
 * Makes RGBA pictures on the CPU, either by evaluating a named pattern at every pixel or by
 * decoding an image file from the content folder, and encodes pictures as PNG files. A pattern is
 * a function from u and v, between 0 and 1, to a colour; the table of them is built on first use
 * and searched by name. The irregular ones draw on layered noise with fixed seeds, so the same
 * name and size give the same picture again. Failures come back as empty pixels or false, and the
 * file functions also give a reason if the caller passed a place for it.
 */
#include "engine/gfx/Textures.h"

#include "engine/core/CheckedFile.h"

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_perlin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

namespace nw::gfx {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Tileable fractal noise in [0, 1]: the pattern repeats every `period` units of u and v.
float Fbm(float u, float v, int period, int octaves, float seed) {
    // Each octave has twice the frequency and half the strength of the one before. `norm` adds up
    // the strengths (0.96875 for five octaves) so that the result's range does not depend on the
    // count; at least one octave is needed, or the division below is 0 / 0.
    float sum = 0, amp = 0.5f, norm = 0;
    int freq = period;
    for (int o = 0; o < octaves; ++o) {
        // The frequency is also the wrap length, which makes the noise meet itself after one unit
        // of u or v. Periods such as 3 and 6 are no powers of two, hence this variant. The third
        // coordinate gives every octave a slice of its own.
        float n = stb_perlin_noise3_wrap_nonpow2(u * freq, v * freq, seed + o * 7.31f, freq, freq, 256, 0);
        sum += n * amp;
        norm += amp;
        amp *= 0.5f;
        freq *= 2;
    }
    return Clamp01(0.5f + 0.5f * sum / norm);
}

// Alpha defaults to 1, so the surface patterns are opaque without naming it and only the sprites
// set it.
struct Rgb {
    float r, g, b, a = 1;
};
// t is not clamped here, and a value above 1 would overshoot y; callers with a computed t clamp it
// first.
Rgb Mix(Rgb x, Rgb y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

using Pattern = std::function<Rgb(float u, float v)>;

struct Named {
    std::string_view name;
    Pattern pattern;
};

// The table lives until the program ends, so the pointers FindPattern returns stay valid.
const std::vector<Named>& Patterns() {
    static const std::vector<Named> patterns{
        {"concrete",
         [](float u, float v) {
             float n = Fbm(u, v, 4, 5, 1.0f);
             float stain = Fbm(u, v, 2, 3, 9.0f);
             // Only stain above 0.55 darkens: 0.75 takes off 0.25 * 0.2 * 3 = 0.15.
             float g = 0.55f + 0.35f * (n - 0.5f) - 0.25f * std::max(0.0f, stain - 0.55f) * 3;
             return Rgb{g, g * 0.98f, g * 0.93f};
         }},
        {"tiles",
         [](float u, float v) {
             // Four tiles a side with dark grout and grime gathering in it.
             float fu = std::fmod(u * 4, 1.0f), fv = std::fmod(v * 4, 1.0f);
             // Distance to the tile's nearest side, as a fraction of the tile. At 256 pixels a
             // tile is 64 wide, and the two pixels along each side fall under the 0.035 limit for
             // grout.
             float edge = std::min(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
             float grout = edge < 0.035f ? 1.0f : 0.0f;
             float n = Fbm(u, v, 8, 4, 3.0f), dirt = Fbm(u, v, 2, 4, 5.0f);
             float g = 0.78f + 0.12f * (n - 0.5f) - 0.35f * std::max(0.0f, dirt - 0.5f);
             Rgb tile{g * 0.92f, g, g * 0.96f};
             return Mix(tile, Rgb{0.2f, 0.19f, 0.17f}, grout);
         }},
        {"wood",
         [](float u, float v) {
             // The plank's index, 0 to 5, shifts both the noise position and the seed below, so
             // neighbouring boards do not share their grain.
             float plank = std::floor(v * 6);
             float grain = Fbm(u * 0.25f, v + plank * 0.37f, 4, 3, 11.0f + plank);
             // Twelve light and dark cycles across u, bent sideways by the grain.
             float rings = 0.5f + 0.5f * std::sin((u * 24 + grain * 8) * 3.14159f);
             float fv = std::fmod(v * 6, 1.0f);
             float gap = (fv < 0.04f || fv > 0.96f) ? 0.45f : 1.0f;
             float g = (0.45f + 0.2f * rings * grain) * gap;
             return Rgb{g * 0.78f, g * 0.52f, g * 0.3f};
         }},
        {"metal",
         [](float u, float v) {
             // Squeezing u to a twentieth spans less than one noise cell along u against 16 along
             // v, which draws the noise out into long streaks.
             float brushed = Fbm(u * 0.05f, v, 16, 3, 13.0f);
             // Noise of 0.78 gives 0.6 rust. The highest value is 1.26, so the mix below needs its
             // clamp.
             float rust = std::max(0.0f, Fbm(u, v, 3, 5, 17.0f) - 0.58f) * 3;
             Rgb steel{0.55f + 0.2f * brushed, 0.57f + 0.2f * brushed, 0.6f + 0.2f * brushed};
             return Mix(steel, Rgb{0.42f, 0.2f, 0.08f}, Clamp01(rust));
         }},
        {"wallpaper",
         [](float u, float v) {
             // Faded vertical stripes, water stains running down, damp at the bottom.
             float stripe = std::fmod(u * 8, 1.0f) < 0.5f ? 1.0f : 0.86f;
             float flower = 0.5f + 0.5f * std::sin(u * 8 * 6.2832f) * std::sin(v * 8 * 6.2832f);
             // Four noise cells across but one down in the first octave, so the stains come out
             // tall and narrow.
             float stain = std::max(0.0f, Fbm(u * 2, v * 0.5f, 2, 4, 23.0f) - 0.5f) * 2.5f;
             float n = Fbm(u, v, 8, 3, 29.0f);
             float g = (0.62f + 0.1f * flower) * stripe * (0.9f + 0.2f * n);
             Rgb paper{g * 0.86f, g * 0.9f, g * 0.72f};
             return Mix(paper, Rgb{0.3f, 0.26f, 0.16f}, Clamp01(stain));
         }},
        {"fabric",
         [](float u, float v) {
             // At 256 pixels one cycle is four pixels, so squares of two by two pixels alternate
             // between about 0.925 and 0.775.
             float weave = 0.85f + 0.15f * std::sin(u * 64 * 6.2832f) * std::sin(v * 64 * 6.2832f);
             float n = Fbm(u, v, 4, 3, 31.0f);
             float g = weave * (0.8f + 0.3f * n);
             return Rgb{g, g, g};
         }},
        {"skin",
         [](float u, float v) {
             float n = Fbm(u, v, 4, 4, 37.0f);
             float g = 0.9f + 0.1f * n;
             return Rgb{g, g * 0.95f, g * 0.9f};
         }},
        {"noise",
         [](float u, float v) {
             float g = Fbm(u, v, 4, 5, 41.0f);
             return Rgb{g, g, g};
         }},
        {"checker",
         [](float u, float v) {
             // Adding the column and row numbers makes squares that share a side differ in parity,
             // and so in shade.
             bool odd = (static_cast<int>(std::floor(u * 8)) + static_cast<int>(std::floor(v * 8))) % 2 != 0;
             float g = odd ? 0.25f : 0.85f;
             return Rgb{g, g, g};
         }},
        // Sprites: white shapes with alpha, tinted by the image's colour.
        {"blood",
         [](float u, float v) {
             float du = u - 0.5f, dv = v - 0.5f;
             float r = std::sqrt(du * du + dv * dv) * 2;
             float angle = std::atan2(dv, du);
             // The splash's radius varies with the direction from the centre. The angle is mapped
             // to 0 to 1 and the noise wraps there, so the outline closes without a step where
             // atan2 jumps from pi to -pi.
             float splash =
                 0.55f + 0.25f * Fbm(angle / 6.2832f + 0.5f, 0.5f, 8, 3, 43.0f) + 0.2f * Fbm(u, v, 4, 3, 47.0f);
             float a = Clamp01((splash - r) * 12);
             // Loose spots where the noise peaks, kept inside the circle that touches the
             // picture's sides.
             float drops = Fbm(u, v, 6, 2, 53.0f) > 0.72f && r < 1 ? 1.0f : 0.0f;
             a = std::max(a, drops);
             float shade = 0.75f + 0.25f * Fbm(u, v, 8, 2, 59.0f);
             return Rgb{shade, shade, shade, a};
         }},
        {"circle",
         [](float u, float v) {
             float du = u - 0.5f, dv = v - 0.5f;
             float r = std::sqrt(du * du + dv * dv) * 2;
             // r is 1 at the middle of each side. The edge fades over 1/32 of the radius, four
             // pixels in a picture of 256.
             return Rgb{1, 1, 1, Clamp01((1 - r) * 32)};
         }},
        {"arrow",  // points up: a head over a shaft
         [](float u, float v) {
             const float du = std::fabs(u - 0.5f);
             // v grows downwards, so the tip is at 0.04 and the head widens to 0.476 either side
             // of the middle at 0.6. The shaft starts at 0.55, inside the head, and leaves no gap.
             const bool head = v >= 0.04f && v <= 0.6f && du <= (v - 0.04f) * 0.85f;
             const bool shaft = v > 0.55f && v <= 0.96f && du <= 0.13f;
             return Rgb{1, 1, 1, head || shaft ? 1.0f : 0.0f};
         }},
        {"glow",
         [](float u, float v) {
             float du = u - 0.5f, dv = v - 0.5f;
             float r = Clamp01(std::sqrt(du * du + dv * dv) * 2);
             float a = (1 - r) * (1 - r);
             return Rgb{1, 1, 1, a};
         }},
    };
    return patterns;
}

const Named* FindPattern(std::string_view name) {
    for (const Named& n : Patterns())
        if (n.name == name) return &n;
    return nullptr;
}

// Rounds to the nearest step, so 0.5 becomes 128. The clamp matters: fabric, for one, can go a
// little above 1.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); }

}  // namespace

bool IsProceduralTexture(std::string_view name) { return FindPattern(name) != nullptr; }

Pixels ProceduralTexture(std::string_view name, int size) {
    const Named* n = FindPattern(name);
    if (!n || size <= 0) return {};
    // Widened to size_t before multiplying, so that a large size does not overflow int.
    Pixels p{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres: at size 256 the first is 0.5 / 256 and the last 255.5 /
            // 256, so the two edge columns of a repeating pattern are one normal step apart, not
            // duplicates.
            Rgb c = n->pattern((x + 0.5f) / size, (y + 0.5f) / size);
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = Byte(c.r), px[1] = Byte(c.g), px[2] = Byte(c.b), px[3] = Byte(c.a);
        }
    return p;
}

Pixels LoadContentImage(const std::filesystem::path& contentDir, std::string_view relative, std::string* error) {
    std::filesystem::path rel(relative);
    // Scene data names the file; it must stay inside the content folder.
    bool escapes = rel.empty() || rel.is_absolute() || rel.has_root_name();
    // Compares whole path parts: "a..b.png" passes, while "a/../b.png" is refused even though it
    // would end up inside the folder.
    for (const auto& part : rel) escapes = escapes || part == "..";
    if (escapes) {
        if (error)
            *error = "image path \"" + std::string(relative) + "\" must be relative and stay inside the content folder";
        return {};
    }
    std::ifstream in(contentDir / rel, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) bytes.clear();
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which the size of the copy
    // below relies on; `channels` only receives the file's own count.
    unsigned char* data =
        bytes.empty() ? nullptr
                      : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        // stb's reason is used only if there were bytes to decode; otherwise no decoding ran that
        // could have set one.
        if (error)
            *error = "cannot read the image " + (contentDir / rel).string() +
                     (bytes.empty() ? std::string(" (missing or empty)") : ": " + std::string(stbi_failure_reason()));
        return {};
    }
    // Copied so that stb's buffer can go back through stb's own free function.
    Pixels p{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(data);
    return p;
}

bool WritePng(const std::filesystem::path& file, const Pixels& pixels, std::string* error) {
    if (!pixels) {
        if (error) *error = "nothing to write";
        return false;
    }
    // Encoded in memory, then written with every step checked: a full disk is an error, not an
    // empty picture.
    // Screenshots are taken at start and in tests: a quick compression is worth the larger file,
    // and one row filter for every row spares trying all five on each.
    stbi_write_png_compression_level = 1;
    // Both settings are globals of stb_image_write, so they also apply to later PNG writes in the
    // process.
    stbi_write_force_png_filter = 1;
    std::string png;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the string
    // through the void pointer.
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
        if (error) *error = "cannot encode the picture " + file.string();
        return false;
    }
    // Kept in a string of its own so that the hint can be added and `error` may still be null.
    std::string why;
    if (!WriteFileChecked(file, png, &why)) {
        if (error) *error = why + " (does its folder exist, may it be written?)";
        return false;
    }
    return true;
}

}  // namespace nw::gfx
