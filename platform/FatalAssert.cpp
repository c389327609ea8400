/*
 * Turns a failed check into one line of text, reports it in two message boxes and ends the
 * process.
 */
#include "platform/FatalAssert.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <string>
#include <unistd.h>

void FatalAssertFailed(const char* expr, const char* file, int line)
{
    std::string text = "Assertion failed: ";
    text += expr;
    text += ", file ";
    text += file;
    text += ", line ";
    text += std::to_string(line);
    // Held in a local because both boxes borrow its characters.
    const std::string caption = ProgramFileName();
    MessageBox(text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    MessageBox("Abnormal program termination", caption.c_str(), MB_OK | MB_ICONERROR);
    _exit(3);
}
