// Recorded play: every kind of input event survives its line exactly, and a file that is not a
// whole recording is refused with the line that is wrong, before anything is played.
#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using nw::InputEvent;

TEST(InputRecording, EveryEventKindReadsBackAsWritten) {
    // Nine slots, one event each, with the fields given in the order kind, name, down, x, y, dx,
    // dy, id. Values such as 0.1f and -0.333f have no short exact binary form, and the checks
    // below compare floats with plain equality, so the written text has to carry enough digits to
    // give back the same float.
    std::vector<InputEvent> events(9);
    events[0] = {InputEvent::Kind::Key, "left shift", true, 0, 0, 0, 0, 0};
    events[1] = {InputEvent::Kind::Motion, "", true, 640.5f, 360.25f, 0.1f, -3.75f, 0};
    events[2] = {InputEvent::Kind::Button, "mouse left", false, 12, 700, 0, 0, 0};
    events[3] = {InputEvent::Kind::FingerDown, "", false, 100, 200, 0, 0, 7};
    events[4] = {InputEvent::Kind::FingerMove, "", false, 101, 201, 0, 0, 7};
    events[5] = {InputEvent::Kind::FingerUp, "", false, 102, 202, 0, 0, 7};
    events[6] = {InputEvent::Kind::Axis, "", false, -0.333f, 0, 0, 0, 3};
    events[7] = {InputEvent::Kind::Focus, "", false, 0, 0, 0, 0, 0};
    events[8] = {InputEvent::Kind::Resize, "", false, 1280, 720, 0, 0, 0};
    std::ostringstream file;
    file << "# nightward input recording\n";
    // The index doubles as the frame number, so frames climb from 0 to 8 and the end at 20 lies
    // past the last event. Both matter: the refusal cases below show that a frame going backwards,
    // or one later than the end, fails the read.
    for (size_t i = 0; i < events.size(); ++i) file << nw::FormatInputEvent(static_cast<long long>(i), events[i]) << '\n';
    file << "20 end\n";
    std::istringstream in(file.str());
    nw::InputRecording r;
    std::string error;
    ASSERT_TRUE(nw::InputRecording::Read(in, "play", &r, &error)) << error;
    ASSERT_EQ(r.events.size(), events.size());
    EXPECT_EQ(r.end, 20);
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& a = events[i];
        // All eight fields are compared, including those a kind has no use for, so the reader has
        // to leave the unused ones at the same empty or zero value.
        const InputEvent& b = r.events[i].event;
        EXPECT_EQ(r.events[i].frame, static_cast<long long>(i));
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.down, b.down) << i;
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.dx, b.dx);
        EXPECT_EQ(a.dy, b.dy);
        EXPECT_EQ(a.id, b.id);
    }
}

TEST(InputRecording, BadFilesAreRefusedNamingTheLine) {
    const std::string header = "# nightward input recording\n";
    const struct {
        std::string text, where;
    } cases[] = {
        {"", "play:0"},
        {"hello\n", "play:1"},
        {header + "3 key \"w\" 1 0 0\n", "no end line"},
        {header + "3 key \"w\" 2 0 0\n9 end\n", "play:2"},
        {header + "x key \"w\" 1 0 0\n9 end\n", "play:2"},
        {header + "3 jump 1\n9 end\n", "play:2"},
        {header + "5 focus 1\n3 focus 0\n9 end\n", "play:3"},
        {header + "3 axis 6 1 0\n9 end\n", "play:2"},
        {header + "3 resize 0 720\n9 end\n", "play:2"},
        {header + "12 focus 1\n9 end\n", "after the end"},
        {header + "9 end\n1 focus 1\n", "play:3"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        nw::InputRecording r;
        std::string error;
        EXPECT_FALSE(nw::InputRecording::Read(in, "play", &r, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

}  // namespace
