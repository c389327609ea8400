/*
 * Wraps dlopen, dlsym and dlclose, screening out null arguments.
 */
#include "platform/Module.h"

#include <dlfcn.h>

void* LoadModule(const char* path)
{
    // dlopen would answer a null path with the main program's handle.
    return path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
}

void* ModuleSymbol(void* module, const char* name)
{
    return module && name ? dlsym(module, name) : nullptr;
}

void FreeModule(void* module)
{
    if (module)
        dlclose(module);
}
