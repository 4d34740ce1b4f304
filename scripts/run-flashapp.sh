#!/usr/bin/env bash
# Sets up, builds and runs TarnFlashApp on a simulated machine:
#     run-flashapp.sh [MACHINE.json] [program arguments...]
# A first argument ending in .json is the machine file; without one the program runs on the
# demo machine (machines/demo.json): a Tamsel-family GPU whose display I2C line 8 carries the
# synchronisation board, whose flash keeps its content in ~/.cache/pravik/demo-sync-board.state
# (delete it to start erased). The program needs a display. Without one the script says how to
# run it under a virtual display and stops; it runs on Qt's offscreen platform (no window, and
# the program never ends by itself) only when QT_QPA_PLATFORM=offscreen asks for it. The build
# goes to build/release, or to PRAVIK_BUILD_DIR; the other arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

machine=$root/machines/demo.json
if [ $# -gt 0 ] && [[ $1 == *.json ]]; then
    [ -f "$1" ] || {
        echo "run-flashapp.sh: no machine file '$1'" >&2
        echo "usage: run-flashapp.sh [MACHINE.json] [program arguments...] (machines in $root/machines/)" >&2
        exit 2
    }
    machine=$(realpath "$1")
    shift
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat >&2 <<'TEXT'
run-flashapp.sh: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run the utility under a virtual display (xvfb-run is installed by scripts/setup.sh):
    xvfb-run -a -s "-screen 0 1024x768x24" ./scripts/run-flashapp.sh [MACHINE.json]
./scripts/screenshot-flashapp.sh drives it under one and saves a picture of the dialog.
To run it without any window (it then never ends by itself):
    QT_QPA_PLATFORM=offscreen ./scripts/run-flashapp.sh
TEXT
    exit 2
fi

app=$("$root/scripts/build-flashapp.sh")
export PRAVIK_MACHINE="$machine"
exec "$app" "$@"
