#!/bin/sh
# The collaboration server cross-built for Windows and run under wine, against the Linux one, in the same run.
# A sanity check of the Windows socket layer, not a Windows performance figure.
# Usage: bench/collab/wine.sh [seconds]   (after scripts/construire.sh and scripts/windows.sh; needs wrk)
set -eu
cd "$(dirname "$0")/../.."
RACINE=$(pwd)
DUREE=${1:-10}
ICI=$RACINE/bench/collab
cmake --build build --target korval-bench-collab -j2 >/dev/null
cmake --build build-windows --target korval-bench-collab -j2 >/dev/null
export WINEPREFIX="$RACINE/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINE=/usr/lib/wine/wine64
TRAVAIL=$(mktemp -d /tmp/korval-bench-collab-wine.XXXXXX)
SERVEUR_PID=""
nettoyer() {
  [ -n "$SERVEUR_PID" ] && kill "$SERVEUR_PID" 2>/dev/null || true
  rm -rf "$TRAVAIL"
  /usr/lib/wine/wineserver -k 2>/dev/null || true
}
trap nettoyer EXIT INT TERM

# mesurer <name> <command…>: starts one server with 2,000 records, prints requests per second of each load.
mesurer() {
  nom=$1
  shift
  mkdir -p "$TRAVAIL/$nom"
  "$@" > "$TRAVAIL/$nom.log" 2>&1 &
  SERVEUR_PID=$!
  for _ in $(seq 150); do grep -q '^PORT=' "$TRAVAIL/$nom.log" 2>/dev/null && break; sleep 0.2; done
  port=$(sed -n 's/^PORT=\([0-9]*\) .*/\1/p' "$TRAVAIL/$nom.log")
  [ -n "$port" ] || { echo "$nom : le serveur n'a pas démarré" >&2; cat "$TRAVAIL/$nom.log" >&2; exit 1; }
  KORVAL_JETON=$(cat "$TRAVAIL/$nom/jeton")
  export KORVAL_JETON
  for charge in snapshot mutate; do
    # 16 connections: below the server's cap of 32 per address, which a slower close under wine would reach.
    wrk -t2 -c16 -d"${DUREE}s" -s "$ICI/$charge.lua" "http://127.0.0.1:$port/api/wifi/$charge" \
      > "$TRAVAIL/$nom.$charge.wrk"
    sed -n 's/^Requests\/sec: *\([0-9.]*\)/\1/p' "$TRAVAIL/$nom.$charge.wrk" > "$TRAVAIL/$nom.$charge"
    # Errors would make a ratio meaningless: show them.
    grep -E 'Socket errors|Non-2xx' "$TRAVAIL/$nom.$charge.wrk" | sed "s/^/$nom $charge : /" || true
  done
  kill "$SERVEUR_PID"; wait "$SERVEUR_PID" 2>/dev/null || true; SERVEUR_PID=""
  echo "$nom : GET /api/wifi/snapshot $(cat "$TRAVAIL/$nom.snapshot") req/s, POST /api/wifi/mutate $(cat "$TRAVAIL/$nom.mutate") req/s"
}

[ -f "$WINEPREFIX/system.reg" ] || { "$WINE" wineboot -i >/dev/null 2>&1; /usr/lib/wine/wineserver -w; }
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true
echo "== 2 000 enregistrements, ${DUREE} s par charge, wrk -t2 -c16"
mesurer linux "$RACINE/build/korval-bench-collab" 2000 "$TRAVAIL/linux"
mesurer wine "$WINE" "$RACINE/build-windows/korval-bench-collab.exe" 2000 "$("$WINE" winepath -w "$TRAVAIL/wine")"
for charge in snapshot mutate; do
  echo "rapport wine / Linux, $charge : $(python3 -c "import sys; print(f'{float(sys.argv[1]) / float(sys.argv[2]):.2f}')" \
    "$(cat "$TRAVAIL/wine.$charge")" "$(cat "$TRAVAIL/linux.$charge")")"
done
