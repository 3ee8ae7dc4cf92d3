#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it with apt as a caterer's machine would, loads the
# installed executable's interface in Chromium, then removes it: nothing of it may stay under /usr, and the user's
# data must be exactly as it was. Changes this machine's /usr, so it runs only as root (CI and the set-up machines).
# Usage: tests/paquet_debian.sh <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || { echo "paquet Debian : test sauté (il installe un paquet et demande root)"; exit 0; }
if dpkg-query -W -f='${Status}' korval-festivo 2>/dev/null | grep -q "install ok installed"; then
  echo "korval-festivo est déjà installé sur cette machine : test refusé pour ne rien lui retirer." >&2
  exit 1
fi

travail=$(mktemp -d)
trap 'apt-get remove --purge -y -qq korval-festivo >/dev/null 2>&1 || true; rm -rf "$travail"' EXIT
deb=$(bash scripts/paquet-debian.sh "$build" "$travail")
echo "Paquet : $(basename "$deb"), $(du -k "$deb" | cut -f1) Kio"

# lintian: no error (warnings and notes are reported, not fatal).
lintian --tag-display-limit 0 "$deb" > "$travail/lintian.txt" 2>&1 || true
cat "$travail/lintian.txt"
if grep -q '^E:' "$travail/lintian.txt"; then echo "lintian signale des erreurs" >&2; exit 1; fi

# No build-folder or source path anywhere inside.
mkdir "$travail/contenu"
dpkg-deb -x "$deb" "$travail/contenu"
if grep -rIl -e "$build" -e "$(pwd)" "$travail/contenu" >/dev/null 2>&1 || grep -rl -a -e "$build" -e "$(pwd)/" "$travail/contenu" >/dev/null; then
  echo "Le paquet contient un chemin du dossier de construction" >&2; exit 1
fi

# The third-party notices name what the executable carries, each with its licence text.
avis=$(zcat "$travail/contenu/usr/share/doc/korval-festivo/LICENCES-TIERCES.txt.gz")
for composant in 'nlohmann/json 3.' 'react 19' 'pdfmake' 'dexie' 'Licence : Apache-2.0' 'Permission is hereby granted'; do
  grep -qF "$composant" <<<"$avis" || { echo "avis des composants tiers : « $composant » absent" >&2; exit 1; }
done

# The user's data, present before and expected intact after removal.
home="$travail/home"
mkdir -p "$home/.local/share/com.korval.festivo" "$home/Documents/KORVAL Festivo Pro" "$home/.local/share/KORVAL/com.korval.festivo"
echo donnees > "$home/.local/share/com.korval.festivo/base"
echo devis > "$home/Documents/KORVAL Festivo Pro/devis.pdf"
echo '{"revision":3}' > "$home/.local/share/KORVAL/com.korval.festivo/wifi_state.json"
avant=$(cd "$home" && find . -type f -exec md5sum {} + | sort)

debut=$(date +%s%N)
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
echo "Installation par apt : $(( ($(date +%s%N) - debut) / 1000000 )) ms"
fichiers=$(dpkg -L korval-festivo)
test -x /usr/bin/korval-festivo
test -f /usr/share/applications/com.korval.festivo.desktop
test -f /usr/share/icons/hicolor/256x256/apps/com.korval.festivo.png

# Installing twice is harmless.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$deb" >/dev/null

# The installed executable serves its interface to Chromium.
KORVAL_BINAIRE=/usr/bin/korval-festivo npx playwright test --config e2e/playwright.config.ts e2e/hote.spec.ts

DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq korval-festivo >/dev/null
reste=""
while IFS= read -r f; do
  case "$f" in /usr/bin/*|/usr/share/applications/*|/usr/share/doc/korval-festivo*|/usr/share/man/man1/korval*|*/com.korval.festivo.*)
    [ -e "$f" ] && reste="$reste $f";;
  esac
done <<< "$fichiers"
[ -z "$reste" ] || { echo "Restent après désinstallation :$reste" >&2; exit 1; }
apres=$(cd "$home" && find . -type f -exec md5sum {} + | sort)
[ "$avant" = "$apres" ] || { echo "Les données de l'utilisateur ont changé" >&2; exit 1; }
echo "Paquet Debian : installé, interface servie, désinstallé proprement, données intactes."
