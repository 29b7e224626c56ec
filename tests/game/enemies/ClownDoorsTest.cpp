// Doors hold the clown on the shipped levels: it stops at a closed door it can open, opens it with
// the door's sound and waits while the leaf swings; a locked door takes the way through it out of
// its walking distance, so a player behind it is not sensed until the door opens.
#include "tests/engine/TestContent.h"
#include "tests/game/levels/RunGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int RunScript(const std::string& script) {
    nw::test::TestContent temp;
    temp.Write("doors.nwc", script);
    return nw::test::RunGame({"--headless", "--content", NIGHTWARD_CONTENT_DIR, "--prefs", ":memory:", "--script",
                              (temp.dir() / "doors.nwc").string()});
}

// Ghost: the clown senses 14 m of walking. The hall door stands at x = 19.25 between the hall and
// the corridor; the hall has no other way out.
const std::string kLevelOne =
    "prefs delete-all\n"
    "prefs set difficultyLevel int 2\n"
    "scene Gameplay\n"
    "seconds 0.2\n";

TEST(ClownDoorsTest, LevelOneHallDoorShutIsOpenedOnTheWay) {
    EXPECT_EQ(RunScript(kLevelOne +
                        "move /Level01/KillerClown 23 0.1 3\n"
                        "move /_FPSPlayer 15 1 3\n"
                        "frames 1\n"
                        "expect /Level01/KillerClown KillerClown.CurrentState 1\n"
                        "expect /Level01/Props/HallDoor OpenDoor.open false\n"
                        // It reaches for the handle short of the leaf, not through it.
                        "seconds 1.1\n"
                        "expect /Level01/Props/HallDoor OpenDoor.open true\n"
                        "expect /Level01/Props/HallDoor AudioSource.isPlaying true\n"
                        "expect /Level01/KillerClown NavMeshAgent.isStopped true\n"
                        "expect-near /Level01/KillerClown 20.75 0.1 3 0.3\n"
                        "seconds 0.4\n"
                        "expect-near /Level01/KillerClown 20.75 0.1 3 0.3\n"
                        "expect /Level01/Props/HallDoor Transform.eulerAngles [0, 290, 0] within 25\n"
                        // Then through, and the catch.
                        "seconds 0.5\n"
                        "expect /Level01/KillerClown NavMeshAgent.isStopped false\n"
                        "seconds 3\n"
                        "expect /Level01/KillerClown KillerClown.CurrentState 2\n"),
              0);
}

TEST(ClownDoorsTest, LevelOneHallDoorLockedHoldsTheClownOut) {
    EXPECT_EQ(RunScript(kLevelOne +
                        "set /Level01/Props/HallDoor OpenDoor.locked true\n"
                        "move /Level01/KillerClown 23 0.1 3\n"
                        "move /_FPSPlayer 17 1 3\n"
                        "frames 30\n"
                        "expect /Level01/KillerClown KillerClown.CurrentState 0\n"
                        "call /Level01/KillerClown KillerClown.CanChasePlayer => false\n"
                        "expect /Level01/Props/HallDoor OpenDoor.open false\n"
                        // Opened by the level, the door is a way again.
                        "call /Level01/Props/HallDoor OpenDoor.SetOpen true\n"
                        "move /Level01/KillerClown 23 0.1 3\n"
                        "frames 1\n"
                        "expect /Level01/KillerClown KillerClown.CurrentState 1\n"),
              0);
}

// The linen store opens only when the soap store is seen; until then a player inside is 4.5 m from
// a clown in the corridor outside but has no walking distance at all.
TEST(ClownDoorsTest, LevelSixLinenStoreLockedHoldsTheClownOut) {
    EXPECT_EQ(RunScript("prefs delete-all\n"
                        "prefs set difficultyLevel int 4\n"
                        "prefs set bOOlleVEl5UNLOCkedbOOl int 1\n"
                        "call asset:data/levels.json LevelsData.SetCurrentLevelIndex 5\n"
                        "scene Gameplay\n"
                        "seconds 0.2\n"
                        "expect /Level06/Props/LinenStoreDoor Door.locked true\n"
                        "move /Level06/KillerClown -13.5 0.1 0\n"
                        "move /_FPSPlayer -13.5 1 4.5\n"
                        "frames 30\n"
                        "expect /Level06/KillerClown KillerClown.CurrentState 0\n"
                        "call /Level06/KillerClown KillerClown.CanChasePlayer => false\n"
                        "call /Level06/Props/LinenStoreDoor Door.Open\n"
                        "expect /Level06/Props/LinenStoreDoor Door.locked false\n"
                        "move /Level06/KillerClown -13.5 0.1 0\n"
                        "frames 1\n"
                        "call /Level06/KillerClown KillerClown.CanChasePlayer => true\n"
                        "expect /Level06/KillerClown KillerClown.CurrentState 1\n"),
              0);
}

}  // namespace
