#pragma once
#include <cmath>

namespace engine {

// A position or direction in world space (x right, y up, z away from the player).
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SquaredLength() const { return x * x + y * y + z * z; }
    // Zero stays zero rather than turning into NaNs.
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-6f ? *this / len : Vec3{};
    }

    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Moves from current towards target by at most maxStep, never past it.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
        return MoveTowards(current, target, maxStep, Distance(current, target));
    }
    // The same, for a caller that has just measured Distance(current, target): the length of a
    // difference and of its opposite are the very same number, so the result does not change.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep, float distance) {
        if (distance <= maxStep || distance < 1e-9f) return target;
        return current + (target - current) / distance * maxStep;
    }
};

} // namespace engine
