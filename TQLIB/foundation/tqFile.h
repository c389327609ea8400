#pragma once
// tqFile: a whole file read into memory. The bytes are followed by one hidden zero that is
// not counted in size, so text scanners (NextLine) stop inside the buffer.
#include "TQLIB/foundation/TQSTR.h"

#include <cstdint>

void* FileAlloc(uint64_t n);
void FileFree(void* p);

class tqFile {
public:
    uint32_t size = 0;
    unsigned char* buffer = nullptr;
    TQSTR name;
    char* cursor = nullptr;

    tqFile() = default;
    ~tqFile() { Close(); }
    tqFile(const tqFile&) = delete;
    tqFile& operator=(const tqFile&) = delete;

    // Reads the whole file; false when it cannot be opened (the object is then untouched),
    // is empty, is 4 GiB or larger, or is not read whole (the object is then empty).
    bool Load(const char* path);
    void Close();
    unsigned char* GetData(int offset) const { return buffer + offset; }
    unsigned int GetSize() const { return size; }
};

// Cuts the text at *cursor at its next "\n" (written over with a zero) and returns the line.
// A last line without "\n" is returned too, with the cursor left at its terminating zero;
// null when nothing is left.
char* NextLine(char** cursor);
