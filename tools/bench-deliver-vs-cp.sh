#!/usr/bin/env bash
# Delivery throughput of bench/deliver beside the shell's own verified copy of the same files: `cp` of
# the folder, `sha256sum` of both sides and a `sync`, each timed. Every step runs twice and the second
# run is the one reported, so that both read the sources from the page cache alike; the copies are
# removed between runs. The JPEGs (500 photo-sized ones by default) are generated when the folder has
# none.
#
#     tools/bench-deliver-vs-cp.sh [BUILD=build] [FOLDER=/tmp/sorvani-bench-deliver] [COUNT=500] [DEST=/tmp]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
folder=${2:-/tmp/sorvani-bench-deliver}
count=${3:-500}
dest=$(mktemp -d "${4:-/tmp}/sorvani-deliver-XXXXXX")
trap 'rm -rf "$dest"' EXIT
if [ -z "$(ls "$folder"/*.jpg 2>/dev/null)" ]; then
    "$build/tools/make-bench-jpegs" "$folder" "$count" 1
fi
files=("$folder"/*.jpg)

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

for run in 1 2; do
    rm -rf "${dest:?}"/out && mkdir "$dest/out"
    strict=$("$build/bench/deliver" "$folder" "$dest/out")
    rm -rf "${dest:?}"/out && mkdir "$dest/out"
    fast=$("$build/bench/deliver" "$folder" "$dest/out" --fast)
    rm -rf "${dest:?}"/out && mkdir "$dest/out"
    t0=$(date +%s.%N)
    cp --preserve=timestamps "${files[@]}" "$dest/out/"
    t1=$(date +%s.%N)
    sha256sum "${files[@]}" > "$dest/source.sha"
    (cd "$dest/out" && sha256sum ./*.jpg > "$dest/copy.sha")
    t2=$(date +%s.%N)
    sync
    t3=$(date +%s.%N)
done
rm -rf "${dest:?}"/out
echo "deliver (strict): $strict"
echo "deliver --fast:   $fast"
echo "cp: $(seconds "$t0" "$t1") s, sha256sum of both sides: $(seconds "$t1" "$t2") s, sync: $(seconds "$t2" "$t3") s," \
    "total $(seconds "$t0" "$t3") s for ${#files[@]} files, $(du -sm "$folder" | cut -f1) MiB"
