#pragma once
// The engine's small value types: TQVEC2 (texture coordinate), TQVEC3 (point, direction,
// Euler angles, scale or orbit), TQQUAT (rotation, scalar part w last) and TQVEC4 (plane).
// Each is exactly its floats, so lists of them go to OpenGL as packed arrays. Floats compare
// exactly; a zero length leaves a value unnormalized; nothing reports an error.

namespace tq {

class TQMATRIX;
struct TQQUAT;

struct TQVEC2 {
    float u, v;

    TQVEC2() : u(0), v(0) {}

    operator float*() { return &u; }
    operator const float*() const { return &u; }
};

struct TQVEC3 {
    float x, y, z;

    TQVEC3() : x(0), y(0), z(0) {}
    TQVEC3(float x, float y, float z) : x(x), y(y), z(z) {}

    float Length() const;
    // Normalizes in place when the length is above 0; returns the vector itself.
    TQVEC3& Normalize();

    TQVEC3& operator+=(const TQVEC3& b);
    TQVEC3& operator*=(float s);

    static TQVEC3 MulComponents(const TQVEC3& a, const TQVEC3& b);
    static TQVEC3 Min(const TQVEC3& a, const TQVEC3& b);
    static TQVEC3 Max(const TQVEC3& a, const TQVEC3& b);
    static float Dot(const TQVEC3& a, const TQVEC3& b);
    static TQVEC3 Cross(const TQVEC3& a, const TQVEC3& b);

    operator float*() { return &x; }
    operator const float*() const { return &x; }

    // Rotates in place by q·v·conj(q); q is not normalized, so a length s scales by s².
    void Rotate(const TQQUAT& q);
    // Sets this vector to the camera offset of orbit = (pitch°, yaw°, distance), wraps the
    // pitch stored in orbit into (-180, 180] and returns the up sign, +1 or -1.
    float FromOrbitAngles(TQVEC3& orbit);
};

TQVEC3 operator+(const TQVEC3& a, const TQVEC3& b);
TQVEC3 operator-(const TQVEC3& a, const TQVEC3& b);
TQVEC3 operator-(const TQVEC3& a);
TQVEC3 operator*(const TQVEC3& a, float s);
TQVEC3 operator/(const TQVEC3& a, float s);
bool operator==(const TQVEC3& a, const TQVEC3& b);

// The default value is (0, 0, 0, 0), not the identity rotation.
struct TQQUAT {
    float x, y, z, w;

    TQQUAT() : x(0), y(0), z(0), w(0) {}
    TQQUAT(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    // This quaternion times (x, y, z, w) by the Hamilton product.
    TQQUAT Mul(float bx, float by, float bz, float bw) const;
    TQVEC3 Xyz() const { return TQVEC3(x, y, z); }
    TQQUAT& FromAxisAngle(const TQVEC3& axis, float angle);
    TQQUAT Scaled(float s) const;

    static TQQUAT Slerp(const TQQUAT& a, const TQQUAT& b, float t);
    TQQUAT SlerpTo(const TQQUAT& b, float t) const { return Slerp(*this, b, t); }
    // Slerp with a coarser threshold for the linear fallback; used for tag rotations.
    static TQQUAT SlerpCoarse(const TQQUAT& a, const TQQUAT& b, float t);

    static float Dot(const TQQUAT& a, const TQQUAT& b);
    float Length() const;
    TQQUAT& Normalize();
    // Components in the order x, y, z, w; i is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    // Sets the quaternion from the upper-left 3x3 part of m.
    TQQUAT& FromMatrix(const TQMATRIX& m);
};

TQQUAT operator*(const TQQUAT& a, const TQQUAT& b);
TQQUAT operator*(const TQQUAT& q, const TQVEC3& v);
TQQUAT operator+(const TQQUAT& a, const TQQUAT& b);
bool operator==(const TQQUAT& a, const TQQUAT& b);

// A plane (normal x, y, z and offset w) or any 4-vector.
struct TQVEC4 : TQQUAT {
    TQVEC4() = default;
    ~TQVEC4() = default;

    // Length is the quaternion's: all four components.
    // Normalizes in place when the length is above 0 and returns a copy.
    TQVEC4 Normalize();
};

static_assert(sizeof(TQVEC2) == 2 * sizeof(float));
static_assert(sizeof(TQVEC3) == 3 * sizeof(float));
static_assert(sizeof(TQQUAT) == 4 * sizeof(float));
static_assert(sizeof(TQVEC4) == 4 * sizeof(float));

} // namespace tq

using tq::TQQUAT;
using tq::TQVEC2;
using tq::TQVEC3;
using tq::TQVEC4;
