// Small column-major 4x4 matrix maths for the GL renderer's drawing: the
// camera, the projection and the model transforms, all in the game's
// left-handed world (x right, y up, z into the screen). The conversion to
// OpenGL's right-handed clip space happens in Perspective and nowhere else.
#pragma once

#include "platform/platform.h"

#include <array>

struct Mat4 {
    std::array<float, 16> m{};   // m[column * 4 + row]

    static Mat4 Identity();
    // Screen pixels of the 1280 x 720 screen (origin top left, y down) to clip space.
    static Mat4 ScreenPixels(float width, float height);
    // Vertical field of view in radians; view space is left-handed (z forward),
    // so a point straight ahead at distance d ends at clip w = d.
    static Mat4 Perspective(float verticalFov, float aspect, float nearDistance, float farDistance);
    // A camera at position with the given right, up and forward axes.
    static Mat4 View(Vec3 position, Vec3 right, Vec3 up, Vec3 forward);
    // Scale, then rotation about x, y and z (radians), then translation.
    static Mat4 ModelTransform(Vec3 position, Vec3 rotation, Vec3 scale);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& other) const;
    Vec3 TransformPoint(Vec3 p) const;   // with the divide by w
};

// The camera's axes for CameraPlace: view direction (sin h cos v, -sin v,
// cos h cos v), rolled about it by twist.
struct CameraAxes {
    Vec3 right;
    Vec3 up;
    Vec3 forward;

    static CameraAxes FromAngles(float vertical, float horizontal, float twist);
};

// The 3 x 3 matrix that carries normals through ModelTransform (rotation
// times inverse scale), row-major.
std::array<float, 9> NormalTransform(Vec3 rotation, Vec3 scale);
