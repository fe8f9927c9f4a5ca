#!/usr/bin/env bash
# Sets up, builds and runs the catalogue on the sample cache. The catalogue's texts are code page
# 936 bytes, shown here in the terminal's UTF-8.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
build/bin/catalogue-dump tools/sample/workshopcache.json | iconv -f GBK -t UTF-8
