// SPDX-License-Identifier: GPL-3.0-or-later
// Import benchmark: the same rows as .xlsx, .xls and .csv, each read and
// imported (columns matched, records built, appended to a fresh register) in
// a process of its own so that its peak memory is its own; python3-openpyxl
// reading the .xlsx in read-only mode is timed in the same run.
//
//   bench_io [FOLDER]       FOLDER holds tablo.xlsx, tablo.xls, tablo.csv
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "io/ice_aktarma.h"
#include "io/okuyucu_modulu.h"
#include "store/depo.h"
#include "store/dosya.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Runs a program (no shell) and returns what it wrote to stdout.
std::string run(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::perror(argv[0]);
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t r; (r = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(r));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
    return out;
}

long status_kb(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Quiet : store::Kutular {
    void hata(std::string_view t, std::string_view m) override {
        std::cerr << t << ": " << m << "\n";
    }
};

// One table, in this process, five times: prints the median seconds to read,
// to build the records and to import (all of it), the peak memory growth in
// KiB after the first import and after all five (the allocator keeps some
// freed memory between runs), and the records made.
int one(const std::string& file) {
    io::okuyucu_klasorleri_ayarla({RD_MODULE_DIR});
    io::OkuyucuModulu m = io::tablo_okuyucu();
    const io::ModulArayuzu* modul = m.arayuz;
    if (!modul) {
        std::cerr << m.neden << "\n";
        return 1;
    }
    const long base_kb = status_kb("VmRSS:");
    std::vector<double> reads, rows, imports, cpus;
    int records = 0;
    long first_peak_kb = 0;  // the first import of a fresh process, as in the program
    for (int i = 0; i < 5; ++i) {
        char tmpl[] = "/tmp/rd-bench-io-XXXXXX";
        if (!::mkdtemp(tmpl)) return 1;
        Quiet quiet;
        store::Depo depo(tmpl, quiet);
        store::OgrenciDict dict;
        const double c0 = cpu_seconds();
        auto t0 = Clock::now();
        io::OkumaSonucu s = io::tablo_oku(file, *modul);
        auto t1 = Clock::now();
        if (s.basarisiz) {
            std::cerr << file << ": " << s.hata << "\n";
            return 1;
        }
        io::Aktarim a = io::satirlari_aktar(s.tablo, io::kolon_haritasi_coz(s.tablo.kolonlar), dict,
                                            store::bugun_metni, store::yeni_uuid);
        s = io::OkumaSonucu();
        auto t_rows = Clock::now();
        depo.dosyayi_olustur();
        store::guvenli_yaz(depo.DOSYA_ADI, a.yeni_satirlar, store::Yazma::ekle);
        auto t2 = Clock::now();
        cpus.push_back(cpu_seconds() - c0);
        records = a.eklendi;
        reads.push_back(std::chrono::duration<double>(t1 - t0).count());
        rows.push_back(std::chrono::duration<double>(t_rows - t1).count());
        imports.push_back(std::chrono::duration<double>(t2 - t0).count());
        fs::remove_all(tmpl);
        if (i == 0) first_peak_kb = status_kb("VmHWM:") - base_kb;
    }
    std::printf("%.6f %.6f %.6f %.6f %ld %ld %d\n", median(reads), median(rows), median(imports),
                median(cpus), first_peak_kb, status_kb("VmHWM:") - base_kb, records);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--bir") return one(argv[2]);
    const fs::path data = argc > 1 ? fs::absolute(argv[1]) : fs::path(RD_DATA_DIR);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    if (!fs::exists(data / "tablo.xlsx") || !fs::exists(data / "tablo.xls") ||
        !fs::exists(data / "tablo.csv")) {
        std::cout << "writing the tables into " << data << " ...\n" << std::flush;
        run({"/usr/bin/python3", std::string(RD_BENCH_DIR) + "/make_bench_files.py",
             data.string()});
    }

    struct Figures {
        double read_s = 0, rows_s = 0, import_s = 0, cpu_s = 0;
        long peak_kb = 0, repeat_kb = 0;
        int records = 0;
    };
    auto measure = [&](const fs::path& f) {
        Figures x;
        std::istringstream in(run({self.string(), "--bir", f.string()}));
        in >> x.read_s >> x.rows_s >> x.import_s >> x.cpu_s >> x.peak_kb >> x.repeat_kb >>
            x.records;
        return x;
    };

    // openpyxl and the .xlsx import take turns, so that a busy machine slows both alike.
    std::vector<double> py_wall, py_cpu, ours_wall, ours_cpu;
    Figures xlsx;
    for (int i = 0; i < 3; ++i) {
        std::istringstream in(
            run({"/usr/bin/python3", std::string(RD_BENCH_DIR) + "/openpyxl_read.py",
                 (data / "tablo.xlsx").string()}));
        double wall = 0, cpu = 0;
        in >> wall >> cpu;
        py_wall.push_back(wall);
        py_cpu.push_back(cpu);
        xlsx = measure(data / "tablo.xlsx");
        ours_wall.push_back(xlsx.import_s);
        ours_cpu.push_back(xlsx.cpu_s);
    }

    std::printf("%-11s %9s %8s %7s %7s %8s %8s %9s %9s %11s\n", "table", "bytes", "records",
                "read s", "rows s", "import s", "cpu s", "peak KiB", "peak/size", "5 runs peak");
    for (const char* name : {"tablo.xlsx", "tablo.xls", "tablo.csv"}) {
        const fs::path f = data / name;
        Figures x = std::string(name) == "tablo.xlsx" ? xlsx : measure(f);
        const double size = static_cast<double>(fs::file_size(f));
        std::printf("%-11s %9.0f %8d %7.4f %7.4f %8.4f %8.4f %9ld %9.1f %11.1f\n", name, size,
                    x.records, x.read_s, x.rows_s, x.import_s, x.cpu_s, x.peak_kb,
                    x.peak_kb * 1024.0 / size, x.repeat_kb * 1024.0 / size);
    }
    std::printf(
        "python3-openpyxl read-only, tablo.xlsx: %.4f s (cpu %.4f s); the .xlsx import "
        "takes %.3f of it (cpu %.3f)\n",
        median(py_wall), median(py_cpu), median(ours_wall) / median(py_wall),
        median(ours_cpu) / median(py_cpu));
    return 0;
}
