/*
 * The placing methods may run in either order and repeat without effect, but neither fires the
 * event, so Action has to be called after both.
 */
#include "world/Candle.h"

void Candle::Bind(nw::ClassBuilder<Candle>& b) {
    b.Field("onSuccess", &Candle::onSuccess)
        .Property("isSpiderPlaced", &Candle::isSpiderPlaced)
        .Property("isRatPlaced", &Candle::isRatPlaced)
        .Method("PlaceSpider", &Candle::PlaceSpider)
        .Method("PlaceRat", &Candle::PlaceRat)
        .Method("Action", &Candle::Action);
}
NW_REGISTER(Candle)

void Candle::PlaceSpider() { isSpiderPlaced_ = true; }

void Candle::PlaceRat() { isRatPlaced_ = true; }

void Candle::Action() {
    if (isRatPlaced_ && isSpiderPlaced_) onSuccess.Invoke();
}
