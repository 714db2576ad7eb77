// SPDX-License-Identifier: GPL-3.0-or-later
// Column names: normalisation and the resolution of the ten targets.
#include <gtest/gtest.h>

#include <algorithm>

#include "io/ice_aktarma.h"

namespace {

using io::Kaynak;
using io::KolonHaritasi;
using Strings = std::vector<std::string>;

struct NormalizeCase {
    std::string header, normalised;
};

TEST(Normalize, HeadersAsUsersWriteThem) {
    const NormalizeCase cases[] = {
        {"ÖĞRENCİ NO", "ogrencino"},
        {"Ogrenci No", "ogrencino"},
        {"ogrenci_no", "ogrencino"},
        {"Öğrenci No.", "ogrencino"},
        {"Ad Soyad", "adsoyad"},
        {"AD SOYAD", "adsoyad"},
        {"Adı_Soyadı", "adsoyad"},
        {"ADI SOYADI", "adisoyadi"},
        {"Adi Soyadi", "adisoyadi"},
        {"Sınıfı", "snf"},
        {"SINIF", "sinif"},
        {"Sinif", "sinif"},
        {"TARİH", "tarih"},
        {"TARIH", "tarih"},
        {"OLAY TİPİ", "olaytipi"},
        {"OLAY TIPI", "olaytipi"},
        {"olay_tipi", "olaytipi"},
        {"AÇIKLAMA", "aciklama"},
        {"Aciklama", "aciklama"},
        {"İŞLEM", "islem"},
        {"ISLEM", "islem"},
        {"işlem", "islem"},
        {"1.Uyarı", "1uyar"},
        {"1 Uyarı", "1uyar"},
        {"1. UYARI", "1uyari"},
        {"1 Uyari", "1uyari"},
        {"Ad-Soyad", "ad-soyad"},
        {"Ad", "ad"},
        {"Adı", "ad"},
        {"AD", "ad"},
        {"ADI", "adi"},
        {"Adi", "adi"},
        {"Soyad", "soyad"},
        {"Soyadı", "soyad"},
        {"SOYAD", "soyad"},
        {"SOYADI", "soyadi"},
        {"Soyadi", "soyadi"},
        // Unicode white space is trimmed; a no-break space inside becomes a
        // space and goes; a byte-order mark and other non-ASCII letters drop
        // out; full-width letters take their plain form; inner tabs stay.
        {"\u00A0\u2003Tarih\u3000", "tarih"},
        {"Öğrenci\u00A0No", "ogrencino"},
        {"\uFEFFÖğrenci No", "ogrencino"},
        {"Ｔａｒｉｈ", "tarih"},
        {"Olay\tTipi", "olay\ttipi"},
        {"Sınıf: 9/A", "snf:9/a"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(io::normalize(c.header), c.normalised) << c.header;
}

TEST(Normalize, DotlessIReadAsI) {
    const NormalizeCase cases[] = {
        {"Sınıf", "sinif"},          {"SINIF", "sinif"},          {"Sinif", "sinif"},
        {"Adı Soyadı", "adisoyadi"}, {"ADI SOYADI", "adisoyadi"}, {"Adi Soyadi", "adisoyadi"},
        {"Açıklama", "aciklama"},    {"AÇIKLAMA", "aciklama"},    {"1. Uyarı", "1uyari"},
        {"1. UYARI", "1uyari"},      {"İşlem", "islem"},          {"ISLEM", "islem"},
        {"Soyadı", "soyadi"},        {"Öğrenci No", "ogrencino"}, {"Işık_Lı", "isikli"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(io::normalize_noktasiz_i(c.header), c.normalised) << c.header;
}

TEST(Normalize, TargetNames) {
    const Strings expected{"ogrencino", "adsoyad", "snf",   "tarih", "olaytipi",
                           "acklama",   "islem",   "1uyar", "2uyar", "3uyar"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(io::normalize(io::GEREKLI_KOLONLAR[i]), expected[i]);
    // The schema's import names are its headings as the import normalises them.
    for (const store::KolonTanimi& k : store::KOLONLAR)
        EXPECT_EQ(k.ad, k.ice_aktarilir ? io::normalize(k.baslik) : "") << k.baslik;
}

// The source column of every target (-1 for nothing, -2 for a joined name).
std::vector<int> sources(const KolonHaritasi& h) {
    std::vector<int> out;
    for (const Kaynak& k : h.hedefler)
        out.push_back(k.tur == Kaynak::Tur::kolon      ? static_cast<int>(k.kolon)
                      : k.tur == Kaynak::Tur::birlesik ? -2
                                                       : -1);
    return out;
}

TEST(ColumnResolution, RegisterHeadersMatchDirectlyAndIdIsIgnored) {
    KolonHaritasi h =
        io::kolon_haritasi_coz({"ID", "Öğrenci No", "Adı Soyadı", "Sınıf", "Tarih", "Olay Tipi",
                                "Açıklama", "İşlem", "1. Uyarı", "2. Uyarı", "3. Uyarı"});
    EXPECT_EQ(sources(h), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(h.eksik_kolonlar.empty());
}

TEST(ColumnResolution, TurkishCapitalsResolveWithTheDotlessIReadAsI) {
    KolonHaritasi h =
        io::kolon_haritasi_coz({"ÖĞRENCİ NO", "ADI SOYADI", "SINIF", "TARİH", "OLAY TİPİ",
                                "AÇIKLAMA", "İŞLEM", "1. UYARI", "2. UYARI", "3. UYARI"});
    EXPECT_EQ(sources(h), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(h.eksik_kolonlar.empty());
    h = io::kolon_haritasi_coz({"Adi Soyadi", "Sinif", "Aciklama", "1 Uyari"});
    EXPECT_EQ(sources(h), (std::vector<int>{-1, 0, 1, -1, -1, 2, -1, 3, -1, -1}));
    // The box lists only what is still missing.
    EXPECT_EQ(h.eksik_kolonlar,
              (Strings{"Öğrenci No", "Tarih", "Olay Tipi", "İşlem", "2. Uyarı", "3. Uyarı"}));
}

TEST(ColumnResolution, TheOrdinaryNameWinsOverTheDotlessIRetry) {
    // Sınıf matches as the target is written; the earlier SINIF only would
    // match on the retry.
    KolonHaritasi h = io::kolon_haritasi_coz({"SINIF", "Sınıf", "ACIKLAMA", "Açıklama", "Sinif"});
    EXPECT_EQ(sources(h)[2], 1);
    EXPECT_EQ(sources(h)[5], 3);
    // The name joined from Ad and Soyad by the ordinary rule beats a full
    // name that only the retry finds.
    h = io::kolon_haritasi_coz({"ADI SOYADI", "Ad", "Soyad"});
    EXPECT_EQ(sources(h)[1], -2);
    EXPECT_EQ(h.hedefler[1].ad_col, 1u);
    // On the retry the first matching column wins.
    h = io::kolon_haritasi_coz({"x", "SINIF", "Sinif"});
    EXPECT_EQ(sources(h)[2], 1);
}

TEST(ColumnResolution, FirstMatchingColumnWins) {
    KolonHaritasi h = io::kolon_haritasi_coz({"tarih", "Öğrenci No", "TARİH", "ogrenci_no"});
    EXPECT_EQ(h.hedefler[0].kolon, 1u);
    EXPECT_EQ(h.hedefler[3].kolon, 0u);
}

struct FallbackCase {
    Strings headers;
    int name_source;  // as in sources()
    std::size_t ad_col, soyad_col;
    bool name_listed_missing;
};

TEST(ColumnResolution, NameFallback) {
    const FallbackCase cases[] = {
        {{"Öğrenci No", "Adı", "Soyadı"}, -2, 1, 2, false},
        {{"Soyad", "AD"}, -2, 1, 0, false},
        {{"ADI", "x", "SOYAD"}, -2, 0, 2, false},
        // The last column of each kind is joined.
        {{"Ad", "Adı", "Soyad", "Soyadı"}, -2, 1, 3, false},
        {{"Ad", "Soyad", "Adi"}, -2, 2, 1, false},
        // SOYADI and Soyadi are surname columns once ı is read as i.
        {{"AD", "SOYADI"}, -2, 0, 1, false},
        {{"Soyadi", "Adi"}, -2, 1, 0, false},
        // One part alone joins nothing.
        {{"AD", "SOYADII"}, -1, 0, 0, true},
        {{"Ad"}, -1, 0, 0, true},
        {{"Soyad"}, -1, 0, 0, true},
        // A full-name column comes first.
        {{"Ad", "Soyad", "Ad Soyad"}, 2, 0, 0, false},
    };
    for (const auto& c : cases) {
        KolonHaritasi h = io::kolon_haritasi_coz(c.headers);
        const Kaynak& k = h.hedefler[1];
        EXPECT_EQ(sources(h)[1], c.name_source) << testing::PrintToString(c.headers);
        if (c.name_source == -2) {
            EXPECT_EQ(k.ad_col, c.ad_col) << testing::PrintToString(c.headers);
            EXPECT_EQ(k.soyad_col, c.soyad_col) << testing::PrintToString(c.headers);
            EXPECT_NE(std::find(h.eksik_kolonlar.begin(), h.eksik_kolonlar.end(),
                                "Adı Soyadı (Ad+Soyad birleştirildi)"),
                      h.eksik_kolonlar.end());
        }
        bool listed = std::find(h.eksik_kolonlar.begin(), h.eksik_kolonlar.end(), "Adı Soyadı") !=
                      h.eksik_kolonlar.end();
        EXPECT_EQ(listed, c.name_listed_missing) << testing::PrintToString(c.headers);
    }
}

TEST(ColumnResolution, MessageListsNotesInTargetOrder) {
    KolonHaritasi h = io::kolon_haritasi_coz(
        {"Öğrenci No", "Adı", "Soyadı", "Sınıf", "Tarih", "Olay Tipi", "Açıklama", "İşlem"});
    EXPECT_EQ(io::eksik_kolonlar_mesaji(h.eksik_kolonlar),
              "Bazı kolonlar eksikti ve boş olarak eklendi:\n"
              "Adı Soyadı (Ad+Soyad birleştirildi), 1. Uyarı, 2. Uyarı, 3. Uyarı");
}

TEST(ColumnResolution, NoColumnsListsAllTen) {
    KolonHaritasi h = io::kolon_haritasi_coz({});
    EXPECT_EQ(h.eksik_kolonlar, Strings(io::GEREKLI_KOLONLAR.begin(), io::GEREKLI_KOLONLAR.end()));
}

struct ExtensionCase {
    std::string path, ext;
};

TEST(Extension, LastFullStopOfTheLastComponentLowerCased) {
    const ExtensionCase cases[] = {
        {"/a/liste.xlsx", ".xlsx"},
        {"/a/LİSTE.XLSX", ".xlsx"},
        {"/a/b.CSV", ".csv"},
        {"/a/b.tar.Xls", ".xls"},
        {"/a/.csv", ""},
        {"/a/..csv", ""},
        {"/a/..b.csv", ".csv"},
        {"/a.csv/dosya", ""},
        {"dosya", ""},
        {"/a/dosya.", "."},
        {"/a/b.İ", ".i\u0307"},
    };
    for (const auto& c : cases) EXPECT_EQ(io::uzanti(c.path), c.ext) << c.path;
}

}  // namespace
