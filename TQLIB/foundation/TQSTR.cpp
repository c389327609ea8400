#include "TQLIB/foundation/TQSTR.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace tq {

TQSTR::TQSTR(int n)
{
    char scratch[128];
    std::snprintf(scratch, sizeof scratch, "%d", n);
    Set(scratch);
}

TQSTR& TQSTR::Set(const char* s) { return Set(s, s ? std::strlen(s) : 0); }

TQSTR& TQSTR::Set(const char* s, size_t n)
{
    const size_t count = s ? strnlen(s, n) : 0;
    // s may point into this string's own text, which Clear releases: copy it first.
    if (count && text && s >= text && s <= text + length) {
        TQSTR copy;
        copy.Set(s, count);
        return Set(copy.text, count);
    }
    // A text the list cannot hold is out of memory, as for any list.
    if (count >= static_cast<size_t>(INT_MAX))
        throw std::bad_alloc();
    Clear();
    length = static_cast<int>(count);
    if (length > 0) {
        Reserve(length + 1);
        std::memcpy(text, s, count);
        text[length] = 0;
    }
    return *this;
}

void TQSTR::Clear()
{
    if (length > 0)
        buffer.SetNum(0);
    length = 0;
    text = nullptr;
}

char* TQSTR::Reserve(int n)
{
    buffer.SetNum(n);
    text = n > 0 ? &buffer[0] : nullptr;
    return text;
}

TQSTR& TQSTR::operator+=(const TQSTR& other)
{
    if (other.length == 0)
        return *this;
    if (&other == this) {
        const TQSTR copy(other);
        return *this += copy;
    }
    const int joined = length + other.length;
    Reserve(joined + 1);
    std::memcpy(text + length, other.text, static_cast<size_t>(other.length) + 1);
    length = joined;
    return *this;
}

TQSTR& TQSTR::Format(const char* format, ...)
{
    if (!format) {
        Clear();
        return *this;
    }
    // Longer texts are cut at 511 characters and their terminator.
    auto scratch = std::make_unique<char[]>(512);
    va_list args;
    va_start(args, format);
    std::vsnprintf(scratch.get(), 512, format, args);
    va_end(args);
    return Set(scratch.get());
}

int TQSTR::Compare(const TQSTR& other, int flag) const
{
    // The empty string compares as "".
    const char* a = Safe();
    const char* b = other.Safe();
    if (flag)
        return std::strcmp(a, b);
    for (;; ++a, ++b) {
        const int ca = std::toupper(static_cast<unsigned char>(*a)) & 0xFF;
        const int cb = std::toupper(static_cast<unsigned char>(*b)) & 0xFF;
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

} // namespace tq
