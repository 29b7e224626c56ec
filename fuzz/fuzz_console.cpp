// libFuzzer target: a console script. Seeds: the scripts under content/scripts.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nw::fuzz::ConsoleScript(data, size);
    return 0;
}
