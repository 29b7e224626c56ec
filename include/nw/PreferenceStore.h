#pragma once
// The key-value preference store: named entries holding an int, a float or a string, kept
// across runs. Reads are served from memory; the writes of a frame are handed to the
// backend together at the end of the frame, so a frame's changes land on disk whole or not at all.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Writes on their way to the backend: when deleteAll is set the store is emptied first, then
// every write is applied in order (a later write of a name wins). Names and texts sit in one
// buffer, so a batch that is cleared and filled again allocates nothing once it has grown.
class PrefBatch {
public:
    struct Write {
        uint32_t name, nameSize;  // in bytes()
        PrefKind kind;
        int i;
        float f;
        uint32_t text, textSize;  // in bytes(), kind String
    };

    bool deleteAll = false;

    bool Empty() const { return !deleteAll && writes_.empty(); }
    size_t size() const { return writes_.size(); }
    const std::vector<Write>& writes() const { return writes_; }
    std::string_view NameOf(const Write& w) const { return {bytes_.data() + w.name, w.nameSize}; }
    std::string_view TextOf(const Write& w) const { return {bytes_.data() + w.text, w.textSize}; }

    void Add(std::string_view name, const PrefValue& value);
    // Empties the batch and keeps its buffers.
    void Clear();
    // Appends a later batch: its deleteAll drops everything earlier, its writes come after.
    void Merge(const PrefBatch& later);
    // Keeps only the last write of each name (a batch held across many failed commits).
    void Compact();

private:
    std::string bytes_;
    std::vector<Write> writes_;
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

    // Receives this frame's writes, called at every EndFrame (the batch is usually empty). The
    // backend takes what it keeps (it may swap in a spare batch of its own); whatever is left
    // is cleared afterwards. Runs on the main thread, so it must not wait for the disk.
    virtual void Commit(PrefBatch& batch) = 0;
    // Returns once every batch received so far is durable.
    virtual void WaitDurable() = 0;

private:
    struct Slot {
        PrefValue value;
        bool dirty = false;  // written since the last EndFrame
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Values = std::unordered_map<std::string, Slot, NameHash, std::equal_to<>>;

    const PrefValue* Lookup(std::string_view name) const;
    // The slot of that name, created if missing, marked as written this frame.
    PrefValue& Touch(std::string_view name);

    Values values_;
    // Entries written this frame, each once; nodes of values_ stay put when it grows.
    std::vector<Values::value_type*> dirty_;
    bool deleteAll_ = false;
    PrefBatch batch_;
};

// The store the game reads and writes. Before the engine installs one (and after
// SetPrefs(nullptr)) this is an in-memory store, so early callers never crash.
PreferenceStore& Prefs();
void SetPrefs(PreferenceStore* store);

}  // namespace nw
