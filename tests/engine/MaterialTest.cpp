// Named material properties and the temporary render texture pool.
#include "nw/Material.h"
#include "nw/RenderTexture.h"

#include <gtest/gtest.h>

namespace {

// The name "_MainTex" is an alias for the material's own textureOffset and mainTexture fields,
// while any other name used here gets an entry of its own. Reading a name that was never set gives
// zero or null.
TEST(Material, NamedPropertiesMapMainTexToTheSurfaceFields) {
    nw::Material m;
    m.SetTextureOffset("_MainTex", {0.25f, 2});
    EXPECT_FLOAT_EQ(m.textureOffset.x, 0.25f);
    EXPECT_FLOAT_EQ(m.textureOffset.y, 2);
    m.SetTextureOffset("_DetailTex", {1, 1});
    EXPECT_FLOAT_EQ(m.GetTextureOffset("_DetailTex").x, 1);
    EXPECT_FLOAT_EQ(m.textureOffset.x, 0.25f) << "other names keep their own offsets";
    EXPECT_FLOAT_EQ(m.GetTextureOffset("_Unknown").x, 0);

    auto t = std::make_shared<nw::RenderTexture>(8, 8);
    m.SetTexture("_MainTex", t);
    EXPECT_EQ(m.mainTexture, t);
    // Written by id and read back by name, so both forms must reach the same entry.
    m.SetTexture(nw::Shader::PropertyToID("_BloomTex"), t);
    EXPECT_EQ(m.GetTexture("_BloomTex"), t);
    EXPECT_FALSE(m.GetTexture("_Nothing"));

    m.SetFloat("_FadeAmount", 0.2f);
    EXPECT_FLOAT_EQ(m.GetFloat(nw::Shader::PropertyToID("_FadeAmount")), 0.2f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Unset"), 0);
    EXPECT_EQ(nw::Shader::PropertyToID("_FadeAmount"), nw::Shader::PropertyToID("_FadeAmount"));
    EXPECT_NE(nw::Shader::PropertyToID("_FadeAmount"), nw::Shader::PropertyToID("_BloomAmount"));
    EXPECT_EQ(nw::Shader::PropertyName(nw::Shader::PropertyToID("_FadeAmount")), "_FadeAmount");
    // An id that was never given out, such as a negative one, yields an empty name.
    EXPECT_EQ(nw::Shader::PropertyName(-3), "");
}

TEST(RenderTexturePool, ReusesGivenBackImagesAndIgnoresForeignOrRepeatedReturns) {
    // The count is static and so shared by the whole process; comparing with this starting value
    // keeps images held elsewhere from upsetting the test.
    const int inUse = nw::RenderTexture::temporariesInUse();
    auto a = nw::RenderTexture::GetTemporary(37, 21);
    nw::RenderTexture::ReleaseTemporary(a);
    nw::RenderTexture::ReleaseTemporary(a);  // twice: still one free image
    auto b = nw::RenderTexture::GetTemporary(37, 21);
    // Had the second return of a been stored as well, this call would get a again and two users
    // would share one image.
    auto c = nw::RenderTexture::GetTemporary(37, 21);
    EXPECT_EQ(b, a) << "the free image of that size is handed out again";
    EXPECT_NE(c, a);
    auto mine = std::make_shared<nw::RenderTexture>(37, 21);
    nw::RenderTexture::ReleaseTemporary(mine);  // never handed out: ignored
    // Only b and c are out at this point; returning mine must not lower the count.
    EXPECT_EQ(nw::RenderTexture::temporariesInUse(), inUse + 2);
    nw::RenderTexture::ReleaseTemporary(b);
    nw::RenderTexture::ReleaseTemporary(c);
    EXPECT_EQ(nw::RenderTexture::temporariesInUse(), inUse);

    auto tiny = nw::RenderTexture::GetTemporary(0, -5);  // a screen smaller than the divisor
    EXPECT_EQ(tiny->width(), 1);
    EXPECT_EQ(tiny->height(), 1);
    nw::RenderTexture::ReleaseTemporary(tiny);
}

}  // namespace
