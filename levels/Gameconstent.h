#pragma once
// The level index the objective panel reads. Set when the gameplay scene first comes up and when
// the player moves on; it lives for the whole run.
struct Gameconstent {
    Gameconstent() = delete;
    static inline int currentLevelNo = 0;
};
