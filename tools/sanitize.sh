#!/usr/bin/env bash
# Builds a second tree with clang's sanitizers and runs tests in it. Run before landing a change:
#
#   tools/sanitize.sh address   AddressSanitizer and UndefinedBehaviorSanitizer (any error fails the
#                               run) over the model, imaging, scan and analysis tests.
#   tools/sanitize.sh thread    ThreadSanitizer over the scan, imaging, workspace and publish tests,
#                               for changes to threads.
#
# Test folders named after the mode replace its own list: .ci/run runs `address model imaging`.
#
# The address tree also builds the libFuzzer targets (tools/fuzz.sh runs them), so both share objects.
# SORVANI_WERROR stays off here: -Werror is for the main tree only.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
address)
    flags="-fsanitize=address,undefined -fno-sanitize-recover=all"
    suites=(model imaging scan analysis)
    extra=(-DSORVANI_FUZZ=ON)
    ;;
thread)
    flags="-fsanitize=thread"
    suites=(scan imaging workspace publish)
    extra=()
    ;;
*)
    echo "usage: $0 address|thread [SUITE ...]" >&2
    exit 2
    ;;
esac
[ $# -gt 1 ] && suites=("${@:2}")

export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen

tree="build-$mode"
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" "${extra[@]}" >/dev/null
targets=()
for suite in "${suites[@]}"; do targets+=("test_$suite"); done
cmake --build "$tree" --target "${targets[@]}"

# Debian's libraries are not instrumented: leaks inside them (fontconfig, Qt's plugin cache) are not
# ours to fix. Under ThreadSanitizer the test programs start the RAW decoder child as a fork
# (tests/support/ChildProcessUnderThreadSanitizer.cpp), so no runtime option is needed for it.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan.supp"
# OpenCV's OpenMP worker pool is not instrumented either; one OpenMP thread keeps it out of the reports
# instead of suppressing them.
[ "$mode" = thread ] && export OMP_NUM_THREADS=1

failed=0
for suite in "${suites[@]}"; do
    binary=$(find "$tree/tests" -name "test_$suite" -type f -perm -u+x | head -1)
    # The page tests run under the C locale, as ctest runs them (the font choice must hold there).
    locale=()
    [ "$suite" = pages ] && locale=(env LANG=C LC_ALL=C)
    (cd "$(dirname "$binary")" && "${locale[@]}" "./test_$suite" --gtest_brief=1) >"$tree/test_$suite.log" 2>&1 &
done
for job in $(jobs -p); do
    wait "$job" || failed=1
done
for suite in "${suites[@]}"; do
    tail -n 3 "$tree/test_$suite.log" | sed "s/^/[$mode test_$suite] /"
done
if [ "$failed" -ne 0 ]; then
    grep -h -B2 -A30 -E "ERROR: (Address|Thread)Sanitizer|runtime error|WARNING: ThreadSanitizer|FAILED" \
        "$tree"/test_*.log | head -200
    exit 1
fi
