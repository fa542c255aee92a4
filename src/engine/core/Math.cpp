#include "engine/core/Math.h"

#include <numbers>

namespace engine {

Mat4 Mat4::Translation(const Vec3& t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(const Vec3& s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

Mat4 Mat4::RotationEuler(const Vec3& deg) {
    const float k = std::numbers::pi_v<float> / 180.0f;
    const float cx = std::cos(deg.x * k), sx = std::sin(deg.x * k);
    const float cy = std::cos(deg.y * k), sy = std::sin(deg.y * k);
    const float cz = std::cos(deg.z * k), sz = std::sin(deg.z * k);
    Mat4 rx, ry, rz;
    rx.at(1, 1) = cx;
    rx.at(1, 2) = -sx;
    rx.at(2, 1) = sx;
    rx.at(2, 2) = cx;
    ry.at(0, 0) = cy;
    ry.at(0, 2) = sy;
    ry.at(2, 0) = -sy;
    ry.at(2, 2) = cy;
    rz.at(0, 0) = cz;
    rz.at(0, 1) = -sz;
    rz.at(1, 0) = sz;
    rz.at(1, 1) = cz;
    return ry * rx * rz;
}

Mat4 Mat4::TRS(const Vec3& t, const Vec3& e, const Vec3& s) {
    // Every node's matrix is built every drawn frame: skip the trigonometry for the common unrotated case.
    Mat4 r = (e.x == 0 && e.y == 0 && e.z == 0) ? Mat4{} : RotationEuler(e);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float v = 0;
            for (int k = 0; k < 4; ++k)
                v += at(row, k) * o.at(k, col);
            r.at(row, col) = v;
        }
    return r;
}

Vec3 Mat4::TransformPoint(const Vec3& p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Mat4 Mat4::InverseAffine() const {
    // Inverse of the upper 3x3 by cofactors, then the translation.
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Mat4 r;
    if (det == 0.0f)
        return r;
    const float inv = 1.0f / det;
    r.at(0, 0) = A * inv;
    r.at(0, 1) = -(b * i - c * h) * inv;
    r.at(0, 2) = (b * f - c * e) * inv;
    r.at(1, 0) = B * inv;
    r.at(1, 1) = (a * i - c * g) * inv;
    r.at(1, 2) = -(a * f - c * d) * inv;
    r.at(2, 0) = C * inv;
    r.at(2, 1) = -(a * h - b * g) * inv;
    r.at(2, 2) = (a * e - b * d) * inv;
    const Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
    for (int row = 0; row < 3; ++row)
        r.at(row, 3) = -(r.at(row, 0) * t.x + r.at(row, 1) * t.y + r.at(row, 2) * t.z);
    return r;
}

float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180.0f)
        a += 360.0f;
    else if (a > 180.0f)
        a -= 360.0f;
    return a;
}

} // namespace engine
