#pragma once
// tqCamera: an orbit camera circling `target` at orbit = (pitch°, yaw°, distance); the
// programs write orbit and target, call Update and UpdateInverse, and load `view`.
#include "TQLIB/foundation/TQMATRIX.h"
#include "TQLIB/foundation/TQVEC.h"

class tqCamera {
public:
    enum { PLANE_RIGHT = 0, PLANE_LEFT, PLANE_TOP, PLANE_BOTTOM, PLANE_FAR, PLANE_NEAR };
    struct tqFrustum {
        TQVEC4 planes[6];  // right, left, top, bottom, far, near; normalized (x, y, z, w)
    };

    TQVEC3 orbit;
    TQVEC3 eye;
    TQVEC3 target;
    TQVEC3 up;
    tqFrustum frustum;
    TQMATRIX view;
    TQMATRIX invRotation;

    tqCamera();
    virtual ~tqCamera() {}

    // Stores the orbit; updates nothing else.
    void SetOrbit(float pitch, float yaw, float distance);
    // eye and up from orbit (its pitch wrapped into (-180, 180]) and target, then UpdateView.
    void Update();
    // view = LookAt(eye, target, up), then UpdateFrustum.
    void UpdateView();
    // invRotation = inverse of view without its translation.
    void UpdateInverse();
    // The planes of projection · view, with the projection read from gDevice (the identity
    // without a current context).
    void UpdateFrustum();
};
