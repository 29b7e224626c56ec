/*
 * Registers the behaviour, whose two hooks are defined in its header.
 */
#include "world/RootMotionOff.h"

NW_REGISTER(RootMotionOff)
