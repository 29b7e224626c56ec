/*
 * Drives the officer's animator and reveals the key object; both methods do without an animator if
 * there is none.
 */
#include "enemies/Police.h"

#include "nw/Animation.h"

void Police::Bind(nw::ClassBuilder<Police>& b) {
    b.Field("librabyKey", &Police::librabyKey)
        .Method("SetAttackStatus", &Police::SetAttackStatus)
        .Method("GiveKey", &Police::GiveKey);
}
NW_REGISTER(Police)

void Police::SetAttackStatus(bool active) {
    if (auto* animator = GetComponent<nw::Animator>()) animator->SetBool("isBeingAttacking", active);
}

void Police::GiveKey() {
    if (auto* animator = GetComponent<nw::Animator>()) animator->SetTrigger("giveKey");
    // The key appears in the same call that sets the trigger, without waiting for the animation.
    if (librabyKey) librabyKey->SetActive(true);
}
