#include "scenes/RestartGameUI.h"

#include "nw/FirstPersonKit.h"
#include "nw/Time.h"
#include "scenes/RirodSceneManager.h"
#include "scenes/SceneType.h"
#include "world/LevelSaveState.h"

using RAZUDIZ::LevelManagement::SceneType;

void RestartGameUI::Bind(nw::ClassBuilder<RestartGameUI>& b) {
    b.Method("RestartGame", &RestartGameUI::RestartGame).Method("ExitGame", &RestartGameUI::ExitGame);
}
NW_REGISTER(RestartGameUI)

void RestartGameUI::Awake() {
    // At creation, so the kit menu's own exit control leaves the game's way too.
    if (auto* menu = nw::fps::Kit().gameMenu()) InstallExitAction(*menu);
}

void RestartGameUI::InstallExitAction(nw::fps::GameMenu& menu) { menu.exitAction = &RestartGameUI::LeaveLevel; }

void RestartGameUI::LeaveLevel() {
    auto kit = nw::fps::Kit();
    // Before the inventory empties: a player who leaves mid-level continues from here.
    LevelSaveState::SaveProgress();
    if (auto* menu = kit.gameMenu()) menu->Close();
    if (auto* inventory = kit.inventory()) inventory->Clear();
    nw::Time::SetTimeScale(1);
    if (auto* scenes = RirodSceneManager::Instance()) {
        scenes->sceneToLoad = static_cast<int>(SceneType::MainMenu);
        scenes->isFakeLoading = false;
        scenes->LoadScene(static_cast<int>(SceneType::MainMenu));
    }
}

void RestartGameUI::RestartGame() {
    auto kit = nw::fps::Kit();
    if (auto* inventory = kit.inventory()) inventory->Clear();
    if (auto* interaction = kit.interaction()) interaction->DestroyHeldObject();
    auto* saves = kit.saveManager();
    if (saves && saves->NewGame()) saves->ChangeScene(static_cast<int>(SceneType::Gameplay));
}

void RestartGameUI::ExitGame() {
    auto* menu = nw::fps::Kit().gameMenu();
    if (!menu) {
        // Without the kit's menu the action still has to happen.
        LeaveLevel();
        return;
    }
    InstallExitAction(*menu);
    menu->Exit();
}
