#!/usr/bin/env bash
# Builds the Debian package korval-festivo_<version>_<arch>.deb from an already built host (scripts/construire.sh).
# Usage: bash scripts/paquet-debian.sh [build folder] [output folder]
# The package holds only what the caterer needs: the executable (everything else is embedded in it), a desktop
# entry, the icon in the hicolor sizes, a manual page and the documentation files Debian asks for.
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$(pwd)
build=$(realpath "${1:-build}")
sortie=$(realpath -m "${2:-$build/paquets}")
binaire="$build/korval-festivo"
logo="$racine/interface/public/favicon.svg"
[ -x "$binaire" ] || { echo "Hôte introuvable : $binaire (lancez d'abord scripts/construire.sh)" >&2; exit 1; }

version=$(node -p "require('./package.json').version")
arch=$(dpkg --print-architecture)
paquet=korval-festivo
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
arbre="$travail/arbre"

install -d "$arbre/usr/bin" "$arbre/usr/share/applications" "$arbre/usr/share/doc/$paquet" "$arbre/usr/share/man/man1"
install -m 0755 "$binaire" "$arbre/usr/bin/$paquet"
# No debug sections: they would carry the build folder's paths and triple the size.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$arbre/usr/bin/$paquet"
install -m 0644 packaging/debian/korval-festivo.desktop "$arbre/usr/share/applications/com.korval.festivo.desktop"
for t in 16 24 32 48 64 128 256 512; do
  d="$arbre/usr/share/icons/hicolor/${t}x${t}/apps"
  install -d "$d"
  rsvg-convert -w "$t" -h "$t" -o "$d/com.korval.festivo.png" "$logo"
  chmod 0644 "$d/com.korval.festivo.png"
done
install -d "$arbre/usr/share/icons/hicolor/scalable/apps"
install -m 0644 "$logo" "$arbre/usr/share/icons/hicolor/scalable/apps/com.korval.festivo.svg"
gzip -9n < packaging/debian/korval-festivo.1 > "$arbre/usr/share/man/man1/$paquet.1.gz"
install -m 0644 packaging/debian/copyright "$arbre/usr/share/doc/$paquet/copyright"
# What the executable carries from others (the interface's packages and fonts, nlohmann/json), with their licences;
# compressed, as Debian keeps documentation.
[ -f interface/dist/licences-tierces.txt ] || { echo "interface/dist/licences-tierces.txt absent (lancez d'abord scripts/construire.sh)" >&2; exit 1; }
node tools/licences/paquet.mjs --sortie "$travail/LICENCES-TIERCES.txt" \
  --titre "KORVAL Festivo Pro $version pour Debian : composants tiers" \
  --interface interface/dist/licences-tierces.txt --hote linux
gzip -9n < "$travail/LICENCES-TIERCES.txt" > "$arbre/usr/share/doc/$paquet/LICENCES-TIERCES.txt.gz"
date_changelog=$(date -u -R -d "@${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}")
printf '%s (%s) stable; urgency=medium\n\n  * Version %s de KORVAL Festivo Pro.\n\n -- korval <contact@korval.invalid>  %s\n' \
  "$paquet" "$version" "$version" "$date_changelog" | gzip -9n > "$arbre/usr/share/doc/$paquet/changelog.gz"
chmod 0644 "$arbre/usr/share/man/man1/$paquet.1.gz" "$arbre/usr/share/doc/$paquet/changelog.gz" \
  "$arbre/usr/share/doc/$paquet/LICENCES-TIERCES.txt.gz"

# Dependencies are read from what the executable really links.
mkdir -p "$travail/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$paquet" "$paquet" > "$travail/debian/control"
depends=$(cd "$travail" && dpkg-shlibdeps -O -e "arbre/usr/bin/$paquet" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps n'a trouvé aucune dépendance" >&2; exit 1; }

install -d "$arbre/DEBIAN"
taille=$(du -sk --exclude=DEBIAN "$arbre" | cut -f1)
cat > "$arbre/DEBIAN/control" <<CONTROL
Package: $paquet
Version: $version
Architecture: $arch
Maintainer: korval <contact@korval.invalid>
Installed-Size: $taille
Depends: $depends
Section: misc
Priority: optional
Description: application hors ligne du traiteur indépendant
 KORVAL Festivo Pro tient les dossiers d'un traiteur qui organise buffets et
 repas pour mariages, séminaires, baptêmes et cérémonies : devis et acomptes,
 cuisine et production, stocks, service en salle et livraisons, caisse.
 .
 Les documents sortent en PDF A4 ; l'équipe peut travailler depuis ses
 navigateurs sur le Wi-Fi local. Aucune donnée ne quitte les lieux.
CONTROL
(cd "$arbre" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
chmod 0644 "$arbre/DEBIAN/control" "$arbre/DEBIAN/md5sums"

mkdir -p "$sortie"
fichier="$sortie/${paquet}_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$arbre" "$fichier" >/dev/null
echo "$fichier"
