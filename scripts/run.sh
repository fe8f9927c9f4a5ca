#!/usr/bin/env bash
# Sets up and builds, makes a demo Steam folder with Lumora's workshop cache in ./demo (once per
# checkout), and starts build/bin/korvane from a program folder inside it. Without a display
# ($DISPLAY unset) the program runs on a virtual display, a screenshot of its main window is
# saved, the program is stopped and the screenshot's path is printed.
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

# No display: a virtual one, a window manager on it, the program, and a screenshot of the main
# window once the loader has shown it.
screenshot="$PWD/demo/korvane-main-window.png"
rm -f "$screenshot"
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 number <&"$ready"
export DISPLAY=":$number"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
"$program" &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1)
sleep 1 # let the list's first paint reach the screen
import -window "$window" "$screenshot"
echo "No display: the program ran on a virtual display."
echo "Screenshot of its main window: $screenshot"
