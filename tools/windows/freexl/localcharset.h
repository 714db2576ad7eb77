// SPDX-License-Identifier: GPL-3.0-or-later
// FreeXL includes this beside iconv.h on Windows and uses nothing of it.
#pragma once
