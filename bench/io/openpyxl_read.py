#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads every cell of a workbook with python3-openpyxl in read-only mode and
prints the seconds it took (wall clock and processor), for the import benchmark's comparison."""

import sys
import time

import openpyxl

t0 = time.perf_counter()
c0 = time.process_time()
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
ws = wb.worksheets[0]
n = 0
for row in ws.iter_rows(values_only=True):
    n += len(row)
wb.close()
print(f"{time.perf_counter() - t0:.6f} {time.process_time() - c0:.6f} {n}")
