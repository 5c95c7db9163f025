#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs every test; then builds the table
# engine and the lookups again under AddressSanitizer and UndefinedBehaviorSanitizer and runs their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCALLWARD_SANITIZE=ON -DCALLWARD_GUI=OFF -DCALLWARD_BENCH=OFF
cmake --build build-asan -j "$jobs" --target xbase_tests lookups_tests maintenance_tests inventory_tests callward-scan
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" --timeout 900 -E "_NOT_BUILT$")
