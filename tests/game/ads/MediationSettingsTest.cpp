/*
 * Checks the ad settings at three stages: the shipped JSON as text, the static fields of
 * MediationSettings while the AdsTest fixture is up, and the refusal of bad JSON by
 * nw::SetStaticFields. The first stage parses the document itself and never touches the static
 * fields. The other two share those fields, which outlive a single test, so the last one compares
 * against values it has just read, not against literals.
 */
#include "ads/MediationSettings.h"
#include "AdsTestFixture.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using nw::Json;

// The shipped test identifiers keep the forms the publisher's real ones have.
TEST(MediationSettingsFile, ShippedIdentifiersHaveThePublisherForms) {
    Json doc = Json::parse(nw::test::ShippedAdSettings());
    const Json& s = doc.at("MediationSettings");
    // regex_match must consume the whole string, so an extra character at either end fails. The
    // separator tells the two kinds apart: "/" in an ad unit, "~" in an application id.
    const std::regex unit(R"(sim-app-pub-\d{16}/\d{10})");
    const std::regex app(R"(sim-app-pub-\d{16}~\d{10})");
    for (const char* key : {"smartBannerAdUnitId", "simpleBannerAdUnitId", "adaptiveBannerAdUnit", "MediumRectAdUnitId",
                            "rewardedAdUnitId1", "rewardedAdUnitId2", "rewardedAdUnitId3", "Interstial_ad1",
                            "Interstial_ad2", "Interstial_ad3"})
        EXPECT_TRUE(std::regex_match(s.at(key).get<std::string>(), unit)) << key;
    EXPECT_TRUE(std::regex_match(s.at("applicationId").get<std::string>(), app));
    EXPECT_TRUE(std::regex_match(s.at("BuiltinAdsID").get<std::string>(), std::regex(R"(\d{7})")));
    EXPECT_TRUE(std::regex_match(s.at("MediationAppId").get<std::string>(), std::regex(R"([0-9a-fA-F]{9})")));
    EXPECT_EQ(s.at("testMode"), true);
    EXPECT_EQ(s.at("testDeviceIDForMobileAds"), "");
    EXPECT_EQ(s.at("rewardedPlacementId"), "Rewarded_Android");
    EXPECT_EQ(s.at("interstitialPlacementId"), "Interstitial_Android");
    EXPECT_EQ(s.at("bannerPlacementId"), "Banner_Android");

    // Simple and adaptive banner share one unit of the second account.
    const std::string simple = s.at("simpleBannerAdUnitId");
    EXPECT_EQ(simple, s.at("adaptiveBannerAdUnit").get<std::string>());
    // Keeps what stands before the first separator, so "sim-app-pub-N/M" and "sim-app-pub-N~K"
    // both give "sim-app-pub-N" and units can be compared with the application id.
    auto account = [](const std::string& id) { return id.substr(0, id.find_first_of("/~")); };
    EXPECT_NE(account(simple), account(s.at("applicationId")));
    for (const char* key : {"smartBannerAdUnitId", "MediumRectAdUnitId", "Interstial_ad1", "rewardedAdUnitId3"})
        EXPECT_EQ(account(s.at(key)), account(s.at("applicationId"))) << key;
}

class MediationSettingsTable : public nw::test::AdsTest {};

TEST_F(MediationSettingsTable, ComeFromTheFileAndDefaultsHold) {
    EXPECT_EQ(MediationSettings::interstitialPlacementId, "Interstitial_Android");
    EXPECT_EQ(MediationSettings::BuiltinAdsID, "1234567");
    EXPECT_TRUE(MediationSettings::testMode);
    // The table refuses userConsent as a file entry, so this false is not read from the file.
    EXPECT_FALSE(MediationSettings::userConsent);
    EXPECT_EQ(MediationSettings::bannerPosition, nw::ads::AdPosition::Top);
    EXPECT_EQ(MediationSettings::adaptiveBannerAdPosition, nw::ads::AdPosition::Top);
    EXPECT_EQ(MediationSettings::bannerSize, nw::ads::AdSize::SmartBanner());
}

// The file is read through the bind table: a bad entry names itself and leaves every entry as it
// was, and only the file's entries can be set (the consent flag is the player's).
TEST(MediationSettingsFile, BadEntriesChangeNothing) {
    // Three of the cases pair a valid Interstial_ad1 with a bad entry: if entries were applied
    // before all were checked, "x" would be left in the field. The field's own spelling is
    // Interstial_ad1, which makes Interstitial_ad1 the unknown one.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"Interstial_ad1": "x", "testMode": "yes"})", "/MediationSettings/testMode: expected a bool, found string \"yes\""},
        {R"({"Interstial_ad1": 5})", "/MediationSettings/Interstial_ad1: expected a string, found number 5"},
        {R"({"Interstial_ad1": "x", "Interstitial_ad1": "y"})",
         "/MediationSettings/Interstitial_ad1: unknown setting: expected a setting of MediationSettings, found string "
         "\"Interstitial_ad1\""},
        {R"({"Interstial_ad1": "x", "userConsent": true})",
         "/MediationSettings/userConsent: unknown setting: expected a setting of MediationSettings, found string "
         "\"userConsent\""},
        {R"(["x"])", "/MediationSettings: expected an object of MediationSettings settings, found an array of 1 [\"x\"]"},
    };
    // A copy, so a later write to the field cannot change the expected value too.
    const std::string before = MediationSettings::Interstial_ad1;
    const bool mode = MediationSettings::testMode;
    for (const Case& c : cases) {
        nw::PlainValueContext ctx;
        // The JSON here is only the inner object, so this supplies the leading
        // "/MediationSettings" of the expected pointers. The array case fails at the object
        // itself, and its pointer ends there.
        nw::ScopedPointer at(ctx, "MediationSettings");
        EXPECT_FALSE(nw::SetStaticFields(nw::ClassOf<MediationSettings>(), Json::parse(c.json), ctx)) << c.json;
        EXPECT_EQ(ctx.ErrorPointer() + ": " + ctx.Error(), c.error);
        EXPECT_EQ(MediationSettings::Interstial_ad1, before);
        EXPECT_EQ(MediationSettings::testMode, mode);
    }
}

}  // namespace
