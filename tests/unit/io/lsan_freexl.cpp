// SPDX-License-Identifier: GPL-3.0-or-later
// FreeXL 1.0.6 keeps a few blocks of a damaged .xls that its open gave up
// on, even after freexl_close; the damaged-file test meets that on purpose.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfreexl.so\n"; }
