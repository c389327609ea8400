#include "mesh_viewer/FolderConversion.h"

#include "TQLIB/model/tqModelFile.h"
#include "mesh_viewer/MessageText.h"
#include "platform/FileSystem.h"

#include <memory>

std::string ConvertedName(const std::string& fileName)
{
    if (fileName.size() < 3)
        return fileName + "MDQ";
    return fileName.substr(0, fileName.size() - 3) + "MDQ";
}

ConversionCount ConvertFolder(const std::string& source, const std::string& target, const ConversionPrinter& print)
{
    ConversionCount count;
    for (const std::string& name : ListFolder(source.c_str(), "*.3DS")) {
        print(FormatMessageText("Convert: %s", name.c_str()));
        std::unique_ptr<tqGroup> group(LoadModel((source + name).c_str()));
        if (!group) {
            ++count.unread;
            continue;
        }
        const std::string out = target + ConvertedName(name);
        if (group->Save(out.c_str())) {
            ++count.converted;
        } else {
            ++count.unwritten;
            print(FormatMessageText("Error:Saving %s Failed", out.c_str()));
        }
    }
    return count;
}
