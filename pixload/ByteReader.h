#pragma once
// A bounded little-endian cursor over a file image: every read checks the remaining bytes
// first, and once a read would pass the end the reader stays failed and yields zeros.
#include <cstddef>
#include <cstdint>

class ByteReader {
public:
    ByteReader(const unsigned char* data, size_t size) : begin(data), end(data + size), at(data) {}

    bool Failed() const { return failed; }
    size_t Offset() const { return static_cast<size_t>(at - begin); }
    size_t Remaining() const { return static_cast<size_t>(end - at); }
    const unsigned char* Here() const { return at; }

    // Moves to an absolute offset; fails past the end.
    bool Seek(uint64_t offset) {
        if (failed || offset > static_cast<uint64_t>(end - begin)) return Fail();
        at = begin + offset;
        return true;
    }
    bool Skip(uint64_t count) { return Seek(Offset() + count); }
    bool Has(uint64_t count) const { return !failed && count <= Remaining(); }

    uint8_t U8() { return Has(1) ? *at++ : (Fail(), 0); }
    uint16_t U16() {
        if (!Has(2)) return Fail(), 0;
        uint16_t v = static_cast<uint16_t>(at[0] | at[1] << 8);
        at += 2;
        return v;
    }
    uint32_t U32() {
        if (!Has(4)) return Fail(), 0;
        uint32_t v = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                     static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
        at += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }

private:
    bool Fail() {
        failed = true;
        at = end;
        return false;
    }

    const unsigned char* begin;
    const unsigned char* end;
    const unsigned char* at;
    bool failed = false;
};
