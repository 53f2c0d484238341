// memcpy and memset, which the compiler calls for copies and clears of
// whole records (there is no C library on the console). Plain byte loops:
// the game calls them only for a few small records per pass. Built with
// -fno-tree-loop-distribute-patterns so the loops do not become calls to
// themselves.
#include <stddef.h>

extern "C" {

void* memcpy(void* dst, const void* src, size_t n)
{
    unsigned char* d = static_cast<unsigned char*>(dst);
    const unsigned char* s = static_cast<const unsigned char*>(src);
    while (n--)
        *d++ = *s++;
    return dst;
}

void* memset(void* dst, int value, size_t n)
{
    unsigned char* d = static_cast<unsigned char*>(dst);
    while (n--)
        *d++ = static_cast<unsigned char>(value);
    return dst;
}

}
