#include "TQLIB/foundation/tqFile.h"

#include "platform/FileSystem.h"

#include <cstdlib>
#include <cstring>

void* FileAlloc(uint64_t n) { return std::malloc(n); }
void FileFree(void* p) { std::free(p); }

bool tqFile::Load(const char* path)
{
    const int fd = OpenExistingForRead(path);
    if (fd < 0)
        return false;
    Close();
    uint64_t fileSize = 0;
    if (!FileSize(fd, fileSize) || fileSize == 0 || fileSize > UINT32_MAX) {
        CloseFile(fd);
        return false;
    }
    buffer = static_cast<unsigned char*>(FileAlloc(fileSize + 1));
    if (!buffer) {
        CloseFile(fd);
        return false;
    }
    if (!ReadExactly(fd, buffer, fileSize)) {
        FileFree(buffer);
        buffer = nullptr;
        CloseFile(fd);
        return false;
    }
    buffer[fileSize] = 0;
    size = static_cast<uint32_t>(fileSize);
    cursor = reinterpret_cast<char*>(buffer);
    name = path;
    CloseFile(fd);
    return true;
}

void tqFile::Close()
{
    if (buffer)
        FileFree(buffer);
    buffer = nullptr;
    cursor = nullptr;
    size = 0;
    name.Clear();
}

char* NextLine(char** cursor)
{
    if (!cursor || !*cursor)
        return nullptr;
    char* line = *cursor;
    char* end = std::strchr(line, '\n');
    if (!end) {
        // A last line without its end is still a line; only an empty rest is none.
        if (!*line)
            return nullptr;
        *cursor = line + std::strlen(line);
        return line;
    }
    *end = 0;
    *cursor = end + 1;
    return line;
}
