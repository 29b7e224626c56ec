#pragma once
// The key-value preference store: named entries holding an int, a float or a string, kept
// across runs. Reads are served from memory; the writes of a frame are handed to the
// backend together at the end of the frame, so a frame's changes land on disk whole or not at all.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nw {

enum class PrefKind { Int, Float, String };

struct PrefValue {
    PrefKind kind = PrefKind::Int;
    int i = 0;
    float f = 0;
    std::string s;

    static PrefValue Int(int v) { return {PrefKind::Int, v, 0, {}}; }
    static PrefValue Float(float v) { return {PrefKind::Float, 0, v, {}}; }
    static PrefValue String(std::string v) { return {PrefKind::String, 0, 0, std::move(v)}; }

    bool operator==(const PrefValue&) const = default;
};

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// One frame's changes, already coalesced: when deleteAll is set the store is emptied first,
// then every write is applied (last write per name wins).
struct PrefBatch {
    bool deleteAll = false;
    PrefMap writes;

    bool Empty() const { return !deleteAll && writes.empty(); }
    // Appends a later batch: its DeleteAll drops everything earlier, its writes win.
    void Merge(PrefBatch&& later);
};

class PreferenceStore {
public:
    virtual ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Whether an entry of this name exists, whatever its kind.
    bool HasKey(std::string_view name) const;
    // The stored value, or def when the entry is missing or holds another kind.
    int GetInt(std::string_view name, int def = 0) const;
    float GetFloat(std::string_view name, float def = 0) const;
    std::string GetString(std::string_view name, std::string_view def = "") const;

    // A write replaces the entry of that name, whatever kind it held.
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetString(std::string_view name, std::string_view value);
    void DeleteAll();
    // Hands what is pending to the backend now; does not wait for the disk.
    void Save();

    std::optional<PrefValue> Find(std::string_view name) const;
    // Every entry, sorted by name.
    std::vector<std::pair<std::string, PrefValue>> Entries() const;

    // Engine side. Hands this frame's writes to the backend as one transaction.
    void EndFrame();
    // Hands over what is pending and waits until everything handed over is durable.
    void Flush();

protected:
    PreferenceStore() = default;
    // Replaces the held values, e.g. with the rows loaded when the backend opened.
    void ResetValues(PrefMap values);

    // Receives this frame's batch, called at every EndFrame (the batch is usually empty).
    // Runs on the main thread, so it must not wait for the disk.
    virtual void Commit(PrefBatch batch) = 0;
    // Returns once every batch received so far is durable.
    virtual void WaitDurable() = 0;

private:
    const PrefValue* Lookup(std::string_view name) const;
    void Set(std::string_view name, PrefValue value);

    PrefMap values_;
    PrefBatch pending_;
};

// The store the game reads and writes. Before the engine installs one (and after
// SetPrefs(nullptr)) this is an in-memory store, so early callers never crash.
PreferenceStore& Prefs();
void SetPrefs(PreferenceStore* store);

}  // namespace nw
