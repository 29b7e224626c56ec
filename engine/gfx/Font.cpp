#include "engine/gfx/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace nw::gfx {

namespace {
constexpr float kBakeSize = 48;           // pixel height the atlas holds; other sizes scale from it
constexpr int kFirst = 32, kCount = 224;  // printable ASCII and Latin-1
constexpr int kGlyphGap = 8;              // texels between glyphs in the atlas

// The next code point of UTF-8 text; malformed bytes read as '?'.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // character.
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the payload bits of the lead byte. For C3 A9, extra is 1, the mask 0x1F leaves 3, and
    // (3 << 6) | 0x29 gives 233, which is é.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes with it as a possible lead byte.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
}  // namespace

struct Font::Impl {
    std::vector<stbtt_packedchar> chars = std::vector<stbtt_packedchar>(kCount);
    float ascent = 0, descent = 0, lineGap = 0;  // at kBakeSize

    // Code points outside 32 to 255, control characters included, map to the '?' glyph, so the
    // index always fits chars.
    int Index(uint32_t cp) const {
        if (cp >= kFirst && cp < kFirst + kCount) return static_cast<int>(cp - kFirst);
        return '?' - kFirst;
    }
    float Advance(uint32_t cp) const { return chars[Index(cp)].xadvance; }
};

std::filesystem::path DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

std::unique_ptr<Font> Font::LoadDefault(std::string* error) { return Load(DefaultFontPath(), error); }

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& ttf, std::string* error) {
    std::ifstream in(ttf, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        if (error) *error = "cannot read the font " + ttf.string() + " (install fonts-dejavu-core)";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    const int n = font->atlasSize_;
    std::vector<unsigned char> alpha(static_cast<size_t>(n) * n, 0);
    stbtt_pack_context pack;
    // The atlas is mipmapped like every texture, and text is mostly drawn smaller than the bake
    // size: each mip level halves the gap between glyphs, so the gap must outlast the levels small
    // text reaches (a 16 px label samples level 2) or a glyph picks up strokes of its neighbours.
    stbtt_PackBegin(&pack, alpha.data(), n, n, 0, kGlyphGap, nullptr);
    stbtt_PackSetOversampling(&pack, 1, 1);
    int ok = stbtt_PackFontRange(&pack, data.data(), 0, kBakeSize, kFirst, kCount, font->impl_->chars.data());
    stbtt_PackEnd(&pack);
    if (!ok) {
        if (error) *error = "the font " + ttf.string() + " does not fit its atlas";
        return nullptr;
    }
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float s = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    font->impl_->ascent = ascent * s, font->impl_->descent = descent * s, font->impl_->lineGap = gap * s;

    font->atlas_.assign(static_cast<size_t>(n) * n * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) font->atlas_[i * 4 + 3] = alpha[i];
    // The packer fills from the top left; the solid block for plain fills goes in the
    // bottom-right corner, where solidU/V point.
    for (int y = n - 4; y < n; ++y)
        for (int x = n - 4; x < n; ++x) font->atlas_[(static_cast<size_t>(y) * n + x) * 4 + 3] = 255;
    return font;
}

float Font::LineWidth(std::string_view text, float size) const {
    float w = 0;
    for (size_t i = 0; i < text.size();) w += impl_->Advance(NextCodePoint(text, i));
    return w * size / kBakeSize;
}

int Font::Layout(std::string_view text, float size, const ScreenRect& rect, TextAnchor alignment, Color color,
                 std::vector<UiQuad>& out) const {
    if (text.empty() || size <= 0) return 0;
    const float k = size / kBakeSize;
    // Break into lines at newlines and, between words, where a line would pass the width.
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that a trailing newline still yields a last, empty line; blank lines in
    // the middle keep their height as well.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        size_t pos = 0;
        while (pos < para.size()) {
            size_t space = para.find(' ', pos);
            std::string_view word =
                para.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // The check on an empty line lets a word wider than the rectangle stand alone and
            // overflow instead of being split.
            if (!line.empty() && LineWidth(candidate, size) > rect.w) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            if (space == std::string_view::npos) break;
            pos = space + 1;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    const float lineHeight = (impl_->ascent - impl_->descent + impl_->lineGap) * k;
    // The gap belongs between lines, so the one after the last line is taken off before aligning
    // the block.
    const float blockHeight = lineHeight * lines.size() - impl_->lineGap * k;
    // The anchor is read as a 3 by 3 grid in row order: value 5 gives row 1 and column 2, middle
    // right.
    const int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
    float top = row == 0 ? rect.y : row == 1 ? rect.y + (rect.h - blockHeight) / 2 : rect.y + rect.h - blockHeight;
    int count = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::string& line = lines[l];
        float width = LineWidth(line, size);
        float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.w - width) / 2 : rect.x + rect.w - width;
        float baseline = top + l * lineHeight + impl_->ascent * k;
        // stb places glyphs at the bake size; scale each quad about the pen position.
        float penX = 0, penY = 0;
        for (size_t i = 0; i < line.size();) {
            uint32_t cp = NextCodePoint(line, i);
            stbtt_aligned_quad q;
            // This call also advances penX, so spaces must pass through it before they are
            // skipped. The final 0 turns off snapping to whole pixels.
            stbtt_GetPackedQuad(impl_->chars.data(), atlasSize_, atlasSize_, impl_->Index(cp), &penX, &penY, &q, 0);
            if (cp == ' ') continue;
            out.push_back({x + q.x0 * k, baseline + q.y0 * k, x + q.x1 * k, baseline + q.y1 * k, q.s0, q.t0, q.s1, q.t1,
                           color, 0});
            ++count;
        }
    }
    return count;
}

}  // namespace nw::gfx
