/*
 * Turns orbit angles and a target into an eye position, a view matrix and six frustum planes.
 * Update runs UpdateView, which runs UpdateFrustum, so the projection must be set beforehand.
 * UpdateInverse is separate and has to be called after the view changes.
 */
#include "TQLIB/view/tqCamera.h"

#include "TQLIB/view/tqRenderDevice.h"

tqCamera::tqCamera() : orbit(0, 0, 1), up(0, 1, 0) {}

void tqCamera::SetOrbit(float pitch, float yaw, float distance) { orbit = TQVEC3(pitch, yaw, distance); }

void tqCamera::Update()
{
    TQVEC3 offset;
    up.y = offset.FromOrbitAngles(orbit);
    eye = target + offset;
    UpdateView();
}

void tqCamera::UpdateView()
{
    view.LookAt(eye, target, up);
    UpdateFrustum();
}

void tqCamera::UpdateInverse()
{
    TQMATRIX rotation = view;
    rotation.SetTranslation(0, 0, 0);
    invRotation = TQMATRIX::Inverse(rotation);
}

void tqCamera::UpdateFrustum()
{
    TQMATRIX projection;
    gDevice.GetProjection(projection.m);
    // The product applies view first, then the projection: clip = P·V.
    const TQMATRIX clip = view * projection;
    // The matrix is stored by columns, so row 3, column 2 is m[11].
    auto row = [&clip](int r, int k) { return clip.m[4 * k + r]; };
    for (int p = 0; p < 6; ++p) {
        const int r = p / 2;                   // rows 0, 0, 1, 1, 2, 2
        const float sign = p % 2 ? 1.0f : -1.0f;  // row3 - row, then row3 + row
        TQVEC4& plane = frustum.planes[p];
        // A visible point has x <= w in clip space, so row 3 minus row 0 is positive inside the
        // right plane.
        plane.x = row(3, 0) + sign * row(r, 0);
        plane.y = row(3, 1) + sign * row(r, 1);
        plane.z = row(3, 2) + sign * row(r, 2);
        plane.w = row(3, 3) + sign * row(r, 3);
        plane.Normalize();
    }
}
