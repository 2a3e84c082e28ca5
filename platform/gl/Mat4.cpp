#include "platform/gl/Mat4.h"

#include <cmath>

namespace {

constexpr float tinyScale = 1e-6f;

// A scale factor safe to divide by: keeps the sign, never zero.
float SafeScale(float s)
{
    if (std::fabs(s) >= tinyScale) return s;
    return s < 0.0f ? -tinyScale : tinyScale;
}

// Rotation about x, then y, then z, as a row-major 3 x 3 matrix.
std::array<float, 9> Rotation(Vec3 r)
{
    const float cx = std::cos(r.x), sx = std::sin(r.x);
    const float cy = std::cos(r.y), sy = std::sin(r.y);
    const float cz = std::cos(r.z), sz = std::sin(r.z);
    // Rz * Ry * Rx, each the usual rotation of the axis pair it turns.
    return {
        cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx,
        sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx,
        -sy,     cy * sx,                cy * cx,
    };
}

}  // namespace

// ---------------------------------------------------------------- construction

Mat4 Mat4::Identity()
{
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.At(i, i) = 1.0f;
    return r;
}

Mat4 Mat4::ScreenPixels(float width, float height)
{
    Mat4 r = Identity();
    r.At(0, 0) = 2.0f / width;
    r.At(0, 3) = -1.0f;
    r.At(1, 1) = -2.0f / height;
    r.At(1, 3) = 1.0f;
    return r;
}

Mat4 Mat4::Perspective(float verticalFov, float aspect, float nearDistance, float farDistance)
{
    const float f = 1.0f / std::tan(verticalFov * 0.5f);
    const float depth = farDistance - nearDistance;
    Mat4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    // View-space z grows away from the camera (left-handed): near maps to -1, far to +1.
    r.At(2, 2) = (farDistance + nearDistance) / depth;
    r.At(2, 3) = -2.0f * farDistance * nearDistance / depth;
    r.At(3, 2) = 1.0f;
    return r;
}

Mat4 Mat4::View(Vec3 position, Vec3 right, Vec3 up, Vec3 forward)
{
    const Vec3 axes[3] = {right, up, forward};
    Mat4 r = Identity();
    for (int row = 0; row < 3; ++row) {
        const Vec3 a = axes[row];
        r.At(row, 0) = a.x;
        r.At(row, 1) = a.y;
        r.At(row, 2) = a.z;
        r.At(row, 3) = -(a.x * position.x + a.y * position.y + a.z * position.z);
    }
    return r;
}

Mat4 Mat4::ModelTransform(Vec3 position, Vec3 rotation, Vec3 scale)
{
    const std::array<float, 9> rot = Rotation(rotation);
    const float s[3] = {scale.x, scale.y, scale.z};
    Mat4 r = Identity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) r.At(row, column) = rot[row * 3 + column] * s[column];
    r.At(0, 3) = position.x;
    r.At(1, 3) = position.y;
    r.At(2, 3) = position.z;
    return r;
}

// ---------------------------------------------------------------- use

Mat4 Mat4::operator*(const Mat4& other) const
{
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(row, k) * other.At(k, column);
            r.At(row, column) = sum;
        }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const
{
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = At(row, 0) * p.x + At(row, 1) * p.y + At(row, 2) * p.z + At(row, 3);
    const float w = out[3] != 0.0f ? out[3] : 1.0f;
    return {out[0] / w, out[1] / w, out[2] / w};
}

CameraAxes CameraAxes::FromAngles(float vertical, float horizontal, float twist)
{
    const float cv = std::cos(vertical), sv = std::sin(vertical);
    const float ch = std::cos(horizontal), sh = std::sin(horizontal);
    const Vec3 forward{sh * cv, -sv, ch * cv};
    // The up axis before the twist: forward turned a quarter up, so h = v = 0 gives +y.
    const Vec3 up0{sh * sv, cv, ch * sv};
    // Left-handed: right = up x forward.
    const Vec3 right0{up0.y * forward.z - up0.z * forward.y, up0.z * forward.x - up0.x * forward.z,
                      up0.x * forward.y - up0.y * forward.x};
    // A positive twist rolls the picture clockwise on screen (the camera turns anticlockwise).
    const float ct = std::cos(twist), st = std::sin(twist);
    const Vec3 right{ct * right0.x + st * up0.x, ct * right0.y + st * up0.y, ct * right0.z + st * up0.z};
    const Vec3 up{ct * up0.x - st * right0.x, ct * up0.y - st * right0.y, ct * up0.z - st * right0.z};
    return {right, up, forward};
}

std::array<float, 9> NormalTransform(Vec3 rotation, Vec3 scale)
{
    std::array<float, 9> r = Rotation(rotation);
    const float inverse[3] = {1.0f / SafeScale(scale.x), 1.0f / SafeScale(scale.y), 1.0f / SafeScale(scale.z)};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) r[row * 3 + column] *= inverse[column];
    return r;
}
