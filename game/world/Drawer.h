#pragma once
// A drawer opens and closes exactly as a door does.
#include "world/Door.h"

class Drawer : public Door {
    NW_COMPONENT(Drawer, Door)
};
