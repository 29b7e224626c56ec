#pragma once
// A preference store that keeps everything in memory: for tests, and for runs with no disk.
#include "nw/PreferenceStore.h"

namespace nw {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    // Starts with these entries, as if they had been loaded from disk.
    explicit MemoryPreferenceStore(PrefMap values);

protected:
    void Commit(PrefBatch& batch) override;
    void WaitDurable() override;
};

}  // namespace nw
