#pragma once
// Run-time loading of a shared library and lookup of its entry points.

void* LoadModule(const char* path);  // null when it cannot be loaded
void* ModuleSymbol(void* module, const char* name);  // null when absent
void FreeModule(void* module);
