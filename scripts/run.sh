#!/usr/bin/env bash
# Sets up and builds, makes a demo Steam folder with Lumora's workshop cache in ./demo (once per
# checkout), and starts build/bin/korvane from a program folder inside it. Without a display
# ($DISPLAY unset) the program runs on a virtual display, a screenshot of its main window is
# saved, the program is stopped and the screenshot's path is printed.
# Usage: scripts/run.sh [--windows]
#   --windows: the 64-bit Windows program, korvane.exe, built by scripts/build-windows.sh, runs
#   the same way under Wine (in the Windows build's Wine prefix).
set -euo pipefail
cd "$(dirname "$0")/.."
windows=false
if [ "${1:-}" = "--windows" ]; then
    windows=true
fi
scripts/setup.sh build

steam=demo/Steam
cache="$steam/steamapps/common/lumora/bin/workshopcache.json"
# The cache names its files by full path: a demo made in another checkout is made again.
if ! grep -qF "Z:$PWD/$steam/" "$cache" 2>/dev/null; then
    echo "Making a demo Steam folder in demo/ ..."
    build/bin/make_demo demo >/dev/null
fi
# The program finds the cache from its own place inside the Steam folder.
if $windows; then
    scripts/build-windows.sh
    program="$steam/Tool/korvane.exe"
    cp build-windows/bin/korvane.exe "$program"
    prefix="$PWD/build-windows/wine"
    start=(scripts/wine.sh "$prefix" "$program")
    screenshot="$PWD/demo/korvane-windows-main-window.png"
else
    program="$steam/Tool/korvane"
    cp build/bin/korvane "$program"
    start=("$program")
    screenshot="$PWD/demo/korvane-main-window.png"
fi

if [ -n "${DISPLAY:-}" ]; then
    exec "${start[@]}"
fi

# No display: a virtual one, a window manager on it, the program, and a screenshot of the main
# window once the loader has shown it.
rm -f "$screenshot"
pids=()
stop() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if $windows; then
        WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
    fi
}
trap stop EXIT
exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 number <&"$ready"
export DISPLAY=":$number"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
"${start[@]}" &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1)
sleep 1 # let the list's first paint reach the screen
# Cut from the screen: Wine's window shows black when read on its own.
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$screenshot"
echo "No display: the program ran on a virtual display."
echo "Screenshot of its main window: $screenshot"
