/*
 * Both overloads end in one vsnprintf into a stack buffer, so long text is cut, and a null format
 * or a formatting error gives empty text.
 */
#include "mesh_viewer/MessageText.h"

#include <cstdio>

std::string FormatMessageText(const char* format, va_list args)
{
    if (!format)
        return {};
    char buffer[kMessageCapacity];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0)
        return {};
    return buffer;
}

std::string FormatMessageText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatMessageText(format, args);
    va_end(args);
    return text;
}
