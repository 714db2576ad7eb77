// SPDX-License-Identifier: GPL-3.0-or-later
#include "tk/turkce.h"

#include <utility>

namespace tk {

// Switches the interpreter to Turkish and enters a fixed table of text pairs in Tcl's msgcat
// catalogue, where Tk's own dialogs look up their texts.
void turkce_diyaloglar(Interp& tcl) {
    // The English side is the lookup key and has to match Tk's text to the letter, which is why OK
    // stands here in three spellings. An ampersand marks the shortcut letter and %1$s the place of
    // an argument, so a translation has to carry both over.
    static const std::pair<const char*, const char*> texts[] = {
        {"&OK", "&Tamam"},
        {"OK", "Tamam"},
        {"Ok", "Tamam"},
        {"&Cancel", "&İptal"},
        {"Cancel", "İptal"},
        {"&Yes", "&Evet"},
        {"&No", "&Hayır"},
        {"&Abort", "&Durdur"},
        {"&Retry", "&Yeniden Dene"},
        {"&Ignore", "&Yoksay"},
        {"&Open", "&Aç"},
        {"Open", "Aç"},
        {"&Save", "&Kaydet"},
        {"Save As", "Farklı Kaydet"},
        {"File &name:", "Dosya &adı:"},
        {"File &names:", "Dosya &adları:"},
        {"Files of &type:", "Dosya &türü:"},
        {"&Directory:", "&Klasör:"},
        {"&Selection:", "&Seçim:"},
        {"Show &Hidden Directories", "&Gizli klasörleri göster"},
        {"Show &Hidden Files and Directories", "&Gizli dosya ve klasörleri göster"},
        {"All Files", "Tüm Dosyalar"},
        {"Choose Directory", "Klasör Seçin"},
        {"Directory \"%1$s\" does not exist.", "\"%1$s\" klasörü yok."},
        {"File \"%1$s\" does not exist.", "\"%1$s\" dosyası yok."},
        {"File \"%1$s\" already exists.\nDo you want to overwrite it?",
         "\"%1$s\" dosyası zaten var.\nÜzerine yazılsın mı?"},
        {"File \"%1$s\" already exists.\n\n", "\"%1$s\" dosyası zaten var.\n\n"},
        {"Replace existing file?", "Var olan dosya değiştirilsin mi?"},
        {"Invalid file name \"%1$s\".", "Geçersiz dosya adı: \"%1$s\"."},
        {"Cannot change to the directory \"%1$s\".\nPermission denied.",
         "\"%1$s\" klasörüne geçilemiyor.\nİzin yok."},
        {"Error: %1$s", "Hata: %1$s"},
        {"Application Error", "Uygulama Hatası"},
        {"Details >>", "Ayrıntılar >>"},
    };
    // The ::msgcat commands below exist only once the package is loaded.
    tcl.call({"package", "require", "msgcat"});
    tcl.call({"::msgcat::mclocale", "tr"});
    for (const auto& [en, tr] : texts) {
        // Tk looks its texts up from its own namespace.
        Obj script(list_obj({"::msgcat::mcset", "tr", en, tr}));
        // mcset files a text under the namespace it runs in, hence the namespace eval. The script
        // is a list, so the spaces, quotes and $s in the texts reach mcset unchanged instead of
        // being substituted.
        tcl.call({"namespace", "eval", "::tk", script});
    }
}

}  // namespace tk
