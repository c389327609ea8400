#pragma once
// TQMATRIX: a 4x4 transform stored as OpenGL stores it, column-major (element (r, c) is
// m[4c + r], the translation m[12..14]), so it goes to glLoadMatrixf as it is. Points are
// column vectors, and a * b transforms by a first and then by b.
#include "TQLIB/foundation/TQVEC.h"

namespace tq {

class TQMATRIX {
public:
    float m[16];

    TQMATRIX() { Identity(); }
    TQMATRIX(const TQMATRIX&) = default;
    TQMATRIX(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
             float m8, float m9, float m10, float m11, float m12, float m13, float m14,
             float m15);
    ~TQMATRIX() = default;
    TQMATRIX& operator=(const TQMATRIX&) = default;

    void Identity();
    operator const float*() const { return m; }

    // this = this * b: b's transform applies after the present one; b may be this matrix.
    TQMATRIX& operator*=(const TQMATRIX& b);
    TQMATRIX& operator/=(float s);

    static TQMATRIX Inverse(const TQMATRIX& a);

    void SetTranslation(float x, float y, float z);
    void SetTranslation(const TQVEC3& v) { SetTranslation(v.x, v.y, v.z); }
    // An angle of exactly 0 leaves the matrix untouched.
    void RotateX(float angle);
    // this *= Rz(z)·Ry(y)·Rx(x): a point turns about x first, then y, then z.
    void RotateXYZ(float x, float y, float z);
    void RotateXYZ(const TQVEC3& angles) { RotateXYZ(angles.x, angles.y, angles.z); }
    // Scales rows 0-2 of the 3x3 part: the scale acts after the rotation and spares the
    // translation.
    void ScaleRows(float x, float y, float z);
    void ScaleRows(const TQVEC3& factors) { ScaleRows(factors.x, factors.y, factors.z); }
    // Rebuilds the matrix to map p to S·(R·p) + T; a null part is skipped.
    void Compose(const TQVEC3* position, const TQVEC3* rotation, const TQVEC3* scale);

    // m·(p, 1) divided by its fourth component.
    static TQVEC3 TransformPoint(const TQVEC3& p, const TQMATRIX& m);
    // The view matrix gluLookAt builds; degenerate input gives zero rows.
    void LookAt(const TQVEC3& eye, const TQVEC3& target, const TQVEC3& up);
    // this *= the rotation of q normalized; the zero quaternion leaves the matrix as it is.
    void MulQuat(const TQQUAT& q);
};

TQMATRIX operator*(const TQMATRIX& a, const TQMATRIX& b);

static_assert(sizeof(TQMATRIX) == 16 * sizeof(float));

} // namespace tq

using tq::TQMATRIX;
