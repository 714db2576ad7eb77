// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_support.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/dosya.h"

namespace rdtest {

// Gives tests a temporary working folder, file and permission helpers, second processes and
// recorded store boxes. TempDir makes its folder the process's working directory, and the log
// helpers look the log up from there, so they see that test's own log. ChildMode enters functions
// in a map by name and Child looks them up: on POSIX a fork calls the function directly, on
// Windows the program is started again and run_child_mode finds it.
TempDir::TempDir() {
    // A name nobody else can have taken, made only if it is not there.
    for (int i = 0;; ++i) {
        unsigned char b[6];
        if (!platform::rastgele(b, sizeof b)) throw std::runtime_error("no random bytes");
        static constexpr char harf[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::string ad = "rudodedi-test-";
        // The remainder stays within the 62 characters and off the terminating zero: byte 65 gives
        // index 3, "D".
        for (unsigned char c : b) ad += harf[c % 62];
        fs::path p = fs::temp_directory_path() / ad;
        auto h = platform::klasor_olustur(p, 0700);
        if (!h) {
            path_ = p;
            break;
        }
        // Only a name already taken is worth another try; any other error throws at once, and so
        // does the 102nd taken name.
        if (h->tur != platform::Tur::var || i > 100)
            throw std::runtime_error("cannot make a folder in " +
                                     fs::temp_directory_path().string());
    }
    old_cwd_ = fs::current_path();
    fs::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The folder is left before it is removed, since Windows will not delete a current directory.
    // The error_code forms keep the destructor from throwing.
    fs::current_path(old_cwd_, ec);
    // Tests may leave read-only files and folders behind.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The walk above visits only what lies inside, so the folder itself needs its own step.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

const char* read_only_folder_writable() {
#ifdef _WIN32
    return "a folder's read-only attribute bars nothing on Windows";
#else
    return ::geteuid() == 0 ? "root writes into any folder" : nullptr;
#endif
}

unsigned mode_of(const fs::path& p) {
    platform::Durum st;
    if (auto h = platform::durum(p, st))
        throw std::runtime_error("no status of " + p.string() + ": " + platform::neden(*h));
    return st.izinler;
}

void set_mode(const fs::path& p, unsigned mode) {
    if (auto h = platform::izinleri_ver(p, mode))
        throw std::runtime_error("cannot set the mode of " + p.string() + ": " +
                                 platform::neden(*h));
}

unsigned as_kept(unsigned mode, bool folder) {
#ifdef _WIN32
    // Any write bit makes the file writable for everyone: 0640 gives 0666 and 0400 gives 0444.
    // Folders add the execute bits, so 0500 gives 0555.
    return ((mode & 0222) ? 0666u : 0444u) | (folder ? 0111u : 0u);
#else
    (void)folder;
    return mode;
#endif
}

#ifdef _WIN32
// A folder's read-only attribute bars nothing, and Wine keeps no access
// rules: nothing makes a folder unwritable here.
Unwritable::Unwritable(const fs::path& p) : p_(p) {}
Unwritable::~Unwritable() = default;
#else
Unwritable::Unwritable(const fs::path& p) : p_(p) {
    ::chmod(p.c_str(), 0555);
    // The mode alone stops an ordinary user; root passes over it and needs the attribute below.
    if (::geteuid() != 0) {
        ok_ = true;
        return;
    }
    int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        // Setting replaces the whole flag set, so the bit is added to the flags just read. Where
        // the file system refuses, ok_ stays false.
        flags |= FS_IMMUTABLE_FL;
        ok_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
}

Unwritable::~Unwritable() {
    int fd = ::open(p_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The attribute must go before the chmod below, which an immutable folder refuses. The folder
    // ends at 0755, whatever mode it had before.
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
    ::chmod(p_.c_str(), 0755);
}
#endif

const char* no_symlinks() {
#ifdef _WIN32
    return "symbolic links need an administrator or developer mode on Windows, and Wine has none";
#else
    return nullptr;
#endif
}

int as_nobody(const std::function<int()>& f) {
#ifdef _WIN32
    (void)f;
    return -1;
#else
    if (::geteuid() != 0) return -1;
    // Text still buffered would be copied into the child and could be written twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, because after setuid the process may no longer change it. Status
        // 99 is reserved for a failed drop, so f must not return it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(99);
        // _exit skips the exit handlers and static destructors, which belong to the parent's test
        // run.
        _exit(f());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only the low eight bits of f's result come through, so 256 reads as 0. A child ended by a
    // signal gives -1.
    return WIFEXITED(status) && WEXITSTATUS(status) != 99 ? WEXITSTATUS(status) : -1;
#endif
}

namespace {

constexpr const char* CHILD_FLAG = "--rd-test-child";

// The map is built on first use, so ChildMode objects in other source files can register during
// static initialisation, whatever order those files are initialised in.
std::map<std::string, ChildFunction>& child_modes() {
    static std::map<std::string, ChildFunction> m;
    return m;
}

#ifdef _WIN32
std::wstring quoted(const std::wstring& a) {
    // The quoting CommandLineToArgvW undoes.
    std::wstring q = L"\"";
    std::size_t slashes = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        // Backslashes matter only before a quote: there they are doubled and one more escapes the
        // quote, so one backslash and a quote become three and a quote. Elsewhere they stay as
        // they are.
        q.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        q += c;
    }
    // The closing quote follows, so trailing backslashes are doubled to keep them from escaping
    // it.
    q.append(slashes * 2, L'\\');
    return q + L"\"";
}
#endif

}  // namespace

ChildMode::ChildMode(const char* name, ChildFunction f) { child_modes()[name] = f; }

Child::Child(const std::string& name, const std::vector<std::string>& args) {
    // An unknown name fails here in the parent, before a process is started.
    const auto it = child_modes().find(name);
    if (it == child_modes().end()) throw std::logic_error("no child mode " + name);
#ifdef _WIN32
    wchar_t self[32768];
    const DWORD n = ::GetModuleFileNameW(nullptr, self, 32768);
    if (n == 0 || n >= 32768) throw std::runtime_error("GetModuleFileNameW failed");
    std::wstring line = quoted(self) + L" " + quoted(fs::path(CHILD_FLAG).wstring()) + L" " +
                        quoted(fs::path(name).wstring());
    for (const auto& a : args) line += L" " + quoted(fs::path(a).wstring());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (!::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &si, &pi))
        throw std::runtime_error("CreateProcessW failed: " + std::to_string(::GetLastError()));
    ::CloseHandle(pi.hThread);
    // The process handle stays open until wait() closes it.
    process_ = reinterpret_cast<std::intptr_t>(pi.hProcess);
#else
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    // The child works on a copy of the parent's memory and ends here, so it does not run on into
    // the test.
    if (pid == 0) _exit(it->second(args));
    process_ = pid;
#endif
}

Child::~Child() {
    if (process_ == -1) return;
    // Killing alone would leave a zombie or an open handle; wait() collects it.
    kill();
    wait();
}

// Leaves process_ set, so wait() can still fetch the status. That is 137 on both systems: given
// outright on Windows, 128 + 9 for SIGKILL on POSIX.
void Child::kill() {
    if (process_ == -1) return;
#ifdef _WIN32
    ::TerminateProcess(reinterpret_cast<HANDLE>(process_), 137);
#else
    ::kill(static_cast<pid_t>(process_), SIGKILL);
#endif
}

int Child::wait() {
    if (process_ == -1) return -1;
    int r = -1;
#ifdef _WIN32
    HANDLE h = reinterpret_cast<HANDLE>(process_);
    ::WaitForSingleObject(h, INFINITE);
    DWORD code = 0;
    if (::GetExitCodeProcess(h, &code)) r = static_cast<int>(code);
    ::CloseHandle(h);
#else
    int status = 0;
    // A signal arriving in the parent interrupts the call without the child having ended, so it is
    // repeated.
    while (::waitpid(static_cast<pid_t>(process_), &status, 0) < 0 && errno == EINTR) {
    }
    r = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
    // The system may reuse the number once the child is collected; forgetting it keeps a later
    // kill() from hitting a stranger and makes a second wait() return -1.
    process_ = -1;
    return r;
}

int run_child_mode(int argc, char** argv) {
    if (argc < 3 || std::string_view(argv[1]) != CHILD_FLAG) return -1;
    std::vector<std::string> args;
#ifdef _WIN32
    // The arguments as they were given, not in the ANSI code page.
    int wn = 0;
    wchar_t** w = ::CommandLineToArgvW(::GetCommandLineW(), &wn);
    for (int i = 2; w && i < wn; ++i) args.push_back(fs::path(w[i]).string());
    ::LocalFree(w);
#else
    for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
#endif
    // Status 2 means that no name could be read, 3 that the name is not registered.
    if (args.empty()) return 2;
    const auto it = child_modes().find(args[0]);
    if (it == child_modes().end()) return 3;
    // The name is dropped so that the function sees the same arguments as in a forked child.
    args.erase(args.begin());
    return it->second(args);
}

void write_file(const fs::path& p, std::string_view content) {
    // Binary mode keeps Windows from turning LF into CR LF, so the bytes on disk are exactly those
    // given.
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!f) throw std::runtime_error("cannot write " + p.string());
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != store::KILIT_ISMI) out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so sorting makes the result comparable.
    std::sort(out.begin(), out.end());
    return out;
}

// A file that cannot be opened reads as empty text, not as an error.
std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string log_text() {
    const fs::path yol(store::LOG_ISMI);
    if (!fs::exists(yol)) return "";
    const std::string ham = read_file(yol);
    const std::string_view son = store::LOG_SATIR_SONU;
    std::string out;
    for (std::size_t i = 0; i < ham.size();) {
        // The whole terminator is tried first, so the LF inside a CR LF is not taken for a bare
        // one.
        if (ham.compare(i, son.size(), son) == 0) {
            out += '\n';
            i += son.size();
        } else {
            if (ham[i] == '\n') ADD_FAILURE() << "a log line ends in a bare LF: " << ham;
            out += ham[i++];
        }
    }
    return out;
}

store::Kayit new_record(std::string no, std::string ad, std::string sinif, std::string tip,
                        std::string aciklama, std::string islem, std::string u1, std::string u2,
                        std::string u3) {
    // The fields go by position: eleven in all, with 0 and 4 left empty.
    return {"",
            std::move(no),
            std::move(ad),
            std::move(sinif),
            "",
            std::move(tip),
            std::move(aciklama),
            std::move(islem),
            std::move(u1),
            std::move(u2),
            std::move(u3)};
}

std::string register_text(const std::vector<store::Kayit>& rows) {
    std::string out = store::baslik_satiri();
    for (const auto& r : rows) store::csv_satir_ekle(out, r);
    return out;
}

// Gives the raw bytes, unlike log_text, and does not fail the test over line ends.
std::string log_now() {
    std::error_code ec;
    return fs::exists(store::LOG_ISMI, ec) ? read_file(std::string(store::LOG_ISMI)) : "";
}

// The log is read as the box is raised, so a test can tell whether the error was logged before it
// was shown.
void RecordingBoxes::hata(std::string_view baslik, std::string_view metin) {
    shown.push_back(
        Kutu{"error", std::string(baslik), std::string(metin), "ok", "", log_now(), ""});
}

bool RecordingBoxes::soru(std::string_view baslik, std::string_view metin) {
    shown.push_back(
        Kutu{"question", std::string(baslik), std::string(metin), "yesno", "", log_now(), ""});
    // With no answer queued the question is declined, whereas MessageBoxes would say "yes". Only
    // the exact text "yes" counts as consent.
    std::string a = "no";
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    return a == "yes";
}

}  // namespace rdtest
