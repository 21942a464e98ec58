#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Does nothing when all of them are present; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build pkg-config g++ ccache
    qt6-base-dev qt6-image-formats-plugins
    libheif-dev
    libopencv-dev libopencv-contrib-dev opencv-data
    libopencv-dnn-dev  # the body-pose network (models/movenet-lightning.onnx) runs on OpenCV's DNN module
    libdlib-dev libdlib-data
    libraw-dev libraw-bin
    libexiv2-dev
    nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk
    libvips-tools
    tzdata # the named zone Asia/Shanghai that XMP dates are written in
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
