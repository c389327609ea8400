#pragma once
// Facetta's 3D view: one frame on demand (RenderScene), the floor grid, the projection kept
// in step with the view's size, and mouse drags turned into camera moves: pan with the
// left button, orbit with the right, zoom with both or with the middle one.
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqFPS.h"
#include "platform/GLContext.h"

#include <string>

// The view state, all 0 at start: the size and aspect the resize handler last stored, and
// the held buttons (index 0 left, 1 right, 2 middle).
extern int gViewWidth;
extern int gViewHeight;
extern float gViewAspect;
extern unsigned char gMouseButtons[3];

// Defined by the program with its other view globals.
extern tqCamera gCamera;
extern tqFPS gFPS;

enum ViewButton { kViewLeft = 0, kViewRight = 1, kViewMiddle = 2 };

// Clear, perspective, camera, floor grid, camera again, the mesh manager's groups and
// boxes, orthographic projection, swap on dc. Without a current context nothing reaches GL.
void RenderScene(HDC dc);
// The 42 grey lines of the floor, from -10 to 10 on x and z in the plane y = 0.
void DrawGrid();

// Viewport, projection and view state for a new size; draws nothing. A height of 0 counts
// as 1.
void ResizeView(int width, int height);

// A button pressed or released; buttons other than the three are ignored.
void SetViewButton(int button, bool down);

// One move of the pointer over the view: pan, orbit and zoom by the held buttons, each
// camera change drawing a frame on dc. Returns the text of status panel 0, the target as
// "Pos: %4.1f,%4.1f,%4.1f".
std::string MoveOverView(int x, int y, HDC dc);

// The camera's target as status panel 0 shows it.
std::string TargetText(const TQVEC3& target);

// Update, UpdateInverse, a frame counted, a frame drawn on dc.
void CameraChanged(HDC dc);
