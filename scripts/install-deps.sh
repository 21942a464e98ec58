#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks in the README use, and nothing
# else. Does nothing when all of them are present; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++     # build
    pkg-config                # build: finds LibRaw and libheif; tools/bench-decode-vs-vips.sh
    ccache                    # build: test.sh and run.sh compile through it
    qt6-base-dev              # build: Qt Core, Gui, Widgets, Network and DBus
    qt6-translations-l10n     # run and tests: Qt's own dialogs and menus in Chinese (qtbase_zh_CN)
    qt6-image-formats-plugins # tests: TIFF and WebP pictures are decoded through these plugins
    libheif-dev               # build: HEIC and HEIF decoding
    libopencv-dev             # build: OpenCV core, imgproc, objdetect and calib3d for the vision layer
    libopencv-contrib-dev     # build: OpenCV's saliency module for salient subjects
    libopencv-dnn-dev         # build: OpenCV's DNN module runs the body-pose and object networks (models/)
    opencv-data               # tests: the Haar cascade for small faces
    libdlib-dev               # build: the HOG face detector and the landmark predictor
    libdlib-data              # tests: the 68-point face landmark model
    libraw-dev                # build: in-process RAW development and embedded previews
    libraw-bin                # build and tests: dcraw_emu, the RAW decoder program run as a child
    libexiv2-dev              # build: Exif and TIFF properties
    libssl-dev                # build: SHA-256 of delivered copies through OpenSSL's libcrypto
    nlohmann-json3-dev        # build: the job document and library JSON
    libgtest-dev              # tests: GoogleTest
    fonts-noto-cjk            # run and tests: the Chinese interface text on screen and in screen grabs
    xvfb                      # tests and tools/screenshot.sh: the window on a real X server without a display
    xauth                     # tests: xvfb-run authorises its clients through it
    libxcb1-dev               # tests: the X window check reads the window's properties through xcb
    desktop-file-utils        # tests: desktop-file-validate checks the installed desktop file
    libvips-tools             # README benchmarks: vipsthumbnail in tools/bench-decode-vs-vips.sh
    tzdata                    # tests: the named zone Asia/Shanghai that XMP dates are written in
    python3                   # tests: the delivery list is read back with Python's csv module
    clang-14                  # CI: the sanitizer tree (tools/sanitize.sh) and libFuzzer (tools/fuzz.sh)
    libclang-rt-14-dev        # CI: the address, undefined, thread and fuzzer runtimes for clang-14
    lld                       # build: links every tree (ld.lld, for g++ and clang alike)
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

# sudo resets the environment, so the setting goes in through env to reach apt-get.
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
