#!/usr/bin/env bash
# tools/screenshots.sh OUT [STATE...]
# Shows every page state (or the named ones) in the program's window on a private Xvfb screen, at
# 1200x820 and at 980x690, and saves one PNG per state and size in OUT. Uses the build in build/ (or
# $BUILD); data roots, settings and the runtime folder are temporary.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${BUILD:-$root/build}")
out=$(realpath -m "$1")
shift

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run" QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tools/screenshots/page-screenshots" "$out" "$@"
