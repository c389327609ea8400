/*
 * Splits a list line into fields in place, reads and checks their text, and appends fields in the
 * same syntax to an output string.
 */
#include "character_viewer/ListFields.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char* NextField(char** position)
{
    char* start = *position;
    char* comma = std::strchr(start, ',');
    if (comma) {
        *comma = 0;
        *position = comma + 1;
        return start;
    }
    // The last field has no comma. The position moves to the terminating zero, so further calls
    // return "": "25\r" gives "25", then "".
    char* end = start + std::strlen(start);
    *position = end;
    if (end > start && end[-1] == '\r')
        end[-1] = 0;
    return start;
}

// Has to run before NextField cuts the commas away. Both "1,2,\r" and "1,2" count as 2.
int CountFieldsLeft(const char* position)
{
    int count = 0;
    const char* last = position;
    for (const char* p = position; *p; ++p) {
        if (*p == ',') {
            ++count;
            last = p + 1;
        }
    }
    if (*last && std::strcmp(last, "\r") != 0)
        ++count;
    return count;
}

int32_t ReadDecimal(const char* text)
{
    if (!text)
        return 0;
    // strtoll itself stops at the 64-bit limits, so even longer digit strings reach the clamps
    // below with the right sign.
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

FieldFault OneFieldFault(const char* text, bool startsLine)
{
    if (!text)
        return FieldFault::None;
    // The first fault found is the one reported: "//a,b" at the start of a line gives Comma.
    if (std::strchr(text, ','))
        return FieldFault::Comma;
    if (std::strpbrk(text, "\r\n"))
        return FieldFault::LineBreak;
    if (startsLine && text[0] == '/' && text[1] == '/')
        return FieldFault::CommentMark;
    return FieldFault::None;
}

void WriteTextField(const TQSTR& text, std::string& out)
{
    if (text.length > 0)
        out.append(text.text, static_cast<size_t>(text.length));
    out += ',';
}

void WriteIntField(int32_t n, std::string& out)
{
    char buffer[128];
    const int length = std::snprintf(buffer, sizeof buffer, "%d,", n);
    out.append(buffer, static_cast<size_t>(length));
}
