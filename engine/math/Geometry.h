// Plain geometry values in design units: points, sizes, rectangles and colours.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The overlap of two rectangles; an empty rectangle at the origin when they do not meet.
    Rect intersection(const Rect& r) const {
        float x0 = std::max(getMinX(), r.getMinX()), y0 = std::max(getMinY(), r.getMinY());
        float x1 = std::min(getMaxX(), r.getMaxX()), y1 = std::min(getMaxY(), r.getMaxY());
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    // Constructors, not aggregate initialisation only: the browser build's compiler has no C++20
    // parenthesised aggregate initialisation.
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

// A column-major 4x4 matrix; enough of it for 2D transforms with a rotation about the y axis.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(float x, float y, float z = 0) {
        Mat4 t;
        t.m[12] = x; t.m[13] = y; t.m[14] = z;
        return t;
    }
    static Mat4 scaling(float sx, float sy, float sz = 1) {
        Mat4 t;
        t.m[0] = sx; t.m[5] = sy; t.m[10] = sz;
        return t;
    }
    // Rotation in the screen plane; positive degrees turn clockwise, as the engine's rotation does.
    static Mat4 rotationZClockwise(float degrees) {
        float r = -degrees * 3.14159265358979f / 180.f, c = std::cos(r), s = std::sin(r);
        Mat4 t;
        t.m[0] = c; t.m[1] = s; t.m[4] = -s; t.m[5] = c;
        return t;
    }
    static Mat4 rotationY(float degrees) {
        float r = degrees * 3.14159265358979f / 180.f, c = std::cos(r), s = std::sin(r);
        Mat4 t;
        t.m[0] = c; t.m[2] = -s; t.m[8] = s; t.m[10] = c;
        return t;
    }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                float v = 0;
                for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[col * 4 + k];
                r.m[col * 4 + row] = v;
            }
        return r;
    }
    // A view from an eye `eyeDistance` units in front of the screen point `origin` (on the z axis, z
    // towards the eye): points with depth grow or shrink about the origin, points at z = 0 stay put.
    static Mat4 perspectiveAbout(Vec2 origin, float eyeDistance) {
        Mat4 t;
        t.m[11] = -1 / eyeDistance;  // w = 1 - z / eyeDistance
        return translation(origin.x, origin.y) * t * translation(-origin.x, -origin.y);
    }
    // The point's homogeneous weight: 1 for every affine transform, the depth ratio under a perspective.
    float weightAt(Vec2 p) const { return m[3] * p.x + m[7] * p.y + m[15]; }
    Vec2 apply(Vec2 p) const {
        const Vec2 q{m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
        const float w = weightAt(p);
        return w == 1 ? q : Vec2{q.x / w, q.y / w};
    }
    Mat4 inverse2D() const {
        // Inverse of the x/y part (with translation); the y rotation's depth is ignored for hit tests.
        float a = m[0], b = m[1], c = m[4], d = m[5], det = a * d - b * c;
        Mat4 r;
        if (std::fabs(det) < 1e-12f) return r;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        r.m[0] = ia; r.m[1] = ib; r.m[4] = ic; r.m[5] = id;
        r.m[12] = -(ia * m[12] + ic * m[13]);
        r.m[13] = -(ib * m[12] + id * m[13]);
        return r;
    }
};

}  // namespace eng

namespace eng {
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
};
}  // namespace eng
