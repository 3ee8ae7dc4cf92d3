#!/usr/bin/env bash
# A profile folder as a business leaves it: the owner set up (PIN 123456), automatic backups on, the samples and
# N more records (default 10,000) spread over the five modules, written by the host's own window under Xvfb.
# Usage: bash bench/demarrage/profil.sh <folder> [N]; then bash bench/demarrage/mesurer.sh [runs] <folder>.
set -euo pipefail
cd "$(dirname "$0")/../.."
dossier=${1:?dossier du profil}
n=${2:-10000}
hote=${KORVAL_HOTE:-build/korval-festivo}
rm -rf "$dossier"; mkdir -p "$dossier/run"; chmod 700 "$dossier/run"
dossier=$(realpath "$dossier")
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
  HOME='$dossier' XDG_DATA_HOME='$dossier/data' XDG_CACHE_HOME='$dossier/cache' XDG_RUNTIME_DIR='$dossier/run' \
    LIBGL_ALWAYS_SOFTWARE=1 '$hote' --preparation-fermeture $n > '$dossier/out' 2>&1 &
  pid=\$!
  for _ in \$(seq 1800); do grep -q FERMETURE_PRETE '$dossier/out' && break; sleep 0.1; done
  sleep 3; kill \$pid; wait \$pid || true"
grep FERMETURE_PRETE "$dossier/out"
# One start so that what a first start does once (the counts of the tables written above) is done.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "
  HOME='$dossier' XDG_DATA_HOME='$dossier/data' XDG_CACHE_HOME='$dossier/cache' XDG_RUNTIME_DIR='$dossier/run' \
    LIBGL_ALWAYS_SOFTWARE=1 '$hote' --mesure-demarrage > '$dossier/out' 2>&1 &
  pid=\$!
  for _ in \$(seq 300); do grep -q PEINTURE_MS '$dossier/out' && break; sleep 0.1; done
  sleep 3; kill \$pid; wait \$pid || true"
rm -f "$dossier/out"
