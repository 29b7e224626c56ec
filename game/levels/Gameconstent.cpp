/*
 * Registers the static level number so it can be reached by name.
 */
#include "levels/Gameconstent.h"

void Gameconstent::Bind(nw::ClassBuilder<Gameconstent>& b) { b.Field("currentLevelNo", &currentLevelNo); }
NW_REGISTER(Gameconstent)
