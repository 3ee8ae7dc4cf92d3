#!/usr/bin/env bash
# The Android host, built and checked on this machine (no phone, no emulator here): the APK built and signed by
# scripts/android.sh; the host suites cross-built for arm64 and run under qemu-aarch64-static; the JVM tests of the
# plug-in's logic (free of android.*) with the pipe client against the real arm64 server; the APK's signature,
# alignment, manifest, dex methods, native server and size; then, in Chromium, the collaboration end-to-end files
# against the arm64 server through the pipe driver, and the interface's mobile branch with the APK's plug-in script.
# Fails when anything cannot be built.
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
bash scripts/android.sh
sortie=$racine/build-android
maven=$sortie/maven
apk=$sortie/korval-festivo.apk
echec() { echo "ÉCHEC (Android) : $*" >&2; exit 1; }

# Ports of our own: the suites and the server listen on loopback inside a network namespace made for them, when
# this machine lets us make one. The namespace gets a private LAN address of its own as well: the server refuses to
# put a loopback address into an invitation, which a phone could never reach.
isoler() {
  if unshare -n true 2>/dev/null; then
    unshare -n sh -c 'ip link set lo up && ip addr add 192.168.1.20/24 dev lo && exec "$@"' isoler "$@"
  else
    "$@"
  fi
}

echo "== Suites de l'hôte arm64 sous qemu-aarch64-static"
cmake --build "$sortie/serveur" -j"${KORVAL_JOBS:-2}" --target korval-tests -- --no-print-directory >/dev/null
file -b "$sortie/serveur/korval-tests" | grep -q 'ARM aarch64' || echec "suites non arm64"
debut=$(date +%s%N)
# One case is left out, and only here: qemu-user runs glibc's vfork-style posix_spawn as a plain fork, so a child
# that fails to exec cannot hand its error back to the parent. On an arm64 kernel it does (and the Android
# application opens links by intent, never through that call).
isoler env GLIBC_TUNABLES=glibc.pthread.rseq=0 qemu-aarch64-static "$sortie/serveur/korval-tests" --gtest_brief=1 \
  --gtest_filter=-Ouvreur.ProgrammeIntrouvableRendLErreurDuSysteme
echo "suites arm64 sous qemu : $(( ($(date +%s%N) - debut) / 1000000 )) ms"
isoler python3 tests/android/tuyau_lignes.py "$sortie/serveur/libkorvalcollab.so"

echo "== Tests JVM du module natif (logique sans android.*)"
if grep -rl '^import android\.' android/java/com/korval/festivo/logique; then echec "la logique importe android.*"; fi
jvm=$sortie/jvm
rm -rf "$jvm" && mkdir -p "$jvm"
# The JDK scripts/android.sh chose (android-all's classes need javac 21 or later).
jdk=$(cat "$sortie/jdk")
javac_=$jdk/bin/javac
java_=$jdk/bin/java
# org.json comes from android-all: the very implementation the phone runs.
cp_tests="$maven/junit-4.13.2.jar:$maven/hamcrest-core-1.3.jar:$maven/android-all-16-robolectric-13921718.jar"
mapfile -t sources < <(find android/java/com/korval/festivo/logique tests/android/jvm -name '*.java' | sort)
"$javac_" --release 8 -Xlint:-options -nowarn -XDsuppressNotes -encoding UTF-8 -cp "$cp_tests" -d "$jvm" "${sources[@]}"
mapfile -t classes < <(cd tests/android/jvm && find . -name '*Test.java' | sed 's|^\./||; s|\.java$||; s|/|.|g' | sort)
isoler "$java_" -Dkorval.serveur="$sortie/serveur/libkorvalcollab.so" -cp "$jvm:$cp_tests" org.junit.runner.JUnitCore \
  "${classes[@]}"

echo "== APK : signature, alignement, manifeste, dex, serveur, taille"
apksigner verify --min-sdk-version 24 "$apk" || echec "apksigner verify"
zipalign -c -p 4 "$apk" || echec "zipalign -c"
aapt2=$(command -v aapt2 || echo /usr/lib/android-sdk/build-tools/debian/aapt2)
badging=$("$aapt2" dump badging "$apk")
for attendu in "package: name='com.korval.festivo'" "versionName='$(node -p "require('./package.json').version")'" \
  "sdkVersion:'24'" "targetSdkVersion:'29'" "uses-permission: name='android.permission.INTERNET'" \
  "uses-permission: name='android.permission.FOREGROUND_SERVICE'" "native-code: 'arm64-v8a'" \
  "launchable-activity: name='com.korval.festivo.ActivitePrincipale'"; do
  grep -qF "$attendu" <<<"$badging" || echec "badging : $attendu absent"
done
manifeste=$("$aapt2" dump xmltree --file AndroidManifest.xml "$apk")
for attendu in 'extractNativeLibs.*=true' 'foregroundServiceType.*=0x0*10$' 'com.korval.festivo.fichiers'; do
  grep -qE "$attendu" <<<"$manifeste" || echec "manifeste : $attendu absent"
done
contenu=$(unzip -l "$apk")
for f in lib/arm64-v8a/libkorvalcollab.so classes.dex assets/www/index.html assets/korval-natif.js; do
  grep -qF " $f" <<<"$contenu" || echec "$f absent de l'APK"
done
avis=$(unzip -p "$apk" assets/LICENCES-TIERCES.txt)
for composant in 'nlohmann/json 3.' 'Brotli 1.' 'GNU C Library' 'react 19' 'pdfmake' 'GNU LESSER GENERAL PUBLIC LICENSE'; do
  grep -qF "$composant" <<<"$avis" || echec "avis des composants tiers : « $composant » absent"
done
unzip -p "$apk" lib/arm64-v8a/libkorvalcollab.so >"$sortie/serveur-apk.so"
file -b "$sortie/serveur-apk.so" | grep -qE 'ARM aarch64.*(static-pie|pie executable)' || echec "serveur : $(file -b "$sortie/serveur-apk.so")"
unzip -p "$apk" classes.dex >"$sortie/classes-apk.dex"
dex=$(dexdump "$sortie/classes-apk.dex" 2>/dev/null)
for m in saveFile printPdf openWhatsApp shareFile renderPdfPages startWifiServer stopWifiServer wifiServerStatus \
  updateWifiSnapshot pullWifiMutations revokeWifiSession writeAutoBackup listAutoBackups readAutoBackup \
  removeAutoBackup keepAutoBackupKey autoBackupKey forgetAutoBackupKey; do
  grep -qE "name *: '$m'" <<<"$dex" || echec "méthode $m absente du dex"
done
grep -qF "'appeler'" <<<"$dex" || echec "point d'entrée du module natif absent"
taille=$(stat -c %s "$apk")
[ "$taille" -le $((15 * 1024 * 1024)) ] || echec "APK de $taille octets (15 Mo au plus)"
echo "APK vérifié : $taille octets, serveur $(stat -c %s "$sortie/serveur-apk.so") octets"

echo "== Bout en bout : serveur arm64 sous qemu par le tuyau, interface mobile dans Chromium"
KORVAL_BINAIRE="$racine/tests/android/pilote-tuyau.mjs" KORVAL_DELAI_ANNONCE_MS=60000 \
  KORVAL_ANDROID=1 isoler npx playwright test --config e2e/playwright.config.ts --project=suites --project=android \
  e2e/collaboration.spec.ts e2e/collaborateur.spec.ts e2e/android-mobile.spec.ts
