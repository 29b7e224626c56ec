#include "engine/prefs/MemoryPreferenceStore.h"

namespace nw {

MemoryPreferenceStore::MemoryPreferenceStore(PrefMap values) { ResetValues(std::move(values)); }

// The values already live in the base class's map; there is nowhere further to keep them.
void MemoryPreferenceStore::Commit(PrefBatch&) {}
void MemoryPreferenceStore::WaitDurable() {}

}  // namespace nw
