/*
 * Switches a level between play and cutscene. Play takes the controls, player and light away and
 * switches the sequence's object on; Stop gives them back and resets the sequence. Both look the
 * controls up through the RirodCore found at that moment, and do without them if there is none.
 */
#include "world/TimelineCinematicsManager.h"

#include "levels/RirodCore.h"
#include "nw/FirstPersonKit.h"
#include "nw/Objects.h"

void TimelineCinematicsManager::Bind(nw::ClassBuilder<TimelineCinematicsManager>& b) {
    b.Field("sequence", &TimelineCinematicsManager::sequence)
        .Property("isPlaying", &TimelineCinematicsManager::IsPlaying)
        .Method("Play", &TimelineCinematicsManager::Play)
        .Method("Stop", &TimelineCinematicsManager::Stop);
}
NW_REGISTER(TimelineCinematicsManager)

namespace {

void ShowControls(bool shown) {
    if (RirodCore* core = nw::Objects::FindObjectOfType<RirodCore>())
        if (core->Controls) core->Controls->SetActive(shown);
}

}  // namespace

void TimelineCinematicsManager::Play() {
    if (isPlaying) return;
    isPlaying = true;
    ShowControls(false);
    nw::fps::Kit().DisablePlayer();
    if (sequence) sequence->sceneObject()->SetActive(true);
    // Kept so that Stop relights the very light put out here.
    PlayerLight = nw::Objects::FindObjectOfType<LightManager>();
    if (PlayerLight) PlayerLight->EnableLight(false);
}

void TimelineCinematicsManager::Stop() {
    isPlaying = false;
    if (PlayerLight) PlayerLight->EnableLight(true);
    nw::fps::Kit().EnablePlayer();
    ShowControls(true);
    if (nw::PlayableDirector* director = sequence.Get()) {
        director->Stop();
        // Rewound so that the director is left at the beginning for the next Play.
        director->SetTime(0);
        director->sceneObject()->SetActive(false);
    }
    // Forgotten, so a further Stop without a Play leaves the light alone.
    PlayerLight = nullptr;
}
