// Ads answer on later frames, so they may answer after the wrapper or the driver that asked is
// gone. A destroyed one is never called back.
#include "AdsTestFixture.h"
#include "ads/AdsPlugin.h"
#include "ads/CustomAdmanager.h"
#include "ads/MediationSettings.h"
#include "nw/Objects.h"

#include <gtest/gtest.h>

namespace {

using MS = MediationSettings;

// A driver that writes down what the engine's ad service tells it.
class RecordingDriver : public CustomAdmanager {
    NW_COMPONENT(RecordingDriver, CustomAdmanager)
public:
    static inline std::vector<std::string> heard;
    void OnAdsReady(const std::string& placementId) override { heard.push_back(name() + " ready " + placementId); }
    void OnAdsDidError(const std::string& message) override { heard.push_back(name() + " error " + message); }
    void OnAdsDidStart(const std::string& placementId) override { heard.push_back(name() + " start " + placementId); }
    void OnAdsDidFinish(const std::string& placementId, nw::ads::ShowResult) override {
        heard.push_back(name() + " finish " + placementId);
    }
};
NW_REGISTER(RecordingDriver)

class DestroyedListenersTest : public nw::test::AdsTest {};

TEST_F(DestroyedListenersTest, RewardedAdClosingAfterItsWrapperIsGoneCallsNothing) {
    AdsPlugin* p = AddPlugin();
    int callbacks = 0;
    p->onCompleteRewardedVideo = [&] { ++callbacks; };
    const std::string unit = MS::rewardedAdUnitId1;
    p->LoadRewardedAd(unit);
    Seconds(1);
    ASSERT_TRUE(p->IsRewardedAdAvailable(unit));
    // The SDK keeps its rewarded ads: this one outlives the wrapper and still earns and closes.
    std::shared_ptr<nw::ads::RewardedAd> ad = AdsPlugin::_rewardedPluginsDict.at(unit);
    p->ShowRewardedVideo(unit);
    engine->Step(2);
    ASSERT_EQ(CountLine("Pellora: HandleRewardedAdOpening event received"), 1);

    nw::Objects::Destroy(p->sceneObject());
    engine->Step(1);
    ASSERT_EQ(AdsPlugin::Instance(), nullptr);
    EXPECT_EQ(ad->OnAdClosed.Count(), 0) << "the gone wrapper's handlers count no more";
    lines.clear();
    Seconds(2.5);
    EXPECT_EQ(mobile().ledger().Count("reward", unit), 1);
    EXPECT_EQ(mobile().ledger().Count("close", unit), 1);
    EXPECT_TRUE(Pellora().empty()) << "no handler of the gone wrapper ran";
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(mobile().ledger().Count("create", unit), 1) << "nothing reloaded the unit";
}

TEST_F(DestroyedListenersTest, DestroyedDriverHearsNothingFromTheService) {
    RecordingDriver::heard.clear();
    AddPlugin();
    auto* gone = nw::SceneObject::Create("Gone")->AddComponent<RecordingDriver>();
    nw::SceneObject::Create("Kept")->AddComponent<RecordingDriver>();
    EXPECT_EQ(service().listenerCount(), 2u);
    // Gone before the service answers its first loads.
    nw::Objects::Destroy(gone->sceneObject());
    engine->Step(1);
    EXPECT_EQ(service().listenerCount(), 1u);
    Seconds(1);
    ASSERT_FALSE(RecordingDriver::heard.empty());
    for (const std::string& h : RecordingDriver::heard) EXPECT_EQ(h.rfind("Kept ", 0), 0u) << h;
}

}  // namespace
