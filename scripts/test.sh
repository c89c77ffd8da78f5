#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test: the normal build, then
# every suite but the GL ones again under AddressSanitizer and UBSan.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/setup.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

if [ "${SKIP_ASAN:-0}" != 1 ]; then
  # The sanitizer build runs the tests only: no benchmark programs.
  BUILD_TYPE=Debug "$root/scripts/setup.sh" "$root/build-asan" -DFURROW_ASAN=ON -DFURROW_BENCHMARKS=OFF
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -L asan
fi
