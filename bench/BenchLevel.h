#pragma once
// The benchmarks' level-sized floor plan: 60 x 60 m of floor tiles in a 4 x 4 grid of rooms with
// doors, crates and pillars, as walkable geometry for the nav-mesh builder.
#include "nw/Navigation.h"

namespace nw::bench {

inline void AddQuad(NavGeometry& g, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const int base = static_cast<int>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), {a, b, c, d});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A closed box standing on the floor: top and four sides.
inline void AddBox(NavGeometry& g, float x0, float z0, float x1, float z1, float height) {
    const float y = height;
    AddQuad(g, {x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    AddQuad(g, {x0, 0, z0}, {x0, y, z0}, {x1, y, z0}, {x1, 0, z0});
    AddQuad(g, {x1, 0, z1}, {x1, y, z1}, {x0, y, z1}, {x0, 0, z1});
    AddQuad(g, {x0, 0, z1}, {x0, y, z1}, {x0, y, z0}, {x0, 0, z0});
    AddQuad(g, {x1, 0, z0}, {x1, y, z0}, {x1, y, z1}, {x1, 0, z1});
}

// 60 x 60 m of 1 m floor tiles split into a 4 x 4 grid of 15 m rooms by 3 m walls with a 1.6 m
// door in every wall segment, an outer wall, and a crate and a pillar in every room.
inline NavGeometry MakeLevel() {
    constexpr float kRoom = 15, kWall = 0.3f, kWallHeight = 3, kDoor = 1.6f;
    NavGeometry g;
    for (int x = 0; x < 60; ++x)
        for (int z = 0; z < 60; ++z)
            AddQuad(g, {float(x), 0, float(z)}, {float(x), 0, float(z + 1)}, {float(x + 1), 0, float(z + 1)},
                    {float(x + 1), 0, float(z)});
    for (int line = 0; line <= 4; ++line) {
        const float at = line * kRoom;
        const bool outer = line == 0 || line == 4;
        for (int segment = 0; segment < 4; ++segment) {
            const float from = segment * kRoom, to = from + kRoom, mid = from + kRoom / 2;
            if (outer) {
                AddBox(g, at - kWall / 2, from, at + kWall / 2, to, kWallHeight);  // along z
                AddBox(g, from, at - kWall / 2, to, at + kWall / 2, kWallHeight);  // along x
                continue;
            }
            AddBox(g, at - kWall / 2, from, at + kWall / 2, mid - kDoor / 2, kWallHeight);
            AddBox(g, at - kWall / 2, mid + kDoor / 2, at + kWall / 2, to, kWallHeight);
            AddBox(g, from, at - kWall / 2, mid - kDoor / 2, at + kWall / 2, kWallHeight);
            AddBox(g, mid + kDoor / 2, at - kWall / 2, to, at + kWall / 2, kWallHeight);
        }
    }
    for (int rx = 0; rx < 4; ++rx)
        for (int rz = 0; rz < 4; ++rz) {
            const float x = rx * kRoom, z = rz * kRoom;
            AddBox(g, x + 4, z + 4, x + 6, z + 5, 1.0f);              // crate
            AddBox(g, x + 10, z + 9, x + 10.5f, z + 9.5f, kWallHeight);  // pillar
        }
    return g;
}

}  // namespace nw::bench
