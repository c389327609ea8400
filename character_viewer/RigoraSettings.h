#pragma once
// "Rigora.ini": the search folders, one per line, each the folder's stored text (ending in
// "/" or "\") and "\r\n"; no count line and nothing else.
#include "TQLIB/foundation/tqSearchPath.h"

#include <string>

// The settings file beside the program: programFolder already ends in a separator.
std::string SettingsFileName(const char* programFolder);

// Adds each line's folder to the path (a folder already present is skipped); a missing or
// empty file adds nothing; a last line without "\n" is read like the others. False when the
// file is there but does not read (a folder of that name, no permission, a read error): its
// folders are unknown, and writing the path over it would lose them.
bool LoadSearchPaths(tqSearchPath& path, const char* fileName);

// Writes every folder of the path; the old file is replaced only when the whole new one was
// written, so a failed save keeps the previous folders; errno then holds the reason.
bool SaveSearchPaths(const tqSearchPath& path, const char* fileName);
