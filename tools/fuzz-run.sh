#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs fuzz targets, each with JOBS workers side by side. Every worker has a
# folder of its own for the inputs it finds (it also starts from what the
# other workers found before), a log of its own and a prefix of its own for
# crash inputs, so parallel workers keep their counts and their findings.
#   fuzz-run.sh BUILD SECONDS JOBS CORPUS_ROOT TARGET...
# Prints one line per target: the executions summed over its workers.
set -u
build=$1 seconds=$2 jobs=$3 root=$4
shift 4
env_vars="ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
flags="-timeout=10 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1"
status=0
for t in "$@"; do
    logs=$build/fuzz-logs/$t
    crashes=$build/fuzz-crashes/$t
    mkdir -p "$logs" "$crashes"
    pids=""
    w=1
    while [ "$w" -le "$jobs" ]; do
        mkdir -p "$root/$t/w$w"
        others=""
        for d in "$root/$t"/w*; do
            [ "$d" = "$root/$t/w$w" ] || others="$others $d"
        done
        # shellcheck disable=SC2086
        env $env_vars "$build/fuzz/fuzz_$t" $flags -max_total_time="$seconds" \
            -artifact_prefix="$crashes/w$w-" "$root/$t/w$w" $others "fuzz/corpus/$t" \
            >"$logs/w$w.log" 2>&1 &
        pids="$pids $!"
        w=$((w + 1))
    done
    failed=""
    w=1
    for p in $pids; do
        wait "$p" || failed="$failed w$w"
        w=$((w + 1))
    done
    total=0
    each=""
    w=1
    while [ "$w" -le "$jobs" ]; do
        n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/w$w.log")
        total=$((total + ${n:-0}))
        each="$each ${n:-0}"
        w=$((w + 1))
    done
    found=$(find "$root/$t" -type f | wc -l)
    if [ -n "$failed" ]; then
        for f in $failed; do
            tail -n 60 "$logs/$f.log"
        done
        echo "fuzz_$t: FAILED in worker(s)$failed (logs $logs/, inputs in $crashes/)"
        status=1
    else
        echo "fuzz_$t: $total runs in $seconds s by $jobs worker(s) (each:$each), corpus $found inputs, nothing found"
    fi
done
exit $status
