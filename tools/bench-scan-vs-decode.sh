#!/usr/bin/env bash
# The whole scan beside decoding alone, on the same photos in the same run: bench/scan with WORKERS
# workers, against bench/decode at 1280 px and `vipsthumbnail --size 1280` each spread over WORKERS
# processes (file i goes to process i modulo WORKERS). Every figure is the wall time of the whole
# command, start-up included. The three run in turn ROUNDS times, so that a busy machine disturbs them
# alike; each round prints its times and the scan's ratio to each peer, and the last line gives the
# median ratios.
#
# The photos (COUNT of them, 6000 x 4000 with real picture content: the committed fixture photographs
# enlarged with mild noise, by tools/make-bench-jpegs.cpp) are generated when the folder has none.
#
#     tools/bench-scan-vs-decode.sh [BUILD=build] [FOLDER=/tmp/sorvani-bench-photos] [COUNT=40] [WORKERS=8] [ROUNDS=3]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
folder=${2:-/tmp/sorvani-bench-photos}
count=${3:-40}
workers=${4:-8}
rounds=${5:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$(ls "$folder"/*.jpg 2>/dev/null)" ]; then
    "$build/tools/make-bench-jpegs" "$folder" "$count" 1 tests/fixtures/faces/*.jpg tests/fixtures/vision/*.jpg
fi
files=("$folder"/*.jpg)

now() { date +%s.%N; }
# Runs "$@ FILES..." in $workers processes over the photos, and waits for all of them.
spread() {
    local pids=() i
    for ((i = 0; i < workers; i++)); do
        local part=()
        for ((j = i; j < ${#files[@]}; j += workers)); do part+=("${files[j]}"); done
        [ ${#part[@]} -gt 0 ] && { "$@" "${part[@]}" > /dev/null & pids+=($!); }
    done
    wait "${pids[@]}"
}
vips() { mkdir -p "$work/vips" && vipsthumbnail --size 1280 -o "$work/vips/%s.v" "$@"; }

ratios=()
for ((round = 1; round <= rounds; round++)); do
    t0=$(now)
    spread "$build/bench/decode" 1280
    t1=$(now)
    spread vips
    t2=$(now)
    rm -rf "$work/root" && mkdir "$work/root"
    LUMARETH_WORKSPACE="$work/root" "$build/bench/scan" "$folder" --workers "$workers" > "$work/scan.txt"
    t3=$(now)
    line=$(awk -v n="${#files[@]}" -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" 'BEGIN {
        printf "%.2f %.2f %.2f %.2f %.2f", b - a, c - b, d - c, (d - c) / (b - a), (d - c) / (c - b) }')
    read -r decode vip scan toDecode toVips <<< "$line"
    echo "round $round: ${#files[@]} photos, $workers workers: decode $decode s, vipsthumbnail $vip s," \
        "scan $scan s ($(awk -v n="${#files[@]}" -v s="$scan" 'BEGIN { printf "%.1f", n / s }') photos/s);" \
        "scan / decode $toDecode, scan / vipsthumbnail $toVips"
    ratios+=("$toDecode $toVips")
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ d[NR] = $1; v[NR] = $2 } END {
    m = int((NR + 1) / 2); printf "median of %d rounds: scan / decode %.2f (scan / vipsthumbnail of that round %.2f)\n", NR, d[m], v[m] }'
