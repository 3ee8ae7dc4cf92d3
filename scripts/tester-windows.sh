#!/usr/bin/env bash
# The Windows host, cross-built and checked under wine: its resources, its host suites, the missing-WebView2 exit,
# and the end-to-end files for the host, its bridge, the collaboration server and the automatic backups run from
# Linux Chromium against korval-festivo.exe --headless. Fails where wine cannot run: a stage that cannot run is not a
# pass.
set -euo pipefail
cd "$(dirname "$0")/.."
KORVAL_JOBS="${KORVAL_JOBS:-$(nproc)}" bash scripts/windows.sh

wine=/usr/lib/wine/wine64
if [ ! -x "$wine" ] || ! "$wine" --version >/dev/null 2>&1; then
  echo "ÉCHEC : wine indisponible, les tests de l'hôte Windows ne peuvent pas tourner" >&2
  exit 1
fi
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Our own prefix, made once (no Mono or Gecko: nothing is downloaded); one server kept up for the whole run.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Its menu builder would write into the Linux home's menus: pointed into the build folder for this one start.
  XDG_DATA_HOME="$PWD/build-windows/wine-xdg" XDG_CONFIG_HOME="$PWD/build-windows/wine-xdg" \
    "$wine" wineboot -i >/dev/null 2>&1
  # The server wineboot started writes the new prefix when it ends; another one cannot be made persistent meanwhile.
  /usr/lib/wine/wineserver -w
fi
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1 || true
# wine links the profile's Desktop, Documents… to the Linux home and mirrors shortcuts into the Linux menus: the
# tests write and install inside the prefix only.
for d in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$d" ]; then rm "$d" && mkdir "$d"; fi
done
if [ ! -f "$WINEPREFIX/.korval-isole" ]; then
  "$wine" reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d "" /f >/dev/null
  touch "$WINEPREFIX/.korval-isole"
fi
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
exe=build-windows/korval-festivo.exe
echec() { echo "ÉCHEC : $*" >&2; exit 1; }

echo "== Exécutable Windows : sous-système graphique, 7 images d'icône, ressource de version"
entete=$(x86_64-w64-mingw32-objdump -p "$exe")  # read whole: grep -q would cut the pipe under pipefail
grep -q 'Subsystem.*(Windows GUI)' <<<"$entete" || echec "sous-système"
[ "$(wrestool -l --type=3 "$exe" | wc -l)" -eq 7 ] || echec "icône : 7 images attendues"
version=$(wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\0')
grep -q 'KORVAL Festivo Pro — Application hors ligne Windows' <<<"$version" || echec "ressource de version"
if grep -qiE 'DLL Name: (libstdc|libgcc|libwinpthread)' <<<"$entete"; then
  echec "l'exécutable dépend d'une DLL de la chaîne de compilation"
fi
# The Linux build keeps its debug information: compare without it.
linux=$(mktemp)
strip -o "$linux" build/korval-festivo 2>/dev/null || true
echo "korval-festivo.exe : $(stat -c %s "$exe") octets (hôte Linux sans symboles : $(stat -c %s "$linux") octets)"
rm -f "$linux"

echo "== Suites de l'hôte Windows sous wine"
"$wine" build-windows/korval-tests.exe --gtest_brief=1

echo "== Sans WebView2 (wine n'en a pas) : message au démarrage et statut 101"
set +e
erreur=$("$wine" "$exe" 2>&1 >/dev/null)
code=$?
set -e
[ "$code" -eq 101 ] || echec "statut $code au lieu de 101 ($erreur)"
[[ "$erreur" == "Erreur au démarrage de l'application KORVAL: "* ]] || echec "message : $erreur"

echo "== Bout en bout : korval-festivo.exe --headless sous wine, Chromium de Debian"
# sauvegardes-auto.spec.ts: the automatic backups' files and their key sealed with DPAPI as wine runs it.
# One test at a time: every host runs under the same wineserver, and once, with two at a time, a reload of the shell
# tests' page was reset while the backups' test stopped its host (not seen again in a rerun).
# One more try for a test that fails. Under wine, a request to the host now and then got no answer until the test's
# end (6 tests in 80 on a loaded machine, in prefixes made minutes before). The host now accepts every waiting
# connection after each wait and reads without blocking: 1 test in 100 since, a page held on its loading face; its
# cause is not found. A test that passes only on its second try is printed as "flaky", not hidden.
KORVAL_BINAIRE="$PWD/tests/win/korval-wine.sh" KORVAL_DELAI_ANNONCE_MS=40000 npx playwright test --config e2e/playwright.config.ts \
  --workers 1 --retries 1 e2e/hote.spec.ts e2e/collaboration.spec.ts e2e/shell.spec.ts e2e/sauvegardes-auto.spec.ts

echo "== Programme d'installation sous wine"
bash tests/win/installateur-wine.sh
