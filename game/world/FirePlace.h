#pragma once
// The two-candle puzzle: lighting a candle checks at once whether both burn.
#include "nw/Component.h"
#include "nw/EventList.h"

class FirePlace : public nw::Component {
    NW_COMPONENT(FirePlace, nw::Component)
public:
    static void Bind(nw::ClassBuilder<FirePlace>& b);

    nw::EventList<> onSuccessEvent;

    void FireCandle1();
    void FireCandle2();
    // Fires onSuccessEvent while both candles burn.
    void Action();

    bool isCandle1onFire() const { return isCandle1onFire_; }
    bool isCandle2onFire() const { return isCandle2onFire_; }
    // A saved game's flags, set without the check (its success already happened in that game).
    void RestoreCandles(bool candle1, bool candle2) { isCandle1onFire_ = candle1, isCandle2onFire_ = candle2; }

private:
    bool isCandle1onFire_ = false;
    bool isCandle2onFire_ = false;
};
