// SPDX-License-Identifier: GPL-3.0-or-later
// Crash safety of the register: a child process runs the store's real
// operations in a loop (a rewrite with one record changed, a rewrite with
// records deleted, a single append, the import's bulk append) and is killed
// with SIGKILL at a random moment. After every kill the register must read
// back without failure and hold exactly the content before or after one
// complete operation, keep its permission bits, and whatever temporary file
// the kill left must be harmless and removed at the next start-up. The
// backups go on meanwhile, under a clock that runs a day every 100 ms: every
// backup must hold a state the register once had, whole, with its mode, and
// there are never more beyond each limit than kills since the last complete
// write.
//
// Usage: crash_safety_test [ROUNDS] [SEED] [--copy]   (ROUNDS defaults to 200)
// --copy puts the backups folder on another file system (/dev/shm), where
// they are copied instead of linked.
//
// The child writes a journal beside the data folder: before each operation
// the state it is about to produce, after it the state it produced. The
// parent checks the file against the last complete state and the announced
// one.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/depo.h"
#include "store/dosya.h"
#include "store/yedek.h"

namespace fs = std::filesystem;

namespace {

constexpr mode_t MODE = 0640;  // not the default, so that a lost mode shows
constexpr std::size_t MIN_RECORDS = 2000, MAX_RECORDS = 4000;
const std::string TODAY = "05-03-2024";

std::uint64_t fnv(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

struct State {
    std::size_t len = 0;
    std::uint64_t hash = 0;
    bool operator==(const State&) const = default;
};

State state_of(std::string_view s) { return State{s.size(), fnv(s)}; }
std::pair<std::size_t, std::uint64_t> key(const State& s) { return {s.len, s.hash}; }

// A day of backups every 100 ms, and distinct seconds for nearly every operation.
std::tm fast_clock() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    std::time_t t = 1700000000 + static_cast<std::time_t>(ms) * 864;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "crash_safety_test: FAILED: %s\n", why.c_str());
    std::exit(1);
}

// Boxes must not appear: every read and write here is expected to succeed.
class Boxes : public store::Kutular {
  public:
    void hata(std::string_view baslik, std::string_view metin) override {
        shown.push_back(std::string(baslik) + ": " + std::string(metin));
    }
    std::vector<std::string> shown;
};

// Texts with what makes the CSV form work: commas, quotes, line breaks,
// Turkish letters, leading spaces.
std::string some_text(std::mt19937_64& rng, std::size_t max_len) {
    static const char* const parts[] = {"Ali",    "Öztürk", ",",  "\"", "\n",    " ",     "İşlem",
                                        "ğüşıöç", "x",      "9A", "''", "a,\"b", "DİĞER", "{"};
    std::string s;
    std::size_t n = rng() % max_len;
    for (std::size_t i = 0; i < n; ++i) s += parts[rng() % std::size(parts)];
    return s;
}

store::Kayit some_record(std::mt19937_64& rng) {
    store::Kayit k{store::yeni_uuid(),
                   std::to_string(rng() % 100000),
                   some_text(rng, 4),
                   "9A",
                   TODAY,
                   some_text(rng, 3),
                   some_text(rng, 12),
                   some_text(rng, 3),
                   rng() % 2 ? "1" : "",
                   rng() % 2 ? "1" : "",
                   ""};
    return k;
}

// The six texts and three flags of the single append number `seq`: both
// sides derive them, so the parent knows the row but its identifier.
struct Append {
    std::string no, ad, sinif, tip, aciklama, islem, u1, u2, u3;
};
Append append_fields(std::uint64_t seq) {
    std::mt19937_64 rng(seq * 7919 + 1);
    return Append{std::to_string(seq),
                  "Öğrenci " + std::to_string(seq),
                  "10-B",
                  some_text(rng, 3),
                  some_text(rng, 10),
                  "Sözlü Uyarı",
                  seq % 2 ? "1" : "",
                  seq % 3 ? "" : "1",
                  ""};
}

std::string register_of(const std::vector<store::Kayit>& records) {
    std::string s = store::baslik_satiri();
    for (const auto& r : records) store::csv_satir_ekle(s, r);
    return s;
}

void journal(int fd, const std::string& line) {
    // One write per line: a kill leaves whole lines or none.
    std::string l = line + "\n";
    if (::write(fd, l.data(), l.size()) != static_cast<ssize_t>(l.size())) _exit(4);
}

std::string state_text(const State& s) {
    return std::to_string(s.len) + " " + std::to_string(s.hash);
}

// The child: operations until it is killed.
[[noreturn]] void child(const fs::path& data, int journal_fd, int ready_fd, std::uint64_t seed) {
    Boxes boxes;
    store::Depo depo(data, boxes);
    depo.bugun = [] { return TODAY; };
    depo.yedek.saat = fast_clock;
    std::mt19937_64 rng(seed);
    auto die = [&](const std::string& why) {
        journal(journal_fd, "X " + why);
        _exit(3);
    };
    // As the program does: the register's lock is held for the whole run.
    if (depo.calisma_kilidini_al() != store::Depo::KilitDurumu::alindi)
        die("the lock of the register is held by another process");
    bool ready = false;
    for (std::uint64_t op = 0;; ++op) {
        // As every operation of the program does: read the whole register anew.
        store::Okuma o = depo.verileri_oku();
        if (o.basarisiz || !boxes.shown.empty()) die("read failed in the child");
        std::string before = store::dosyayi_oku(depo.DOSYA_ADI);
        if (!ready) {
            ready = true;
            char c = 'r';
            if (::write(ready_fd, &c, 1) != 1) _exit(4);
            ::close(ready_fd);
        }
        std::vector<store::Kayit>& k = o.kayitlar;
        unsigned kind = static_cast<unsigned>(rng() % 4);
        if (k.size() < MIN_RECORDS && kind == 1) kind = 3;
        if (k.size() > MAX_RECORDS && (kind == 2 || kind == 3)) kind = 1;
        if (kind == 0 || kind == 1) {
            store::Degisiklik d = store::Degisiklik::tek;
            if (kind == 0) {  // the edit form: one record changed
                store::Kayit& r = k[rng() % k.size()];
                r.resize(11);
                r[6] = some_text(rng, 12);
                r[5] = some_text(rng, 3);
            } else {  // the delete command: some records removed
                std::size_t n = 1 + rng() % 60;
                for (std::size_t i = 0; i < n && !k.empty(); ++i)
                    k.erase(k.begin() + static_cast<std::ptrdiff_t>(rng() % k.size()));
                if (n > 1) d = store::Degisiklik::toplu;
            }
            journal(journal_fd, "W " + state_text(state_of(register_of(k))));
            if (!depo.tum_verileri_yaz(k, d)) die("tum_verileri_yaz failed");
        } else if (kind == 2) {  // the new record window
            std::uint64_t seq = seed * 1000003 + op;
            Append a = append_fields(seq);
            journal(journal_fd, "A " + std::to_string(seq));
            if (!depo.kayit_ekle_veritabani(
                    {"", a.no, a.ad, a.sinif, "", a.tip, a.aciklama, a.islem, a.u1, a.u2, a.u3}))
                die("kayit_ekle_veritabani failed");
        } else {  // the import: many rows in one append
            // The rows in the register's form, as the import hands them over.
            std::string rows;
            std::size_t n = 1 + rng() % 300;
            for (std::size_t i = 0; i < n; ++i) store::csv_satir_ekle(rows, some_record(rng));
            journal(journal_fd, "B " + state_text(state_of(before + rows)));
            try {
                depo.dosyayi_olustur();
                depo.satirlari_ekle(rows);
            } catch (const std::exception& e) {
                die(std::string("satirlari_ekle failed: ") + e.what());
            }
        }
        journal(journal_fd, "D " + state_text(state_of(store::dosyayi_oku(depo.DOSYA_ADI))));
    }
}

bool is_uuid(std::string_view s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        char c = s[i];
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Is `now` the register `before` (of state cur) followed by the append seq?
bool is_append_of(const std::string& now, const State& cur, std::uint64_t seq) {
    if (now.size() <= cur.len || fnv(std::string_view(now).substr(0, cur.len)) != cur.hash)
        return false;
    std::string rest = now.substr(cur.len);
    std::vector<store::Kayit> rows;
    try {
        rows = store::csv_coz(rest);
    } catch (const std::exception&) {
        return false;
    }
    if (rows.size() != 1 || store::csv_satiri(rows[0]) != rest) return false;
    const store::Kayit& r = rows[0];
    Append a = append_fields(seq);
    return r.size() == 11 && is_uuid(r[0]) &&
           store::Kayit(r.begin() + 1, r.end()) == store::Kayit{a.no,  a.ad,       a.sinif, TODAY,
                                                                a.tip, a.aciklama, a.islem, a.u1,
                                                                a.u2,  a.u3};
}

bool is_temporary(const std::string& name) {
    return name.size() > 17 && name[0] == '.' &&
           name.compare(name.size() - 17, 11, ".yaziliyor-") == 0;
}

// Checks every backup against the states the register has had; returns the
// number of temporaries found. `checked` remembers files already read (a
// link's file never changes, a copy is a file of its own).
long check_backups(const store::Yedekleme& yedek,
                   const std::set<std::pair<std::size_t, std::uint64_t>>& seen,
                   std::set<std::tuple<ino_t, long, long>>& checked, std::size_t extra,
                   const std::string& round) {
    if (!fs::exists(yedek.KLASOR)) return 0;
    std::vector<std::string> daily = yedek.gunluk_yedekler(), bulk = yedek.toplu_yedekler();
    // The limits hold after each write; a kill may come between a backup and its pruning.
    if (daily.size() > store::GUNLUK_YEDEK_SINIRI + extra ||
        bulk.size() > store::TOPLU_YEDEK_SINIRI + extra)
        fail(round + ": " + std::to_string(daily.size()) + " daily and " +
             std::to_string(bulk.size()) + " other backups");
    long temps = 0;
    std::size_t backups = 0;
    for (const auto& e : fs::directory_iterator(yedek.KLASOR)) {
        std::string name = e.path().filename().string();
        if (is_temporary(name)) {
            ++temps;
            continue;
        }
        ++backups;
        struct stat st {};
        if (::stat(e.path().c_str(), &st) != 0 || (st.st_mode & 07777) != MODE)
            fail(round + ": the backup " + name + " lost the register's mode");
        if (!checked.insert({st.st_ino, st.st_ctim.tv_sec, st.st_ctim.tv_nsec}).second) continue;
        if (!seen.count(key(state_of(store::dosyayi_oku(e.path())))))
            fail(round + ": the backup " + name + " holds no state the register had");
    }
    if (backups != daily.size() + bulk.size())
        fail(round + ": the backups folder holds files that are neither backups nor temporaries");
    return temps;
}

// Backups that are still a name of the register's file (a kill between the
// link and the rename).
long sharing_the_register(const store::Depo& depo) {
    long n = 0;
    struct stat reg {};
    if (!fs::exists(depo.yedek.KLASOR) || ::stat(depo.DOSYA_ADI.c_str(), &reg) != 0) return 0;
    for (const auto& e : fs::directory_iterator(depo.yedek.KLASOR)) {
        struct stat b {};
        if (::stat(e.path().c_str(), &b) == 0 && b.st_ino == reg.st_ino && b.st_dev == reg.st_dev)
            ++n;
    }
    return n;
}

std::vector<fs::path> temporaries(const fs::path& data, const fs::path& file) {
    std::vector<fs::path> out;
    const std::string prefix = store::gecici_onek(file);
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool copy = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        std::string(argv[i]) == "--copy" ? void(copy = true) : args.push_back(argv[i]);
    const long rounds = args.size() > 0 ? std::atol(args[0].c_str()) : 200;
    const std::uint64_t seed0 = args.size() > 1
                                    ? std::strtoull(args[1].c_str(), nullptr, 10)
                                    : static_cast<std::uint64_t>(std::random_device{}());
    if (rounds <= 0) fail("ROUNDS must be a positive number");

    std::string tmpl = (fs::temp_directory_path() / "rudodedi-crash-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) fail("mkdtemp");
    const fs::path root = tmpl;
    const fs::path data = root / "KUVRA Rudodedi";
    fs::create_directory(data);
    fs::current_path(root);  // the error log would go here
    const fs::path journal_path = root / "gunluk.txt";
    fs::path elsewhere;
    if (copy) {
        std::error_code ec;
        elsewhere = fs::path("/dev/shm") / root.filename();
        struct stat a {
        }, b{};
        if (!fs::create_directory(elsewhere, ec) || ::stat(elsewhere.c_str(), &a) != 0 ||
            ::stat(root.c_str(), &b) != 0 || a.st_dev == b.st_dev) {
            std::printf("crash_safety_test: no second file system at /dev/shm, skipped\n");
            fs::remove_all(elsewhere, ec);
            fs::remove_all(root, ec);
            return 77;
        }
        fs::create_directory_symlink(elsewhere, data / store::YEDEK_KLASORU);
    }

    Boxes boxes;
    store::Depo depo(data, boxes);
    std::mt19937_64 rng(seed0);
    {
        std::vector<store::Kayit> start;
        for (std::size_t i = 0; i < 3000; ++i) start.push_back(some_record(rng));
        if (!depo.tum_verileri_yaz(start)) fail("cannot write the first register");
        if (::chmod(depo.DOSYA_ADI.c_str(), MODE) != 0) fail("chmod");
    }
    // Every complete state the register has had: what a backup may hold.
    std::set<std::pair<std::size_t, std::uint64_t>> seen{
        key(state_of(store::dosyayi_oku(depo.DOSYA_ADI)))};
    std::set<std::tuple<ino_t, long, long>> checked;
    long backup_temps = 0, parted = 0;
    std::size_t kills_since_write = 0;

    long mid_op = 0, kept_before = 0, reached_after = 0, temps_left = 0, ops_done = 0;
    double op_ms = 10;  // running estimate of one operation's duration
    for (long round = 0; round < rounds; ++round) {
        std::string before = store::dosyayi_oku(depo.DOSYA_ADI);
        State cur = state_of(before);
        seen.insert(key(cur));  // perhaps the state an interrupted operation reached
        int jfd = ::open(journal_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        int ready[2];
        if (jfd < 0 || ::pipe(ready) != 0) fail("journal");
        const std::uint64_t seed = seed0 + static_cast<std::uint64_t>(round) + 1;
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid < 0) fail("fork");
        if (pid == 0) {
            ::close(ready[0]);
            child(data, jfd, ready[1], seed);
        }
        ::close(jfd);
        ::close(ready[1]);
        char c;
        if (::read(ready[0], &c, 1) != 1) fail("the child died before it was ready");
        ::close(ready[0]);
        auto t0 = std::chrono::steady_clock::now();
        // A random moment within the next few operations.
        std::uniform_real_distribution<double> delay(0, 4 * op_ms);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();

        // Replay the journal.
        std::string log = store::dosyayi_oku(journal_path);
        std::istringstream in(log);
        std::string line;
        char pending = 0;
        State announced;
        std::uint64_t seq = 0;
        long done_here = 0;
        while (std::getline(in, line)) {
            if (in.eof() && log.back() != '\n') break;  // a line cut by the kill
            std::istringstream l(line);
            char kind = 0;
            l >> kind;
            if (kind == 'X') fail("child: " + line.substr(2));
            if (kind == 'W' || kind == 'B') {
                l >> announced.len >> announced.hash;
                pending = kind;
            } else if (kind == 'A') {
                l >> seq;
                pending = 'A';
            } else if (kind == 'D') {
                State d;
                l >> d.len >> d.hash;
                if (pending == 'W' || pending == 'B') {
                    if (!(d == announced)) fail("the child's own write differs from its plan");
                }
                cur = d;
                seen.insert(key(d));
                pending = 0;
                ++done_here;
            }
        }
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            fail("the child ended on its own, status " + std::to_string(status));
        ops_done += done_here;
        if (done_here > 0) op_ms = 0.7 * op_ms + 0.3 * (elapsed / double(done_here + 1));

        // The register as the next start-up meets it.
        std::string now = store::dosyayi_oku(depo.DOSYA_ADI);
        bool is_before = state_of(now) == cur;
        bool is_after = !is_before && pending &&
                        (pending == 'A' ? is_append_of(now, cur, seq) : state_of(now) == announced);
        if (!is_before && !is_after)
            fail("round " + std::to_string(round) + ": the register is neither before nor after " +
                 (pending ? std::string("the operation '") + pending + "'" : "the last operation") +
                 " (" + std::to_string(now.size()) + " bytes, last complete state " +
                 std::to_string(cur.len) + " bytes)");
        if (pending) {
            ++mid_op;
            is_before ? ++kept_before : ++reached_after;
        }
        struct stat st {};
        if (::stat(depo.DOSYA_ADI.c_str(), &st) != 0 || (st.st_mode & 07777) != MODE)
            fail("round " + std::to_string(round) + ": the permission bits changed");

        store::Okuma o = depo.verileri_oku();
        if (o.basarisiz || !boxes.shown.empty())
            fail("round " + std::to_string(round) + ": the register does not read back: " +
                 (boxes.shown.empty() ? "" : boxes.shown[0]));

        auto temps = temporaries(data, depo.DOSYA_ADI);
        temps_left += static_cast<long>(temps.size());
        for (const auto& t : temps)
            if (t.extension() == ".csv" || t.filename() == store::DOSYA_ISMI)
                fail("a temporary could pass for a register: " + t.string());
        const std::string r = "round " + std::to_string(round);
        if (done_here > 0) kills_since_write = 0;
        if (pending) ++kills_since_write;
        backup_temps += check_backups(depo.yedek, seen, checked, kills_since_write, r);
        parted += sharing_the_register(depo);
        // The kernel has dropped the killed child's lock; the start-up's
        // clean-up, under the lock, removes the temporaries and nothing else.
        store::Depo next(data, boxes);
        if (next.calisma_kilidini_al() != store::Depo::KilitDurumu::alindi)
            fail("round " + std::to_string(round) + ": the killed child's lock is still held");
        next.yarim_kalanlari_temizle();
        if (!temporaries(data, depo.DOSYA_ADI).empty()) fail("a temporary survived the clean-up");
        if (store::dosyayi_oku(depo.DOSYA_ADI) != now) fail("the clean-up touched the register");
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename() != store::DOSYA_ISMI &&
                e.path().filename() != store::YEDEK_KLASORU &&
                e.path().filename() != store::KILIT_ISMI)
                fail("the data folder holds more than the register, its backups and its lock");

        if (check_backups(depo.yedek, seen, checked, kills_since_write, r) != 0)
            fail(r + ": a half-made backup survived the clean-up");
        if (sharing_the_register(depo) != 0)
            fail(r + ": after the clean-up a backup is still a name of the register");
    }
    const std::size_t daily = depo.yedek.gunluk_yedekler().size();
    const std::size_t bulk = depo.yedek.toplu_yedekler().size();

    std::printf(
        "crash_safety_test: %ld kills survived with the register's lock held (seed %llu); %ld "
        "operations completed; %ld kills "
        "landed inside an operation (%ld left the content before it, %ld the content after it); "
        "%ld temporary files left behind, all removed by the start-up clean-up; backups %s, "
        "all whole: %zu daily and %zu others kept at the end, %ld half-made copies removed, %ld "
        "parted from the register at start-up\n",
        rounds, static_cast<unsigned long long>(seed0), ops_done, mid_op, kept_before,
        reached_after, temps_left, copy ? "copied" : "linked", daily, bulk, backup_temps, parted);
    std::error_code ec;
    fs::current_path("/", ec);
    fs::remove_all(root, ec);
    if (copy) fs::remove_all(elsewhere, ec);
    return 0;
}
