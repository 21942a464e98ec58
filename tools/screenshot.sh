#!/usr/bin/env bash
# tools/screenshot.sh OUT.png [sorvani arguments...]
# Starts the built program (build/ or $BUILD) on a private Xvfb screen, saves its window as OUT.png and
# ends it. LUMARETH_WORKSPACE is passed on when set (a fresh temporary data root otherwise); settings and
# the runtime folder are always temporary. SIZE is the screen (default 1600x1000), WAIT the seconds to
# wait for the window (default 10).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${BUILD:-$root/build}")
out=$(realpath -m "$1")
shift

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LUMARETH_WORKSPACE="${LUMARETH_WORKSPACE:-$scratch/data}"
export XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"

xvfb-run -a -s "-screen 0 ${SIZE:-1600x1000}x24" bash -c '
    "$1/app/sorvani" "${@:4}" &
    program=$!
    status=0
    "$1/tests/shell/window-grab" Sorvani "$2" "$3" || status=$?
    kill "$program"
    wait "$program" 2>/dev/null || true
    exit "$status"' _ "$build" "$out" "${WAIT:-10}" "$@"
echo "$out"
