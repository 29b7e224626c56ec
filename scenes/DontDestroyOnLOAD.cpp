/*
 * Registers its object to outlive scene loads once Start runs, not earlier.
 */
#include "scenes/DontDestroyOnLOAD.h"

#include "platform/Objects.h"

NW_REGISTER(DontDestroyOnLOAD)

void DontDestroyOnLOAD::Start() { nw::Objects::DontDestroyOnLoad(sceneObject()); }
