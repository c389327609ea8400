#pragma once
// Files and folders on POSIX. Names written on Windows open here: both '/' and '\' separate
// folders, and a name that does not exist as given is looked up without regard to case,
// one folder at a time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The path on disk for a name: the name itself when it exists as given, else the name with
// '\' read as '/', matched without regard to case in each folder. When nothing matches, the
// name with '\' read as '/'.
std::string ResolveFileName(const char* name);

// fopen through ResolveFileName. For writing, an existing file matched without regard to
// case is written over; otherwise the file is made as named in its (resolved) folder.
// Folders are never opened as files.
FILE* OpenFile(const char* name, const char* mode);

// Whole-file reading in the steps of the Windows calls: open an existing file (folders
// refused, -1 on failure), its size, one read of exactly n bytes (looping over short reads;
// false unless all n arrived), close.
int OpenExistingForRead(const char* name);
bool FileSize(int fd, uint64_t& size);
bool ReadExactly(int fd, void* buffer, size_t n);
void CloseFile(int fd);

// The full path of a name against the current folder ('\' read as '/', "." and ".."
// folded); false for a null or empty name.
bool FullPathName(const char* name, std::string& full);

std::string CurrentFolder();    // no trailing separator, except for the root
std::string ProgramFileName();  // the executable's file name, without its folder
std::string ProgramFolder();    // the executable's folder, ending in '/'

// Names (without folder) of the plain files in a folder whose names match a Windows pattern
// such as "*.3DS" without regard to case ("*.*" matches every name), sorted by name.
std::vector<std::string> ListFolder(const char* folder, const char* pattern);

// Case-insensitive match of a name against a pattern of '*' and '?'; a closing ".*" also
// matches a name without a dot.
bool MatchPattern(const char* name, const char* pattern);

// Writes a whole file through a temporary file beside it, renamed over the target only
// when every write succeeded; on failure the old file is untouched, false is returned and
// errno holds the reason (EISDIR for a folder of that name).
// A name that is a symbolic link writes the file the link leads to, and the link stays.
bool WriteFileReplacing(const char* name, const void* data, size_t size);
