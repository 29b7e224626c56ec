/*
 * Keeps preferences in a map and gathers each frame's changes into one batch for a derived store
 * to commit. Setters go through Touch, which marks an entry dirty and lists it once; EndFrame
 * copies the listed entries into batch_, with any deletion flagged, and passes it to Commit.
 * Getters read the map alone, so a new value is seen before it is committed. PrefBatch keeps names
 * and texts in one byte buffer that its writes refer to by offset; Merge and Compact let a store
 * that falls behind join batches and thin them.
 */
#include "nw/PreferenceStore.h"

#include "engine/prefs/MemoryPreferenceStore.h"

#include <algorithm>
#include <numeric>

namespace nw {

// --- batches ------------------------------------------------------------------------------------

void PrefBatch::Add(std::string_view name, const PrefValue& value) {
    Write w{static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(name.size()), value.kind, value.i, value.f,
            0, 0};
    bytes_.append(name);
    if (value.kind == PrefKind::String) {
        w.text = static_cast<uint32_t>(bytes_.size());
        w.textSize = static_cast<uint32_t>(value.s.size());
        bytes_.append(value.s);
    }
    writes_.push_back(w);
}

void PrefBatch::Clear() {
    deleteAll = false;
    bytes_.clear();
    writes_.clear();
}

// Appends later's writes after this batch's own. A deletion in later makes everything gathered
// here pointless, so it is dropped first and the flag carried over.
void PrefBatch::Merge(const PrefBatch& later) {
    if (later.deleteAll) {
        Clear();
        deleteAll = true;
    }
    const auto shift = static_cast<uint32_t>(bytes_.size());
    bytes_.append(later.bytes_);
    for (Write w : later.writes_) {
        // Offsets in later count from the start of its own buffer: with 10 bytes already here, a
        // name at 0 is now at 10.
        w.name += shift;
        if (w.kind == PrefKind::String) w.text += shift;
        writes_.push_back(w);
    }
}

void PrefBatch::Compact() {
    // The last write of each name, in the order those last writes were made.
    std::vector<uint32_t> order(writes_.size());
    std::iota(order.begin(), order.end(), 0u);
    // Stability keeps writes of one name in the order they were made, so the last of each run is
    // the newest. Writes a, b, a sort to 0, 2, 1; 2 and 1 are kept, and sorting them again gives
    // b, then a.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return NameOf(writes_[a]) < NameOf(writes_[b]); });
    std::vector<uint32_t> keep;
    for (size_t k = 0; k < order.size(); ++k)
        if (k + 1 == order.size() || NameOf(writes_[order[k]]) != NameOf(writes_[order[k + 1]]))
            keep.push_back(order[k]);
    if (keep.size() == writes_.size()) return;
    std::sort(keep.begin(), keep.end());
    // Built apart, as the names and texts being copied still lie in this batch's buffer.
    PrefBatch compact;
    compact.deleteAll = deleteAll;
    for (uint32_t k : keep) {
        const Write& w = writes_[k];
        PrefValue v{w.kind, w.i, w.f, w.kind == PrefKind::String ? std::string(TextOf(w)) : std::string()};
        compact.Add(NameOf(w), v);
    }
    *this = std::move(compact);
}

// --- the store ----------------------------------------------------------------------------------

PreferenceStore::~PreferenceStore() = default;

const PrefValue* PreferenceStore::Lookup(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second.value;
}

bool PreferenceStore::HasKey(std::string_view name) const { return Lookup(name) != nullptr; }

// An entry of another kind counts as absent: there is no conversion, so a stored float gives def
// here although HasKey is true.
int PreferenceStore::GetInt(std::string_view name, int def) const {
    const PrefValue* v = Lookup(name);
    return v && v->kind == PrefKind::Int ? v->i : def;
}

float PreferenceStore::GetFloat(std::string_view name, float def) const {
    const PrefValue* v = Lookup(name);
    return v && v->kind == PrefKind::Float ? v->f : def;
}

std::string PreferenceStore::GetString(std::string_view name, std::string_view def) const {
    const PrefValue* v = Lookup(name);
    return v && v->kind == PrefKind::String ? v->s : std::string(def);
}

std::optional<PrefValue> PreferenceStore::Find(std::string_view name) const {
    const PrefValue* v = Lookup(name);
    return v ? std::optional<PrefValue>(*v) : std::nullopt;
}

std::vector<std::pair<std::string, PrefValue>> PreferenceStore::Entries() const {
    std::vector<std::pair<std::string, PrefValue>> out;
    out.reserve(values_.size());
    for (const auto& [name, slot] : values_) out.emplace_back(name, slot.value);
    std::sort(out.begin(), out.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    return out;
}

PrefValue& PreferenceStore::Touch(std::string_view name) {
    auto it = values_.find(name);
    // The name is copied only for a new entry: rewriting one allocates nothing.
    if (it == values_.end()) it = values_.emplace(std::string(name), Slot{}).first;
    // The flag keeps an entry in dirty_ once however often it is set in a frame; EndFrame then
    // reads its latest value.
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
    return it->second.value;
}

void PreferenceStore::SetInt(std::string_view name, int value) {
    PrefValue& v = Touch(name);
    v.kind = PrefKind::Int;
    v.i = value;
    v.f = 0;
    v.s.clear();
}

void PreferenceStore::SetFloat(std::string_view name, float value) {
    PrefValue& v = Touch(name);
    v.kind = PrefKind::Float;
    v.i = 0;
    v.f = value;
    v.s.clear();
}

void PreferenceStore::SetString(std::string_view name, std::string_view value) {
    PrefValue& v = Touch(name);
    v.kind = PrefKind::String;
    v.i = 0;
    v.f = 0;
    v.s.assign(value);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // dirty_ points into values_, so the two are always emptied together. Sets made earlier in the
    // frame vanish with it; later ones are written after the deletion.
    dirty_.clear();
    deleteAll_ = true;
}

void PreferenceStore::EndFrame() {
    batch_.Clear();
    batch_.deleteAll = std::exchange(deleteAll_, false);
    for (Values::value_type* entry : dirty_) {
        batch_.Add(entry->first, entry->second.value);
        entry->second.dirty = false;
    }
    dirty_.clear();
    Commit(batch_);
    // Commit may swap the batch's buffers for others, so it is emptied again here.
    batch_.Clear();
}

void PreferenceStore::Save() { EndFrame(); }

void PreferenceStore::Flush() {
    EndFrame();
    WaitDurable();
}

// Loaded entries start clean, so the next EndFrame does not write them back.
void PreferenceStore::ResetValues(PrefMap values) {
    values_.clear();
    dirty_.clear();
    deleteAll_ = false;
    values_.reserve(values.size());
    for (auto& [name, value] : values) values_.emplace(name, Slot{std::move(value), false});
}

namespace {
PreferenceStore* installed = nullptr;
}

PreferenceStore& Prefs() {
    static MemoryPreferenceStore fallback;
    return installed ? *installed : fallback;
}

// The pointer is not owned: the store must outlive its time here. Null brings back the fallback,
// with whatever was set in it before.
void SetPrefs(PreferenceStore* store) { installed = store; }

}  // namespace nw
