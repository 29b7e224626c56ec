/*
 * Each lighting sets its flag before calling Action, so whichever candle is lit second fires the
 * event. Lighting either one again while both burn fires it again.
 */
#include "world/FirePlace.h"

void FirePlace::Bind(nw::ClassBuilder<FirePlace>& b) {
    b.Field("onSuccessEvent", &FirePlace::onSuccessEvent)
        .Property("isCandle1onFire", &FirePlace::isCandle1onFire)
        .Property("isCandle2onFire", &FirePlace::isCandle2onFire)
        .Method("FireCandle1", &FirePlace::FireCandle1)
        .Method("FireCandle2", &FirePlace::FireCandle2)
        .Method("Action", &FirePlace::Action);
}
NW_REGISTER(FirePlace)

void FirePlace::FireCandle1() {
    isCandle1onFire_ = true;
    Action();
}

void FirePlace::FireCandle2() {
    isCandle2onFire_ = true;
    Action();
}

void FirePlace::Action() {
    if (isCandle1onFire_ && isCandle2onFire_) onSuccessEvent.Invoke();
}
