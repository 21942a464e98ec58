#!/usr/bin/env bash
# Delivery throughput of bench/deliver beside the shell's copies of the same files, each timed:
# - the floor no verified copy can beat: `cp` of the files and a `sync`;
# - the shell's own verified copy: `cp`, `sha256sum` of both sides one file after another, and a `sync`;
# - for reference, `sha256sum` of both sides spread over 8 processes (`xargs -P8`).
# Every step runs twice and the second run is the one reported, so that all read the sources from the
# page cache alike; the copies are removed between steps, and a `sync` before each step starts it with
# nothing left to write. The last line gives the delivery's times over the floor. The JPEGs (500
# photo-sized ones by default) are generated when the folder has none.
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

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
fresh() { rm -rf "${dest:?}"/out && mkdir "$dest/out" && sync; }

for run in 1 2; do
    fresh
    strict=$("$build/bench/deliver" "$folder" "$dest/out")
    fresh
    fast=$("$build/bench/deliver" "$folder" "$dest/out" --fast)
    fresh
    f0=$(now)
    cp --preserve=timestamps "${files[@]}" "$dest/out/"
    sync
    f1=$(now)
    fresh
    t0=$(now)
    cp --preserve=timestamps "${files[@]}" "$dest/out/"
    t1=$(now)
    sha256sum "${files[@]}" > "$dest/source.sha"
    (cd "$dest/out" && sha256sum ./*.jpg > "$dest/copy.sha")
    t2=$(now)
    sync
    t3=$(now)
    printf '%s\0' "${files[@]}" "$dest"/out/*.jpg | xargs -0 -n 16 -P8 sha256sum > "$dest/both.sha"
    t4=$(now)
done
rm -rf "${dest:?}"/out
floor=$(seconds "$f0" "$f1")
echo "deliver (strict): $strict"
echo "deliver --fast:   $fast"
echo "floor, cp + sync: $floor s for ${#files[@]} files, $(du -sm "$folder" | cut -f1) MiB"
echo "cp: $(seconds "$t0" "$t1") s, sha256sum of both sides: $(seconds "$t1" "$t2") s, sync: $(seconds "$t2" "$t3") s," \
    "total $(seconds "$t0" "$t3") s; xargs -P8 sha256sum of both sides: $(seconds "$t3" "$t4") s"
awk -v s="$(echo "$strict" | awk '{ print $(NF - 3) }')" -v f="$(echo "$fast" | awk '{ print $(NF - 3) }')" \
    -v floor="$floor" 'BEGIN { printf "over the floor: strict %.2fx, fast %.2fx\n", s / floor, f / floor }'
