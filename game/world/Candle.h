#pragma once
// The spider-and-rat puzzle: once both are placed, the level's check fires the success event.
#include "nw/Component.h"
#include "nw/EventList.h"

class Candle : public nw::Component {
    NW_COMPONENT(Candle, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Candle>& b);

    nw::EventList<> onSuccess;

    // Placing only records; the level calls Action when it wants the check.
    void PlaceSpider();
    void PlaceRat();
    // Fires onSuccess, every time it is called, while both are placed.
    void Action();

    bool isSpiderPlaced() const { return isSpiderPlaced_; }
    bool isRatPlaced() const { return isRatPlaced_; }
    // A saved game's flags.
    void RestorePlaced(bool spider, bool rat) { isSpiderPlaced_ = spider, isRatPlaced_ = rat; }

private:
    bool isSpiderPlaced_ = false;
    bool isRatPlaced_ = false;
};
