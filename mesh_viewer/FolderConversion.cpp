/*
 * Loads the *.3DS files of one folder in turn and saves each as a model file in another. A failed
 * load or save is counted and the loop goes on, so one bad file does not stop the batch.
 */
#include "mesh_viewer/FolderConversion.h"

#include "TQLIB/model/tqModelFile.h"
#include "mesh_viewer/MessageText.h"
#include "platform/FileSystem.h"

#include <memory>

std::string ConvertedName(const std::string& fileName)
{
    // The subtraction below would wrap around for a shorter name, so "ab" becomes "abMDQ" while
    // "box.3ds" becomes "box.MDQ".
    if (fileName.size() < 3)
        return fileName + "MDQ";
    return fileName.substr(0, fileName.size() - 3) + "MDQ";
}

ConversionCount ConvertFolder(const std::string& source, const std::string& target, const ConversionPrinter& print)
{
    ConversionCount count;
    for (const std::string& name : ListFolder(source.c_str(), "*.3DS")) {
        print(FormatMessageText("Convert: %s", name.c_str()));
        const std::string path = source + name;
        bool read = false;
        // Owned per pass, so each group is freed before the next file loads.
        std::unique_ptr<tqGroup> group(LoadModel(path.c_str(), &read));
        if (!group) {
            ++count.unread;
            // A file that could not be read has had its not-found report.
            if (read)
                print(FormatMessageText("Error Loading: %s", path.c_str()));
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
