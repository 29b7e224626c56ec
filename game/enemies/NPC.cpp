/*
 * Exposes the character and its data record to the engine and keeps the two attack flags. Being
 * hit and attacking the player take the same path through SetAttackFlag, which raises the flag
 * that matches attackType. The other reactions have empty bodies, so calling them changes nothing.
 */
#include "enemies/NPC.h"

void NPC::NPC_Data::Bind(nw::ClassBuilder<NPC_Data>& b) {
    b.Field("dataID", &NPC_Data::dataID)
        .Field("health", &NPC_Data::health)
        .Field("pickupInfo", &NPC_Data::pickupInfo)
        .Field("npcType", &NPC_Data::npcType)
        .Field("weaponInfo", &NPC_Data::weaponInfo)
        .Property("isDead", &NPC_Data::isDead);
}

void NPC::Bind(nw::ClassBuilder<NPC>& b) {
    b.Field("attackType", &NPC::attackType)
        .Field("waitBeforeNextAttack", &NPC::waitBeforeNextAttack)
        .Property("isShooting", &NPC::isShooting)
        .Property("isAttacking", &NPC::isAttacking)
        .Method("DamageTaken", &NPC::DamageTaken)
        .Method("AttackPlayer", &NPC::AttackPlayer)
        .Method("Dead", &NPC::Dead)
        .Method("SetAIToAggresive", &NPC::SetAIToAggresive)
        .Method("SetAIToFlee", &NPC::SetAIToFlee);
}
NW_REGISTER(NPC)
NW_REGISTER(NPC::NPC_Data)

void NPC::SetAttackFlag() {
    // At most one flag goes up per call and none is lowered here. If attackType changes from MELEE
    // to SHOOT between two calls, both flags end up true.
    switch (attackType) {
        case ATTACKTYPE::SHOOT: isShooting_ = true; break;
        case ATTACKTYPE::MELEE: isAttacking_ = true; break;
        case ATTACKTYPE::NONE: break;
    }
}

void NPC::DamageTaken() { SetAttackFlag(); }

void NPC::AttackPlayer() { SetAttackFlag(); }

void NPC::Dead() {}

void NPC::SetAIToAggresive(nw::Ref<nw::Transform>) {}

void NPC::SetAIToFlee() {}
