// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/yedek.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <tuple>
#include <utility>

#include "platform/dosya.h"
#include "store/depo.h"
#include "store/dosya.h"

namespace store {
namespace fs = std::filesystem;
namespace {

bool digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "2024-03-05"
bool is_date(std::string_view s) {
    return s.size() == 10 && s[4] == '-' && s[7] == '-' && digits(s.substr(0, 4)) &&
           digits(s.substr(5, 2)) && digits(s.substr(8, 2));
}

std::string date_text(const std::tm& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buf;
}

std::string time_text(const std::tm& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

// Links fail so where the file system cannot link at all, or not across the
// two folders; a copy serves there.
bool copy_instead(const platform::Hata& h) {
    return h.tur == platform::Tur::baska_aygit || h.tur == platform::Tur::desteklenmiyor;
}

// The first bytes of a file, at most n; empty when it cannot be read.
std::string head(const fs::path& p, std::size_t n) {
    platform::Dosya fd;
    platform::Acma a;
    a.baglanti_izlenmez = true;
    if (platform::ac(p, a, fd)) return "";
    std::string out(n, '\0');
    std::size_t r = 0;
    if (platform::oku(fd, out.data(), n, r)) r = 0;
    out.resize(r);
    return out;
}

// Is the entry at yol a backup of a register like eski: a regular file, not
// empty, whose first line is the header row or eski's own first line? Anything
// else (a folder, a link, a planted file) is not the day's backup.
bool is_backup_of(const fs::path& yol, const fs::path& eski) {
    platform::Durum st;
    if (platform::durum(yol, st, false) || st.tur != platform::DosyaTuru::normal || st.boyut == 0)
        return false;
    const std::string& baslik = baslik_satiri();
    std::string h = head(yol, 4096);
    if (h.compare(0, baslik.size(), baslik) == 0) return true;
    std::string e = head(eski, 4096);
    std::size_t end = e.find('\n');
    return end != std::string::npos && h.compare(0, end + 1, e, 0, end + 1) == 0;
}

bool regular(const fs::directory_entry& e) {
    std::error_code ec;
    return e.symlink_status(ec).type() == fs::file_type::regular;
}

// The failure's text for the log and the box: the file system library's
// own (English) text made ours.
std::string metin(const std::exception& e) {
    if (auto* f = dynamic_cast<const fs::filesystem_error*>(&e))
        return sistem_mesaji(f->code().value(), f->path1());
    return e.what();
}

}  // namespace

std::tm yerel_zaman() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

Yedekleme::Yedekleme(fs::path kayit_dosyasi, fs::path klasor)
    : KAYIT(std::move(kayit_dosyasi)), KLASOR(std::move(klasor)) {}

void Yedekleme::hata(std::string_view e) {
    if (!uyarildi_ && uyari_.empty()) uyari_ = e;
    // Nothing may stop the change over its backup, not even the log.
    try {
        hata_logla(YEDEK_TAGI, e);
    } catch (const LogHatasi&) {
    }
}

std::string Yedekleme::uyari_al() {
    if (uyarildi_ || uyari_.empty()) return "";
    uyarildi_ = true;
    return std::exchange(uyari_, {});
}

void Yedekleme::degistirmeden_once(const fs::path& eski, Degisiklik d) {
    yeni_yapilanlar_.clear();
    try {
        const std::string ad = KAYIT.stem().string() + "-";
        const std::tm simdi = saat();
        const std::string gun = date_text(simdi);
        yedekle(eski, ad + gun, false);
        if (d == Degisiklik::toplu) yedekle(eski, ad + gun + "-" + time_text(simdi), true);
        // On disk before the register is replaced.
        if (!yeni_yapilanlar_.empty())
            if (auto h = platform::klasor_esitle(KLASOR)) hata(sistem_mesaji(h->kod, KLASOR));
    } catch (const std::exception& e) {
        hata(metin(e));
    }
}

void Yedekleme::yedekle(const fs::path& eski, const std::string& ad, bool sonek) {
    platform::Durum st;
    if (auto h = platform::durum(eski, st)) return hata(sistem_mesaji(h->kod, eski));
    const unsigned mode = st.izinler;
    // The folder may be entered and read by whoever may read the register.
    if (auto h = platform::klasor_olustur(KLASOR, 0700); !h) {
        if (auto h2 = platform::izinleri_ver(KLASOR, (mode & 0777) | ((mode & 0444) >> 2) | 0700))
            return hata(sistem_mesaji(h2->kod, KLASOR));
    } else if (h->tur != platform::Tur::var) {
        return hata(sistem_mesaji(h->kod, KLASOR));
    }
    const std::string ext = KAYIT.extension().string();
    for (unsigned n = 1;; ++n) {
        const fs::path yol = KLASOR / (n == 1 ? ad + ext : ad + "-" + std::to_string(n) + ext);
        platform::Sonuc h = platform::bagla(eski, yol);
        if (h && copy_instead(*h)) {
            // Written beside and linked into place: a kill leaves the whole
            // copy or none; never over another backup.
            try {
                guvenli_yaz(yol, dosyayi_oku(eski), Yazma::olustur, mode);
                h.reset();
            } catch (const KaliciOlmayabilirHatasi& e) {
                yeni_yapilanlar_.push_back(yol);  // made, if perhaps not on disk yet
                return hata(e.what());
            } catch (const DosyaHatasi& e) {
                if (platform::kod_turu(e.hata_kodu) != platform::Tur::var) return hata(e.what());
                h = platform::Hata{platform::Tur::var, platform::kod::var};
            }
        }
        if (!h) {
            yeni_yapilanlar_.push_back(yol);
            return;
        }
        if (h->tur != platform::Tur::var) return hata(sistem_mesaji(h->kod, yol));
        if (!sonek && is_backup_of(yol, eski)) return;  // the day's backup is there already
        if (n >= 999) return hata("yedek için boş ad bulunamadı: '" + yol.string() + "'");
    }
}

void Yedekleme::yazilamadi() {
    for (const auto& p : yeni_yapilanlar_) (void)platform::sil(p);
    yeni_yapilanlar_.clear();
}

void Yedekleme::yazildi() {
    const std::vector<fs::path> yeni = std::move(yeni_yapilanlar_);
    yeni_yapilanlar_.clear();
    try {
        const std::tm simdi = saat();
        const std::string ad = KAYIT.stem().string() + "-";
        // A name's time stamp: "2024-03-05" or "2024-03-05-143000".
        const std::string gun = date_text(simdi), an = gun + "-" + time_text(simdi);
        bool ileride = false;
        for (auto [adlar, sinir, uzunluk] :
             {std::tuple{gunluk_yedekler(), GUNLUK_YEDEK_SINIRI, std::size_t(10)},
              std::tuple{toplu_yedekler(), TOPLU_YEDEK_SINIRI, std::size_t(17)}}) {
            std::vector<std::string> gecmis;
            for (auto& n : adlar) {
                if (n.compare(ad.size(), uzunluk, uzunluk == 10 ? gun : an) > 0)
                    ileride = true;  // kept, and not counted
                else
                    gecmis.push_back(n);
            }
            std::size_t fazla = gecmis.size() > sinir ? gecmis.size() - sinir : 0;
            for (std::size_t i = 0; i < gecmis.size() && fazla > 0; ++i) {
                const fs::path p = KLASOR / gecmis[i];
                if (std::find(yeni.begin(), yeni.end(), p) != yeni.end()) continue;
                --fazla;
                if (auto h = platform::sil(p); h && h->tur != platform::Tur::yok)
                    hata(sistem_mesaji(h->kod, p));
            }
        }
        if (ileride && !saat_yazildi_) {
            saat_yazildi_ = true;
            try {
                hata_logla(YEDEK_TAGI, "bilgisayarın saati yanlış görünüyor: bugünden (" + gun +
                                           ") sonraki tarihli yedekler var, silinmeden "
                                           "saklanıyor: '" +
                                           KLASOR.string() + "'");
            } catch (const LogHatasi&) {
            }
        }
    } catch (const std::exception& e) {
        hata(metin(e));
    }
}

std::vector<std::string> Yedekleme::gunluk_yedekler() const {
    const std::string ad = KAYIT.stem().string() + "-", ext = KAYIT.extension().string();
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(KLASOR, ec)) return out;
    // Sorted by their date, then by the number another name got.
    std::vector<std::pair<std::pair<std::string, unsigned long>, std::string>> found;
    for (const auto& e : fs::directory_iterator(KLASOR)) {
        if (!regular(e)) continue;  // a folder or a link named so is no backup
        std::string n = e.path().filename().string();
        if (n.size() < ad.size() + 10 + ext.size() || n.compare(0, ad.size(), ad) != 0 ||
            n.compare(n.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        std::string_view rest(n);
        rest = rest.substr(ad.size(), rest.size() - ad.size() - ext.size());
        std::string_view date = rest.substr(0, 10), tail = rest.substr(10);
        if (!is_date(date)) continue;
        unsigned long nr = 1;
        if (!tail.empty()) {
            if (tail[0] != '-' || tail.size() > 4 || !digits(tail.substr(1)) || tail[1] == '0')
                continue;
            nr = std::stoul(std::string(tail.substr(1)));
            if (nr < 2) continue;  // the first has no number
        }
        found.push_back({{std::string(date), nr}, std::move(n)});
    }
    std::sort(found.begin(), found.end());
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

std::vector<std::string> Yedekleme::toplu_yedekler() const {
    const std::string ad = KAYIT.stem().string() + "-", ext = KAYIT.extension().string();
    // Sorted by their time, then by the number a same-second one got.
    std::vector<std::pair<std::pair<std::string, unsigned long>, std::string>> found;
    std::error_code ec;
    if (!fs::is_directory(KLASOR, ec)) return {};
    for (const auto& e : fs::directory_iterator(KLASOR)) {
        if (!regular(e)) continue;
        std::string n = e.path().filename().string();
        if (n.size() < ad.size() + 17 + ext.size() || n.compare(0, ad.size(), ad) != 0 ||
            n.compare(n.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        std::string_view rest(n);
        rest = rest.substr(ad.size(), rest.size() - ad.size() - ext.size());
        std::string_view stamp = rest.substr(0, 17), tail = rest.substr(17);
        if (!is_date(stamp.substr(0, 10)) || stamp[10] != '-' || !digits(stamp.substr(11)))
            continue;
        unsigned long nr = 1;
        if (!tail.empty()) {
            if (tail[0] != '-' || !digits(tail.substr(1)) || tail[1] == '0' || tail.size() > 10)
                continue;
            nr = std::stoul(std::string(tail.substr(1)));
        }
        found.push_back({{std::string(stamp), nr}, std::move(n)});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

void Yedekleme::yarim_kalanlari_temizle() {
    // A kill between a backup's link and the rename leaves the backup as a
    // second name of the register: it gets a file of its own, or a later
    // copy over the register would change it too.
    platform::Durum reg;
    if (!platform::durum(KAYIT, reg) && reg.ad_sayisi > 1) {
        try {
            std::vector<std::string> adlar = gunluk_yedekler(), toplu = toplu_yedekler();
            adlar.insert(adlar.end(), toplu.begin(), toplu.end());
            for (const auto& ad : adlar) {
                const fs::path p = KLASOR / ad;
                platform::Durum st;
                if (!platform::durum(p, st) && st.aygit == reg.aygit && st.inode == reg.inode)
                    guvenli_yaz(p, dosyayi_oku(p), Yazma::degistir);
            }
        } catch (const std::exception& e) {
            hata(metin(e));
        }
    }

    const std::string prefix = "." + KAYIT.stem().string() + "-";
    const std::string mark = gecici_onek("x").substr(2);  // ".yaziliyor-"
    std::error_code ec;
    for (fs::directory_iterator it(KLASOR, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (n.size() > prefix.size() + mark.size() + 6 &&
            n.compare(0, prefix.size(), prefix) == 0 &&
            n.compare(n.size() - 6 - mark.size(), mark.size(), mark) == 0)
            fs::remove(it->path(), ec);
    }
}

}  // namespace store
