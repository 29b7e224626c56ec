#pragma once
// A play kept as the input events the window took, each with the frame it came before, and the
// frame the play ended at. Replayed on the fixed clock, frame for frame, it meets what the player
// met: the same scenes, the same presses, the same end.
//
// The file: a first line "# nightward input recording", then one event a line as
// FormatInputEvent writes it, then "FRAME end".
#include "engine/input/InputEvents.h"

#include <fstream>
#include <string>
#include <vector>

namespace nw {

class Engine;

class InputRecorder {
public:
    // False with `error` set when the file cannot be written.
    bool Open(const std::string& path, std::string* error);
    bool isOpen() const { return out_.is_open(); }
    void Record(long long frame, const InputEvent& e);
    // Writes the end line and closes the file.
    void Close(long long frame);

private:
    std::ofstream out_;
};

struct InputRecording {
    struct Entry {
        long long frame = 0;
        InputEvent event;
    };
    std::vector<Entry> events;  // in frame order
    long long end = 0;

    // Reads a whole recording; false with `error` naming the line when any line is bad (nothing
    // is played then).
    static bool Read(std::istream& in, const std::string& source, InputRecording* out, std::string* error);
};

// Plays the recording into the engine from its current frame on (the scene it starts in already
// loaded): before each frame, that frame's events, then the frame, until the recording's end or a
// quit. The frames already run count: a recording made from the start replays from the start.
void ReplayInput(Engine& engine, const InputRecording& recording);

}  // namespace nw
