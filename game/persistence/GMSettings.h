#pragma once
// The settings screen: sound, music, shadows, graphics level and controls type. The screen's
// controls change the fields; nothing is stored or applied to the engine until SaveSettingsData.
#include "nw/Component.h"
#include "nw/Transform.h"
#include "nw/UI.h"

namespace RAZUDIZ::DataManagement {

class GMSettings : public nw::Component {
    NW_COMPONENT(GMSettings, nw::Component)
public:
    static void Bind(nw::ClassBuilder<GMSettings>& b);

    nw::Ref<nw::Toggle> soundToggle;
    nw::Ref<nw::Toggle> musicToggle;  // usable only while sound is on
    nw::Ref<nw::Toggle> shadowToggle;
    nw::Ref<nw::Transform> graphicsSettings;  // one child per graphics level
    nw::Ref<nw::Transform> controlSettings;   // one child per controls type
    int graphicsLevel = 2;
    bool enableShadows = true;
    int controlsType = 0;
    bool enableMusic = true;
    bool enableSound = true;

    void Awake() override;
    void OnEnable() override;

    void LoadSettingData();
    void SaveSettingsData();
    void SyncData();
    void SyncUI();

    void UseSound(bool active);
    void UseMusic(bool active);
    void UseShadows(bool active);

    void SetGraphicsLevel(int level);
    void IncreaseGraphicsLevel(int increment);
    void DecreaseGraphicsLevel(int decrement);
    void SetControlsType(int type);
    void IncreaseControlType(int increment);
    void DecreaseControlType(int decrement);
};

}  // namespace RAZUDIZ::DataManagement
