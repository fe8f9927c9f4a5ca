#!/usr/bin/env bash
# Sets up, builds and runs the program on a sample.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
build/bin/catalogue-dump tools/sample/workshopcache.json
