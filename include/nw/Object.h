#pragma once
// Base of everything the engine owns and a Ref<T> can point at: scene objects, components and
// shared data assets. Each object holds a slot in one table; a Ref keeps the slot index and the
// slot's generation, so a destroyed object reads as absent instead of dangling.
#include <cstdint>
#include <string>

namespace nw {

class ClassInfo;

struct ObjectId {
    uint32_t index = 0;  // 0 is never handed out: a zero id is "none"
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const ClassInfo& GetClass() const;
    bool IsA(const ClassInfo& cls) const;
    template <typename T> bool IsA() const;

    ObjectId Id() const { return id_; }

    // Looks an id up in the table; null once the object is gone.
    static Object* FromId(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace nw
