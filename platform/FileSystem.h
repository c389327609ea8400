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

// Whole-file reading in the steps of the Windows calls: open an existing plain file (-1 on
// failure; folders, pipes and devices are refused at once, without waiting), its size, one read of exactly n bytes (looping over short reads;
// false unless all n arrived), close.
int OpenExistingForRead(const char* name);
bool FileSize(int fd, uint64_t& size);
bool ReadExactly(int fd, void* buffer, size_t n);
void CloseFile(int fd);

// True when the name holds nothing to lose: no file is found for it (ResolveFileName), or it
// is an empty plain file. A file that did not read and is not such keeps what it holds.
bool IsMissingOrEmpty(const char* name);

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
// when every write succeeded, and flushed to disk with its folder before true is returned.
// A name that is a symbolic link, or a chain of them as long as the kernel follows (40),
// writes the file the links lead to, and the links stay. A replaced file keeps its
// permissions, and its owner and group where the process may give them (always as root).
// A target that exists and is neither a plain file nor a folder (a device, a pipe) is written
// into in place, as cp does, and stays what it was; a pipe that no one reads fails at once
// (ENXIO), one whose reader goes away fails with EPIPE, without a signal, and a socket
// cannot be opened (ENXIO). A folder is never written (EISDIR).
// On failure false is returned, a replaced file is untouched (unless only the flush of its
// folder failed: then it already holds the new data) and no temporary file is left; errno
// then holds the reason of the step that failed, for std::strerror.
bool WriteFileReplacing(const char* name, const void* data, size_t size);
