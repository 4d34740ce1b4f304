#!/usr/bin/env bash
# Installs what is missing (Debian 12), checks the layout of the lines the change touches,
# builds the release and the sanitizer configurations, and runs every test: unit and export
# tests in both, the fuzz targets in the sanitizer build, then installs the release build into
# a scratch prefix and builds and runs the example of examples/ against it
# (scripts/test-install.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh"

# The lines this change touches since it left main (origin/main, else main), committed or not,
# in the layout of .clang-format; untouched code is left as it is. Without the history to
# find that point there is no change to check.
check_format() {
    local base="" main
    for main in origin/main main; do
        base=$(git -C "$root" merge-base HEAD "$main" 2>/dev/null) && break
    done
    [ -n "$base" ] || return 0
    local changes
    changes=$(git -C "$root" diff -M -U0 "$base" -- '*.c' '*.h' '*.cpp' | clang-format-diff -p1)
    [ -z "$changes" ] && return 0
    echo "format: lines of this change are not in the layout of .clang-format:" >&2
    echo "$changes" >&2
    return 1
}

status=0
check_format || status=1

jobs=$(nproc)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DPRAVIK_SANITIZE=ON -DPRAVIK_FUZZ=ON -DPRAVIK_BENCH=OFF \
      -DPRAVIK_FUZZ_SECONDS="${PRAVIK_FUZZ_SECONDS:-10}"
cmake --build build/release -j "$jobs"
cmake --build build/asan -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/release -j "$jobs" --output-on-failure --no-tests=error || status=1
ctest --test-dir build/asan -j "$jobs" --output-on-failure --no-tests=error || status=1
"$root/scripts/test-install.sh" || status=1
# Tests that need what this machine lacks (the shared data, a tool, host devices) skip; say why.
"$root/scripts/skipped-tests.sh" build/release
"$root/scripts/skipped-tests.sh" build/asan
exit $status
