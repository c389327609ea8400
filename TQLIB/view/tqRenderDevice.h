#pragma once
// tqRenderDevice: the program's one drawing surface, the GL driver plus what the GL
// implementation offers (filled by QueryCaps). It neither opens nor closes a context: the
// main form calls CreateContext and ReleaseContext.
#include "TQLIB/view/tqDXDriver.h"
#include "TQLIB/view/tqGLDriver.h"

class tqRenderDevice : public virtual tqGLDriver, public virtual tqDXDriver {
public:
    int textureUnits = 0;
    unsigned char hasMultitexture = 0;
    unsigned char hasCompiledArrays = 0;
    unsigned char hasEdgeClamp = 0;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int indexBits = 0;
    int depthBits = 0;

    tqRenderDevice() {}
    virtual ~tqRenderDevice() { Release(); }
    tqRenderDevice(const tqRenderDevice&) = delete;
    tqRenderDevice& operator=(const tqRenderDevice&) = delete;
};

// The program's render device, defined by each program.
extern tqRenderDevice gDevice;
