/*
 * A coroutine steps through fixed messages and then loads the scene by name, while Update fills a
 * slider. The two run independently: the bar is display only, and the routine alone decides when
 * the scene loads.
 */
#include "scenes/SplashScript.h"

#include "nw/Scenes.h"
#include "nw/Time.h"

void SplashScript::Bind(nw::ClassBuilder<SplashScript>& b) {
    b.Field("timepassStrings", &SplashScript::timepassStrings)
        .Field("levelName", &SplashScript::levelName)
        .Field("sld", &SplashScript::sld);
}
NW_REGISTER(SplashScript)

namespace {
// Should equal the message count times kMessageSeconds, here 5 x 5 = 25, or the bar and the
// messages end at different times.
constexpr float kSplashSeconds = 25;
constexpr float kMessageSeconds = 5;
constexpr const char* kMessages[] = {
    "Vorrask are Starting Up",
    "Loading the Environment Systems",
    "Setting Players",
    "Get Your Freak On!",
    "Time to Escape to Hospital!",
};
}  // namespace

void SplashScript::Start() { StartRoutine(LoadGame(levelName)); }

void SplashScript::Update() {
    if (sld) sld->SetValue(sld->value() + nw::Time::deltaTime() / kSplashSeconds);
}

nw::Routine SplashScript::LoadGame(std::string sceneName) {
    nw::Time::SetTimeScale(1);
    for (const char* message : kMessages) {
        if (timepassStrings) timepassStrings->SetText(message);
        co_await nw::Seconds{kMessageSeconds};
    }
    nw::SceneManagement::LoadScene(sceneName);
}
