#!/usr/bin/env bash
# Power cut at every point, full size: a few hundred accepted changes, sign-ins, reads and pulls recorded once, then
# every cut point of the log checked on the real server; then the same from no state folder at all (first start).
# Usage: bench/coupures/run.sh <korval-bench-collab> [changes]. Loopback only; cleans up after itself.
set -uo pipefail
binaire="$1"
mutations="${2:-300}"
outil="$(dirname "$0")/../../tests/coupures/coupures.py"
rc=0
echo "== Dossier d'état déjà là, $mutations changements, contrôle sans vidage de la file"
/usr/bin/time -f "%e s" python3 "$outil" "$binaire" --mutations "$mutations" --telephones 4 --plafond 1000 --controle || rc=1
echo "== Premier démarrage (le serveur crée son dossier), $mutations changements"
/usr/bin/time -f "%e s" python3 "$outil" "$binaire" --mutations "$mutations" --telephones 4 --plafond 1000 --premier-demarrage || rc=1
exit $rc
