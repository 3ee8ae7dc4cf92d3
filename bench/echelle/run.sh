#!/usr/bin/env bash
# Scale benchmark in a private network namespace, niced (the machine is shared). Only its own loopback exists there,
# given a private LAN address as well, as the end-to-end suites do: sharing invites staff only on a local network.
# Usage: bench/echelle/run.sh [taille...] (default 1000 10000 100000); needs build/korval-festivo, /usr/bin/chromium
# and the installed node modules. Progress on stderr, figures in bench/echelle/sortie/ (or $ECHELLE_SORTIE).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec unshare -n sh -c 'ip link set lo up && ip addr add 192.168.1.20/24 dev lo && exec nice node bench/echelle/mesurer.mjs "$@"' echelle "$@"
