#pragma once
// Ref<T>: a weak, generation-checked handle to an engine object. Reads as absent (null) once the
// target has been destroyed; cheap to copy and compare.
#include "nw/Object.h"

#include <stdexcept>
#include <type_traits>

namespace nw {

namespace detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The slot table lives in the engine; this is its fast path for Ref reads.
extern Slot* g_slots;
[[noreturn]] inline void ThrowAbsentRef() {
    throw std::logic_error("dereferenced a Ref whose object is absent or destroyed");
}
}  // namespace detail

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) id_ = static_cast<const Object*>(target)->Id();
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* Get() const {
        if (id_.index == 0) return nullptr;
        const detail::Slot& s = detail::g_slots[id_.index];
        return s.generation == id_.generation ? static_cast<T*>(s.object) : nullptr;
    }
    T* operator->() const { return Get(); }
    // Dereferencing an absent target is a programming error: it throws (std::logic_error) rather
    // than reading through a null pointer.
    T& operator*() const {
        T* p = Get();
        if (!p) detail::ThrowAbsentRef();
        return *p;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace nw
