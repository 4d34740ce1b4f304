#!/usr/bin/env bash
# The library as other programs use it, as the README tells: installs the release build
# (build/release, or PRAVIK_BUILD_DIR) into a scratch prefix under build/, checks what was
# installed, builds the example of examples/ against it with pkg-config (run with
# LD_LIBRARY_PATH, and built with the prefix's rpath) and with CMake's find_package, and runs
# each on the installed demo machine (share/pravik/machines/) with a state file of their own.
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
libdir=$prefix/lib
[ -f "$libdir/libpravik.so" ] || fail "no libpravik.so in $libdir"
soname=$(readelf -d "$libdir/libpravik.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libpravik.so.1" ] || fail "SONAME '$soname', not libpravik.so.1"
[ -e "$libdir/$soname" ] || fail "no $soname beside libpravik.so"
[ -f "$prefix/include/pravik/frame/pravik.h" ] || fail "no include/pravik/frame/pravik.h"
[ -x "$prefix/bin/TarnFlashApp" ] || fail "no bin/TarnFlashApp"
data=$prefix/share/pravik
[ -f "$data/MACHINE_FORMAT.md" ] || fail "no share/pravik/MACHINE_FORMAT.md"
for machine in "$root"/machines/*.json; do
    cmp -s "$machine" "$data/machines/${machine##*/}" \
        || fail "share/pravik/machines/${machine##*/} is not the shipped machine file"
done
loaded=$(ldd "$prefix/bin/TarnFlashApp" | sed -n "s/.*$soname => \([^ ]*\) .*/\1/p")
[ -n "$loaded" ] && [ "$(realpath "$loaded")" = "$(realpath "$libdir/$soname")" ] \
    || fail "the installed TarnFlashApp loads '$loaded', not the installed library"

# The same program built the README's ways.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
pkg-config --exists pravik || fail "pkg-config finds no pravik"
compile() {
    # shellcheck disable=SC2046
    "${CC:-gcc}" -std=c11 -Wall -Wextra -Wpedantic -Werror "$root/examples/flash_id.c" \
        $(pkg-config --cflags --libs pravik) "$@"
}
compile -o "$scratch/flash_id_pkgconfig"
compile -Wl,-rpath,"$libdir" -o "$scratch/flash_id_rpath"
cmake -S "$root/examples" -B "$scratch/example" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_C_COMPILER="${CC:-gcc}" >"$scratch/example.log"
cmake --build "$scratch/example" >>"$scratch/example.log"

# Runs the command on the installed demo machine, in a directory of its own.
on_demo() {
    (cd "$scratch/run" && XDG_CACHE_HOME="$scratch/cache" PRAVIK_MACHINE="$data/machines/demo.json" "$@")
}
# Checks what the example prints there.
check() {
    local output
    output=$(on_demo "$@") || fail "$* failed"
    [ "$output" = $'register 4096 = 0x68801002\nflash id = 1f 24' ] || fail "$* printed '$output'"
}

# Without the path the loader does not find a private prefix's library.
if ! ldconfig -p | grep -q "$soname"; then
    unfound=$(on_demo env -u LD_LIBRARY_PATH "$scratch/flash_id_pkgconfig" 2>&1) \
        && fail "the pkg-config program started without LD_LIBRARY_PATH"
    [[ $unfound == *"$soname: cannot open shared object file"* ]] \
        || fail "the pkg-config program without LD_LIBRARY_PATH: $unfound"
fi
check env LD_LIBRARY_PATH="$libdir" "$scratch/flash_id_pkgconfig"
check "$scratch/flash_id_rpath"
check "$scratch/example/flash_id"
[ -f "$scratch/cache/pravik/demo-sync-board.state" ] || fail "the demo's flash state is not in the scratch cache"
if [ -f "$scratch/run/TOOL.LOG" ] && grep -q '(Error)' "$scratch/run/TOOL.LOG"; then
    fail "errors in TOOL.LOG: $(grep '(Error)' "$scratch/run/TOOL.LOG")"
fi
echo "install test: libpravik.so ($soname), headers, pravik.pc, the CMake package, TarnFlashApp and the machine files installed; the example built with pkg-config (LD_LIBRARY_PATH, rpath) and CMake ran on the demo machine"
