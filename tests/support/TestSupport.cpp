/*
 * Gives tests control of their surroundings: message boxes are answered and recorded, and a
 * private folder exists, for as long as an object lives, while small helpers read and build exact
 * bytes. Recorders must end in reverse order, since each puts back the handler it found.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

MessageBoxRecorder::MessageBoxRecorder(int answer)
{
    // The handler captures this, so the recorder must stay at its address while installed.
    previous = SetMessageBoxHandler([this, answer](const char* text, const char* caption, unsigned type) {
        boxes.push_back({text, caption, type});
        return answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHandler(previous); }

TempFolder::TempFolder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "tqtest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl then holds the real name.
    if (!mkdtemp(tmpl.data()))
        std::abort();
    root = tmpl;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path p = root / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string SolidTarga(int w, int h, unsigned char b, unsigned char g, unsigned char r)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(w);
    bytes[14] = static_cast<char>(h);
    bytes[16] = 24;
    for (int i = 0; i < w * h; ++i)
        bytes += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    return bytes;
}
