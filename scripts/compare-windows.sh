#!/usr/bin/env bash
# Runs the Windows tools under Wine and this system's tools on the same files and compares what
# they give. Wine maps Z: to /, so the same cache with Z:\ paths serves both.
# Usage: scripts/compare-windows.sh LINUX_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(cd "$1" && pwd)/bin
windows_build=$(cd "$2" && pwd)
windows=$windows_build/bin
wine=(scripts/wine.sh "$windows_build/wine")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "same: $what"
    else
        echo "DIFFERENT: $what"
        failures=$((failures + 1))
    fi
}

# A path of this system as Windows programs under Wine name it.
wine_path() {
    printf 'Z:%s' "${1//\//\\}"
}

# The catalogue of a demo Steam folder, creation times included: the demo's files are not
# written after their creation, so Wine's creation time (the last-write time) is theirs.
"$linux/make_demo" --items 40 "$work/demo" >/dev/null
cache=$work/demo/Steam/steamapps/common/lumora/bin/workshopcache.json
"$linux/catalogue-dump" "$cache" >"$work/catalogue.linux"
"${wine[@]}" "$windows/catalogue-dump.exe" "$(wine_path "$cache")" >"$work/catalogue.windows"
check "catalogue-dump on $(wc -l <"$work/catalogue.linux") videos" \
    cmp -s "$work/catalogue.linux" "$work/catalogue.windows"

# Preview pictures of each kind the program reads, through the image group on both systems: the
# demo's JPEG, PNG and GIF previews and the forms' icon. Both write PNG through the same encoder,
# so equal pixels give equal files.
previews=()
for kind in jpg png gif; do
    previews+=("$(find "$work/demo" -name "preview.$kind" -print -quit)")
done
previews+=("$linux/../forms/pictures/generated/app_icon.ico")
for picture in "${previews[@]}"; do
    name=$(basename "$picture")
    "$linux/preview-dump" "$picture" "$work/linux-$name.png"
    "${wine[@]}" "$windows/preview-dump.exe" "$(wine_path "$picture")" \
        "$(wine_path "$work/windows-$name.png")"
    check "preview-dump of $name" cmp -s "$work/linux-$name.png" "$work/windows-$name.png"
done

# The main window on the headless display, saved by each system's program from the same program
# folder. Text is drawn by each system's own font engine, so it is left out: in each 190 x 110
# list cell (pitch 195 x 115 from 8,33) the 80-pixel column right of the preview with the title,
# the size and the button captions, and in the title band the caption and the three buttons.
program=$("$linux/make_demo" --items 12 "$work/screen" | tail -n 1)
cp "$linux/korvane" "$windows/korvane.exe" "$program/"
(cd "$program" && KORVANE_DISPLAY=headless KORVANE_SCREENSHOT="$work/linux.png" ./korvane)
KORVANE_DISPLAY=headless KORVANE_SCREENSHOT="$(wine_path "$work/windows.png")" \
    "${wine[@]}" "$program/korvane.exe"
text=(-fill black -draw "rectangle 26,0 300,31" -draw "rectangle 690,0 790,31")
for row in 0 1 2 3 4; do
    for column in 0 1 2 3; do
        x=$((8 + 195 * column + 110)) y=$((33 + 115 * row))
        text+=(-draw "rectangle $x,$y $((x + 79)),$((y + 109))")
    done
done
for system in linux windows; do
    convert "$work/$system.png" "${text[@]}" "$work/$system-without-text.png"
done
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
echo "main window: $(differing "$work/linux.png" "$work/windows.png") pixels differ in all," \
    "$(differing "$work/linux-without-text.png" "$work/windows-without-text.png") outside the text"
check "main window outside the text" \
    test "$(differing "$work/linux-without-text.png" "$work/windows-without-text.png")" = 0

((failures == 0))
