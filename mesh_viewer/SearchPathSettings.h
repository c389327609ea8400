#pragma once
// "Facetta.ini": the search folders kept between runs, in the folder that was current at
// start-up. Line 1 is the folder count in decimal, then one stored folder per line, each
// line ended by CR LF.
#include "TQLIB/foundation/tqSearchPath.h"

#include <string>

// The settings file's path in a start folder, joined with the Linux separator; the bare name
// when the start folder is unknown (empty).
std::string SettingsFileIn(const std::string& startFolder);

// The count at the start of the settings text: leading white space, an optional sign and
// decimal digits, as the C library's atol reads it, but checked: text that does not start
// with a number, and a number that does not fit, give 0.
long ParseFolderCount(const char* text);

// Adds the folders of the settings file at path to paths. A missing, unreadable or empty
// file, or a count of 0 or less, adds nothing; reading stops at the end of the data.
// False when a file of that name exists, is not empty and did not read (a folder, a file
// too large, a read error): what it keeps is unknown, so it must not be written over.
bool ReadSearchPaths(const std::string& path, tqSearchPath& paths);

// The same for the settings text in memory: text is zero-terminated and writable (lines are
// cut in place).
void ReadSearchPathsText(char* text, tqSearchPath& paths);

// The settings text for paths, byte for byte as it is written.
std::string SearchPathsText(const tqSearchPath& paths);

// Writes the settings file through a temporary file renamed over the old one; false (and
// the old file untouched) when any step fails.
bool WriteSearchPaths(const std::string& path, const tqSearchPath& paths);
