/* An image library whose decoders return what the image asks: the bytes "w h c" (text)
 * give a block of w*h*c bytes, or none when w*h*c is not positive; blocks given back are
 * counted. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int fakeBlocksOut = 0;

static unsigned char* Decode(const unsigned char* data, int size, int* w, int* h, int* c)
{
    char text[64];
    if (size <= 0 || size >= (int)sizeof text)
        return NULL;
    memcpy(text, data, (size_t)size);
    text[size] = 0;
    if (sscanf(text, "%d %d %d", w, h, c) != 3)
        return NULL;
    long long n = (long long)*w * *h * *c;
    unsigned char* block = malloc(n > 0 && n < 4096 ? (size_t)n : 1);
    if (!block)
        return NULL;
    memset(block, 0x80, n > 0 && n < 4096 ? (size_t)n : 1);
    ++fakeBlocksOut;
    return block;
}

unsigned char* _LoadBMP(const unsigned char* d, int s, int* w, int* h, int* c) { return Decode(d, s, w, h, c); }
unsigned char* _LoadTGA(const unsigned char* d, int s, int* w, int* h, int* c) { return Decode(d, s, w, h, c); }
unsigned char* _LoadJPG(const unsigned char* d, int s, int* w, int* h, int* c) { return Decode(d, s, w, h, c); }

void _FreeImage(unsigned char* pixels)
{
    if (pixels)
        --fakeBlocksOut;
    free(pixels);
}
