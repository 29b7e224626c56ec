// The clock's commands: run frames or seconds, set and check the time scale.
#include "engine/console/ConsoleArgs.h"
#include "engine/console/ConsoleBuiltins.h"
#include "engine/console/ConsoleValues.h"
#include "engine/core/Engine.h"
#include "nw/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace nw {

namespace {
namespace args = console_args;

// Unity's own ceiling: past it the fixed physics steps of one frame run into the thousands.
constexpr double kMaxTimeScale = 100;

double TimeScaleArg(std::string_view text) {
    double v = args::Real(text, "the time scale");
    if (v < 0 || v > kMaxTimeScale) ConsoleBad(fmt::format("the time scale must be from 0 to {}, found {}", kMaxTimeScale, text));
    return v;
}

int RunSeconds(Console& c, ConsoleWords& w) {
    std::string text = w.Next("a number of seconds");
    double s = args::Real(text, "the number of seconds");
    w.End();
    if (s < 0) ConsoleBad("the number of seconds must not be negative");
    // Whole frames at the virtual rate, rounded up so the time asked for has passed.
    double fps = 1.0 / c.engine().clock().frameDuration();
    double frames = std::ceil(s * fps - 1e-6);
    // Checked as a double: a huge count does not fit the whole number it is run as.
    if (frames > static_cast<double>(kConsoleMaxFrames))
        ConsoleBad(fmt::format("{} seconds is more than one command may run ({} frames at most)", text, kConsoleMaxFrames));
    c.Frames(static_cast<long long>(std::max(0.0, frames)));
    return kConsoleOk;
}
}  // namespace

bool Console::Builtins::AddTime() {
    using W = ConsoleWords;
    Add("Time", "frames", "frames N",
        "runs N frames (at most 1000000 in one command)",
        [](Console& c, W& w) -> int {
            long long n = args::Count(w.Next("a frame count"), "the frame count");
            w.End();
            c.Frames(n);
            return kConsoleOk;
        });
    Add("Time", "seconds", "seconds S",
        "runs S seconds of real time: whole frames at the virtual rate, rounded up (`seconds 1` at 60 fps is 60 frames); "
        "as with `frames`, at most 1000000 frames",
        RunSeconds);
    Add("Time", "time-scale", "time-scale V",
        "sets the time scale, from 0 to 100 (0 pauses scaled time; real-time waits run on)",
        [](Console&, W& w) -> int {
            double v = TimeScaleArg(w.Next("a time scale"));
            w.End();
            Time::SetTimeScale(static_cast<float>(v));
            return kConsoleOk;
        });
    Add("Time", "expect-time-scale", "expect-time-scale V [within T]",
        "the time scale is V (within 1e-4, or T)",
        [](Console& c, W& w) -> int {
            ConsoleExpected e = ParseConsoleExpected(w.Rest("a time scale"), "the time scale");
            if (!e.value.is_number()) ConsoleBad("the time scale must be a number");
            if (!ConsoleValuesMatch(Json(Time::timeScale()), e.value, e.tolerance, true))
                return c.Fail(fmt::format("time scale {}", ShowConsoleValue(e.value)), fmt::format("{}", Time::timeScale()));
            return kConsoleOk;
        });
    return true;
}

namespace {
const bool timeAdded = Console::Builtins::AddTime();
}

}  // namespace nw
