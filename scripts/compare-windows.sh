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

((failures == 0))
