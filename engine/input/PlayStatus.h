#pragma once
// What a player would see, as one line of JSON, for tools that drive the real window from outside
// and for comparing a recorded play with its replay: the frame, the scene, the time scale, the
// pointer, the screen, the canvases' top panels, the control under the pointer, the texts on
// screen and where the player stands. It reads the engine and changes nothing.
#include <string>

namespace nw {

class Engine;

std::string PlayStatusLine(Engine& engine);
// Writes the line to `path` whole (a reader never sees half of it); false when it cannot.
bool WritePlayStatus(Engine& engine, const std::string& path);

}  // namespace nw
