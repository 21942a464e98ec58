#!/usr/bin/env bash
# Runs every libFuzzer target in fuzz/ for SECONDS each (default 30), starting from its committed seed
# corpus; new inputs go to a scratch corpus in the build tree, never into the committed one. A crash
# leaves its input as build-address/fuzz-runs/<target>/crash-* and fails the run: add it to the
# target's seeds in fuzz/corpus/<target>/ (every run of tools/sanitize.sh address replays them) or as a
# regression case to the ordinary tests, fix it, then commit both.
#
#   tools/fuzz.sh 600     ten minutes per target
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
tree=build-address

source scripts/ccache-env.sh
# The address tree of tools/sanitize.sh, configured as it configures it, with the fuzz targets in it:
# one per fuzz/fuzz_*.cpp.
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS= -DSORVANI_SANITIZE=address -DSORVANI_PCH=ON -DSORVANI_FUZZ=ON >/dev/null
targets=()
for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$tree" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

failed=0
for target in "${targets[@]}"; do
    work="$tree/fuzz-runs/$target"
    mkdir -p "$work/corpus"
    if (cd "$work" && "$OLDPWD/$tree/fuzz/$target" -max_total_time="$seconds" -max_len=65536 \
        -rss_limit_mb=2048 -print_final_stats=1 corpus "$OLDPWD/fuzz/corpus/$target") >"$work.log" 2>&1; then
        echo "$target: $(grep -m1 stat::number_of_executed_units "$work.log" | awk '{print $2}') executions in ${seconds}s"
    else
        echo "$target: FAILED (see $work.log)"
        grep -A25 -m1 -E "ERROR: |runtime error|deadly signal" "$work.log" || true
        failed=1
    fi
done
exit "$failed"
