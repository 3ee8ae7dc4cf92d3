#!/usr/bin/env bash
# Soak: a long event on the real collaboration server (twelve staff phones, revocations by the owner), sampled every
# minute; prints and writes the first quarter against the last and the end's correctness check.
# Usage: bench/soak/run.sh [minutes, 120]. Loopback only. Builds the server-only load target when it is missing.
# Output: bench/soak/sortie/, or $KORVAL_SOAK_SORTIE (console.txt, echantillons.csv, bilan.md, charge.txt with
# `uptime` every 5 minutes).
set -uo pipefail
cd "$(dirname "$0")/../.."
minutes="${1:-120}"
binaire="${KORVAL_BINAIRE_BANC:-build/korval-bench-collab}"
sortie="${KORVAL_SOAK_SORTIE:-bench/soak/sortie}"  # the committed figures live there: a short try goes elsewhere
if [ ! -x "$binaire" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && cmake --build build --target korval-bench-collab || exit 1
fi
mkdir -p "$sortie"
# The machine's load alongside the figures: other work on it shows in the answer times.
(while :; do uptime; sleep 300; done) >"$sortie/charge.txt" &
temoin=$!
trap 'kill "$temoin" 2>/dev/null' EXIT
python3 bench/soak/soak.py "$binaire" "$sortie" --minutes "$minutes" 2>&1 | tee "$sortie/console.txt"
rc=${PIPESTATUS[0]}
uptime >>"$sortie/charge.txt"
exit "$rc"
