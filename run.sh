#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it on the folders given.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

source scripts/ccache-env.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
cmake --build build --target sorvani
exec build/app/sorvani "$@"
