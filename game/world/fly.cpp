/*
 * Each Update turns a fixed local step by the object's rotation before moving.
 */
#include "world/fly.h"

#include "nw/Transform.h"

NW_REGISTER(fly)

void fly::Update() { transform().Translate(transform().TransformDirection({0, 0, -0.4f})); }
