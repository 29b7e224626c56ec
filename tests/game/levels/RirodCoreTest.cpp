// The gameplay scene's start-up: the controls root and the player handed control 0.1 s of real
// time after StartGame, also while the game is paused.
#include "GameFixture.h"

#include "levels/RirodCore.h"
#include "nw/FirstPersonKit.h"
#include "nw/Time.h"

#include <gtest/gtest.h>

namespace {

class RirodCoreTest : public nw::test::GameFixture {
protected:
    RirodCore* core = nullptr;
    nw::fps::InteractionManager* interaction = nullptr;
    void SetUp() override {
        content.WriteSceneList({{"Gameplay", "scenes/Gameplay.json"}});
        content.Write("scenes/Gameplay.json", nw::test::SceneFile({
            R"({"name": "_FPSPlayer", "tag": "Player", "components": [{"class": "FPSPlayer"}, {"class": "InteractionManager"}]})",
            R"({"name": "TouchControls", "children": [{"name": "Sticks", "children": [{"name": "Rig", "components": [{"class": "InputRig"}]}]}]})",
            R"({"name": "GameCore", "components": [{"class": "RirodCore"}]})"}));
        StartEngine();
        Load(0);
        core = nw::Objects::FindObjectOfType<RirodCore>();
        interaction = nw::fps::Kit().interaction();
        ASSERT_NE(core, nullptr);
        interaction->DisablePlayer();
    }
};

TEST_F(RirodCoreTest, ControlsAreTheRigsGrandparent) {
    ASSERT_TRUE(core->Controls);
    EXPECT_EQ(core->Controls->name(), "TouchControls");
}

TEST_F(RirodCoreTest, StartGameEnablesThePlayerAfterATenthOfARealSecondEvenPaused) {
    nw::Time::SetTimeScale(0);
    core->StartGame();
    engine->Step(5);  // 5/60 s
    EXPECT_FALSE(interaction->IsPlayerEnabled());
    engine->Step(2);
    EXPECT_TRUE(interaction->IsPlayerEnabled());
    // A finish disables it again; a later StartGame brings it back.
    interaction->DisablePlayer();
    core->StartGame();
    engine->Step(7);
    EXPECT_TRUE(interaction->IsPlayerEnabled());
}

TEST_F(RirodCoreTest, DeactivatedWithinTheWaitTheRoutineEnds) {
    core->StartGame();
    engine->Step(2);
    core->sceneObject()->SetActive(false);
    engine->Step(10);
    EXPECT_FALSE(interaction->IsPlayerEnabled());
}

}  // namespace
