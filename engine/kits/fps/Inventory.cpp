/*
 * Holds item names in the order they were added and finds them by exact match; a name may appear
 * more than once.
 */
#include "nw/FirstPersonKit.h"

#include <algorithm>

namespace nw::fps {

void Inventory::Bind(ClassBuilder<Inventory>& b) {
    b.Field("items", &Inventory::items)
        .Property("Count", &Inventory::Count)
        .Method("Add", &Inventory::Add)
        .Method("Remove", &Inventory::Remove)
        .Method("Clear", &Inventory::Clear);
}
NW_REGISTER(Inventory)

void Inventory::Add(std::string item) { items.push_back(std::move(item)); }

// Takes out only the first match: two "key" entries leave one. False means the item wasn't there.
bool Inventory::Remove(const std::string& item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return false;
    items.erase(it);
    return true;
}

bool Inventory::Contains(const std::string& item) const {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace nw::fps
