#include "TQLIB/foundation/TQMATRIX.h"

#include <cmath>

namespace tq {

TQMATRIX::TQMATRIX(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                   float m8, float m9, float m10, float m11, float m12, float m13, float m14,
                   float m15)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}
{
}

void TQMATRIX::Identity()
{
    for (float& e : m)
        e = 0;
    m[0] = m[5] = m[10] = m[15] = 1;
}

TQMATRIX operator*(const TQMATRIX& a, const TQMATRIX& b)
{
    TQMATRIX r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[4 * c + row] = a.m[4 * c + 0] * b.m[row] + a.m[4 * c + 1] * b.m[4 + row] +
                               a.m[4 * c + 2] * b.m[8 + row] + a.m[4 * c + 3] * b.m[12 + row];
    return r;
}

TQMATRIX& TQMATRIX::operator*=(const TQMATRIX& b)
{
    *this = *this * b;
    return *this;
}

TQMATRIX& TQMATRIX::operator/=(float s)
{
    const float k = 1.0f / s;
    for (float& e : m)
        e *= k;
    return *this;
}

TQMATRIX TQMATRIX::Inverse(const TQMATRIX& source)
{
    // Element (row, column) of the source.
    const float* a = source.m;
    auto A = [a](int r, int c) { return a[4 * c + r]; };

    // The 2x2 minors of rows 0-1 and of rows 2-3.
    const float s0 = A(0, 0) * A(1, 1) - A(1, 0) * A(0, 1);
    const float s1 = A(0, 0) * A(1, 2) - A(1, 0) * A(0, 2);
    const float s2 = A(0, 0) * A(1, 3) - A(1, 0) * A(0, 3);
    const float s3 = A(0, 1) * A(1, 2) - A(1, 1) * A(0, 2);
    const float s4 = A(0, 1) * A(1, 3) - A(1, 1) * A(0, 3);
    const float s5 = A(0, 2) * A(1, 3) - A(1, 2) * A(0, 3);
    const float c0 = A(2, 0) * A(3, 1) - A(3, 0) * A(2, 1);
    const float c1 = A(2, 0) * A(3, 2) - A(3, 0) * A(2, 2);
    const float c2 = A(2, 0) * A(3, 3) - A(3, 0) * A(2, 3);
    const float c3 = A(2, 1) * A(3, 2) - A(3, 1) * A(2, 2);
    const float c4 = A(2, 1) * A(3, 3) - A(3, 1) * A(2, 3);
    const float c5 = A(2, 2) * A(3, 3) - A(3, 2) * A(2, 3);

    // The adjugate, element (row, column) at 4 * column + row.
    TQMATRIX r;
    auto R = [&r](int row, int c) -> float& { return r.m[4 * c + row]; };
    R(0, 0) = A(1, 1) * c5 - A(1, 2) * c4 + A(1, 3) * c3;
    R(0, 1) = -A(0, 1) * c5 + A(0, 2) * c4 - A(0, 3) * c3;
    R(0, 2) = A(3, 1) * s5 - A(3, 2) * s4 + A(3, 3) * s3;
    R(0, 3) = -A(2, 1) * s5 + A(2, 2) * s4 - A(2, 3) * s3;
    R(1, 0) = -A(1, 0) * c5 + A(1, 2) * c2 - A(1, 3) * c1;
    R(1, 1) = A(0, 0) * c5 - A(0, 2) * c2 + A(0, 3) * c1;
    R(1, 2) = -A(3, 0) * s5 + A(3, 2) * s2 - A(3, 3) * s1;
    R(1, 3) = A(2, 0) * s5 - A(2, 2) * s2 + A(2, 3) * s1;
    R(2, 0) = A(1, 0) * c4 - A(1, 1) * c2 + A(1, 3) * c0;
    R(2, 1) = -A(0, 0) * c4 + A(0, 1) * c2 - A(0, 3) * c0;
    R(2, 2) = A(3, 0) * s4 - A(3, 1) * s2 + A(3, 3) * s0;
    R(2, 3) = -A(2, 0) * s4 + A(2, 1) * s2 - A(2, 3) * s0;
    R(3, 0) = -A(1, 0) * c3 + A(1, 1) * c1 - A(1, 2) * c0;
    R(3, 1) = A(0, 0) * c3 - A(0, 1) * c1 + A(0, 2) * c0;
    R(3, 2) = -A(3, 0) * s3 + A(3, 1) * s1 - A(3, 2) * s0;
    R(3, 3) = A(2, 0) * s3 - A(2, 1) * s1 + A(2, 2) * s0;

    // Row 0 of the source against column 0 of the adjugate; a singular matrix is not caught.
    const float det = a[0] * r.m[0] + a[4] * r.m[1] + a[8] * r.m[2] + a[12] * r.m[3];
    r /= det;
    return r;
}

void TQMATRIX::SetTranslation(float x, float y, float z)
{
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void TQMATRIX::RotateX(float angle)
{
    if (angle == 0.0f)
        return;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    TQMATRIX r;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    *this *= r;
}

void TQMATRIX::RotateXYZ(float x, float y, float z)
{
    const float cx = std::cos(x), sx = std::sin(x);
    const float cy = std::cos(y), sy = std::sin(y);
    const float cz = std::cos(z), sz = std::sin(z);
    TQMATRIX r;
    r.m[0] = cy * cz;
    r.m[1] = cy * sz;
    r.m[2] = -sy;
    r.m[4] = -cx * sz + sx * sy * cz;
    r.m[5] = cx * cz + sx * sy * sz;
    r.m[6] = sx * cy;
    r.m[8] = sx * sz + cx * sy * cz;
    r.m[9] = -sx * cz + cx * sy * sz;
    r.m[10] = cx * cy;
    *this *= r;
}

void TQMATRIX::ScaleRows(float x, float y, float z)
{
    for (int c = 0; c < 3; ++c) {
        m[4 * c + 0] *= x;
        m[4 * c + 1] *= y;
        m[4 * c + 2] *= z;
    }
}

void TQMATRIX::Compose(const TQVEC3* position, const TQVEC3* rotation, const TQVEC3* scale)
{
    Identity();
    if (rotation)
        RotateXYZ(*rotation);
    if (position)
        SetTranslation(*position);
    if (scale)
        ScaleRows(*scale);
}

TQVEC3 TQMATRIX::TransformPoint(const TQVEC3& p, const TQMATRIX& matrix)
{
    const float* m = matrix.m;
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    const float k = 1.0f / w;
    return TQVEC3((m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) * k,
                  (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) * k,
                  (m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]) * k);
}

void TQMATRIX::LookAt(const TQVEC3& eye, const TQVEC3& target, const TQVEC3& up)
{
    Identity();
    TQVEC3 Z = eye - target;
    Z.Normalize();
    TQVEC3 X = TQVEC3::Cross(up, Z);
    TQVEC3 Y = TQVEC3::Cross(Z, X);
    X.Normalize();
    Y.Normalize();
    m[0] = X.x, m[4] = X.y, m[8] = X.z;
    m[1] = Y.x, m[5] = Y.y, m[9] = Y.z;
    m[2] = Z.x, m[6] = Z.y, m[10] = Z.z;
    m[12] = -TQVEC3::Dot(X, eye);
    m[13] = -TQVEC3::Dot(Y, eye);
    m[14] = -TQVEC3::Dot(Z, eye);
}

void TQMATRIX::MulQuat(const TQQUAT& q)
{
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float s = std::fabs(n) > 0 ? 2.0f / n : 1.0f;
    const float xs = q.x * s, ys = q.y * s, zs = q.z * s;
    const float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
    const float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
    const float yy = q.y * ys, yz = q.y * zs;
    const float zz = q.z * zs;
    TQMATRIX r;
    r.m[0] = 1.0f - (yy + zz);
    r.m[1] = xy + wz;
    r.m[2] = xz - wy;
    r.m[4] = xy - wz;
    r.m[5] = 1.0f - (xx + zz);
    r.m[6] = yz + wx;
    r.m[8] = xz + wy;
    r.m[9] = yz - wx;
    r.m[10] = 1.0f - (xx + yy);
    *this *= r;
}

} // namespace tq
