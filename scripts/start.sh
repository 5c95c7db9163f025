#!/usr/bin/env bash
# Installs what the build needs, builds the program and starts it from its program folder
# `demo/` (created on first start with a demo data folder beside the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALLWARD_BENCH=OFF
cmake --build build -j "$(nproc)" --target callward callward-scan
mkdir -p demo
cd demo
exec ../build/callward
