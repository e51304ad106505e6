#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it in a working folder
# (the one named, else ~/Tallyra). The first start there writes Quendar.ini and a
# ready database.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# The program opens windows. Without a display Qt aborts ("Could not load the
# Qt platform plugin "xcb""), so say what to do before anything is built.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'EOF'
tools/run.sh: no display (DISPLAY is not set). Tallyra is a desktop program and needs a desktop session.
To try it without one, start it in a virtual display (on Debian: sudo apt-get install xvfb xauth):
  xvfb-run -a bash tools/run.sh
For a scripted run, with the windows drawn off screen: QT_QPA_PLATFORM=offscreen bash tools/run.sh
EOF
  exit 1
fi
"$here/tools/install-deps.sh"
build="${TALLYRA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target tallyra
work="${1:-$HOME/Tallyra}"
mkdir -p "$work"
cd "$work"
exec "$build/app/tallyra"
