#!/usr/bin/env bash
# The Windows installer under wine, as a caterer's laptop would see it: refused without the WebView2 runtime,
# installed silently per user (files, shortcuts, "Programs and Features" entry), installed a second time, the
# installed executable serving its interface to Chromium, install and uninstall refused while it runs, then a
# silent uninstall that removes the program and leaves the user's data byte for byte.
# Called by scripts/tester-windows.sh, which exports WINEPREFIX and keeps one wine server up.
set -euo pipefail
cd "$(dirname "$0")/../.."
wine=/usr/lib/wine/wine64
setup=$(ls build-windows/KORVAL-Festivo-Pro-*-Setup.exe)
version=$(node -p "require('./package.json').version")
echec() { echo "ÉCHEC : $*" >&2; exit 1; }

profil_w=$("$wine" cmd /c 'echo %USERPROFILE%' | tr -d '\r')
profil=$("$wine" winepath -u "$profil_w" | tr -d '\r')
profil=${profil%/}
local_u="$profil/AppData/Local"
dossier="$local_u/Programs/KORVAL Festivo Pro"
dossier_w="$profil_w\\AppData\\Local\\Programs\\KORVAL Festivo Pro"
menu="$profil/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/KORVAL Festivo Pro.lnk"
bureau="$profil/Desktop/KORVAL Festivo Pro.lnk"
cle='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.korval.festivo'
webview2='HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}'
travail=$(mktemp -d)
hote_pid=""
nettoyer() {
  [ -z "$hote_pid" ] || kill "$hote_pid" 2>/dev/null || true
  "$wine" reg delete "$webview2" /f >/dev/null 2>&1 || true
  rm -rf "$travail"
}
trap nettoyer EXIT

# The prefix's user folders must be its own (scripts/tester-windows.sh unlinks them from the Linux home).
for d in Desktop Documents; do [ ! -L "$profil/$d" ] || echec "$profil/$d mène hors du préfixe wine"; done
# A run stopped halfway must not decide this one.
rm -rf "$dossier" "$menu" "$bureau"
"$wine" reg delete "$cle" /f >/dev/null 2>&1 || true

echo "$(basename "$setup") : $(stat -c %s "$setup") octets"

echo "== Sans WebView2 (clé absente, puis version « 0.0.0.0 ») : refus, code 3, rien d'installé"
for pv in "" 0.0.0.0; do
  [ -z "$pv" ] || "$wine" reg add "$webview2" /v pv /d "$pv" /f >/dev/null
  code=0
  "$wine" "$setup" /S || code=$?
  [ "$code" -eq 3 ] || echec "WebView2 « $pv » : code $code au lieu de 3"
  [ ! -e "$dossier" ] || echec "WebView2 « $pv » : dossier d'installation créé"
done

# wine has no WebView2: the test says the runtime is there the way Microsoft's installer records it.
"$wine" reg add "$webview2" /v pv /d 131.0.2903.40 /f >/dev/null

# The caterer's data, in the three places the application keeps it.
mkdir -p "$local_u/com.korval.festivo/EBWebView/Default/IndexedDB" "$local_u/KORVAL/com.korval.festivo" \
  "$profil/Documents/KORVAL"
echo "base de l'atelier" >"$local_u/com.korval.festivo/EBWebView/Default/IndexedDB/korval.ldb"
echo '{"revision":12}' >"$local_u/KORVAL/com.korval.festivo/etat.json"
echo "devis" >"$profil/Documents/KORVAL/Devis EVE-2026-012.pdf"
donnees=("$local_u/com.korval.festivo/EBWebView/Default/IndexedDB/korval.ldb"
  "$local_u/KORVAL/com.korval.festivo/etat.json" "$profil/Documents/KORVAL/Devis EVE-2026-012.pdf")
empreinte() { sha256sum "${donnees[@]}"; }
empreinte >"$travail/donnees.avant"

echo "== Installation silencieuse (/S), puis une seconde fois"
debut=$(date +%s%N)
"$wine" "$setup" /S || echec "installation : code $?"
echo "installation sous wine : $(( ($(date +%s%N) - debut) / 1000000 )) ms"
"$wine" "$setup" /S || echec "seconde installation : code $?"
for f in korval-festivo.exe WebView2Loader.dll LICENCES-TIERCES.txt desinstaller.exe; do
  [ -f "$dossier/$f" ] || echec "$f absent du dossier d'installation"
done
# The notices name what the executable carries, each with its own licence text.
for composant in 'Microsoft Edge WebView2 Loader' 'Brotli' 'nlohmann/json' 'mingw-w64' 'react 19' 'pdfmake' \
  'Copyright (C) Microsoft Corporation' 'Licence : Apache-2.0'; do
  grep -qF "$composant" "$dossier/LICENCES-TIERCES.txt" || echec "avis des composants tiers : « $composant » absent"
done
cmp -s "$dossier/korval-festivo.exe" build-windows/korval-festivo.exe || echec "korval-festivo.exe installé diffère"
for lien in "$menu" "$bureau"; do
  [ -f "$lien" ] || echec "raccourci absent : $lien"
  # The link's target and icon are the installed executable (stored as UTF-16 in the link).
  [ "$(strings -el "$lien" | grep -c 'korval-festivo\.exe')" -ge 1 ] || echec "raccourci sans l'exécutable : $lien"
done
entree=$("$wine" reg query "$cle" | tr -d '\r')
while IFS='|' read -r nom attendu; do
  grep -qE "^ +$nom +REG_[A-Z]+ +$attendu\$" <<<"$entree" || echec "entrée de désinstallation : $nom (${entree})"
done <<EOF
DisplayName|KORVAL Festivo Pro
DisplayVersion|$version
Publisher|korval
DisplayIcon|".*\\\\korval-festivo\.exe",0
UninstallString|".*\\\\desinstaller\.exe"
QuietUninstallString|".*\\\\desinstaller\.exe" /S
EstimatedSize|0x[0-9a-f]*[1-9a-f][0-9a-f]*
NoModify|0x1
NoRepair|0x1
EOF
[ "$(grep -c 'InstallLocation' <<<"$entree")" -eq 1 ] || echec "InstallLocation"

echo "== L'exécutable installé sert son interface (Chromium, e2e/hote.spec.ts)"
lanceur="$travail/korval-installe.sh"
printf '#!/bin/sh\nexport WINEPREFIX="%s" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="\nexec %s "%s" "$@"\n' \
  "$WINEPREFIX" "$wine" "$dossier/korval-festivo.exe" >"$lanceur"
chmod +x "$lanceur"
# The same tries as the Windows stage's end-to-end run, for the same wine socket stalls (scripts/tester-windows.sh).
KORVAL_BINAIRE="$lanceur" KORVAL_DELAI_ANNONCE_MS=40000 npx playwright test --config e2e/playwright.config.ts \
  --retries 1 e2e/hote.spec.ts --reporter=dot

echo "== Application ouverte : désinstallation et installation refusées (code 4), rien de modifié"
"$lanceur" --headless --ui-port 0 >"$travail/hote.log" 2>&1 &
hote_pid=$!
for _ in $(seq 200); do grep -q '^Interface: ' "$travail/hote.log" && break; sleep 0.2; done
grep -q '^Interface: ' "$travail/hote.log" || echec "l'exécutable installé n'a pas démarré : $(cat "$travail/hote.log")"
# _?= keeps the uninstaller in place, so its exit code is the one of the refusal (it must end the command line,
# unquoted: a batch file hands it over as written).
printf '@"%s\\desinstaller.exe" /S _?=%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$dossier_w" "$dossier_w" >"$travail/desinstaller.bat"
code=0
"$wine" cmd /c "$("$wine" winepath -w "$travail/desinstaller.bat" | tr -d '\r')" || code=$?
[ "$code" -eq 4 ] || echec "désinstallation pendant l'exécution : code $code au lieu de 4"
code=0
"$wine" "$setup" /S || code=$?
[ "$code" -eq 4 ] || echec "installation pendant l'exécution : code $code au lieu de 4"
[ -f "$dossier/korval-festivo.exe" ] && [ -f "$menu" ] && "$wine" reg query "$cle" >/dev/null 2>&1 \
  || echec "l'application ouverte a perdu des fichiers"
kill "$hote_pid"
wait "$hote_pid" 2>/dev/null || true
hote_pid=""

echo "== Désinstallation silencieuse (QuietUninstallString) : programme retiré, données intactes"
"$wine" "$dossier/desinstaller.exe" /S
# The uninstaller hands over to a copy of itself in the temporary folder and returns at once.
for _ in $(seq 150); do [ -e "$dossier" ] || break; sleep 0.2; done
[ ! -e "$dossier" ] || echec "dossier d'installation restant : $(ls "$dossier")"
[ ! -e "$menu" ] && [ ! -e "$bureau" ] || echec "raccourci restant"
! "$wine" reg query "$cle" >/dev/null 2>&1 || echec "entrée de désinstallation restante"
empreinte >"$travail/donnees.apres"
diff "$travail/donnees.avant" "$travail/donnees.apres" || echec "données de l'utilisateur modifiées"
rm -f "${donnees[@]}"
echo "installateur Windows : OK"
