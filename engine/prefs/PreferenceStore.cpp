#include "platform/PreferenceStore.h"

#include "engine/prefs/MemoryPreferenceStore.h"

namespace nw {

void PrefBatch::Merge(PrefBatch&& later) {
    if (later.deleteAll || Empty()) {
        *this = std::move(later);
        return;
    }
    // Moves the nodes across, so merging allocates nothing.
    while (!later.writes.empty()) {
        auto node = later.writes.extract(later.writes.begin());
        auto result = writes.insert(std::move(node));
        if (!result.inserted) result.position->second = std::move(result.node.mapped());
    }
}

PreferenceStore::~PreferenceStore() = default;

const PrefValue* PreferenceStore::Lookup(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

bool PreferenceStore::HasKey(std::string_view name) const { return Lookup(name) != nullptr; }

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
    return {values_.begin(), values_.end()};
}

namespace {
// insert_or_assign would build a key string even when the entry exists.
void Assign(PrefMap& map, std::string_view name, PrefValue value) {
    auto it = map.lower_bound(name);
    if (it != map.end() && it->first == name) it->second = std::move(value);
    else map.emplace_hint(it, std::string(name), std::move(value));
}
}  // namespace

void PreferenceStore::Set(std::string_view name, PrefValue value) {
    Assign(values_, name, value);
    Assign(pending_.writes, name, std::move(value));
}

void PreferenceStore::SetInt(std::string_view name, int value) { Set(name, PrefValue::Int(value)); }
void PreferenceStore::SetFloat(std::string_view name, float value) { Set(name, PrefValue::Float(value)); }
void PreferenceStore::SetString(std::string_view name, std::string_view value) {
    Set(name, PrefValue::String(std::string(value)));
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_.writes.clear();
    pending_.deleteAll = true;
}

void PreferenceStore::EndFrame() { Commit(std::exchange(pending_, PrefBatch{})); }

void PreferenceStore::Save() { EndFrame(); }

void PreferenceStore::Flush() {
    EndFrame();
    WaitDurable();
}

void PreferenceStore::ResetValues(PrefMap values) {
    values_ = std::move(values);
    pending_ = {};
}

namespace {
PreferenceStore* installed = nullptr;
}

PreferenceStore& Prefs() {
    static MemoryPreferenceStore fallback;
    return installed ? *installed : fallback;
}

void SetPrefs(PreferenceStore* store) { installed = store; }

}  // namespace nw
