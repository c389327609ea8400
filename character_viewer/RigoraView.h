#pragma once
// One frame of Rigora's view: the floor grid and the current character's model (with the
// models attached at its tags), drawn through gDevice and shown on the device context.
#include "platform/GLContext.h"

class MD3Model;
class tqCamera;

// The floor grid: 21 lines each way from -10 to 10 in the plane y = 0. Its rotation stays
// on the model-view matrix.
void DrawGrid();

// Clears, loads the camera's view, draws the grid and then, when there is one, the model in
// white; then swaps the buffers of dc. The projection is left as the last resize set it.
void RenderScene(HDC dc, const tqCamera& camera, MD3Model* model);
