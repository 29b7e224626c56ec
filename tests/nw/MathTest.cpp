// Worked values for the math types: left-handed, y up, z forward, Euler angles applied z, then x, then y.
#include "nw/Color.h"
#include "nw/Mathf.h"
#include "nw/Quaternion.h"
#include "nw/Vector.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <ostream>

namespace nw {

// Readable failure output.
inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
// Both printers sit in nw itself, outside the unnamed namespace, so argument-dependent lookup
// finds them when gtest formats a failed comparison.
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace {

constexpr float kS45 = 0.70710678f;  // sin 45 = cos 45

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    // The check is per component, a box around the expected point and not a distance. A NaN
    // component fails its <= and so ends in the failure branch.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Same rotation, judged by where it sends all three axes (q and -q are the same rotation).
::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tolerance = 1e-5f) {
    // Rotating is linear, so two rotations that agree on these three axes agree on every vector.
    // The tolerance applies to the components of the turned axes: 1e-5 is an error of roughly
    // 0.0006 degrees.
    for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        Vector3 a = actual * axis, e = expected * axis;
        if (!Near(a, e, tolerance))
            return ::testing::AssertionFailure()
                   << actual << " sends " << axis << " to " << a << ", expected " << expected << " sending it to " << e;
    }
    return ::testing::AssertionSuccess();
}

// Euler angles compared on the circle, each also required to lie in [0, 360).
::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    // Written as a negated range test so that NaN, which fails both comparisons, is reported
    // instead of slipping through.
    for (float a : {actual.x, actual.y, actual.z})
        if (!(a >= 0 && a < 360)) return ::testing::AssertionFailure() << actual << " has a value outside [0, 360)";
    // DeltaAngle gives the shortest signed turn, so 359.9999 against 0 counts as 0.0001 apart and
    // not as almost a full circle.
    if (std::abs(Mathf::DeltaAngle(actual.x, expected.x)) <= tolerance &&
        std::abs(Mathf::DeltaAngle(actual.y, expected.y)) <= tolerance &&
        std::abs(Mathf::DeltaAngle(actual.z, expected.z)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// ---- Euler order -------------------------------------------------------------------------------------------

struct EulerCase {
    // Euler(euler) must send input to expected.
    Vector3 euler, input, expected;
};

TEST(QuaternionEuler, TurnsAxesAsWorkedOut) {
    // To check a row by hand, follow the input through z, then x, then y. For {90, 90, 90} on
    // Forward, the roll leaves it alone, the pitch takes it down to (0, -1, 0), and the yaw leaves
    // that alone.
    const EulerCase cases[] = {
        // Single turns: positive x pitches forward down, positive y yaws forward right, positive z rolls right up.
        {{90, 0, 0}, Vector3::Forward(), {0, -1, 0}},
        {{-90, 0, 0}, Vector3::Forward(), {0, 1, 0}},
        {{0, 90, 0}, Vector3::Forward(), {1, 0, 0}},
        {{0, -90, 0}, Vector3::Forward(), {-1, 0, 0}},
        {{0, 180, 0}, Vector3::Forward(), {0, 0, -1}},
        {{0, 0, 90}, Vector3::Right(), {0, 1, 0}},
        {{30, 0, 0}, Vector3::Forward(), {0, -0.5f, 0.8660254f}},
        {{0, 45, 0}, Vector3::Forward(), {kS45, 0, kS45}},
        // Pairs whose result shows which turn comes first (the other order is given after "not").
        // x then y: Right stays under the pitch, then yaws to Back (not Up).
        {{90, 90, 0}, Vector3::Right(), {0, 0, -1}},
        // z then x: Right rolls to Up, then pitches to Forward (not Up).
        {{90, 0, 90}, Vector3::Right(), {0, 0, 1}},
        // z then y: Right rolls to Up, which the yaw leaves alone (not Back).
        {{0, 90, 90}, Vector3::Right(), {0, 1, 0}},
        // All three: Up rolls to Left, pitch leaves it, yaw takes it to Forward.
        {{90, 90, 90}, Vector3::Up(), {0, 0, 1}},
        {{90, 90, 90}, Vector3::Forward(), {0, -1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << "Euler" << c.euler << " * " << c.input;
}

TEST(QuaternionEuler, IsYawTimesPitchTimesRoll) {
    const Vector3 angles[] = {{10, 20, 30}, {-75, 160, 45}, {200, -33, 300}, {89, 1, -179}};
    // The angles include negatives and values above 180, so the composition must hold without the
    // caller wrapping them first.
    for (Vector3 e : angles) {
        // A product applies its rightmost factor first, so the roll stands last and the yaw first.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::Up()) * Quaternion::AngleAxis(e.x, Vector3::Right()) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << e;
        // The same product built from single-axis Euler calls, so a sign or axis that differs
        // between Euler and AngleAxis shows up as only one of the two checks failing.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(0, e.y, 0) * Quaternion::Euler(e.x, 0, 0) *
                                     Quaternion::Euler(0, 0, e.z),
                                 Quaternion::Euler(e)))
            << e;
    }
}

TEST(QuaternionEuler, RightAnglesAreExact) {
    // The quaternion holds the sine and cosine of half the angle, here 90 degrees: y = 1 and w =
    // 0. The cosine of a float pi/2 comes out near -4.4e-8, so a plain radian conversion would not
    // pass the exact check on w.
    Quaternion half = Quaternion::Euler(0, 180, 0);
    EXPECT_EQ(half.x, 0.0f);
    EXPECT_EQ(half.y, 1.0f);
    EXPECT_EQ(half.z, 0.0f);
    EXPECT_EQ(half.w, 0.0f);
    EXPECT_EQ(half * Vector3::Forward(), Vector3::Back());
}

// ---- Euler angles back out ----------------------------------------------------------------------------------

struct EulerBackCase {
    // Angles fed to Euler, and the angles EulerAngles must give back for that rotation.
    Vector3 in, out;
};

TEST(QuaternionEulerAngles, ComeBackInRange) {
    // Wrapping example: -720.5 plus three full turns is 359.5. At pitch 90 the roll is subtracted
    // from the yaw, so {90, 30, 20} gives 30 - 20 = 10; at pitch -90 it is added, so {-90, 0, 45}
    // gives 0 + 45 = 45. Both report a roll of 0.
    const EulerBackCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{10, 200, 350}, {10, 200, 350}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, 0, -720.5f}, {0, 0, 359.5f}},
        // Pitch past vertical is rewritten as a smaller pitch with the yaw and roll turned half round.
        {{120, 0, 0}, {60, 180, 180}},
        // Straight up or down: the roll folds into the yaw.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 0, 45}, {270, 45, 0}},
    };
    for (const auto& c : cases) {
        Vector3 back = Quaternion::Euler(c.in).EulerAngles();
        // This pins which of the equivalent angle triples is chosen; the next check only asks that
        // the triple rebuilds the same rotation, with a tolerance ten times the default.
        EXPECT_TRUE(SameAngles(back, c.out)) << "Euler" << c.in;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), Quaternion::Euler(c.in), 1e-4f)) << "Euler" << c.in;
    }
}

TEST(QuaternionEulerAngles, DescribeTheSameRotationNearVertical) {
    // The steps where the fold into yaw starts and stops, and pitches either side of it.
    for (float pitch : {89.0f, 89.99f, 89.995f, 89.9999f, 90.0f, -89.99f, -89.9999f, 269.995f}) {
        // Each pitch is tried with every yaw and roll, 72 rotations in all. Pitch 269.995 is the
        // same as -90.005, just past straight up.
        for (float yaw : {0.0f, 37.0f, -150.0f}) {
            for (float roll : {0.0f, 25.0f, 181.0f}) {
                Quaternion q = Quaternion::Euler(pitch, yaw, roll);
                // The angles themselves are not compared, because near vertical many yaw and roll
                // pairs describe almost the same rotation. Only the rotation rebuilt from them has
                // to match.
                EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 2e-4f))
                    << "Euler(" << pitch << ", " << yaw << ", " << roll << ") -> " << q.EulerAngles();
            }
        }
    }
}

TEST(QuaternionEulerAngles, NoNegativeZeroOr360) {
    Vector3 e = Quaternion::Identity().EulerAngles();
    // Negative zero compares equal to zero, so only the sign bit can reveal it.
    EXPECT_FALSE(std::signbit(e.x) || std::signbit(e.y) || std::signbit(e.z)) << e;
    // A hair below a full turn rounds to 360 in float; it must come back as 0.
    EXPECT_TRUE(SameAngles(Quaternion::Euler(0, -1e-6f, 0).EulerAngles(), {0, 0, 0}));
}

// ---- Interpolation and angles -------------------------------------------------------------------------------

TEST(QuaternionSlerp, HalfwayAndClamped) {
    Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    // Halfway to a 90 degree yaw is 45 degrees, which sends Forward to (sin 45, 0, cos 45).
    EXPECT_TRUE(Near(Quaternion::Slerp(a, b, 0.5f) * Vector3::Forward(), {kS45, 0, kS45}));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Constant angular speed: a quarter of a 120 degree roll is 30 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 0, 120), 0.25f), Quaternion::Euler(0, 0, 30)));
    // The factor is clamped; unclamped it keeps turning.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    // A negative factor is clamped to 0 and gives the start.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // Twice the 90 degree turn from identity is 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
}

TEST(QuaternionSlerp, TakesTheShortWayRound) {
    // The two yaws are 20 degrees apart through 0 but 340 degrees apart the other way. The short
    // way has its middle at 0; the long way would have it at 180.
    Quaternion from = Quaternion::Euler(0, 10, 0), to = Quaternion::Euler(0, 350, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::Identity()));
    // q and -q are one rotation: interpolating between them stays put instead of spinning.
    Quaternion q = Quaternion::Euler(20, 40, 60), minusQ{-q.x, -q.y, -q.z, -q.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(q, minusQ, 0.5f), q));
    // The hardest case for a lerp: 0.5 * q + 0.5 * -q is the zero quaternion, which has no
    // direction to normalise. One end has to be negated before blending.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(q, minusQ, 0.5f), q));
}

TEST(QuaternionLerp, ClampedAndNormalised) {
    Quaternion a = Quaternion::Identity(), b = Quaternion::Euler(0, 90, 0);
    Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    // Blending the raw components would leave the midpoint too short: the two quaternions are 45
    // degrees apart, so its length would be cos 22.5 = 0.924 and this dot about 0.854.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 45, 0)));  // symmetric, so lerp is exact at the middle
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 3.0f), b));
}

struct AngleCase {
    Quaternion a, b;
    // Smallest turn that takes a to b, from 0 to 180.
    float degrees;
};

TEST(QuaternionAngle, BetweenRotations) {
    Quaternion q = Quaternion::Euler(20, 40, 60);
    // For the two quarter turns the quaternion dot is cos 45 * cos 45 = 0.5, and the angle is 2 *
    // acos(0.5) = 120. The negated q has a dot of -1, so the sign of the dot must be ignored to
    // get 0.
    const AngleCase cases[] = {
        {Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 90},
        {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 20},
        {Quaternion::Identity(), Quaternion::Euler(180, 0, 0), 180},
        // Quarter turns about two different axes differ by a third of a turn.
        {Quaternion::Euler(90, 0, 0), Quaternion::Euler(0, 90, 0), 120},
        {q, Quaternion{-q.x, -q.y, -q.z, -q.w}, 0},
        {Quaternion::Identity(), Quaternion::Euler(0, 0.5f, 0), 0.5f},
        // Within the equality tolerance the angle is exactly 0, so "reached it" tests can pass.
        {Quaternion::Identity(), Quaternion::Euler(0, 0.05f, 0), 0},
    };
    for (const auto& c : cases) {
        // A tolerance of 0.01 still tells the expected 0 in the last row from the true 0.05
        // degrees.
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 0.01f) << c.a << " to " << c.b;
        EXPECT_NEAR(Quaternion::Angle(c.b, c.a), c.degrees, 0.01f) << c.b << " to " << c.a;
    }
    // Exact on purpose: the dot of q with itself may round to just above or below 1, and neither
    // NaN from acos nor a tiny angle is accepted.
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
    // One minus the dot is about 9.5e-8 for 0.05 degrees and 9.5e-6 for 0.5 degrees, so the
    // equality tolerance has to lie between the two.
    EXPECT_TRUE(Quaternion::Approximately(Quaternion::Identity(), Quaternion::Euler(0, 0.05f, 0)));
    EXPECT_FALSE(Quaternion::Approximately(Quaternion::Identity(), Quaternion::Euler(0, 0.5f, 0)));
}

TEST(QuaternionRotateTowards, StepsThenLandsExactly) {
    Quaternion from = Quaternion::Identity(), to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    // A step of 120 is longer than the 90 degrees left, so the result must be the target and not a
    // turn beyond it.
    Quaternion landed = Quaternion::RotateTowards(from, to, 120);
    // Components are compared exactly, not through SameRotation, so neither a rounded copy of the
    // target nor its negation would pass.
    EXPECT_EQ(landed.x, to.x);
    EXPECT_EQ(landed.y, to.y);
    EXPECT_EQ(landed.z, to.z);
    EXPECT_EQ(landed.w, to.w);
}

// ---- Building rotations -------------------------------------------------------------------------------------

struct LookCase {
    // LookRotation(forward, up) must equal Euler(euler).
    Vector3 forward, up, euler;
};

TEST(QuaternionLookRotation, MatchesEuler) {
    // Forward may have any length, as (0, 0, 5) shows. Looking along (0, 1, 1) is a pitch of -45
    // because positive x turns Forward down. With Right as up, the roll is -90 because positive z
    // turns Right up. A zero forward gives identity.
    const LookCase cases[] = {
        {Vector3::Forward(), Vector3::Up(), {0, 0, 0}},
        {{0, 0, 5}, Vector3::Up(), {0, 0, 0}},
        {Vector3::Right(), Vector3::Up(), {0, 90, 0}},
        {Vector3::Back(), Vector3::Up(), {0, 180, 0}},
        {{1, 0, 1}, Vector3::Up(), {0, 45, 0}},
        {{0, 1, 1}, Vector3::Up(), {-45, 0, 0}},
        // An up that is not at right angles to forward is straightened.
        {Vector3::Forward(), {0, 1, 1}, {0, 0, 0}},
        {Vector3::Forward(), Vector3::Right(), {0, 0, -90}},
        // Up parallel to forward: the shortest turn from Forward.
        {Vector3::Down(), Vector3::Up(), {90, 0, 0}},
        {Vector3::Forward(), Vector3::Zero(), {0, 0, 0}},
        {Vector3::Zero(), Vector3::Up(), {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), Quaternion::Euler(c.euler)))
            << "LookRotation(" << c.forward << ", " << c.up << ")";
}

TEST(QuaternionLookRotation, KeepsUpward) {
    Vector3 forward{3, -2, -5};
    // With no up argument the result must still stand upright, which the checks below establish.
    Quaternion q = Quaternion::LookRotation(forward);
    EXPECT_TRUE(Near(q * Vector3::Forward(), forward.Normalized()));
    Vector3 up = q * Vector3::Up();
    // A level Right axis alone would also fit a view rolled by 180 degrees; a positive y here
    // rules out upside down.
    EXPECT_GT(up.y, 0);
    EXPECT_NEAR(Vector3::Dot(up, forward), 0, 1e-5f);
    EXPECT_NEAR((q * Vector3::Right()).y, 0, 1e-6f);  // no roll
}

TEST(QuaternionFromToRotation, TurnsFromOntoTo) {
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Up(), Vector3::Forward()), Quaternion::Euler(90, 0, 0)));
    // A general pair with different lengths, two opposite pairs and a parallel one. Opposite
    // vectors have a zero cross product, so they give no turn axis and one must be chosen.
    const Vector3 pairs[][2] = {
        {{1, 2, 3}, {-4, 0.5f, 2}}, {Vector3::Forward(), Vector3::Back()}, {Vector3::Up(), {0, -7, 0}}, {{1, 1, 0}, {2, 2, 0}}};
    // Only the image of the first vector is checked, since for opposite vectors any perpendicular
    // axis is a valid answer.
    for (const auto& p : pairs)
        EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized()))
            << p[0] << " to " << p[1];
    // A zero vector has no direction, so no turn is made.
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity()));
}

TEST(QuaternionAngleAxis, AxisLengthDoesNotMatter) {
    // The axis is normalised first; used raw, the y component would be 3 * sin 45 = 2.12 and the
    // result would not be a unit quaternion.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 3, 0}), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::Zero()), Quaternion::Identity()));
}

TEST(QuaternionInverse, UndoesTheTurn) {
    Quaternion q = Quaternion::Euler(33, -71, 12);
    Vector3 v{1, -2, 3};
    // Undoing the turn on a vector and then, below, cancelling to identity as a product cover both
    // ways an inverse is used.
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    // Length 0 cannot be divided out, so normalising falls back to identity instead of producing
    // NaN.
    EXPECT_TRUE(SameRotation(Quaternion{0, 0, 0, 0}.Normalized(), Quaternion::Identity()));
    // A default-constructed quaternion is identity, not all zeros.
    EXPECT_TRUE(SameRotation(Quaternion{}, Quaternion::Identity()));
}

// ---- Mathf --------------------------------------------------------------------------------------------------

struct RoundCase {
    float in, out;
};

TEST(MathfRound, HalvesGoToEven) {
    // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. From 8388608 upwards a
    // float has no fraction bits, and adding 0.5 to 8388609 would itself round to 8388610.
    const RoundCase cases[] = {
        {0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},       {-0.5f, 0},       {-1.5f, -2},
        {-2.5f, -2}, {-3.5f, -4}, {2.4f, 2},   {2.6f, 3},       {-2.6f, -3},      {7, 7},
        // Just below a half: adding 0.5 and flooring would give 1 here.
        {0.49999997f, 0},         {2.4999998f, 2},             {2.5000002f, 3},
        // Large odd whole numbers stay as they are.
        {8388609.0f, 8388609.0f}, {-8388609.0f, -8388609.0f},  {1e10f, 1e10f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundHalfEven(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        // Casting a float outside the int range is undefined, so the 1e10 row skips the integer
        // check. Out-of-range input has its own test.
        if (std::abs(c.in) < 1e9f) {
            EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
        }
    }
    // The table cannot see this: -0 equals 0, so the kept sign needs its own check.
    EXPECT_TRUE(std::signbit(Mathf::RoundHalfEven(-0.5f)));
}

TEST(MathfRound, ToIntSaturatesAndNaNIsZero) {
    // 3e9 is above INT_MAX, 2147483647, and must stop at the limit instead of wrapping.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
    // Floor goes down and ceil goes up for negatives too; a bare cast would truncate both to -2.
    EXPECT_EQ(Mathf::FloorToInt(-2.5f), -3);
    EXPECT_EQ(Mathf::CeilToInt(-2.5f), -2);
}

struct ApproxCase {
    float a, b;
    bool equal;
};

TEST(MathfApproximately, RelativeWithFloorNearZero) {
    // The rows place the relative tolerance between 5e-7 (0.5 in 1e6 passes) and 2e-6 (2 in 1e6
    // fails). Against zero a fixed floor takes over, between 1e-44 and 1e-40, so even 1e-7 is not
    // equal to 0.
    const ApproxCase cases[] = {
        {1.0f, 1.0f, true},         {1.0f, 1.0000001f, true},   {1.0f, 1.00001f, false},
        {1e6f, 1e6f + 0.5f, true},  {1e6f, 1e6f + 2.0f, false}, {-3.0f, -3.000001f, true},
        {-3.0f, 3.0f, false},       {0.0f, 0.0f, true},         {0.0f, 1e-44f, true},
        {0.0f, 1e-40f, false},      {0.0f, 1e-7f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer, so the tolerance cannot depend on the
        // first value alone.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(MathfApproximately, EasingOntoZeroEnds) {
    // A value eased towards 0 by a sixth of the gap each frame is eventually "approximately" there.
    float v = 1.0f;
    int frames = 0;
    // Each step keeps 5/6 of v, so getting from 1 down to 1e-44 takes roughly 550 frames. Rounding
    // among the smallest floats can stall v short of 0, which is why the floor matters; the frame
    // limit keeps a stall from looping forever.
    while (!Mathf::Approximately(v, 0.0f) && frames < 5000) {
        v = Mathf::Lerp(v, 0.0f, 1.0f / 6.0f);
        ++frames;
    }
    EXPECT_LT(frames, 5000);
}

struct LerpCase {
    // Ends, factor, and the results expected with the factor clamped to 0..1 and left as it is.
    float a, b, t, clamped, unclamped;
};

TEST(MathfLerp, ClampedFactor) {
    // In the last row 1 - 1e8 rounds to -1e8 in float, so a + (b - a) would give 0 and miss the
    // target 1.
    const LerpCase cases[] = {
        {0, 10, 0.5f, 5, 5},   {0, 10, -1, 0, -10}, {0, 10, 2, 10, 20},
        {10, 0, 0.25f, 7.5f, 7.5f}, {-4, 4, 0.75f, 2, 2},
        // Exactly the target at t = 1, even where a + (b - a) * t would round away from it.
        {1e8f, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.clamped) << c.a << ", " << c.b << ", " << c.t;
        EXPECT_EQ(Mathf::LerpUnclamped(c.a, c.b, c.t), c.unclamped) << c.a << ", " << c.b << ", " << c.t;
    }
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 8}, 1.5f), Vector3(2, 4, 8));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 8}, 0.25f), Vector3(0.5f, 1, 2));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 8}, -0.5f), Vector3(-1, -2, -4));
    // (15 - 10) / (20 - 10) is 0.5. For 30 the ratio is 2 and is clamped to 1; equal ends give 0
    // instead of a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
}

TEST(MathfAngles, WrapAndShortestTurn) {
    // Unlike fmod, which keeps the sign and would give -1, Repeat always lands at or above 0 here.
    // A length of 0 gives 0, not NaN.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_EQ(Mathf::Repeat(5, 0), 0);
    // The value runs up to 2 and back down over a period of 4: 2.5 is 0.5 past the top, giving
    // 1.5, and 5 wraps to 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.5f, 2), 1.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // 540 wraps to a half turn, where both directions are equally short; the positive one is
    // reported.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180);
    // The result is the start plus part of the 20 degree turn and is not wrapped, so it reads 360,
    // not 0. A factor of 2 is clamped and gives 350 + 20 = 370.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2), 370);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // When the step covers the whole 20 degrees, the target comes back as it was given: 10, not
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

TEST(MathfSteps, MoveTowardsSmoothStepSign) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 20), 10);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // t * t * (3 - 2 * t) at 0.25 is 0.0625 * 2.5 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 7), 10);
    // Zero counts as positive, so Sign does not return 0 for it.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-2), 0);
}

TEST(MathfSmoothDamp, WorkedStepAndNoOvershoot) {
    float velocity = 0;
    // omega 2, x 0.2, decay 1 / 1.22108 = 0.818947; temp -2; velocity 4 * decay; 10 - 12 * decay.
    float v = Mathf::SmoothDamp(0, 10, velocity, 1, Mathf::Infinity, 0.1f);
    EXPECT_NEAR(v, 0.172636f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275788f, 1e-5f);
    float last = v;
    // Velocity is carried from call to call through the reference. Over 200 steps of 0.1, twenty
    // smoothing times, the value may neither pass 10 nor move backwards.
    for (int i = 0; i < 200; ++i) {
        v = Mathf::SmoothDamp(v, 10, velocity, 1, Mathf::Infinity, 0.1f);
        EXPECT_LE(v, 10.0f);
        EXPECT_GE(v, last);
        last = v;
    }
    EXPECT_NEAR(v, 10, 1e-3f);
    // A paused frame leaves both untouched rather than dividing by zero.
    float vel = 2;
    EXPECT_EQ(Mathf::SmoothDamp(10, 10, vel, 1, Mathf::Infinity, 0), 10);
    EXPECT_EQ(vel, 2);
    // The speed limit caps the step.
    velocity = 0;
    // Without the limit the step would scale with the gap, to 100 times the one worked out above,
    // about 17.26.
    EXPECT_LT(Mathf::SmoothDamp(0, 1000, velocity, 1, 1, 0.1f), 0.2f);
}

// ---- Vectors ------------------------------------------------------------------------------------------------

TEST(VectorOps, AnglesAndProjections) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90);
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 1}, Vector3::Right()), 45);
    // A zero vector has no direction, and the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0);
    // The sign follows the axis as in Euler yaw: turning right about Up is positive, turning left
    // negative.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90);
    EXPECT_FLOAT_EQ(Vector2::Angle({1, 0}, {0, 2}), 90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle({1, 0}, {0, -2}), -90);
    // The target vector need not be unit length: the dot 8 over the squared length 4 gives 2,
    // times (0, 2, 0) is (0, 4, 0). ProjectOnPlane returns what remains, (3, 0, 5).
    EXPECT_EQ(Vector3::Project({3, 4, 5}, {0, 2, 0}), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
    // (3, 0, 4) has length 5, so a limit of 2.5 halves it. MoveTowards below covers the same
    // distance with the same step.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 0, 4}, 2.5f), {1.5f, 0, 2}));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 0, 4}, 10), Vector3(3, 0, 4));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {3, 0, 4}, 2.5f), {1.5f, 0, 2}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 0, 4}, 6), Vector3(3, 0, 4));
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, -1}), Vector3(3, 5, -1));
    // This order of operands fixes the handedness; swapping them gives Left.
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 9), Vector2(2, 4));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
}

TEST(VectorSlerp, TurnsDirectionAndLerpsLength) {
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Right(), Vector3::Forward(), 0.5f), {kS45, 0, kS45}));
    // Direction and length are blended apart: 45 degrees between the axes, and a length halfway
    // from 2 to 4. A plain lerp would give (1, 0, 2), only 2.24 long.
    EXPECT_TRUE(Near(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), Vector3{kS45, 0, kS45} * 3));
    EXPECT_TRUE(Near(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 5), {0, 0, 4}));
    // From a zero vector there is no direction to turn: plain lerp.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::Zero(), {0, -90, 0}, 0.5f), {0, -45, 0}));
    // Same direction: only the length changes.
    EXPECT_TRUE(Near(Vector3::Slerp({0, 180, 0}, {0, 90, 0}, 0.5f), {0, 135, 0}, 1e-4f));
    // Opposite directions: some perpendicular half-way direction, never NaN.
    Vector3 mid = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);
    // A plain lerp would pass through zero here. Which perpendicular is chosen is left open, so
    // only the length and the right angle are checked.
    EXPECT_NEAR(mid.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(mid, Vector3::Right()), 0, 1e-5f);
}

// ---- Colours ------------------------------------------------------------------------------------------------

struct Color32Case {
    Color in;
    Color32 out;
};

TEST(ColorConversion, RoundsAndClamps) {
    // Each channel is scaled by 255 and rounded: 0.5 gives 127.5 and then 128, 0.25 gives 63.75
    // and then 64. Values outside 0..1 are clamped, and NaN becomes 0.
    const Color32Case cases[] = {
        {{1, 0.5f, 0, 0.2f}, {255, 128, 0, 51}},
        {{0.25f, 0.75f, 0.125f, 1}, {64, 191, 32, 255}},
        {{-0.3f, 1.7f, 0.999f, 0.001f}, {0, 255, 255, 0}},
        {{std::numeric_limits<float>::quiet_NaN(), 0, 0, 1}, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        Color32 got = c.in.ToColor32();
        // The int casts make the channels print as numbers; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(got, c.out) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
    Color back = Color32(255, 128, 0, 51).ToColor();
    EXPECT_FLOAT_EQ(back.r, 1);
    EXPECT_FLOAT_EQ(back.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(back.a, 0.2f);
}

TEST(ColorConversion, EveryByteSurvivesTheRoundTrip) {
    // i is an int because a uint8_t counter could never exceed 255 and the loop would not end.
    // Rounding on the way back is what absorbs the error of dividing by 255.
    for (int i = 0; i <= 255; ++i) {
        auto v = static_cast<std::uint8_t>(i);
        EXPECT_EQ(Color32(v, v, v, v).ToColor().ToColor32(), Color32(v, v, v, v)) << i;
    }
}

TEST(ColorLerp, Clamped) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 1.5f), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Red(), Color::Blue(), 0.5f), Color(0.5f, 0, 0.5f, 1));
    // Doubling 0.5 from a zero start gives 1 in all four channels, alpha included.
    EXPECT_EQ(Color::LerpUnclamped(Color::Clear(), Color(0.5f, 0.5f, 0.5f, 0.5f), 2), Color::White());
    // Byte channels round as well: halfway to 255 is 127.5, stored as 128.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), Color32(128, 50, 5, 128));
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, -1), Color32(0, 0, 0, 0));
}

}  // namespace
}  // namespace nw
