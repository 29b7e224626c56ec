/*
 * Hands its own object to the engine's keep-alive list on Start.
 */
#include "scenes/DontDestroyOnLOAD.h"

#include "nw/Objects.h"

NW_REGISTER(DontDestroyOnLOAD)

void DontDestroyOnLOAD::Start() { nw::Objects::DontDestroyOnLoad(sceneObject()); }
