/*
 * The search folders are read line by line into the path, and written back from one string built
 * in memory.
 */
#include "character_viewer/RigoraSettings.h"

#include "platform/FileSystem.h"

std::string SettingsFileName(const char* programFolder)
{
    std::string name = programFolder ? programFolder : "";
    name += "Rigora.ini";
    return name;
}

bool LoadSearchPaths(tqSearchPath& path, const char* fileName)
{
    tqFile file;
    // TForm1 does not save the settings at exit after a false result here.
    if (!file.Load(fileName))
        return IsMissingOrEmpty(fileName);
    char* cursor = file.cursor;
    while (char* line = NextLine(&cursor))
        path.AddDirOf(line);
    return true;
}

bool SaveSearchPaths(const tqSearchPath& path, const char* fileName)
{
    std::string text;
    for (int i = 0; i < path.folders.num; ++i) {
        const TQSTR* folder = path.folders.element[i];
        if (folder && folder->length > 0)
            text.append(folder->text, static_cast<size_t>(folder->length));
        // A null or empty folder still gets its line break, leaving a blank line.
        text += "\r\n";
    }
    return WriteFileReplacing(fileName, text.data(), text.size());
}
