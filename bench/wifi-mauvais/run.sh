#!/usr/bin/env bash
# A bad Wi-Fi, long version: more staff browsers and changes than the test command's run of the same file
# (e2e/chaos-wifi-mauvais.spec.ts), each link setting in turn. Prints, per setting, the time from the link's
# recovery to drained queues and the forwarder's packet counts.
# Usage: bench/wifi-mauvais/run.sh [changes per browser, 12] [browsers, 3]. Root; needs the built host (build/).
# Run it inside a network namespace of its own, as the README shows.
set -uo pipefail
cd "$(dirname "$0")/../.."
export KORVAL_WIFI_OPS="${1:-12}" KORVAL_WIFI_NAVIGATEURS="${2:-3}"
journaux=$(mktemp -d -t korval-wifi-mauvais-XXXX)
echo "Journaux complets : $journaux"
rc=0
while read -r nom options; do
  echo "== $nom : $options"
  if ! KORVAL_WIFI_LIAISON="$options" npx playwright test --config e2e/playwright.config.ts e2e/chaos-wifi-mauvais.spec.ts \
    --project chaos --no-deps --reporter line --output "$journaux/$nom" </dev/null >"$journaux/$nom.log" 2>&1; then
    rc=1
  fi
  grep -E '^graine|^hôte relancé|^  [0-9]+ (passed|failed)|Error:' "$journaux/$nom.log"
done <<'REGLAGES'
moyen --perte 0.1 --delai 200-500 --desordre 0.05 --doublons 0.02 --coupure-tous 15-30 --coupure-duree 2-4
mauvais --perte 0.2 --delai 200-800 --desordre 0.1 --doublons 0.05 --coupure-tous 8-20 --coupure-duree 2-5
tres-mauvais --perte 0.3 --delai 400-800 --desordre 0.2 --doublons 0.1 --coupure-tous 5-12 --coupure-duree 3-6
REGLAGES
exit $rc
