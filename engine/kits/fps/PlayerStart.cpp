#include "nw/FirstPersonKit.h"
#include "nw/Transform.h"

namespace nw::fps {

void PlayerStart::Bind(ClassBuilder<PlayerStart>& b) {
    b.Field("startingItems", &PlayerStart::startingItems).Method("UpdatePosition", &PlayerStart::UpdatePosition);
}
NW_REGISTER(PlayerStart)

void PlayerStart::OnEnable() {
    KitAccess kit = Kit();
    kit.ClearInventoryAndHands();
    if (Inventory* inv = kit.inventory())
        for (const std::string& item : startingItems) inv->Add(item);
}

void PlayerStart::OnDisable() { Kit().ClearInventoryAndHands(); }

void PlayerStart::UpdatePosition() {
    KitAccess kit = Kit();
    if (FPSPlayer* p = kit.player()) {
        p->Teleport(transform().position());
        // The player starts facing the way the marker faces (only its turn about the vertical).
        p->transform().SetEulerAngles({0, transform().eulerAngles().y, 0});
    }
    kit.EnablePlayer();
}

}  // namespace nw::fps
