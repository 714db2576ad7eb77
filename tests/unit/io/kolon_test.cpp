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
    EXPECT_TRUE(io::eksik_kolonlar(h).empty());
    EXPECT_FALSE(h.onay_gerekir());
}

TEST(ColumnResolution, TurkishCapitalsResolveWithTheDotlessIReadAsI) {
    KolonHaritasi h =
        io::kolon_haritasi_coz({"ÖĞRENCİ NO", "ADI SOYADI", "SINIF", "TARİH", "OLAY TİPİ",
                                "AÇIKLAMA", "İŞLEM", "1. UYARI", "2. UYARI", "3. UYARI"});
    EXPECT_EQ(sources(h), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(io::eksik_kolonlar(h).empty());
    EXPECT_FALSE(h.onay_gerekir());
    h = io::kolon_haritasi_coz({"Adi Soyadi", "Sinif", "Aciklama", "1 Uyari"});
    EXPECT_EQ(sources(h), (std::vector<int>{-1, 0, 1, -1, -1, 2, -1, 3, -1, -1}));
    // Only what is still missing is left empty.
    EXPECT_EQ(io::eksik_kolonlar(h),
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
            // A joined name is for the user to confirm.
            EXPECT_TRUE(h.onay_gerekir());
            EXPECT_EQ(h.birlesik_ad, k);
        }
        const Strings missing = io::eksik_kolonlar(h);
        bool listed = std::find(missing.begin(), missing.end(), "Adı Soyadı") != missing.end();
        EXPECT_EQ(listed, c.name_listed_missing) << testing::PrintToString(c.headers);
    }
}

// The office's own headings: found from the table, in its order, and never
// without the user's word; a column a target took by name is no other's.
TEST(ColumnResolution, OfficeHeadingsAreFoundFromTheTable) {
    struct Case {
        Strings headers;
        std::vector<int> sources;
    } cases[] = {
        {{"Öğrenci No", "Adı Soyadı", "SINIFI", "OLAY TÜRÜ"}, {0, 1, 2, -1, 3, -1, -1, -1, -1, -1}},
        {{"Okul No", "Öğrencinin Adı Soyadı", "Şube", "Olay Tarihi", "Tür", "Detay",
          "Verilen Ceza"},
         {0, 1, 2, 3, 4, 5, 6, -1, -1, -1}},
        // "OLAY TÜRÜ" comes before "Olay" in the table, whatever the file's order.
        {{"Olay", "Olay Türü", "No"}, {2, -1, -1, -1, 1, -1, -1, -1, -1, -1}},
        // Capitals with the dotless ı find their form as well.
        {{"YAPILAN İŞLEM", "OLAY AÇIKLAMASI", "ÖĞRENCİ NUMARASI"},
         {2, -1, -1, -1, -1, 1, 0, -1, -1, -1}},
        // "Olay Tipi" by name leaves "Olay" to no one.
        {{"Olay", "Olay Tipi"}, {-1, -1, -1, -1, 1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        KolonHaritasi h = io::kolon_haritasi_coz(c.headers);
        EXPECT_EQ(sources(h), c.sources) << testing::PrintToString(c.headers);
        EXPECT_TRUE(h.onay_gerekir());
    }
    KolonHaritasi h = io::kolon_haritasi_coz({"Öğrenci No", "Adı Soyadı", "SINIFI", "OLAY TÜRÜ"});
    EXPECT_EQ(h.tablodan, (std::array<bool, 10>{false, false, true, false, true}));
    EXPECT_EQ(io::kullanilmayan_kolonlar({"Öğrenci No", "Adı Soyadı", "SINIFI", "OLAY TÜRÜ"}, h),
              Strings{});
    EXPECT_EQ(io::kullanilmayan_kolonlar({"x", "Ad", "Soyad", ""},
                                         io::kolon_haritasi_coz({"x", "Ad", "Soyad", ""})),
              (Strings{"x", "(adsız 4. kolon)"}));
}

TEST(ColumnResolution, TheWindowOffersEveryHeadingAndTheJoinedName) {
    const Strings headers{"No", "Ad", "Soyad"};
    KolonHaritasi h = io::kolon_haritasi_coz(headers);
    auto texts = [&](std::size_t t) {
        Strings out;
        for (const auto& s : io::eslesme_secenekleri(t, headers, h)) out.push_back(s.metin);
        return out;
    };
    EXPECT_EQ(texts(0), (Strings{"(boş bırak)", "No", "Ad", "Soyad"}));
    EXPECT_EQ(texts(1), (Strings{"(boş bırak)", "Ad + Soyad birleştirildi", "No", "Ad", "Soyad"}));
    EXPECT_EQ(io::eslesme_secenekleri(1, headers, h)[1].kaynak, h.hedefler[1]);
    EXPECT_EQ(io::eslesme_secenekleri(1, headers, h)[0].kaynak.tur, Kaynak::Tur::yok);
}

TEST(ColumnResolution, NoColumnsListsAllTen) {
    KolonHaritasi h = io::kolon_haritasi_coz({});
    EXPECT_EQ(io::eksik_kolonlar(h),
              Strings(io::GEREKLI_KOLONLAR.begin(), io::GEREKLI_KOLONLAR.end()));
    EXPECT_TRUE(h.onay_gerekir());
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
