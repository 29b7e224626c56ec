/*
 * Looks up components by class name and reads their fields by field name, using the class and
 * field tables bound at run time. A class name is resolved through ClassRegistry, and a field name
 * through the component's own GetClass(). A field with an address is read in place, while a
 * property has only a read function that fills the caller's buffer. A null component, an unknown
 * name or an unexpected type gives null, false or an empty list.
 */
#include "play/reads/ComponentReads.h"

#include "nw/Class.h"
#include "nw/Objects.h"
#include "nw/Transform.h"

#include <string>
#include <unordered_map>

namespace nw {

namespace {

const FieldInfo* FieldOf(const Component* c, std::string_view field) {
    return c ? c->GetClass().FindField(field) : nullptr;
}

// The address and read functions take a pointer to the class that declares the field, which may be
// a base of the component's class, so the cast goes through the owner.
void* Self(const Component* c, const FieldInfo& f) { return f.owner->cast(const_cast<Component*>(c)); }

}  // namespace

Component* FirstOfClass(std::string_view className, bool includeInactive) {
    // The bot asks for the same few components every frame; the last one found is kept while it
    // lives and still qualifies, so the scene is searched again only when it changed.
    static std::unordered_map<std::string, Ref<Component>> found[2];
    // The flag picks the slot, 0 or 1, so an inactive component kept for one kind of query never
    // displaces the active one kept for the other.
    Ref<Component>& kept = found[includeInactive][std::string(className)];
    if (Component* c = kept.Get())
        if (!c->sceneObject()->IsDestroyed() && (includeInactive || c->isActiveAndEnabled())) return c;
    const ClassInfo* cls = ClassRegistry::Get().Find(className);
    Component* c = cls ? Objects::FindObjectOfType(*cls, includeInactive) : nullptr;
    // A miss is kept as null, so the next call searches again.
    kept = c;
    return c;
}

Component* ComponentOn(const SceneObject* object, std::string_view className) {
    const ClassInfo* cls = ClassRegistry::Get().Find(className);
    return object && cls ? object->GetComponent(*cls) : nullptr;
}

const void* FieldAddress(const Component* c, std::string_view field, const std::type_info& type) {
    const FieldInfo* f = FieldOf(c, field);
    // The match is exact, with no conversion: an int field asked for as float gives null.
    if (!f || !f->address || f->type->type != type) return nullptr;
    return f->address(Self(c, *f));
}

namespace detail {
bool ReadProperty(const Component* c, std::string_view field, const std::type_info& type, void* out) {
    const FieldInfo* f = FieldOf(c, field);
    if (!f || f->address || !f->read || f->type->type != type) return false;
    f->read(Self(c, *f), out);
    return true;
}
}  // namespace detail

SceneObject* OwnerOf(Object* o) {
    if (!o) return nullptr;
    if (auto* object = dynamic_cast<SceneObject*>(o)) return object;
    if (auto* component = dynamic_cast<Component*>(o)) return component->sceneObject();
    return nullptr;
}

SceneObject* ReadObjectRef(const Component* c, std::string_view field) {
    const FieldInfo* f = FieldOf(c, field);
    if (!f || !f->address || f->type->kind != TypeKind::Ref) return nullptr;
    return OwnerOf(f->type->readRef(f->address(Self(c, *f))));
}

std::vector<SceneObject*> ReadObjectRefList(const Component* c, std::string_view field) {
    std::vector<SceneObject*> out;
    const FieldInfo* f = FieldOf(c, field);
    if (!f || !f->address || f->type->kind != TypeKind::List) return out;
    const TypeDesc& item = f->type->element();
    if (item.kind != TypeKind::Ref) return out;
    void* list = f->address(Self(c, *f));
    const size_t n = f->type->listSize(list);
    // An unset reference adds a null, so positions match the list's own.
    for (size_t i = 0; i < n; ++i) out.push_back(OwnerOf(item.readRef(f->type->listAt(list, i))));
    return out;
}

const std::vector<EventCall>* ReadEventCalls(const Component* c, std::string_view field) {
    const FieldInfo* f = FieldOf(c, field);
    if (!f || !f->address || f->type->kind != TypeKind::EventList || !f->type->eventCalls) return nullptr;
    return f->type->eventCalls(f->address(Self(c, *f)));
}

}  // namespace nw
