#!/usr/bin/env bash
# Runs TarnFlashApp on the simulated demo machine under Xvfb, writes a generated .BIT
# bitstream to the board and verifies it through the dialog (keyboard and mouse driven with
# xdotool), then saves the window as build/tarnflashapp.png; with --docs it refreshes the
# README's picture, docs/tarnflashapp.png, instead. The build goes to build/release, or to
# PRAVIK_BUILD_DIR. The demo's flash starts erased in a cache directory of the run's own, so
# the user's demo flash is left as it was.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

case "${1:-}" in
"") picture="$root/build/tarnflashapp.png" ;;
--docs) picture="$root/docs/tarnflashapp.png" ;;
*)
    echo "usage: $0 [--docs]" >&2
    exit 2
    ;;
esac

app=$("$root/scripts/build-flashapp.sh")

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A bitstream of 16 KB behind a .BIT header: padding, the sync word, then a pattern.
python3 - "$work/demo_design.bit" <<'PY'
import struct, sys
def field(key, text):
    return key + struct.pack(">H", len(text) + 1) + text + b"\0"
bits = b"\xff" * 16 + b"\xaa\x99\x55\x66" + bytes((i * 37 + 11) & 0xFF for i in range(16364))
header = (struct.pack(">H", 9) + bytes([0x0F, 0xF0] * 4 + [0]) + struct.pack(">H", 1)
          + field(b"a", b"tarn_user_design;UserID=0xFFFFFFFF") + field(b"b", b"3s400aft256")
          + field(b"c", b"2026/12/21") + field(b"d", b"07:50:00")
          + b"e" + struct.pack(">I", len(bits)))
open(sys.argv[1], "wb").write(header + bits)
PY

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

cd "$work"
XDG_CACHE_HOME="$work/cache" PRAVIK_MACHINE="$root/machines/demo.json" QT_QPA_PLATFORM=xcb \
    "$app" >"$work/app.log" 2>&1 &
app_pid=$!

# The first visible window whose name matches; fails after 60 s.
window() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# Clicks a point of the main window, in its own coordinates.
click() {
    xdotool mousemove --window "$main" "$1" "$2" click 1
    sleep 0.5
}
# Waits for a message box with the title and answers it with the key.
answer() {
    local box
    box=$(window "$1")
    xdotool windowfocus --sync "$box" key --clearmodifiers "$2"
    sleep 0.5
}

main=$(window "Tarn User Firmware Flash Utilty")
xdotool windowmove --sync "$main" 0 0
sleep 1

click 85 95                                # Open
dialog=$(window "Open SPI Flash image")
xdotool windowfocus --sync "$dialog" type --delay 20 "$work/demo_design.bit"
xdotool key --clearmodifiers Return
sleep 1

click 170 323                              # Write to SPI Flash
answer "Flash bitstream data from .BIT" alt+y
answer "^Flash bitstream data$" Return
click 424 323                              # Read and Compare
box=$(window "Verify ROM content")
sleep 1

# The main window with the verification's result box where it stands over it.
xwd -silent -id "$main" -out "$work/main.xwd"
xwd -silent -id "$box" -out "$work/box.xwd"
eval "$(xdotool getwindowgeometry --shell "$box")"
mkdir -p "$(dirname "$picture")"
convert "xwd:$work/main.xwd" "xwd:$work/box.xwd" -geometry "+${X}+${Y}" -composite "$picture"
answer "Verify ROM content" Return
echo "saved $picture"
