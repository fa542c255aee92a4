#pragma once
// Small vector and matrix types: positions in reference-layout pixels, rotations as Euler angles in degrees.
#include <array>
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Column-major 4x4 affine matrix.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(const Vec3& t);
    static Mat4 Scale(const Vec3& s);
    // Rotation by Euler angles in degrees, applied z first, then x, then y (about fixed axes).
    static Mat4 RotationEuler(const Vec3& degrees);
    // translation * rotation * scale
    static Mat4 TRS(const Vec3& t, const Vec3& eulerDegrees, const Vec3& s);

    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(const Vec3& p) const;
    Mat4 InverseAffine() const;
};

// The angle wrapped into (-180, 180].
float WrapAngle(float degrees);

} // namespace engine
