#include "mesh_viewer/SearchPathSettings.h"

#include "platform/FileSystem.h"

#include <charconv>
#include <cstring>

std::string SettingsFileIn(const std::string& startFolder)
{
    // An unknown start folder (the current one could not be read) leaves the name relative
    // to the current folder, never the root's.
    if (startFolder.empty())
        return "Facetta.ini";
    std::string path = startFolder;
    if (path.back() != '/' && path.back() != '\\')
        path += '/';
    return path + "Facetta.ini";
}

long ParseFolderCount(const char* text)
{
    if (!text)
        return 0;
    // The C locale's white space, which is what atol skips.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        ++text;
    unsigned long magnitude = 0;
    const char* end = text + std::strlen(text);
    auto [next, error] = std::from_chars(text, end, magnitude);
    if (error != std::errc() || next == text || magnitude > 0x7fffffffUL)
        return 0;
    return negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
}

bool ReadSearchPaths(const std::string& path, tqSearchPath& paths)
{
    tqFile file;
    // Only a missing or empty file holds nothing that a later write could lose.
    if (!file.Load(path.c_str()))
        return IsMissingOrEmpty(path.c_str());
    // The loaded bytes carry a hidden zero after them, so the scans stop inside the buffer.
    ReadSearchPathsText(file.cursor, paths);
    return true;
}

void ReadSearchPathsText(char* text, tqSearchPath& paths)
{
    char* cursor = text;
    const long count = ParseFolderCount(cursor);
    NextLine(&cursor);
    for (long i = 0; i < count; ++i) {
        char* line = NextLine(&cursor);
        if (!line)
            break;
        paths.AddDirOf(line);
    }
}

std::string SearchPathsText(const tqSearchPath& paths)
{
    std::string lines;
    int count = 0;
    for (int i = 0; i < paths.folders.num; ++i) {
        const TQSTR* folder = paths.folders.element[i];
        if (!folder)
            continue;
        lines.append(folder->Safe(), static_cast<size_t>(folder->length));
        lines += "\r\n";
        ++count;
    }
    return std::to_string(count) + "\r\n" + lines;
}

bool WriteSearchPaths(const std::string& path, const tqSearchPath& paths)
{
    const std::string text = SearchPathsText(paths);
    return WriteFileReplacing(path.c_str(), text.data(), text.size());
}
