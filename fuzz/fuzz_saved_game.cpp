// libFuzzer target: a saved game's file. Seeds: the kept inputs under tests/data/fuzz/saved.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nw::fuzz::SavedGame(data, size);
    return 0;
}
