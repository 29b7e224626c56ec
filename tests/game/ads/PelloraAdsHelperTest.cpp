#include "AdsTestFixture.h"
#include "ads/MediationSettings.h"
#include "ads/PelloraAdsHelper.h"

#include <gtest/gtest.h>

namespace {

using MS = MediationSettings;

class PelloraAdsHelperBanners : public nw::test::AdsTest, public ::testing::WithParamInterface<bool> {};

// The simple and the adaptive banner share one unit: whichever is asked for first makes the one
// view (standard size or adaptive, both at the top), and both roles show and hide that view.
TEST_P(PelloraAdsHelperBanners, SimpleAndAdaptiveShareOneViewInEitherOrder) {
    const bool simpleFirst = GetParam();
    AddPlugin();
    if (simpleFirst) {
        PelloraAdsHelper::LoadSimpleBanner();
        PelloraAdsHelper::LoadAdpativeBanner();
    } else {
        PelloraAdsHelper::LoadAdpativeBanner();
        PelloraAdsHelper::LoadSimpleBanner();
    }
    const std::string unit = MS::simpleBannerAdUnitId;
    auto created = mobile().ledger().Find("create", unit);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].detail, simpleFirst ? "banner 320x50 at 0" : "adaptive -1x0 at 0");
    EXPECT_EQ(mobile().ledger().Count("load", unit), 1);
    Seconds(1);

    PelloraAdsHelper::ShowAdaptiveBanner();
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{unit});
    PelloraAdsHelper::HideAdaptiveBanner();
    EXPECT_TRUE(mobile().VisibleBanners().empty());
    PelloraAdsHelper::ShowSimpleBanner();
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{unit});

    // "All banners" means the rectangle and the smart banner only.
    lines.clear();
    PelloraAdsHelper::HideAllBannerAds();
    EXPECT_EQ(CountLine("Pellora: hideBanner called"), 2);
    EXPECT_EQ(mobile().VisibleBanners(), std::vector<std::string>{unit});
    PelloraAdsHelper::HideSimpleBanner();
    EXPECT_TRUE(mobile().VisibleBanners().empty());
}

INSTANTIATE_TEST_SUITE_P(Order, PelloraAdsHelperBanners, ::testing::Bool());

}  // namespace
