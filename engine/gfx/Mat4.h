/*
 * Builds and combines the transforms that take a point from object space through world and camera
 * space to clip space. Points are column vectors, so a product applies its right-hand factor
 * first: projection * view * model. Matrices start as the identity, and each factory writes only
 * the cells that differ.
 */
#pragma once
// 4x4 matrices for the renderer, column-major as GL reads them. The world is left-handed (a
// camera looks along +z); projections map that to GL's clip space.
#include "nw/Quaternion.h"
#include "nw/Vector.h"

#include <array>
#include <cmath>

namespace nw::gfx {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Columns lie one after another: the x translation, at(0, 3), is m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(i, k) * b.at(k, j);
                r.at(i, j) = s;
            }
        return r;
    }
    Vector3 MultiplyPoint(Vector3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // The divide matters for projections; affine matrices give w = 1 and skip it. A w of 0
        // returns the undivided values rather than infinities.
        return w != 0 && w != 1 ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
    }

    static Mat4 Translate(Vector3 t) {
        Mat4 r;
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 Scale(Vector3 s) {
        Mat4 r;
        r.at(0, 0) = s.x, r.at(1, 1) = s.y, r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 Rotate(Quaternion q) {
        Mat4 r;
        // A rotation's columns are where it sends the three axes.
        Vector3 cx = q * Vector3::Right(), cy = q * Vector3::Up(), cz = q * Vector3::Forward();
        r.at(0, 0) = cx.x, r.at(1, 0) = cx.y, r.at(2, 0) = cx.z;
        r.at(0, 1) = cy.x, r.at(1, 1) = cy.y, r.at(2, 1) = cy.z;
        r.at(0, 2) = cz.x, r.at(1, 2) = cz.y, r.at(2, 2) = cz.z;
        return r;
    }
    static Mat4 TRS(Vector3 t, Quaternion q, Vector3 s) { return Translate(t) * Rotate(q) * Scale(s); }
    // World to the camera's own space (x right, y up, z forward).
    static Mat4 View(Vector3 eye, Quaternion rotation) {
        // The inverse of the camera's placement, undone in reverse order: with the eye at (0, 0,
        // -10) and no rotation, the world's origin lands at z = 10.
        return Rotate(Quaternion::Inverse(rotation)) * Translate(-eye);
    }
    // Camera space (z forward) to GL clip space; depth -1 at near, 1 at far.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        Mat4 r;
        // Half the angle, in radians: 90 degrees gives f = 1, so a point with y = z lies on the
        // top edge.
        float f = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265f / 180.0f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        // With near 1 and far 3 these two cells are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
        // gives 3 / 3 = 1. Equal planes would divide by zero.
        r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.at(2, 3) = -2 * farZ * nearZ / (farZ - nearZ);
        // Copies z into w for the perspective divide; the identity's 1 below has to be cleared so
        // that w is z alone.
        r.at(3, 2) = 1;
        r.at(3, 3) = 0;
        return r;
    }
    static Mat4 Orthographic(float halfWidth, float halfHeight, float nearZ, float farZ) {
        Mat4 r;
        r.at(0, 0) = 1 / halfWidth;
        r.at(1, 1) = 1 / halfHeight;
        // Linear in z, with w left at 1: near 1 and far 3 give z - 2, so -1 and 1 at the planes.
        r.at(2, 2) = 2 / (farZ - nearZ);
        r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
};

}  // namespace nw::gfx
