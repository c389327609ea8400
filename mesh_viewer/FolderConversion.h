#pragma once
// Batch conversion: every 3D Studio file of a folder becomes a model file of the same name,
// ending in "MDQ", in a target folder.
#include <functional>
#include <string>

// Status texts of the conversion, each ready for the message panel.
using ConversionPrinter = std::function<void(const std::string& text)>;

struct ConversionCount {
    int converted = 0;  // model files written
    int unread = 0;     // files that gave no group
    int unwritten = 0;  // groups whose model file could not be written
};

// The model file's name for a file name: its last three characters replaced by "MDQ".
std::string ConvertedName(const std::string& fileName);

// source and target are folders ending in their separator. Shows "Convert: %s" with the bare
// file name before each file is loaded, "Error Loading: %s" with the file's path when it was
// read but gave no group (one that could not be read has its not-found report), and
// "Error:Saving %s Failed" with the model file's path when it could not be written. A file
// that gives no group is passed over.
ConversionCount ConvertFolder(const std::string& source, const std::string& target, const ConversionPrinter& print);
