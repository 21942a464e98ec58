#!/usr/bin/env bash
# Installs what is missing, builds every target (a warning in src/ or app/ fails the build) and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

source scripts/ccache-env.sh
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DSORVANI_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
