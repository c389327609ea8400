#include "TQLIB/foundation/tqSearchPath.h"

#include "platform/FileSystem.h"

#include <cstring>

const char* tqSearchPath::AddFolder(const char* folder, size_t length)
{
    TQSTR* stored = new TQSTR;
    stored->Set(folder, length);
    for (int i = 0; i < folders.num; ++i) {
        if (folders[i] && *folders[i] == *stored) {
            delete stored;
            return nullptr;
        }
    }
    folders.Add(stored);
    return stored->c_str();
}

const char* tqSearchPath::AddDirOf(const char* text)
{
    if (!text)
        return nullptr;
    const char* last = nullptr;
    for (const char* p = text; *p; ++p)
        if (*p == '/' || *p == '\\')
            last = p;
    if (!last)
        return nullptr;
    return AddFolder(text, static_cast<size_t>(last - text) + 1);
}

char* tqSearchPath::AddFullPathOf(const char* name)
{
    result.clear();
    if (!FullPathName(name, result)) {
        result.clear();
        return nullptr;
    }
    const size_t sep = result.rfind('/');
    AddFolder(result.data(), sep + 1);
    return result.data() + sep + 1;
}

const char* tqSearchPath::Find(const char* name)
{
    result.clear();
    if (!name || !*name)
        return nullptr;
    auto opens = [](const std::string& path) {
        FILE* f = OpenFile(path.c_str(), "rb");
        if (!f)
            return false;
        std::fclose(f);
        return true;
    };
    if (opens(name)) {
        result = name;
        return result.c_str();
    }
    for (int i = 0; i < folders.num; ++i) {
        if (!folders[i])
            continue;
        std::string candidate = folders[i]->Safe();
        candidate += name;
        if (opens(candidate)) {
            result = candidate;
            return result.c_str();
        }
    }
    return nullptr;
}

void tqSearchPath::Clear()
{
    for (int i = 0; i < folders.num; ++i)
        delete folders[i];
    folders.Clear();
}

void tqSearchPath::Remove(int index)
{
    if (index < 0 || index >= folders.num)
        return;
    TQSTR* folder = folders[index];
    folders.RemoveAt(index);
    delete folder;
}

tqFile* OpenFileOnPath(const char* name)
{
    if (!name)
        return nullptr;
    const char* found = gSearchPath.Find(name);
    tqFile* file = new tqFile;
    if (!found || !file->Load(found)) {
        delete file;
        ReportFileNotFound(name);
        return nullptr;
    }
    return file;
}
