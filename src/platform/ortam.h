// SPDX-License-Identifier: GPL-3.0-or-later
// What the program asks of the system beyond its files: the user's
// folders, its own executable, a second process of its own with a
// deadline, a library loaded while it runs, and the desktop's viewer.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The user's home folder (HOME, else the account's; on Windows
// USERPROFILE); the working folder where there is none.
std::filesystem::path ev_klasoru();
// The folder under which the register's fall-back folder is made, or
// empty for the default: XDG_DATA_HOME as given on POSIX; on Windows
// LOCALAPPDATA, else the profile's AppData\Local.
std::filesystem::path yerel_veri_klasoru();
// This program's executable; empty where the system does not tell it.
std::filesystem::path program_yolu();

// Opens a file in the desktop's program for it, in the background; waits
// for nothing, says nothing when there is none.
void masaustunde_ac(const std::filesystem::path& dosya);

// A library loaded into this process and the address of a name in it;
// nullptr with the system's reason in neden.
void* kitaplik_yukle(const std::filesystem::path& dosya, std::string& neden);
void* kitaplik_adi(void* kitaplik, const char* ad);
void kitaplik_birak(void* kitaplik);

// A piece of work run in a process of its own, so that whatever it does
// the program only meets its answer. On POSIX a forked child runs is; on
// Windows this program's executable is started again in its child mode
// (cocuk_kipi) with kip and arg, and the work registered under kip runs
// there. Its answer is the text the work returned.
struct CocukSonucu {
    enum class Son { bitti, iptal, sure, baslamadi } son = Son::bitti;
    bool basarili = false;  // ended by itself, with status 0
    std::string cikti;
    std::string neden;  // the system's reason when it did not start
};
CocukSonucu cocukta_calistir(std::string_view kip, const std::string& arg,
                             const std::function<std::string(const std::string&)>& is,
                             std::chrono::milliseconds sure, const std::atomic<bool>* iptal);
// Registers the work of a child mode (at static initialisation).
struct CocukKipi {
    CocukKipi(const char* kip, std::string (*is)(const std::string& arg));
};
// Called first by every main: in the child mode, runs the work the command
// line names, writes its answer and gives the exit status; -1 otherwise.
int cocuk_kipi(int argc, char** argv);

}  // namespace platform
