// SPDX-License-Identifier: GPL-3.0-or-later
// The part of iconv FreeXL uses, to UTF-8 only, over the system's code page
// conversion: MinGW has no iconv of its own.
#pragma once
#include <stddef.h>

typedef struct rd_iconv* iconv_t;
iconv_t iconv_open(const char* tocode, const char* fromcode);
size_t iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft);
int iconv_close(iconv_t cd);
