#!/usr/bin/env bash
# Builds the Windows program for both architectures and runs the 64-bit test suites under Wine
# (this machine runs no 32-bit code), then holds the Windows tools' output against this system's
# tools on the same files, and runs korvane.exe in real windows under Wine.
# Usage: scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/build-windows.sh
scripts/build-windows.sh --32
# Every suite runs under Wine.
ctest --test-dir build-windows --output-on-failure -j "$jobs"

# This system's tools, to compare with.
scripts/setup.sh build >/dev/null
scripts/compare-windows.sh build build-windows

# korvane.exe in real windows under Wine, through the real-window harness of this system's build.
KORVANE_WINDOWS_BUILD=$PWD/build-windows ctest --test-dir build --output-on-failure -j "$jobs" \
    -R '^WineScreenTest\.'
