#!/usr/bin/env bash
# Draws the pictures of the user's guide docs/guide-ja.md into docs/images/:
# installs what is missing, builds the drawing program, runs it headless
# (the real main window driven through one month of a small company, with a
# fixed date, so the pictures come out the same every run) and, when optipng
# is installed, makes the files smaller without changing a pixel.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-deps.sh"
build="${TALLYRA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target guide_screenshots
images="$here/docs/images"
mkdir -p "$images"
# Every picture is drawn anew; one the guide no longer shows does not stay.
rm -f "$images"/*.png
# A window that waits for an answer nobody gives would hold the run: stop it.
QT_QPA_PLATFORM=offscreen timeout 300 "$build/tools/screenshots/guide_screenshots" "$images"
if command -v optipng > /dev/null; then
    optipng -quiet -o2 "$images"/*.png
else
    echo "optipng is not installed: the pictures stay as drawn (sudo apt-get install optipng makes them smaller)"
fi
echo "pictures in $images: $(ls "$images"/*.png | wc -l)"
