#include "TQLIB/foundation/TQVEC.h"

#include "TQLIB/foundation/TQMATRIX.h"

#include <cmath>

namespace tq {

// Degrees to radians, as the orbit camera has always converted them.
static const float kDegToRad = 0.017453292f;

float TQVEC3::Length() const { return std::sqrt(x * x + y * y + z * z); }

TQVEC3& TQVEC3::Normalize()
{
    const float length = Length();
    if (length > 0) {
        const float k = 1.0f / length;
        x *= k;
        y *= k;
        z *= k;
    }
    return *this;
}

TQVEC3& TQVEC3::operator+=(const TQVEC3& b)
{
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
}

TQVEC3& TQVEC3::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

TQVEC3 TQVEC3::MulComponents(const TQVEC3& a, const TQVEC3& b)
{
    return TQVEC3(a.x * b.x, a.y * b.y, a.z * b.z);
}

TQVEC3 TQVEC3::Min(const TQVEC3& a, const TQVEC3& b)
{
    return TQVEC3(b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z);
}

TQVEC3 TQVEC3::Max(const TQVEC3& a, const TQVEC3& b)
{
    return TQVEC3(b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y, b.z > a.z ? b.z : a.z);
}

float TQVEC3::Dot(const TQVEC3& a, const TQVEC3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TQVEC3 TQVEC3::Cross(const TQVEC3& a, const TQVEC3& b)
{
    return TQVEC3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void TQVEC3::Rotate(const TQQUAT& q)
{
    const TQQUAT t = q * *this;
    const TQQUAT r = t.Mul(-q.x, -q.y, -q.z, q.w);
    *this = r.Xyz();
}

float TQVEC3::FromOrbitAngles(TQVEC3& orbit)
{
    float pitch = orbit.x;
    // fmod is exact, and so is each step of 360 below 2^26, so this gives the same pitch as
    // stepping alone would, but also ends for huge or infinite pitches.
    if (std::fabs(pitch) > 180.0f)
        pitch = std::fmod(pitch, 360.0f);
    while (pitch > 180.0f)
        pitch -= 360.0f;
    while (pitch <= -180.0f)
        pitch += 360.0f;
    orbit.x = pitch;

    const float d = orbit.z;
    const float radPitch = pitch * kDegToRad;
    const float radYaw = orbit.y * kDegToRad;
    // The truncated pitch stays a float: a not-a-number pitch must not reach an int cast.
    const float whole = std::fabs(std::trunc(pitch));
    const float c = whole == 90.0f ? 0.001f : std::cos(radPitch);
    y = std::sin(radPitch) * d;
    x = std::cos(radYaw) * (c * d);
    z = std::sin(radYaw) * (c * d);
    return whole <= 90.0f ? 1.0f : -1.0f;
}

TQVEC3 operator+(const TQVEC3& a, const TQVEC3& b) { return TQVEC3(a.x + b.x, a.y + b.y, a.z + b.z); }

TQVEC3 operator-(const TQVEC3& a, const TQVEC3& b) { return TQVEC3(a.x - b.x, a.y - b.y, a.z - b.z); }

TQVEC3 operator-(const TQVEC3& a) { return TQVEC3(-a.x, -a.y, -a.z); }

TQVEC3 operator*(const TQVEC3& a, float s) { return TQVEC3(a.x * s, a.y * s, a.z * s); }

TQVEC3 operator/(const TQVEC3& a, float s)
{
    const float k = 1.0f / s;
    return a * k;
}

bool operator==(const TQVEC3& a, const TQVEC3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TQQUAT operator*(const TQQUAT& a, const TQQUAT& b)
{
    return TQQUAT(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                  a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                  a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                  a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

TQQUAT operator*(const TQQUAT& q, const TQVEC3& v) { return q * TQQUAT(v.x, v.y, v.z, 0); }

TQQUAT TQQUAT::Mul(float bx, float by, float bz, float bw) const
{
    return *this * TQQUAT(bx, by, bz, bw);
}

TQQUAT& TQQUAT::FromAxisAngle(const TQVEC3& axis, float angle)
{
    TQVEC3 n = axis;
    n.Normalize();
    const float s = std::sin(angle * 0.5f);
    x = n.x * s;
    y = n.y * s;
    z = n.z * s;
    w = std::cos(angle * 0.5f);
    return *this;
}

TQQUAT TQQUAT::Scaled(float s) const { return TQQUAT(s * x, s * y, s * z, s * w); }

TQQUAT operator+(const TQQUAT& a, const TQQUAT& b)
{
    return TQQUAT(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}

bool operator==(const TQQUAT& a, const TQQUAT& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

float TQQUAT::Dot(const TQQUAT& a, const TQQUAT& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Both slerps: `spherical` decides, from 1 - c, whether the angle is wide enough for sines.
template <class Spherical>
static TQQUAT Interpolate(const TQQUAT& a, const TQQUAT& b, float t, Spherical spherical)
{
    float c = TQQUAT::Dot(a, b);
    bool flipped = false;
    if (!(c >= 0)) {
        // The shorter way round.
        c = -c;
        flipped = true;
    }
    float w0, w1;
    if (spherical(1.0f - c)) {
        const float theta = std::acos(c);
        const float k = 1.0f / std::sin(theta);
        w0 = std::sin((1.0f - t) * theta) * k;
        w1 = std::sin(t * theta) * k;
    } else {
        w0 = 1.0f - t;
        w1 = t;
    }
    if (flipped)
        w1 = -w1;
    return a.Scaled(w0) + b.Scaled(w1);
}

TQQUAT TQQUAT::Slerp(const TQQUAT& a, const TQQUAT& b, float t)
{
    return Interpolate(a, b, t, [](float gap) { return gap >= 0.000001f; });
}

TQQUAT TQQUAT::SlerpCoarse(const TQQUAT& a, const TQQUAT& b, float t)
{
    return Interpolate(a, b, t, [](float gap) { return gap > 0.00001f; });
}

float TQQUAT::Length() const { return std::sqrt(x * x + y * y + z * z + w * w); }

TQQUAT& TQQUAT::Normalize()
{
    const float length = Length();
    if (length > 0) {
        const float k = 1.0f / length;
        x *= k;
        y *= k;
        z *= k;
        w *= k;
    }
    return *this;
}

TQQUAT& TQQUAT::FromMatrix(const TQMATRIX& matrix)
{
    const float* m = matrix.m;
    auto at = [m](int i, int j) { return m[4 * i + j]; };
    const float trace = m[0] + m[5] + m[10];
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f);
        w = s * 0.5f;
        s = 0.5f / s;
        x = (m[6] - m[9]) * s;
        y = (m[8] - m[2]) * s;
        z = (m[1] - m[4]) * s;
        return *this;
    }
    static const int next[3] = {1, 2, 0};
    int i = 0;
    if (m[5] > m[0])
        i = 1;
    if (m[10] > at(i, i))
        i = 2;
    const int j = next[i];
    const int k = next[j];
    float s = std::sqrt(at(i, i) - at(j, j) - at(k, k) + 1.0f);
    (*this)[i] = s * 0.5f;
    s = 0.5f / s;
    w = (at(j, k) - at(k, j)) * s;
    (*this)[j] = (at(j, i) + at(i, j)) * s;
    (*this)[k] = (at(k, i) + at(i, k)) * s;
    return *this;
}

TQVEC4 TQVEC4::Normalize()
{
    TQQUAT::Normalize();
    return *this;
}

} // namespace tq
