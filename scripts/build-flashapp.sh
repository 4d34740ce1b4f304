#!/usr/bin/env bash
# Installs what is missing (Debian 12) and builds TarnFlashApp in build/release, or in
# PRAVIK_BUILD_DIR; the build's output goes to stderr, the program's path to stdout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PRAVIK_BUILD_DIR:-$root/build/release}
{
    "$root/scripts/setup.sh"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build "$build" --target TarnFlashApp
} >&2
echo "$build/flashapp/TarnFlashApp"
