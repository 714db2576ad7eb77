// SPDX-License-Identifier: GPL-3.0-or-later
// The few C library calls of glibc the portable sources use, in the
// Windows build: force-included there (-include), never in the Linux build.
#pragma once
#if defined(_WIN32) && defined(__cplusplus)
// MinGW's localtime_r and gmtime_r.
#define _POSIX_THREAD_SAFE_FUNCTIONS 200112L
#include <malloc.h>
#include <string.h>
#include <time.h>

// Hands the heap's free memory back to the system, as glibc's does.
inline int malloc_trim(size_t) { return _heapmin() == 0; }

inline void* memmem(const void* hay, size_t n, const void* needle, size_t m) {
    if (m == 0) return const_cast<void*>(hay);
    const unsigned char* h = static_cast<const unsigned char*>(hay);
    const unsigned char* e = static_cast<const unsigned char*>(needle);
    for (size_t i = 0; m <= n && i <= n - m; ++i) {
        const void* at = memchr(h + i, e[0], n - m - i + 1);
        if (!at) return nullptr;
        i = static_cast<size_t>(static_cast<const unsigned char*>(at) - h);
        if (memcmp(h + i, e, m) == 0) return const_cast<unsigned char*>(h + i);
    }
    return nullptr;
}

#endif
