#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in a prefix of its own, made on first use.
# Usage: scripts/wine.sh PREFIX_DIR PROGRAM.exe [arguments...]
# Debian's /usr/bin/wine picks the 32-bit loader, which cannot run here; the 64-bit loader is
# called directly. In the prefix: Wine's debug output, its offers to download runtimes and its
# crash dialog (which would hold a crashing test) are off, and the Song face Debian installs
# stands in for 宋体/SimSun/NSimSun.
set -euo pipefail
prefix_dir=$1
shift
export WINEPREFIX=$prefix_dir
export WINELOADER=/usr/lib/wine/wine64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
export WINEARCH=win64

make_prefix() {
    local lock=$prefix_dir.lock
    mkdir -p "$(dirname "$prefix_dir")"
    (
        flock 9
        [ -f "$prefix_dir/.korvane-ready" ] && exit 0
        rm -rf "$prefix_dir"
        "$WINELOADER" wineboot --init >/dev/null 2>&1
        local reg=$prefix_dir/korvane.reg
        {
            printf 'Windows Registry Editor Version 5.00\r\n\r\n'
            printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
            printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
            printf '"%s"="AR PL UMing CN"\r\n' "宋体" SimSun NSimSun
        } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
        # A name that starts with "/" would read as a switch of regedit.
        (cd "$prefix_dir" && "$WINELOADER" regedit /S korvane.reg >/dev/null 2>&1)
        /usr/lib/wine/wineserver -w
        touch "$prefix_dir/.korvane-ready"
    ) 9>"$lock"
}

[ -f "$prefix_dir/.korvane-ready" ] || make_prefix
exec "$WINELOADER" "$@"
