/*
 * Adds only the registration of the type; behaviour and state come from Door.
 */
#include "world/Drawer.h"

NW_REGISTER(Drawer)
