#!/usr/bin/env bash
# Sets up and builds, makes a demo Steam folder with Lumora's workshop cache in ./demo (once per
# checkout), and starts build/bin/korvane from a program folder inside it. Without a display
# ($DISPLAY unset) the program runs on the headless display instead and its main window is saved
# as a picture, whose path is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build

steam=demo/Steam
cache="$steam/steamapps/common/lumora/bin/workshopcache.json"
# The cache names its files by full path: a demo made in another checkout is made again.
if ! grep -qF "Z:$PWD/$steam/" "$cache" 2>/dev/null; then
    echo "Making a demo Steam folder in demo/ ..."
    build/bin/make_demo demo >/dev/null
fi
# The program finds the cache from its own place inside the Steam folder.
program="$steam/Tool/korvane"
cp build/bin/korvane "$program"

if [ -n "${DISPLAY:-}" ]; then
    exec "$program"
fi

screenshot="$PWD/demo/korvane-main-window.png"
rm -f "$screenshot"
KORVANE_DISPLAY=headless KORVANE_SCREENSHOT="$screenshot" timeout 120 "$program"
echo "No display: the program ran on the headless display."
echo "Its main window: $screenshot"
