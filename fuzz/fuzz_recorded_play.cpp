// libFuzzer target: a recorded play. Seeds: the kept recordings under tests/data/fuzz/replay.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nw::fuzz::RecordedPlay(data, size);
    return 0;
}
