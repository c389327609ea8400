#pragma once
// tqSearchPath: the ordered folders in which files are looked for. Each folder is stored
// with its trailing separator; no two stored folders are equal without regard to case.
#include "TQLIB/foundation/TQSTR.h"
#include "TQLIB/foundation/tqFile.h"

#include <string>

class tqSearchPath {
public:
    tq::List<TQSTR*> folders;
    // The found path or full path of the last Find or AddFullPathOf; it grows as needed.
    // A caller may write a zero into it (at the pointer AddFullPathOf returns) and read the
    // text up to that zero through Result().
    std::string result;

    tqSearchPath() = default;
    virtual ~tqSearchPath() { Clear(); }
    tqSearchPath(const tqSearchPath&) = delete;
    tqSearchPath& operator=(const tqSearchPath&) = delete;

    const char* AddDirOf(const char* text);
    char* AddFullPathOf(const char* name);
    const char* Find(const char* name);
    void Clear();
    void Remove(int index);

    const char* Result() const { return result.c_str(); }

private:
    const char* AddFolder(const char* folder, size_t length);
};

// The program's search path, defined by each program.
extern tqSearchPath gSearchPath;

// Called once for each failed OpenFileOnPath with the name asked for; defined by each program.
void ReportFileNotFound(const char* name);

// Finds name on gSearchPath and loads it whole; the caller deletes the result. Null (and a
// report) when it is not found or cannot be read whole; null without a report for a null name.
tqFile* OpenFileOnPath(const char* name);
