#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the import benchmark's tables: N rows (20,000 unless told) of the
register's ten columns plus an ID, as .xlsx (python3-openpyxl), .xls
(LibreOffice headless, from that .xlsx) and .csv, all of the same rows.

    /usr/bin/python3 make_bench_files.py OUTDIR [N]
"""

import csv
import datetime
import os
import random
import shutil
import subprocess
import sys
import tempfile

import openpyxl

HEADERS = ["ID", "Öğrenci No", "Adı Soyadı", "Sınıf", "Tarih", "Olay Tipi",
           "Açıklama", "İşlem", "1. Uyarı", "2. Uyarı", "3. Uyarı"]
NAMES = ["Ali", "Ayşe", "Mehmet", "Zeynep", "Elif", "Mustafa", "Çağla", "İsmail", "Şule", "Öykü"]
SURNAMES = ["Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Öztürk", "Aydın", "Güneş"]
TYPES = ["GEÇ GELME", "KILIK-KIYAFET", "DERS DÜZENİNİ BOZMA", "KAVGA", "DİĞER"]
ACTIONS = ["SÖZLÜ UYARI", "VELİ GÖRÜŞMESİ", "DİSİPLİN KURULU", "REHBERLİK", "DİĞER: not"]


def rows(n):
    rnd = random.Random(5)
    start = datetime.date(2023, 9, 11)
    for i in range(n):
        yield [
            f"b-{i}",
            rnd.randint(100, 99999),
            f"{rnd.choice(NAMES)} {rnd.choice(SURNAMES)}",
            f"{rnd.randint(9, 12)}-{rnd.choice('ABCDEF')}",
            start + datetime.timedelta(days=rnd.randint(0, 270)),
            rnd.choice(TYPES),
            "Öğretmenin notu: " + " ".join(rnd.choice(SURNAMES) for _ in range(rnd.randint(1, 8))),
            rnd.choice(ACTIONS),
            rnd.choice([1, None]),
            rnd.choice([1, None, None]),
            rnd.choice([1, None, None, None]),
        ]


def main():
    out = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    os.makedirs(out, exist_ok=True)
    xlsx = os.path.join(out, "tablo.xlsx")
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet("Kayıtlar")
    ws.append(HEADERS)
    for r in rows(n):
        ws.append(r)
    wb.save(xlsx)

    with open(os.path.join(out, "tablo.csv"), "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\r\n")
        w.writerow(HEADERS)
        for r in rows(n):
            w.writerow(["" if v is None else v.strftime("%d-%m-%Y") if isinstance(v, datetime.date)
                        else v for v in r])

    profile = tempfile.mkdtemp(prefix="lo_profile")
    try:
        subprocess.run(["soffice", "-env:UserInstallation=file://" + profile, "--headless",
                        "--convert-to", "xls", "--outdir", out, xlsx],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
