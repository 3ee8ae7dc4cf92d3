#!/usr/bin/env bash
# Runs the Windows executable under wine as if it were the Linux host binary: the end-to-end tests point
# KORVAL_BINAIRE here. The tests hand in a reduced environment, so the wine prefix is found from this file's place.
racine=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX="${KORVAL_WINEPREFIX:-$racine/build-windows/wine}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exec /usr/lib/wine/wine64 "$racine/build-windows/korval-festivo.exe" "$@"
