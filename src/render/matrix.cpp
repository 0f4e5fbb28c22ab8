// The matrix maths of the drawing list.
#include "render/matrix.h"

#include <cmath>

namespace drellion {

Matrix4 IdentityMatrix() {
    Matrix4 m;
    m.M[0] = m.M[5] = m.M[10] = m.M[15] = 1.0f;
    return m;
}

Matrix4 PerspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
    // Half the field of view in radians: 90 degrees gives 45, whose cotangent is 1.
    const double radians = fovyDegrees / 2.0 * 3.14159265358979323846 / 180.0;
    const double cotangent = std::cos(radians) / std::sin(radians);
    const double depth = zFar - zNear;
    Matrix4 m;
    m.M[0] = static_cast<float>(cotangent / aspect);
    m.M[5] = static_cast<float>(cotangent);
    // Together with M[14] this maps the near plane to depth -1 and the far plane to 1. With near 1
    // and far 3 they are -2 and -3: z = -1 gives -1 over w 1, z = -3 gives 3 over w 3.
    m.M[10] = static_cast<float>(-(zFar + zNear) / depth);
    // Makes w equal to -z, so the later division by w shrinks distant points.
    m.M[11] = -1.0f;
    m.M[14] = static_cast<float>(-2.0 * zNear * zFar / depth);
    return m;
}

Matrix4 OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar) {
    Matrix4 m;
    // With M[12], maps left to -1 and right to 1: for 0 to 800, x becomes x / 400 - 1.
    m.M[0] = static_cast<float>(2.0 / (right - left));
    m.M[5] = static_cast<float>(2.0 / (top - bottom));
    m.M[10] = static_cast<float>(-2.0 / (zFar - zNear));
    m.M[12] = static_cast<float>(-(right + left) / (right - left));
    m.M[13] = static_cast<float>(-(top + bottom) / (top - bottom));
    m.M[14] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
    m.M[15] = 1.0f;
    return m;
}

Matrix4 TranslationMatrix(float x, float y, float z) {
    Matrix4 m = IdentityMatrix();
    m.M[12] = x;
    m.M[13] = y;
    m.M[14] = z;
    return m;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of a times column of b; k steps through a's columns and b's rows.
            for (int k = 0; k < 4; ++k) sum += a.M[static_cast<std::size_t>(k * 4 + row)] * b.M[static_cast<std::size_t>(column * 4 + k)];
            product.M[static_cast<std::size_t>(column * 4 + row)] = sum;
        }
    }
    return product;
}

}  // namespace drellion
