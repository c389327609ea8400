#pragma once
// Shutdown steps of Facetta's program globals (see Globals.cpp).
void DoneViewGlobals();
void DoneMainGlobals();
