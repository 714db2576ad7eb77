// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconv.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

// Converts text from a system code page or UTF-16LE to UTF-8, with UTF-16 as the middle step.
// iconv_open resolves the source name to a code page number and keeps it in a heap descriptor;
// iconv reads it on each call, widens the input, then measures and writes the UTF-8; iconv_close
// frees it. No conversion state is kept between calls, and failures are told through errno.
struct rd_iconv {
    UINT code_page; // 1200: UTF-16LE, converted without a code page
};

static UINT code_page_of(const char* name) {
    if (strcmp(name, "ASCII") == 0) return 20127;
    if (strcmp(name, "UTF-16LE") == 0) return 1200;
    if (strcmp(name, "MacRoman") == 0) return 10000;
    // The digit test keeps other names from atoi: "CP1254" gives 1254, while "CPX" falls through
    // to 0, which iconv_open refuses.
    if (strncmp(name, "CP", 2) == 0 && name[2] >= '0' && name[2] <= '9')
        return (UINT)atoi(name + 2);
    return 0;
}

iconv_t iconv_open(const char* tocode, const char* fromcode) {
    UINT cp = code_page_of(fromcode);
    CPINFO info;
    // 1200 needs no lookup because iconv copies its units directly; another page must be known to
    // the system.
    if (strcmp(tocode, "UTF-8") != 0 || cp == 0 || (cp != 1200 && !GetCPInfo(cp, &info))) {
        errno = EINVAL;
        return (iconv_t)(-1);
    }
    iconv_t cd = malloc(sizeof *cd);
    if (!cd) {
        errno = ENOMEM;
        return (iconv_t)(-1);
    }
    cd->code_page = cp;
    return cd;
}

// Converts the whole input at once, as FreeXL asks: a byte the code page
// does not define (the system maps those of the single-byte pages to C1
// controls) is an invalid character, as with the C library's iconv.
size_t iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft) {
    if (!inbuf || !*inbuf || *inbytesleft == 0) return 0;
    // The Windows calls take int lengths, so the bound keeps the cast below from overflowing.
    if (*inbytesleft > 0x3fffffff) {
        errno = E2BIG;
        return (size_t)(-1);
    }
    int in_len = (int)*inbytesleft;
    WCHAR* wide = NULL;
    int n;
    if (cd->code_page == 1200) {
        if (in_len % 2) {
            errno = EINVAL;
            return (size_t)(-1);
        }
        n = in_len / 2;
        wide = malloc((size_t)n * sizeof(WCHAR) + 1);
        if (!wide) {
            errno = ENOMEM;
            return (size_t)(-1);
        }
        memcpy(wide, *inbuf, (size_t)in_len);
    } else {
        n = MultiByteToWideChar(cd->code_page, MB_ERR_INVALID_CHARS, *inbuf, in_len, NULL, 0);
        if (n <= 0) {
            errno = EILSEQ;
            return (size_t)(-1);
        }
        wide = malloc((size_t)n * sizeof(WCHAR));
        if (!wide) {
            errno = ENOMEM;
            return (size_t)(-1);
        }
        MultiByteToWideChar(cd->code_page, MB_ERR_INVALID_CHARS, *inbuf, in_len, wide, n);
        CPINFO info;
        if (GetCPInfo(cd->code_page, &info) && info.MaxCharSize == 1) {
            for (int i = 0; i < n; ++i) {
                if (wide[i] >= 0x80 && wide[i] <= 0x9f) {
                    free(wide);
                    errno = EILSEQ;
                    return (size_t)(-1);
                }
            }
        }
    }
    // With no output buffer this only counts bytes: a lone "ş" gives 2. An unpaired surrogate
    // gives 0 and so ends in EILSEQ.
    int out_len = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, n, NULL, 0, NULL, NULL);
    if (out_len <= 0 && n > 0) {
        free(wide);
        errno = EILSEQ;
        return (size_t)(-1);
    }
    // Tested before anything is written, so on E2BIG the caller's pointers, counts and buffer are
    // unchanged.
    if ((size_t)out_len > *outbytesleft) {
        free(wide);
        errno = E2BIG;
        return (size_t)(-1);
    }
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, n, *outbuf, out_len, NULL, NULL);
    free(wide);
    *inbuf += *inbytesleft;
    *inbytesleft = 0;
    *outbuf += out_len;
    *outbytesleft -= (size_t)out_len;
    return 0;
}

int iconv_close(iconv_t cd) {
    free(cd);
    return 0;
}
