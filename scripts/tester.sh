#!/usr/bin/env bash
# Sets up, builds and runs every test: host suites, interface unit tests, type check, the real window under Xvfb
# and the end-to-end suite in Debian's Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/construire.sh
cd build
ctest --output-on-failure -j2 --timeout 1800
