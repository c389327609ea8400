#pragma once
// Helpers shared by the test programs: recorded message boxes and not-found reports,
// and temporary folders.
#include "platform/MessageBox.h"

#include <filesystem>
#include <string>
#include <vector>

// Every name that ReportFileNotFound was called with, in order.
extern std::vector<std::string> gNotFoundReports;

struct RecordedBox {
    std::string text;
    std::string caption;
    unsigned type;
};

// Records message boxes while it lives, answering each with `answer`.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    std::vector<RecordedBox> boxes;

private:
    MessageBoxHandler previous;
};

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return root; }
    // Writes a file below the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path root;
};

// Reads a whole file as bytes ("" when it cannot be read).
std::string ReadBytes(const std::filesystem::path& path);

// An uncompressed true-colour Targa of w x h pixels (below 256 each), all of one BGR colour.
std::string SolidTarga(int w, int h, unsigned char b, unsigned char g, unsigned char r);
