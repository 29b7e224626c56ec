#pragma once
// Reading the game's components by class and field name through the bind tables, as the console
// does, so engine code (the bot, the maps) never includes a game header.
#include "nw/Component.h"
#include "nw/EventList.h"
#include "nw/SceneObject.h"

#include <optional>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace nw {

// The first live component of the named class among the loaded scenes; null when none (or no
// such class is bound).
Component* FirstOfClass(std::string_view className, bool includeInactive = false);
// The component of the named class (or a class derived from it) on the object.
Component* ComponentOn(const SceneObject* object, std::string_view className);

// Where a field of the component's class lives, checked against the type wanted; null when the
// class has no such field or it is of another type (or a property, which has no address).
const void* FieldAddress(const Component* c, std::string_view field, const std::type_info& type);

// A plain field or a property of type T; none when missing or of another type.
template <typename T> std::optional<T> Read(const Component* c, std::string_view field);

// The object a reference field points to, as a scene object (a component's or transform's owner);
// null when unset, dead or missing.
SceneObject* ReadObjectRef(const Component* c, std::string_view field);
// The same for each item of a list of references.
std::vector<SceneObject*> ReadObjectRefList(const Component* c, std::string_view field);

// The scene object of any referenced object (itself, or a component's owner).
SceneObject* OwnerOf(Object* o);

// The authored calls of an event-list field; null when missing or not an event list.
const std::vector<EventCall>* ReadEventCalls(const Component* c, std::string_view field);

namespace detail {
bool ReadProperty(const Component* c, std::string_view field, const std::type_info& type, void* out);
}

template <typename T> std::optional<T> Read(const Component* c, std::string_view field) {
    if (const void* at = FieldAddress(c, field, typeid(T))) return *static_cast<const T*>(at);
    T value{};
    if (detail::ReadProperty(c, field, typeid(T), &value)) return value;
    return std::nullopt;
}

}  // namespace nw
