// The object slot table behind Ref<T>. Main thread only.
#include "nw/Object.h"

#include "nw/Class.h"
#include "nw/Ref.h"

#include <vector>

namespace nw {

namespace detail {
// Equals the start address of the table's buffer; Table() and the constructor keep it current.
Slot* g_slots = nullptr;
}

namespace {
struct SlotTable {
    std::vector<detail::Slot> slots{detail::Slot{}};  // slot 0 stays empty
    // Released indices, reused from the back before the table grows.
    std::vector<uint32_t> free;
};
SlotTable& Table() {
    static SlotTable table;
    detail::g_slots = table.slots.data();
    return table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        // Growing the vector may have moved the slots to a new buffer, which would leave the
        // address set by Table() dangling.
        detail::g_slots = t.slots.data();
    }
    t.slots[index].object = this;
    // The slot keeps its count between owners: when {5, 3} dies, the next object there becomes {5,
    // 4}, and FromId({5, 3}) gives null.
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    SlotTable& t = Table();
    detail::Slot& s = t.slots[id_.index];
    s.object = nullptr;
    ++s.generation;  // every Ref to this object now reads as absent
    t.free.push_back(id_.index);
}

const ClassInfo& Object::GetClass() const {
    static ClassInfo none;
    if (none.name.empty()) none.name = "Object";
    return none;
}

bool Object::IsA(const ClassInfo& cls) const { return GetClass().IsA(cls); }

Object* Object::FromId(ObjectId id) {
    // Index 0 is the reserved slot and stands for no object.
    if (id.index == 0) return nullptr;
    SlotTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const detail::Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace nw
