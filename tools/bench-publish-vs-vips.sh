#!/usr/bin/env bash
# Publish throughput of bench/publish beside vipsthumbnail on the same photo-sized JPEGs (200 seeded
# 24-megapixel ones by default, made with tools/make-bench-jpegs.cpp when the folder has none), in one
# run. bench/publish runs xhs34 fill, then with the text watermark, then blur; vipsthumbnail does a
# plain resize into the same 1242 x 1656 box and writes JPEGs at the same quality, one file after
# another. Each line of bench/publish carries its step medians and peak memory; vipsthumbnail's peak
# memory is measured by /usr/bin/time when it is installed.
#
#     tools/bench-publish-vs-vips.sh [BUILD=build] [FOLDER=/tmp/sorvani-bench-publish] [COUNT=200]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
folder=${2:-/tmp/sorvani-bench-publish}
count=${3:-200}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if [ -z "$(ls "$folder"/*.jpg 2>/dev/null)" ]; then
    # shellcheck disable=SC2046
    g++ -O2 -fPIC -std=c++20 tools/make-bench-jpegs.cpp -o "$out/make-bench-jpegs" $(pkg-config --cflags --libs Qt6Gui)
    "$out/make-bench-jpegs" "$folder" "$count" 1
fi
files=("$folder"/*.jpg)

"$build/bench/publish" "$folder" --target xhs34
"$build/bench/publish" "$folder" --target xhs34 --text
"$build/bench/publish" "$folder" --target xhs34 --fit blur

memory=()
[ -x /usr/bin/time ] && memory=(/usr/bin/time -f "%M")
start=$(date +%s.%N)
"${memory[@]}" vipsthumbnail --size 1242x1656 -o "$out/%s.jpg[Q=90]" "${files[@]}" 2>"$out/time" || { cat "$out/time"; exit 1; }
end=$(date +%s.%N)
rate=$(awk -v n="${#files[@]}" -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", n / (b - a) }')
peak=""
[ ${#memory[@]} -gt 0 ] && peak=", peak memory $(awk '{ printf "%.0f", $1 / 1024 }' "$out/time") MB"
echo "vipsthumbnail --size 1242x1656: ${#files[@]} files: $rate images per second$peak"
