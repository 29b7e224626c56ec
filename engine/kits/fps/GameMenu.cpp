/*
 * Pauses and resumes the game by switching the open flag, the time scale and the player together,
 * and leaves through a custom action or back to scene 0.
 */
#include "nw/FirstPersonKit.h"
#include "nw/Scenes.h"
#include "nw/Time.h"

namespace nw::fps {

void GameMenu::Bind(ClassBuilder<GameMenu>& b) {
    b.Field("isOpen", &GameMenu::isOpen)
        .Field("onExit", &GameMenu::onExit)
        .Method("Open", &GameMenu::Open)
        .Method("Close", &GameMenu::Close)
        .Method("Exit", &GameMenu::Exit);
}
NW_REGISTER(GameMenu)

void GameMenu::Open() {
    isOpen = true;
    Time::SetTimeScale(0);
    Kit().DisablePlayer();
}

void GameMenu::Close() {
    isOpen = false;
    Time::SetTimeScale(1);
    Kit().EnablePlayer();
}

void GameMenu::Exit() {
    if (exitAction) {
        exitAction();
    } else {
        // Closing first puts the time scale back to 1, so scene 0 isn't entered frozen.
        Close();
        SceneManagement::LoadScene(0);
    }
    onExit.Invoke();
}

}  // namespace nw::fps
