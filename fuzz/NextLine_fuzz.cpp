// NextLine over a file loaded by tqFile, so the scan meets the exact allocation that Load
// makes and must stop at the hidden zero after the data. The file lives in memory.
#include "TQLIB/foundation/tqFile.h"

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("NextLine_fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;
    tqFile file;
    if (!file.Load(path.c_str()))
        return 0;
    char* cursor = file.cursor;
    while (char* line = NextLine(&cursor))
        (void)std::strlen(line);
    return 0;
}
