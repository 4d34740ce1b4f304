#!/usr/bin/env bash
# Sets up, builds and runs TarnFlashApp on the simulated demo machine (machines/demo.json): a
# Tamsel-family GPU whose display I2C line 8 carries the synchronisation board, whose flash
# keeps its content in ~/.cache/pravik/demo-sync-board.state (delete it to start erased).
# Without a display the program runs on Qt's offscreen platform. The build goes to
# build/release, or to PRAVIK_BUILD_DIR; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

app=$("$root/scripts/build-flashapp.sh")

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
export PRAVIK_MACHINE="$root/machines/demo.json"
exec "$app" "$@"
