// The bot's own decisions: steering along a path, what it perceives of the clown, where it runs
// and the code it takes from a text.
#include "play/bot/BotDecisions.h"

#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <limits>

namespace {

using nw::Vector3;
using namespace nw::bot;

TEST(BotSteering, TurnsFirstAndWalksOnceTheCornerIsNearlyFaced) {
    struct Case {
        float yaw;
        Vector3 corner;
        float turn;
        bool forward;
    } cases[] = {
        {0, {0, 0, 5}, 0, true},        // straight ahead
        {0, {5, 0, 5}, 25, false},      // 45 right: turns at most 25 a frame, stands meanwhile
        {0, {-1, 0, 3}, -18.43f, true}, // a little left: turns the whole way and walks
        {350, {0, 0, 5}, 10, true},     // across north: the short way round
        {90, {0, 0, -5}, 25, false},    // behind, on the right
    };
    for (const Case& c : cases) {
        const Steering s = SteerTowards({0, 0, 0}, c.yaw, c.corner);
        EXPECT_NEAR(s.turn, c.turn, 0.01f) << c.yaw << " to " << c.corner.x << "," << c.corner.z;
        EXPECT_EQ(s.forward, c.forward) << c.yaw << " to " << c.corner.x << "," << c.corner.z;
    }
    EXPECT_NEAR(YawTowards({0, 0, 0}, {1, 0, 0}), 90, 1e-3f) << "the kit's yaw: 90 faces +x";
    EXPECT_NEAR(PitchTowards({0, 1.6f, 0}, {0, 0.6f, 1}), 45, 1e-3f) << "looking down is positive";
}

TEST(BotSteering, HeadsForTheFirstCornerNotYetReached) {
    const std::vector<Vector3> path{{0, 0, 0}, {0.2f, 0, 0}, {3, 0, 0}, {3, 0, 4}};
    EXPECT_EQ(NextCorner(path, {0, 1, 0})->x, 3) << "the corner within reach is passed";
    EXPECT_EQ(NextCorner(path, {3, 1, 0.1f})->z, 4);
    EXPECT_EQ(NextCorner(path, {3, 1, 3.9f})->z, 4) << "at the end the last corner stands";
    EXPECT_FALSE(NextCorner({}, {0, 0, 0}).has_value());
}

TEST(BotEars, ASoundsBalanceGivesTwoWaysAndItsLoudnessADistance) {
    // Facing north (yaw 0): all right is east or, just as well, east again from behind.
    Bearings b = BearingsOfSound(0, 1);
    EXPECT_NEAR(b.front, 90, 1e-3);
    EXPECT_NEAR(b.behind, 90, 1e-3);
    // Balanced: straight ahead or straight behind, which ears cannot tell apart.
    b = BearingsOfSound(30, 0);
    EXPECT_NEAR(b.front, 30, 1e-3);
    EXPECT_NEAR(b.behind, 210, 1e-3);
    b = BearingsOfSound(10, -0.5f);  // half left: 30 degrees off the nose
    EXPECT_NEAR(b.front, 340, 1e-3);
    EXPECT_NEAR(b.behind, 220, 1e-3);
    EXPECT_FLOAT_EQ(DistanceFromLoudness(0.1f, 1.0f), 10);
    EXPECT_FLOAT_EQ(DistanceFromLoudness(2.0f, 1.0f), 1) << "no nearer than a metre";
    EXPECT_TRUE(std::isinf(DistanceFromLoudness(0, 1)));
}

TEST(BotRetreat, RunsWhereTheClownHasFarthestToWalkWithoutPassingIt) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<RetreatOption> options{
        {{10, 0, 0}, 10, 4, 8},     // towards it
        {{-10, 0, 0}, 10, 24, 12},  // away from it
        {{0, 0, 10}, 10, 30, 1},    // farther still, but the way passes right by it
        {{0, 0, -10}, 30, 26, 9},   // far for the clown, a long way round for the player
    };
    auto best = ChooseRetreat(options);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->point.x, -10);

    // A place the clown cannot walk to at all beats everything it can.
    auto unreachable = ChooseRetreat({{{1, 0, 0}, 5, 20, 6}, {{2, 0, 0}, 8, inf, 6}});
    ASSERT_TRUE(unreachable.has_value());
    EXPECT_EQ(unreachable->point.x, 2);

    EXPECT_FALSE(ChooseRetreat({{{1, 0, 0}, 5, 20, 0.5f}}).has_value()) << "every way leads past it";
    EXPECT_FALSE(ChooseRetreat({}).has_value());
}

TEST(BotCode, TheCodeIsTheTextsLongestRunOfDigits) {
    EXPECT_EQ(CodeFromText("4711"), "4711");
    EXPECT_EQ(CodeFromText("CODE: 0042"), "0042") << "leading zeros are part of it";
    EXPECT_EQ(CodeFromText("room 2, code 93810"), "93810");
    EXPECT_EQ(CodeFromText("no code here"), "");
    EXPECT_EQ(CodeFromText(""), "");
}

TEST(BotModeScreen, ReadsTheReachAndTheRunTheDescriptionNames) {
    const struct {
        const char* text;
        std::optional<float> sense, run;
    } cases[] = {
        {"Ghost: the clown senses you within 14 m and runs at 3 m/s.", 14.0f, 3.0f},
        {"NightMare: 23 m, 4.5 m/s, and it walks its route at random.", 23.0f, 4.5f},
        {"Hard: the clown senses you within 18 m and runs at 3.6 m/s.", 18.0f, 3.6f},
        {"Baby: the clown never chases you. Extra hazards are gone.", std::nullopt, std::nullopt},
        {"Room 2: 12 mice", std::nullopt, std::nullopt},  // a number before a word that is no unit
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const ModeReading r = ReadModeText(c.text);
        EXPECT_EQ(r.senseMetres, c.sense) << c.text;
        EXPECT_EQ(r.runSpeed, c.run) << c.text;
    }
}

}  // namespace
