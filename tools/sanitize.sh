#!/usr/bin/env bash
# Builds a second tree with clang's sanitizers and runs tests in it:
#
#   tools/sanitize.sh address   AddressSanitizer and UndefinedBehaviorSanitizer (any error fails the
#                               run) over every test of the tree: each test program, and the fuzz
#                               targets' seed inputs. .ci/run runs this.
#   tools/sanitize.sh thread    ThreadSanitizer over the scan, imaging, workspace and publish tests,
#                               for changes to threads.
#
# Test folders named after the mode replace its own list: `tools/sanitize.sh address scan` builds and
# runs the scan tests alone. A folder's tests are the test programs defined in it and in its subfolders
# (publish: test_publish and test_publish_ui). The tests are those CTest knows;
# tools/run-test-programs.py runs each program once as a whole (see there), so a new test program is
# covered without being named here.
#
# The address tree also builds the libFuzzer targets (tools/fuzz.sh runs them), so both share objects.
# CMake sets the sanitizer flags (SORVANI_SANITIZE). SORVANI_WERROR stays off here: -Werror is for the
# main tree only.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
case "$mode" in
address)
    suites=()
    extra=(-DSORVANI_FUZZ=ON)
    ;;
thread)
    suites=(scan imaging workspace publish)
    extra=()
    ;;
*)
    echo "usage: $0 address|thread [SUITE ...]" >&2
    exit 2
    ;;
esac
[ $# -gt 1 ] && suites=("${@:2}")

programs=()
for suite in "${suites[@]}"; do
    found=($(grep -rhoP --include=CMakeLists.txt 'add_executable\(\Ktest_\w+' "tests/$suite" 2>/dev/null ||
        true))
    [ ${#found[@]} -gt 0 ] || { echo "$0: no test program in tests/$suite" >&2; exit 2; }
    programs+=("${found[@]}")
done

source scripts/ccache-env.sh
export QT_QPA_PLATFORM=offscreen

tree="build-$mode"
# The flags of a tree made by an older version of this script are cleared: CMake sets them now.
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS= -DSORVANI_SANITIZE="$mode" -DSORVANI_PCH=ON "${extra[@]}" >/dev/null
if [ ${#suites[@]} -eq 0 ]; then
    cmake --build "$tree"
else
    cmake --build "$tree" --target "${programs[@]}"
fi

# Debian's libraries are not instrumented: leaks inside them (fontconfig, Qt's plugin cache) are not
# ours to fix. Under ThreadSanitizer the test programs start the RAW decoder child as a fork
# (tests/support/ChildProcessUnderThreadSanitizer.cpp), so no runtime option is needed for it.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan.supp"
# OpenCV's OpenMP worker pool is not instrumented either; one OpenMP thread keeps it out of the reports
# instead of suppressing them.
[ "$mode" = thread ] && export OMP_NUM_THREADS=1

python3 tools/run-test-programs.py "$tree" "${programs[@]}"
