#pragma once
// A run with the shipped ad settings, the simulated networks and the log captured. Scenes "A" and
// "B" (and the two ads test scenes after them) each hold a wrapper and a scene ad driver, for the
// tests that change scenes.
#include "tests/engine/TestContent.h"
#include "ads/AdsPlugin.h"
#include "ads/CustomAdmanager.h"
#include "ads/MediationSettings.h"
#include "engine/ads/AdNetworks.h"
#include "engine/core/LogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace nw::test {

inline std::string ShippedAdSettings() {
    std::ifstream in(std::string(NIGHTWARD_CONTENT_DIR) + "/ads.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        content.Write("ads.json", ShippedAdSettings());
        const std::string adsObjects = R"({"name": "Ads", "components": [{"class": "AdsPlugin"}]},
            {"name": "Driver", "components": [{"class": "CustomAdmanager"}]})";
        content.Write("scenes/A.json", SceneFile({adsObjects}));
        content.Write("scenes/B.json", SceneFile({adsObjects}));
        // The driver's own next/previous buttons go to these two by name.
        content.WriteSceneList({{"A", "scenes/A.json"},
                                {"B", "scenes/B.json"},
                                {"Varevuv Ads Test", "scenes/A.json"},
                                {"Varevuv Ads Test 1", "scenes/B.json"}});
        EngineOptions options;
        options.contentDir = content.dir();
        options.fps = 60;
        engine = std::make_unique<Engine>(options);
        LoadError e;
        EXPECT_TRUE(engine->content().LoadSceneList(&e)) << e.ToString();
        networks = std::make_unique<ads::AdNetworks>(*engine);
        MediationSettings::EnsureLoaded();
        MediationSettings::userConsent = false;
        LogSink::SetStdout(false);  // the lines are checked, not printed
        listener = LogSink::AddListener([this](const LogSink::Line& l) { lines.push_back(l.text); });
    }
    ~AdsTest() override {
        LogSink::RemoveListener(listener);
        LogSink::SetStdout(true);
        MediationSettings::userConsent = false;
        // Scenes go before the networks they talk to.
        engine.reset();
        networks.reset();
    }

    // A wrapper on its own object in the active scene.
    AdsPlugin* AddPlugin() { return SceneObject::Create("Ads")->AddComponent<AdsPlugin>(); }
    CustomAdmanager* AddDriver() { return SceneObject::Create("Driver")->AddComponent<CustomAdmanager>(); }
    void Seconds(double s) { engine->Step(static_cast<int>(s * 60 + 0.5)); }
    void LoadScene(int index) {
        std::string error;
        ASSERT_TRUE(engine->LoadSceneNow(index, &error)) << error;
    }

    ads::SimMobileAds& mobile() { return networks->mobile(); }
    ads::SimAdService& service() { return networks->service(); }
    ads::SimAdMediation& mediation() { return networks->mediation(); }

    std::vector<std::string> Pellora() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind("Pellora: ", 0) == 0) out.push_back(l);
        return out;
    }
    int CountLine(const std::string& text) const { return static_cast<int>(std::count(lines.begin(), lines.end(), text)); }

    TestContent content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ads::AdNetworks> networks;
    std::vector<std::string> lines;
    int listener = 0;
};

}  // namespace nw::test
