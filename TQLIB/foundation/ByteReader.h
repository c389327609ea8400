#pragma once
// ByteReader: a bounded little-endian cursor over a file image in memory. Every read either
// succeeds whole or fails without moving the cursor, so a reader of untrusted bytes checks
// bounds here and nowhere else. All offset and count arithmetic is done in 64 bits.
#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
public:
    const unsigned char* data = nullptr;
    size_t pos = 0;
    size_t end = 0;

    ByteReader() = default;
    ByteReader(const void* bytes, size_t size)
        : data(static_cast<const unsigned char*>(bytes)), end(bytes ? size : 0) {}

    size_t Left() const { return end - pos; }
    const unsigned char* Here() const { return data + pos; }

    // True when n more bytes lie before the end; n may be any 64-bit count.
    bool Has(uint64_t n) const { return n <= Left(); }

    bool Skip(uint64_t n)
    {
        if (!Has(n))
            return false;
        pos += static_cast<size_t>(n);
        return true;
    }

    bool U8(uint8_t& v)
    {
        if (!Has(1))
            return false;
        v = data[pos++];
        return true;
    }
    bool U16(uint16_t& v)
    {
        if (!Has(2))
            return false;
        v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        return true;
    }
    bool I16(int16_t& v)
    {
        uint16_t u;
        if (!U16(u))
            return false;
        v = static_cast<int16_t>(u);
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (!Has(4))
            return false;
        v = LoadU32(data + pos);
        pos += 4;
        return true;
    }
    bool I32(int32_t& v)
    {
        uint32_t u;
        if (!U32(u))
            return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool F32(float& v)
    {
        uint32_t u;
        if (!U32(u))
            return false;
        std::memcpy(&v, &u, 4);
        return true;
    }

    // Copies n bytes out (the host is little-endian, as the formats are).
    bool Bytes(void* out, uint64_t n)
    {
        if (!Has(n))
            return false;
        if (n)
            std::memcpy(out, data + pos, static_cast<size_t>(n));
        pos += static_cast<size_t>(n);
        return true;
    }

    // A NUL-terminated name: on success *text points at it inside the image, *length is its
    // length and the cursor is past the NUL. Fails (cursor unmoved) when no NUL lies before
    // the end.
    bool Name(const char*& text, size_t& length)
    {
        const void* nul = std::memchr(data + pos, 0, Left());
        if (!nul)
            return false;
        text = reinterpret_cast<const char*>(data + pos);
        length = static_cast<size_t>(static_cast<const unsigned char*>(nul) - (data + pos));
        pos += length + 1;
        return true;
    }

    // A NUL-terminated name, or, when no NUL lies before the end, the bytes up to the end
    // (the cursor then stands at the end). Never fails.
    void NameToEnd(const char*& text, size_t& length)
    {
        if (Name(text, length))
            return;
        text = reinterpret_cast<const char*>(data + pos);
        length = Left();
        pos = end;
    }

    // The same cursor, limited to end (never past this one's end): a chunk's reader.
    ByteReader Until(size_t limit) const
    {
        ByteReader r = *this;
        r.end = limit < end ? limit : end;
        return r;
    }

    static uint32_t LoadU32(const unsigned char* p)
    {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
};
