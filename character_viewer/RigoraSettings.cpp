#include "character_viewer/RigoraSettings.h"

#include "platform/FileSystem.h"

#include <filesystem>

std::string SettingsFileName(const char* programFolder)
{
    std::string name = programFolder ? programFolder : "";
    name += "Rigora.ini";
    return name;
}

namespace {
// Whether a settings file that did not load holds anything: a missing or empty one does not.
bool HoldsUnreadSettings(const char* fileName)
{
    namespace fs = std::filesystem;
    const fs::path file = ResolveFileName(fileName);
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found)
        return false;
    return !fs::is_regular_file(status) || fs::file_size(file, error) != 0;
}
} // namespace

bool LoadSearchPaths(tqSearchPath& path, const char* fileName)
{
    tqFile file;
    if (!file.Load(fileName))
        return !HoldsUnreadSettings(fileName);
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
        text += "\r\n";
    }
    return WriteFileReplacing(fileName, text.data(), text.size());
}
