// Maps of levels: the first level drawn from above shows its walls, the clown's waypoints, the
// start and the exit where its template puts them, and the path of the last run in a report;
// the command refuses a bad level, picture or report with one line and status 2.
#include "engine/gfx/Font.h"
#include "play/map/MapCommand.h"
#include "play/map/MapDrawing.h"
#include "tests/game/levels/RunGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nw::map::Rgba;
namespace colours = nw::map::colours;

const fs::path kReport = fs::path(NIGHTWARD_TEST_DATA_DIR) / "map/report.jsonl";

// Ground positions of the template's objects, by name under the root (the template places no
// rotation or offset on the folders that hold them).
struct Template {
    nlohmann::json root;
    explicit Template(const fs::path& file) { root = nlohmann::json::parse(std::ifstream(file))["objects"][0]; }
    const nlohmann::json& Child(const nlohmann::json& parent, const std::string& name) const {
        for (const nlohmann::json& c : parent["children"])
            if (c["name"] == name) return c;
        throw std::runtime_error("no object " + name);
    }
    static nw::Vector2 Ground(const nlohmann::json& o, nw::Vector2 offset = {}) {
        const nlohmann::json p = o.value("position", nlohmann::json::array({0, 0, 0}));
        return {offset.x + p[0].get<float>(), offset.y + p[2].get<float>()};
    }
};

class LevelOneMap : public testing::Test {
protected:
    void SetUp() override {
        nw::map::MapRequest request;
        request.level = 1;
        request.content = NIGHTWARD_CONTENT_DIR;
        request.report = kReport;
        std::string error;
        ASSERT_TRUE(nw::map::ReadMap(request, &map_, &error)) << error;
        picture_ = nw::map::DrawLevelMap(map_, 0, 0, nullptr);
    }
    Rgba At(nw::Vector2 ground) const {
        const nw::Vector2 p = picture_.view.ToPixel(ground);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < picture_.pixels.width && y < picture_.pixels.height) << ground.x << "," << ground.y;
        const uint8_t* px = &picture_.pixels.rgba[(static_cast<size_t>(y) * picture_.pixels.width + x) * 4];
        return {px[0], px[1], px[2], px[3]};
    }
    nw::map::LevelMap map_;
    nw::map::MapPicture picture_;
    Template template_{fs::path(NIGHTWARD_CONTENT_DIR) / "levels/level01.json"};
};

TEST_F(LevelOneMap, ShowsTheTemplatesWallsRouteStartAndExit) {
    EXPECT_EQ(std::max(picture_.pixels.width, picture_.pixels.height), 800);
    EXPECT_FALSE(map_.walkable.empty());
    EXPECT_EQ(map_.name, "Level 1: Ward");

    int walls = 0;
    for (const nlohmann::json& o : template_.Child(template_.root, "Room")["children"]) {
        if (o["name"].get<std::string>().rfind("Wall", 0) != 0) continue;
        SCOPED_TRACE(o["name"].get<std::string>());
        EXPECT_EQ(At(Template::Ground(o)), colours::kWall);
        ++walls;
    }
    EXPECT_GE(walls, 4);
    // Between the walls lies the walkable floor, not wall.
    EXPECT_EQ(At(Template::Ground(template_.Child(template_.root, "PlayerStart")) + nw::Vector2{1.5f, 0}), colours::kWalkable);

    const nlohmann::json& waypoints = template_.Child(template_.root, "Waypoints");
    ASSERT_EQ(waypoints["children"].size(), map_.route.size());
    for (const nlohmann::json& wp : waypoints["children"]) {
        SCOPED_TRACE(wp["name"].get<std::string>());
        EXPECT_EQ(At(Template::Ground(wp)), colours::kRoute);
    }
    // The route is a closed loop: the line runs back from the last waypoint to the first.
    const nw::Vector2 first = map_.route.front(), last = map_.route.back();
    EXPECT_EQ(At((first + last) * 0.5f), colours::kRoute);

    EXPECT_EQ(At(Template::Ground(template_.Child(template_.root, "PlayerStart"))), colours::kStart);
    // The exit's mark, beside the dot of the objective that leads to it.
    const float off = picture_.view.markRadius * 0.8f / picture_.view.scale;
    EXPECT_EQ(At(Template::Ground(template_.Child(template_.root, "Exit")) + nw::Vector2{-off, -off}), colours::kExit);
}

TEST_F(LevelOneMap, NumbersTheObjectivesAndDrawsTheLastRunOfTheLevel) {
    // The quest chain: the first objective, then one for each step that moves the target.
    EXPECT_GE(map_.objectives.size(), 4u);
    EXPECT_EQ(At(map_.objectives[0]), colours::kObjective);

    ASSERT_EQ(map_.path.size(), 4u);  // the report's last record of level 1
    EXPECT_EQ(At({15.5f, 3}), colours::kPath);
    EXPECT_EQ(At({26, 0}), colours::kWalkable);  // an earlier run of the level is not drawn
}

TEST(LevelMapCommand, WritesThePictureAndRefusesBadArguments) {
    std::string dir = (fs::temp_directory_path() / "nw-map-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    const std::string out = dir + "/level.png", bad = dir + "/bad.jsonl";
    std::ofstream(bad) << "{\"level\":1,\"path\":[[0,0],[1]]}\n";
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--map", "1", out}, 0},
        {{"--map", "40", out, "--window", "320x240", "--autoplay-report", kReport.string()}, 0},
        {{"--map", "0", out}, 2},
        {{"--map", "41", out}, 2},
        {{"--map", "one", out}, 2},
        {{"--map", "1"}, 2},
        {{"--map", "1", dir}, 2},
        {{"--map", "1", out, "--window", "9000x100"}, 2},
        {{"--map", "1", dir + "/no/such/folder/level.png"}, 2},
        {{"--map", "1", out, "--autoplay-report", dir + "/missing.jsonl"}, 2},
        {{"--map", "1", out, "--autoplay-report", bad}, 2},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        fs::remove(out);
        std::vector<std::string> args = {"--content", NIGHTWARD_CONTENT_DIR};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(nw::test::RunGame(args), c.status);
        EXPECT_EQ(fs::exists(out), c.status == 0);
    }
    fs::remove_all(dir);
}

}  // namespace

// Where the drawing puts things, found from the picture's own pixels rather than through the
// drawing's ToPixel: a small fixture with a wall to the north, the start to the south and the
// exit to the east must come out north up, east right, one scale on both axes.
TEST(LevelMapDrawing, PutsNorthUpAndEastRightAtOneScale) {
    nw::map::LevelMap map;
    map.walls.push_back({{-1, 7}, {1, 7}, {1, 9}, {-1, 9}});  // centred on (0, 8)
    map.start = nw::Vector2{0, -8};
    map.exit = nw::Vector2{8, -8};
    const nw::map::MapPicture picture = nw::map::DrawLevelMap(map, 400, 400, nullptr);
    const nw::gfx::Pixels& px = picture.pixels;
    // The centre of the pixels of one colour.
    auto centre = [&](Rgba colour) {
        double x = 0, y = 0;
        int n = 0;
        for (int j = 0; j < px.height; ++j)
            for (int i = 0; i < px.width; ++i) {
                const uint8_t* p = &px.rgba[(static_cast<size_t>(j) * px.width + i) * 4];
                if (Rgba{p[0], p[1], p[2], p[3]} == colour) x += i, y += j, ++n;
            }
        EXPECT_GT(n, 0);
        return nw::Vector2{static_cast<float>(x / std::max(n, 1)), static_cast<float>(y / std::max(n, 1))};
    };
    const nw::Vector2 wall = centre(colours::kWall), exit = centre(colours::kExit);
    // The start's facing line (north) moves its centre up by a pixel or two.
    const nw::Vector2 start = centre(colours::kStart);
    // North (+z) is up: the wall is in the top half, the start and exit in the bottom half.
    EXPECT_LT(wall.y, px.height / 2.0f);
    EXPECT_GT(start.y, px.height / 2.0f);
    EXPECT_NEAR(exit.y, start.y, 6);
    // East (+x) is right: the exit stands right of the start, the wall above it.
    EXPECT_GT(exit.x, start.x + 10);
    EXPECT_NEAR(wall.x, start.x, 6);
    // One scale: 16 m north-south between wall and start, 8 m east-west between start and exit.
    const float northSouth = start.y - wall.y, eastWest = exit.x - start.x;
    EXPECT_NEAR(northSouth / eastWest, 2.0f, 0.15f);
}
