#pragma once
// tq::TQSTR: an owned 8-bit text with its length and a case flag. The empty string holds no
// text at all (c_str() is null); every change moves the text into an array of exactly
// length + 1 characters. With the flag off (always, unless a caller sets it), == ignores case.
#include "TQLIB/List"

#include <cstddef>

namespace tq {

class TQSTR {
public:
    int length = 0;
    char* text = nullptr;
    char caseSensitive = 0;
    List<char> buffer;

    TQSTR() = default;
    TQSTR(const char* s) { Set(s); }
    TQSTR(const TQSTR& other) { Set(other); }
    explicit TQSTR(int n);
    ~TQSTR() { Clear(); }

    TQSTR& Set(const char* s);
    // The characters of s before its first zero, at most n of them: s need not be
    // terminated (a name at the end of a file image).
    TQSTR& Set(const char* s, size_t n);
    TQSTR& Set(const TQSTR& other) { return Set(other.text); }
    TQSTR& operator=(const char* s) { return Set(s); }
    TQSTR& operator=(const TQSTR& other) { return Set(other); }

    void Clear();
    char* Reserve(int n);
    TQSTR& operator+=(const TQSTR& other);
    TQSTR& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* c_str() const { return text; }
    // The text for C library calls that need one: "" for the empty string.
    const char* Safe() const { return text ? text : ""; }

    int Compare(const TQSTR& other, int flag) const;
    bool operator==(const TQSTR& other) const { return Compare(other, caseSensitive) == 0; }
};

} // namespace tq

using tq::TQSTR;
