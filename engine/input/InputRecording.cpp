/*
 * Writes input events to a text file, reads such a file back with checks, and plays it into an
 * engine. The recorder's calls go Open, Record for each event, Close; Read refuses a file without
 * the line Close writes. ReplayInput relies on the frame order Read enforces, since it walks the
 * events once with a cursor that only moves forward.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/Engine.h"

#include <fmt/format.h>

#include <charconv>
#include <istream>

namespace nw {

namespace {
constexpr std::string_view kHeader = "# nightward input recording";
}

bool InputRecorder::Open(const std::string& path, std::string* error) {
    out_.open(path, std::ios::trunc);
    if (!out_) {
        *error = "cannot write the recording " + path;
        return false;
    }
    out_ << kHeader << '\n';
    return true;
}

// Does nothing while no file is open, so callers need not ask first.
void InputRecorder::Record(long long frame, const InputEvent& e) {
    if (out_.is_open()) out_ << FormatInputEvent(frame, e) << '\n';
}

void InputRecorder::Close(long long frame) {
    if (!out_.is_open()) return;
    out_ << frame << " end\n";
    out_.close();
}

// Builds into a local recording and moves it out at the end, so `out` is untouched on failure.
bool InputRecording::Read(std::istream& in, const std::string& source, InputRecording* out, std::string* error) {
    InputRecording r;
    std::string line;
    int number = 0;
    bool ended = false;
    auto bad = [&](const std::string& what) {
        *error = fmt::format("{}:{}: {}", source, number, what);
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (number == 1) {
            if (line != kHeader) return bad(fmt::format("not an input recording (the first line is not \"{}\")", kHeader));
            continue;
        }
        if (line.empty()) continue;
        if (ended) return bad("a line after the end line");
        long long frame = 0;
        const size_t space = line.find(' ');
        // "90 end" is caught here, before ParseInputEvent, which has no such kind.
        if (space != std::string::npos && std::string_view(line).substr(space + 1) == "end") {
            const auto [p, ec] = std::from_chars(line.data(), line.data() + space, frame);
            if (ec != std::errc() || p != line.data() + space || frame < 0) return bad("the end line has no frame number");
            r.end = frame;
            ended = true;
            continue;
        }
        InputRecording::Entry entry;
        std::string why;
        if (!ParseInputEvent(line, &entry.frame, &entry.event, &why)) return bad(why);
        // Equal frames are fine: 3, 3, 5 passes, and a 4 after that is refused.
        if (!r.events.empty() && entry.frame < r.events.back().frame) return bad("the frames go back");
        r.events.push_back(std::move(entry));
    }
    if (number == 0) return bad("empty file, not an input recording");
    if (!ended) return bad("the recording has no end line (the play did not end cleanly)");
    // The last event has the highest frame, so checking it alone is enough.
    if (!r.events.empty() && r.events.back().frame > r.end) return bad("events after the end frame");
    *out = std::move(r);
    return true;
}

void ReplayInput(Engine& engine, const InputRecording& recording) {
    // One feed for the whole replay: it remembers a control pressed in one frame until its release
    // in a later one.
    InputFeed feed;
    size_t next = 0;
    const auto& events = recording.events;
    while (next < events.size() && events[next].frame < engine.clock().frameCount) ++next;
    while (!engine.quitRequested()) {
        const long long frame = engine.clock().frameCount;
        {
            // As in the window: a load the frame's input asks for waits until it has all gone in.
            Engine::HandlerScope handler(engine);
            for (; next < events.size() && events[next].frame == frame; ++next) feed.Apply(events[next].event);
        }
        // Tested after the events and before Step, so events recorded at the end frame are still
        // applied but that frame is not run.
        if (frame >= recording.end) break;
        engine.Step();
    }
}

}  // namespace nw
