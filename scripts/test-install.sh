#!/usr/bin/env bash
# The library as other programs use it: installs the release build (build/release, or
# PRAVIK_BUILD_DIR) into a scratch prefix under build/, checks what was installed, builds the
# example of examples/ against it with pkg-config and with CMake's find_package, and runs both
# on the simulated demo machine with a state file of their own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PRAVIK_BUILD_DIR:-$root/build/release}
scratch=$root/build/install-test
prefix=$scratch/prefix
rm -rf "$scratch"
mkdir -p "$scratch/run"

fail() {
    echo "install test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
libdir=$(find "$prefix" -name libpravik.so -printf '%h\n' -quit)
[ -n "$libdir" ] || fail "no libpravik.so under $prefix"
soname=$(readelf -d "$libdir/libpravik.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libpravik.so.1" ] || fail "SONAME '$soname', not libpravik.so.1"
[ -e "$libdir/$soname" ] || fail "no $soname beside libpravik.so"
[ -f "$prefix/include/pravik/frame/pravik.h" ] || fail "no include/pravik/frame/pravik.h"
[ -x "$prefix/bin/TarnFlashApp" ] || fail "no bin/TarnFlashApp"
loaded=$(ldd "$prefix/bin/TarnFlashApp" | sed -n "s/.*$soname => \([^ ]*\) .*/\1/p")
[ -n "$loaded" ] && [ "$(realpath "$loaded")" = "$(realpath "$libdir/$soname")" ] \
    || fail "the installed TarnFlashApp loads '$loaded', not the installed library"

# The same program built both ways.
PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --exists pravik || fail "pkg-config finds no pravik"
# shellcheck disable=SC2046
"${CC:-gcc}" -std=c11 -Wall -Wextra -Wpedantic -Werror "$root/examples/flash_id.c" \
    $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs pravik) \
    -o "$scratch/flash_id_pkgconfig"
cmake -S "$root/examples" -B "$scratch/example" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_C_COMPILER="${CC:-gcc}" >"$scratch/example.log"
cmake --build "$scratch/example" >>"$scratch/example.log"

expected=$'register 4096 = 0x68801002\nflash id = 1f 24'
for program in "$scratch/flash_id_pkgconfig" "$scratch/example/flash_id"; do
    output=$(cd "$scratch/run" && LD_LIBRARY_PATH="$libdir" XDG_CACHE_HOME="$scratch/cache" \
             PRAVIK_MACHINE="$root/machines/demo.json" "$program") || fail "$program failed"
    [ "$output" = "$expected" ] || fail "$program printed '$output'"
done
[ -f "$scratch/cache/pravik/demo-sync-board.state" ] || fail "the demo's flash state is not in the scratch cache"
if [ -f "$scratch/run/TOOL.LOG" ] && grep -q '(Error)' "$scratch/run/TOOL.LOG"; then
    fail "errors in TOOL.LOG: $(grep '(Error)' "$scratch/run/TOOL.LOG")"
fi
echo "install test: libpravik.so ($soname), headers, pravik.pc, the CMake package and TarnFlashApp installed; the example built both ways ran on the demo machine"
