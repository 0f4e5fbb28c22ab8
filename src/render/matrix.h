// 4 × 4 matrices in OpenGL's column-major order, computed in the core so that no back end
// keeps a matrix stack.
#pragma once

#include <array>

namespace drellion {

// A transform; element (row r, column c) is at [c * 4 + r].
struct Matrix4 {
    std::array<float, 16> M{};
};

// The identity.
Matrix4 IdentityMatrix();

// The perspective projection gluPerspective makes: `fovyDegrees` vertical field, `aspect`
// width over height, near and far clipping distances (computed in double, as GLU does).
Matrix4 PerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);

// The parallel projection glOrtho makes.
Matrix4 OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);

// A move by (x, y, z).
Matrix4 TranslationMatrix(float x, float y, float z);

// a × b: b's transform first, then a's.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

}  // namespace drellion
