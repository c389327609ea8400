#pragma once
// The entry points of the image library libPixload.so. Each takes the whole file image and
// its size in bytes, writes width, height and components (1, 3 or 4) and returns tightly
// packed rows, top row of the picture first; null when the data does not decode. The block
// belongs to the caller, who gives it back through _FreeImage.
#ifdef __cplusplus
extern "C" {
#endif

unsigned char* _LoadBMP(const unsigned char* data, int size, int* width, int* height, int* components);
unsigned char* _LoadTGA(const unsigned char* data, int size, int* width, int* height, int* components);
unsigned char* _LoadJPG(const unsigned char* data, int size, int* width, int* height, int* components);
void _FreeImage(unsigned char* pixels);

typedef unsigned char* (*PixloadDecodeFn)(const unsigned char*, int, int*, int*, int*);
typedef void (*PixloadFreeFn)(unsigned char*);

#ifdef __cplusplus
}
#endif

#define PIXLOAD_LIBRARY_NAME "libPixload.so"
