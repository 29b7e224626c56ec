#pragma once
// The level index the objective panel reads. Set when the gameplay scene first comes up and when
// the player moves on; it lives for the whole run.
#include "nw/Class.h"

struct Gameconstent {
    NW_STATIC_CLASS(Gameconstent)
    Gameconstent() = delete;
    static inline int currentLevelNo = 0;
    static void Bind(nw::ClassBuilder<Gameconstent>& b);
};
