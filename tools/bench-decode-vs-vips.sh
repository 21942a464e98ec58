#!/usr/bin/env bash
# Decoding throughput of bench/decode against vipsthumbnail on the same photo-sized JPEGs, in one run.
# Both work through the files one after another; vipsthumbnail writes vips-format thumbnails so that
# no JPEG encoding is counted against it.
#
#     tools/bench-decode-vs-vips.sh [BUILD=build] [FOLDER=/tmp/sorvani-bench-jpegs] [LONG_SIDE=1280]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
folder=${2:-/tmp/sorvani-bench-jpegs}
size=${3:-1280}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if [ -z "$(ls "$folder"/*.jpg 2>/dev/null)" ]; then
    "$build/tools/make-bench-jpegs" "$folder" 50 1
fi
files=("$folder"/*.jpg)

ours=$("$build/bench/decode" "$size" "${files[@]}" | tail -n 1)
start=$(date +%s.%N)
vipsthumbnail --size "$size" -o "$out/%s.v" "${files[@]}"
end=$(date +%s.%N)
vips_rate=$(awk -v n="${#files[@]}" -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", n / (b - a) }')
ours_rate=$(echo "$ours" | awk '{ for (i = 1; i < NF; i++) if ($(i + 1) == "photos") print $i }')
echo "decode:        $ours"
echo "vipsthumbnail: ${#files[@]} files: $vips_rate photos per second"
awk -v a="$ours_rate" -v b="$vips_rate" 'BEGIN { printf "ratio decode / vipsthumbnail: %.2f\n", a / b }'
