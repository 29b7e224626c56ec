#pragma once
// A character's attack type and the record the level data keeps per character. The character's
// reactions are placeholders the levels bind to; only the attack flags change.
#include "nw/Component.h"
#include "nw/Transform.h"

// Placeholders the character record holds; they carry nothing yet.
struct PickupInfo {
    NW_STRUCT(PickupInfo)
};
struct WeaponInfo {
    NW_STRUCT(WeaponInfo)
};

class NPC : public nw::Component {
    NW_COMPONENT(NPC, nw::Component)
public:
    static void Bind(nw::ClassBuilder<NPC>& b);

    enum class NPC_Type : int { CIVILIAN = 0, GANGSTER = 1, POLICE = 2, ARMY = 3, NONE = 4 };
    enum class ATTACKTYPE : int { MELEE = 0, SHOOT = 1, NONE = 2 };

    struct NPC_Data {
        NW_STRUCT(NPC_Data)
        int dataID = 0;
        int health = 100;
        PickupInfo pickupInfo;
        NPC_Type npcType = NPC_Type::NONE;
        WeaponInfo weaponInfo;
        bool isDead() const { return isDead_; }
        static void Bind(nw::ClassBuilder<NPC_Data>& b);

    private:
        bool isDead_ = false;
    };

    ATTACKTYPE attackType = ATTACKTYPE::MELEE;
    float waitBeforeNextAttack = 0;

    void DamageTaken();
    void AttackPlayer();
    void Dead();
    void SetAIToAggresive(nw::Ref<nw::Transform> newPlayer);
    void SetAIToFlee();

    bool isShooting() const { return isShooting_; }
    bool isAttacking() const { return isAttacking_; }

private:
    void SetAttackFlag();
    bool isShooting_ = false;
    bool isAttacking_ = false;
};
