// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 half of ortam.h.
#include <windows.h>
// After windows.h, whose types they use.
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <vector>

#include "platform/dosya.h"
#include "platform/ortam.h"
#include "platform/ortam_ic.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// An empty path stands for an unset variable, an empty one, and one that grew between the two
// calls (m >= n). The first call counts the closing null and the second does not: for C:\Users n
// is 9 and m is 8, hence the resize.
fs::path ortam_degiskeni(const wchar_t* ad) {
    const DWORD n = ::GetEnvironmentVariableW(ad, nullptr, 0);
    if (n == 0) return {};
    std::wstring s(n, L'\0');
    const DWORD m = ::GetEnvironmentVariableW(ad, s.data(), n);
    if (m == 0 || m >= n) return {};
    s.resize(m);
    return s;
}

// The quoting CommandLineToArgvW undoes.
std::wstring tirnakli(const std::wstring& a) {
    std::wstring q = L"\"";
    // Backslashes are counted, not written, until the next character shows whether they need
    // doubling.
    std::size_t ters = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++ters;
            continue;
        }
        // Before a quote, the run is doubled and one more backslash escapes the quote itself: one
        // backslash and a quote become three and a quote. Before other characters the run stays as
        // it was.
        q.append(c == L'"' ? ters * 2 + 1 : ters, L'\\');
        ters = 0;
        q += c;
    }
    q.append(ters * 2, L'\\');
    return q + L"\"";
}

// The file layer's own conversions, for texts that are not paths too.
std::wstring genis(std::string_view utf8) { return utf8_yol(utf8).native(); }

std::string dar(std::wstring_view w) { return yol_utf8(fs::path(w)); }

std::string kod_metni(DWORD kod) { return "Sistem hatası " + std::to_string(kod); }

}  // namespace

fs::path ev_klasoru() {
    if (fs::path p = ortam_degiskeni(L"USERPROFILE"); !p.empty()) return p;
    // Both halves are needed; with either missing, the current directory is the last resort.
    fs::path surucu = ortam_degiskeni(L"HOMEDRIVE"), yol = ortam_degiskeni(L"HOMEPATH");
    if (!surucu.empty() && !yol.empty()) return surucu.wstring() + yol.wstring();
    return fs::current_path();
}

fs::path yerel_veri_klasoru() {
    // The test turns down an empty value as well as a relative one, which would shift with the
    // current directory.
    if (fs::path p = ortam_degiskeni(L"LOCALAPPDATA"); p.is_absolute()) return p;
    return ev_klasoru() / "AppData" / "Local";
}

fs::path program_yolu() {
    std::vector<wchar_t> b(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, b.data(), static_cast<DWORD>(b.size()));
        if (n == 0) return {};
        // A path that does not fit is cut and n equals the buffer size, so only a smaller n is a
        // whole path. The buffer doubles from 260 up to 33280, the last size tried.
        if (n < b.size()) return std::wstring(b.data(), n);
        if (b.size() >= 32768) return {};
        b.resize(b.size() * 2);
    }
}

void masaustunde_ac(const fs::path& dosya) {
    // The program the user chose for the file's kind; it starts on its own.
    ::ShellExecuteW(nullptr, L"open", dosya.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void* kitaplik_yukle(const fs::path& dosya, std::string& neden) {
    // With this flag, the library's own dependencies are looked for in its folder instead of the
    // program's.
    HMODULE h = ::LoadLibraryExW(dosya.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!h) neden = dosya.string() + ": " + kod_metni(::GetLastError());
    return reinterpret_cast<void*>(h);
}

void* kitaplik_adi(void* kitaplik, const char* ad) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(kitaplik), ad));
}

void kitaplik_birak(void* kitaplik) { ::FreeLibrary(static_cast<HMODULE>(kitaplik)); }

// Runs this same executable again with a flag, kip and arg; cocuk_kipi is the other end and finds
// the work by kip. Blocks until the child is gone, and keeps in cikti what was read even after a
// cancel or timeout.
CocukSonucu cocukta_calistir(std::string_view kip, const std::string& arg,
                             const std::function<std::string(const std::string&)>&,
                             std::chrono::milliseconds sure, const std::atomic<bool>* iptal) {
    using Son = CocukSonucu::Son;
    CocukSonucu c;
    // Reads the last error, so no other system call may come between the failure and this.
    auto basarisiz = [&c](const char* ne) {
        c.son = Son::baslamadi;
        c.neden = std::string(ne) + ": " + kod_metni(::GetLastError());
        return c;
    };
    const fs::path exe = program_yolu();
    if (exe.empty()) return basarisiz("GetModuleFileNameW");
    // The child's output: the read end stays here, the write end is its
    // standard output and the only handle it inherits.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE oku = nullptr, yaz = nullptr;
    if (!::CreatePipe(&oku, &yaz, &sa, 1 << 16)) return basarisiz("CreatePipe");
    ::SetHandleInformation(oku, HANDLE_FLAG_INHERIT, 0);
    // Four arguments with the program itself, the count cocuk_kipi checks for.
    std::wstring satir = tirnakli(exe.wstring()) + L" " + tirnakli(genis(ic::COCUK_BAYRAGI)) +
                         L" " + tirnakli(genis(kip)) + L" " + tirnakli(genis(arg));
    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    si.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.StartupInfo.wShowWindow = SW_HIDE;
    si.StartupInfo.hStdInput = nullptr;
    si.StartupInfo.hStdOutput = yaz;
    si.StartupInfo.hStdError = nullptr;
    // The first call only reports the size needed in boy.
    SIZE_T boy = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &boy);
    // The list points into this buffer and at yaz, so both must stay in place until it is deleted.
    std::vector<unsigned char> liste(boy);
    si.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(liste.data());
    const bool liste_var =
        ::InitializeProcThreadAttributeList(si.lpAttributeList, 1, 0, &boy) &&
        ::UpdateProcThreadAttribute(si.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &yaz,
                                    sizeof yaz, nullptr, nullptr);
    PROCESS_INFORMATION pi{};
    const BOOL basladi =
        ::CreateProcessW(exe.c_str(), satir.data(), nullptr, nullptr, TRUE,
                         CREATE_NO_WINDOW | (liste_var ? EXTENDED_STARTUPINFO_PRESENT : 0), nullptr,
                         nullptr, &si.StartupInfo, &pi);
    // Kept because the cleanup below may overwrite it. Our copy of yaz has to be closed after the
    // start: while it is open, the pipe never reports its end.
    const DWORD err = ::GetLastError();
    if (liste_var) ::DeleteProcThreadAttributeList(si.lpAttributeList);
    ::CloseHandle(yaz);
    if (!basladi) {
        ::CloseHandle(oku);
        ::SetLastError(err);
        return basarisiz("CreateProcessW");
    }
    ::CloseHandle(pi.hThread);
    // Read in slices, so that the caller can stop it and a piece of work
    // that holds it for ever does not hold the caller.
    const auto son = std::chrono::steady_clock::now() + sure;
    char buf[1 << 16];
    for (;;) {
        // Checked before each slice, so a child that writes without pause can still be stopped.
        if (iptal && iptal->load()) {
            c.son = Son::iptal;
            break;
        }
        if (std::chrono::steady_clock::now() >= son) {
            c.son = Son::sure;
            break;
        }
        DWORD hazir = 0;
        // Peeking does not block, as a read on an empty pipe would. It fails only once the write
        // end is closed and the remaining bytes are read.
        if (!::PeekNamedPipe(oku, nullptr, 0, nullptr, &hazir, nullptr)) break;  // it ended
        if (hazir == 0) {
            ::WaitForSingleObject(pi.hProcess, 20);
            continue;
        }
        DWORD n = 0;
        // Asks for no more than is already waiting, so the read returns at once.
        if (!::ReadFile(oku, buf, hazir < sizeof buf ? hazir : DWORD(sizeof buf), &n, nullptr) ||
            n == 0)
            break;
        c.cikti.append(buf, n);
    }
    ::CloseHandle(oku);
    // A cancelled or late child may still be running; without this the endless wait below could
    // hang.
    if (c.son != Son::bitti) ::TerminateProcess(pi.hProcess, 1);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    // Starts as a failure, so an exit code that cannot be read does not count as success.
    DWORD cikis = 1;
    ::GetExitCodeProcess(pi.hProcess, &cikis);
    ::CloseHandle(pi.hProcess);
    c.basarili = c.son == Son::bitti && cikis == 0;
    return c;
}

// Returns -1 when the command line is not a child call, 2 for an unknown kip, 3 when the output
// cannot be written and 0 when done. The parent takes only 0 as success.
int cocuk_kipi(int, char**) {
    // The arguments as they were given, not in the ANSI code page.
    int n = 0;
    wchar_t** w = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    if (!w) return -1;
    if (n != 4 || std::wcscmp(w[1], genis(ic::COCUK_BAYRAGI).c_str()) != 0) {
        ::LocalFree(w);
        return -1;
    }
    // Copied out as UTF-8 before the argument block is freed.
    const std::string kip = dar(w[2]), arg = dar(w[3]);
    ::LocalFree(w);
    auto is = ic::cocuk_isi(kip);
    if (!is) return 2;
    const std::string cikti = is(arg);
    HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
    for (std::size_t i = 0; i < cikti.size();) {
        DWORD yazilan = 0;
        // At most 1 MiB a call, which fits a DWORD whatever the size; i moves on by what was
        // really written, so a short write loses nothing.
        const DWORD parca = static_cast<DWORD>(std::min<std::size_t>(cikti.size() - i, 1 << 20));
        if (!::WriteFile(h, cikti.data() + i, parca, &yazilan, nullptr) || yazilan == 0) return 3;
        i += yazilan;
    }
    return 0;
}

}  // namespace platform
