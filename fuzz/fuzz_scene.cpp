// libFuzzer target: a content file. Seeds: every JSON file under content/.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nw::fuzz::SceneFile(data, size);
    return 0;
}
