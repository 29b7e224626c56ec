// Text in its box: wrapped at the width, placed by alignment, drawn from the shipped face.
#include "engine/gfx/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Lays out strings with the default font and judges the result by the bounding box of the quads
// that come back, not by pixels. The fixture loads a font for each test; Font::Layout fills a
// vector, and Of reduces it to one Extent to compare with the box or another layout.
struct Extent {
    // Starts inside out so that the first quad replaces all four edges; with no quads it stays
    // that way.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Extent Of(const std::vector<nw::gfx::UiQuad>& quads) {
    Extent e;
    for (const auto& q : quads)
        e = {std::min(e.x0, q.x0), std::min(e.y0, q.y0), std::max(e.x1, q.x1), std::max(e.y1, q.y1)};
    return e;
}

class TextLayoutTest : public ::testing::Test {
protected:
    std::unique_ptr<nw::gfx::Font> font;
    void SetUp() override {
        std::string error;
        font = nw::gfx::Font::LoadDefault(&error);
        // A fatal failure in SetUp keeps the test body from running with a null font.
        ASSERT_NE(font, nullptr) << error;
    }
};

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsBox) {
    const nw::gfx::ScreenRect box{100, 50, 400, 100};
    struct Case {
        nw::TextAnchor anchor;
        int column, row;  // 0 start, 1 middle, 2 end
    } cases[] = {{nw::TextAnchor::UpperLeft, 0, 0},
                 {nw::TextAnchor::MiddleCenter, 1, 1},
                 {nw::TextAnchor::LowerRight, 2, 2},
                 {nw::TextAnchor::UpperCenter, 1, 0},
                 {nw::TextAnchor::MiddleRight, 2, 1}};
    for (const Case& c : cases) {
        std::vector<nw::gfx::UiQuad> quads;
        EXPECT_EQ(font->Layout("Hello", 32, box, c.anchor, nw::Color::White(), quads), 5);
        Extent e = Of(quads);
        // Gaps between text and box edges, negative where the text sticks out. A text spanning x
        // 290 to 310 in this box, which runs from 100 to 500, gives 190 on both sides.
        float left = e.x0 - box.x, right = box.x + box.w - e.x1, top = e.y0 - box.y, bottom = box.y + box.h - e.y1;
        SCOPED_TRACE(nw::EnumNames<nw::TextAnchor>::names[static_cast<size_t>(c.anchor)]);
        ASSERT_GE(left, -2);
        ASSERT_GE(right, -2);
        if (c.column == 0) {
            EXPECT_LT(left, 5);
        }
        if (c.column == 1) {
            EXPECT_NEAR(left, right, 6);
        }
        if (c.column == 2) {
            EXPECT_LT(right, 5);
        }
        if (c.row == 0) {
            EXPECT_LT(top, 12);
        }
        if (c.row == 1) {
            EXPECT_NEAR(top, bottom, 12);
        }
        if (c.row == 2) {
            EXPECT_LT(bottom, 14);
        }
    }
}

TEST_F(TextLayoutTest, LongTextWrapsAtTheBoxWidthAndSizesScale) {
    const nw::gfx::ScreenRect box{0, 0, 200, 400};
    std::vector<nw::gfx::UiQuad> one, wrapped, big;
    // A width of 1000 keeps this sample and the size 40 one on a single line, so their extents
    // compare directly.
    font->Layout("Find the way out", 20, {0, 0, 1000, 400}, nw::TextAnchor::UpperLeft, nw::Color::White(), one);
    font->Layout("Find the way out of the ward before the clown finds you.", 20, box, nw::TextAnchor::UpperLeft,
                 nw::Color::White(), wrapped);
    font->Layout("Find the way out", 40, {0, 0, 1000, 400}, nw::TextAnchor::UpperLeft, nw::Color::White(), big);
    Extent e1 = Of(one), ew = Of(wrapped), eb = Of(big);
    EXPECT_LE(ew.x1, box.w + 1);                    // no line passes the width
    EXPECT_GT(ew.y1 - ew.y0, 3 * (e1.y1 - e1.y0));  // several lines
    EXPECT_NEAR(eb.x1 - eb.x0, 2 * (e1.x1 - e1.x0), 3);
    // Text the face lacks, or malformed UTF-8, still draws (as '?') rather than breaking.
    std::vector<nw::gfx::UiQuad> odd;
    // Five quads: a, one for the stray ff, one for the cut-off e2 82, b, and one for the two-byte
    // c3 a9. The literal is split because b would otherwise be read as another hex digit of the
    // escape.
    EXPECT_EQ(font->Layout("a\xff\xe2\x82"
                           "b\xc3\xa9",
                           20, box, nw::TextAnchor::UpperLeft, nw::Color::White(), odd),
              5);
}

}  // namespace
