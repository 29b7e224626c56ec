/*
 * Registers LoadingScreenContent with the engine so it can be found by name.
 */
#include "scenes/LoadingScreenContent.h"

NW_REGISTER(LoadingScreenContent)
