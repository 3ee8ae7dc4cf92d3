#!/usr/bin/env bash
# Sets up, builds and starts the application: a window when a display is available, otherwise the headless
# interface on http://127.0.0.1:47810/ (the address is printed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/construire.sh
exec ./build/korval-festivo "$@"
