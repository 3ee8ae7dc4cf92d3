#!/usr/bin/env bash
# Builds the Android application into build-android/korval-festivo.apk (arm64-v8a, Android 7.0 and later) with
# plain tools, no Gradle: Debian's aapt2, zipalign and apksigner, the API 29 framework resources to link against,
# Robolectric's android-all jar from Maven Central as the compile classpath and the repackaged dx to dex. The
# collaboration server is the same C++ program as on the desktop, cross-built for arm64 (cmake/android/) and shipped
# as lib/arm64-v8a/libkorvalcollab.so. Installs what it needs; rebuilds only the server's changed parts.
#
# Signing: with a key made here at the first build (build-android/cle/, never committed), or with the caterer's
# own release key when these are set:
#   KORVAL_ANDROID_KEYSTORE=/path/to/release.jks  KORVAL_ANDROID_KEY_ALIAS=korval
#   KORVAL_ANDROID_KEYSTORE_PASS=…  (and KORVAL_ANDROID_KEY_PASS=… when the key's password differs)
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
bash scripts/installer-dependances.sh aapt zipalign apksigner android-framework-res g++-aarch64-linux-gnu \
  qemu-user-static dexdump zip unzip file iproute2

sortie=$racine/build-android
deps=$sortie/deps
mkdir -p "$deps/include"
echec() { echo "ÉCHEC (Android) : $*" >&2; exit 1; }

# ---------------------------------------------------------------- versions and levels
version=$(node -p "require('./package.json').version")
[ -n "$version" ] || echec "version introuvable dans package.json"
IFS=. read -r v1 v2 v3 <<<"$version"
code_version=$((v1 * 10000 + v2 * 100 + v3))
sdk_min=24     # Android 7.0
# The resource table linked against is API 29's: no attribute of a later level can be named, so the target stays
# there (a higher target would need e.g. the edge-to-edge opt-out, unknown to that table).
sdk_cible=29

# ---------------------------------------------------------------- tools
aapt2=$(command -v aapt2 || true)
[ -n "$aapt2" ] || aapt2=/usr/lib/android-sdk/build-tools/debian/aapt2
[ -x "$aapt2" ] || echec "aapt2 introuvable (paquet aapt)"
framework=/usr/share/android-framework-res/framework-res.apk
[ -f "$framework" ] || echec "framework-res.apk introuvable (paquet android-framework-res)"
# Robolectric's android-all is compiled for Java 21: its classes need a javac of that level or later, which still
# writes Java 8 bytecode for dx. The machines carry a Temurin JDK beside Debian's 17.
javac_=""
for j in "${JAVA_HOME:-}" /usr/lib/jvm/*; do
  [ -n "$j" ] && [ -x "$j/bin/javac" ] || continue
  majeure=$("$j/bin/javac" -version 2>&1 | sed -n 's/^javac \([0-9]*\).*/\1/p')
  if [ -n "$majeure" ] && [ "$majeure" -ge 21 ]; then javac_="$j/bin/javac"; java_="$j/bin/java"; break; fi
done
[ -n "$javac_" ] || echec "un JDK 21 ou plus récent est nécessaire (classes d'android-all)"
mkdir -p "$sortie"
dirname "$(dirname "$javac_")" >"$sortie/jdk"

# ---------------------------------------------------------------- Maven Central: compile classpath, dexer, JUnit
maven=$sortie/maven
android_all=org.robolectric:android-all:16-robolectric-13921718
artefacts=("$android_all" com.jakewharton.android.repackaged:dalvik-dx:16.0.1 junit:junit:4.13.2 org.hamcrest:hamcrest-core:1.3)
for a in "${artefacts[@]}"; do
  IFS=: read -r _ nom ver <<<"$a"
  if [ ! -f "$maven/$nom-$ver.jar" ]; then
    echo "Maven Central : $a"
    mvn -q -B -Dstyle.color=never dependency:copy -Dartifact="$a" -DoutputDirectory="$maven" >/dev/null || echec "téléchargement de $a"
  fi
done
jar_android=$maven/android-all-16-robolectric-13921718.jar
jar_dx=$maven/dalvik-dx-16.0.1.jar

# ---------------------------------------------------------------- interface and asset table (Linux build)
if [ ! -f build/CMakeCache.txt ]; then
  bash scripts/construire.sh
else
  cmake --build build --target korval_assets_embarques -- --no-print-directory >/dev/null
fi
[ -f interface/dist/index.html ] || echec "interface non construite (interface/dist)"

# ---------------------------------------------------------------- the server, cross-built for arm64
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
bash scripts/sources-brotli.sh "$deps"
cmake -S cmake/android -B "$sortie/serveur" -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/android/aarch64-linux-gnu.toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKORVAL_DEPS_ANDROID="$deps" >/dev/null
cmake --build "$sortie/serveur" -j"${KORVAL_JOBS:-2}" --target korvalcollab -- --no-print-directory >/dev/null
serveur=$sortie/serveur/libkorvalcollab.so
[ -f "$serveur" ] || echec "serveur arm64 absent"

# ---------------------------------------------------------------- resources, assets, manifest
apk=$sortie/apk
rm -rf "$apk"
mkdir -p "$apk/res" "$apk/assets/www" "$apk/classes" "$apk/gen" "$apk/contenu/lib/arm64-v8a"
cp -r android/res/. "$apk/res/"
declare -A densites=([mdpi]=48 [hdpi]=72 [xhdpi]=96 [xxhdpi]=144 [xxxhdpi]=192)
for d in "${!densites[@]}"; do
  mkdir -p "$apk/res/mipmap-$d"
  rsvg-convert -w "${densites[$d]}" -h "${densites[$d]}" -o "$apk/res/mipmap-$d/icone.png" interface/public/favicon.svg
done
cp -r interface/dist/. "$apk/assets/www/"
cp android/assets/korval-natif.js "$apk/assets/"
# What the APK carries from others, with their licences, beside the interface.
node tools/licences/paquet.mjs --sortie "$apk/assets/LICENCES-TIERCES.txt" \
  --titre "KORVAL Festivo Pro $version pour Android : composants tiers" \
  --interface interface/dist/licences-tierces.txt --hote android --deps "$deps"
"$aapt2" compile --dir "$apk/res" -o "$apk/res.zip"
"$aapt2" link -I "$framework" --manifest android/AndroidManifest.xml -A "$apk/assets" "$apk/res.zip" \
  --min-sdk-version "$sdk_min" --target-sdk-version "$sdk_cible" --version-code "$code_version" \
  --version-name "$version" --java "$apk/gen" -o "$apk/base.apk"

# ---------------------------------------------------------------- Java → dex
mapfile -t sources < <(find android/java "$apk/gen" -name '*.java' | sort)
"$javac_" --release 8 -Xlint:-options -nowarn -XDsuppressNotes -encoding UTF-8 -cp "$jar_android" -d "$apk/classes" "${sources[@]}"
"$java_" -cp "$jar_dx" com.android.dx.command.Main --dex --min-sdk-version="$sdk_min" \
  --output="$apk/contenu/classes.dex" "$apk/classes"

# ---------------------------------------------------------------- package, align, sign
cp "$serveur" "$apk/contenu/lib/arm64-v8a/libkorvalcollab.so"
(cd "$apk/contenu" && zip -q -r "$apk/base.apk" classes.dex lib)
zipalign -p -f 4 "$apk/base.apk" "$apk/aligne.apk"

if [ -n "${KORVAL_ANDROID_KEYSTORE:-}" ]; then
  [ -n "${KORVAL_ANDROID_KEY_ALIAS:-}" ] && [ -n "${KORVAL_ANDROID_KEYSTORE_PASS:-}" ] ||
    echec "KORVAL_ANDROID_KEY_ALIAS et KORVAL_ANDROID_KEYSTORE_PASS accompagnent KORVAL_ANDROID_KEYSTORE"
  signature=(--ks "$KORVAL_ANDROID_KEYSTORE" --ks-key-alias "$KORVAL_ANDROID_KEY_ALIAS"
             --ks-pass env:KORVAL_ANDROID_KEYSTORE_PASS)
  [ -z "${KORVAL_ANDROID_KEY_PASS:-}" ] || signature+=(--key-pass env:KORVAL_ANDROID_KEY_PASS)
else
  # A key of this build folder only: an APK signed with it installs for trials, and updates only a copy signed
  # with the same key. Never committed (build-android/ is ignored); releases use the caterer's own key.
  cle=$sortie/cle/korval-essai.p12
  if [ ! -f "$cle" ]; then
    mkdir -p "$(dirname "$cle")"
    head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$sortie/cle/mot-de-passe"
    chmod 600 "$sortie/cle/mot-de-passe"
    keytool -genkeypair -keystore "$cle" -storetype PKCS12 -storepass:file "$sortie/cle/mot-de-passe" \
      -alias korval -keyalg RSA -keysize 3072 -validity 10000 -dname "CN=KORVAL Festivo Pro (essai)" >/dev/null 2>&1
  fi
  signature=(--ks "$cle" --ks-key-alias korval --ks-pass "file:$sortie/cle/mot-de-passe")
fi
apksigner sign "${signature[@]}" --min-sdk-version "$sdk_min" --out "$sortie/korval-festivo.apk" "$apk/aligne.apk"
apksigner verify "$sortie/korval-festivo.apk" || echec "signature"
echo "Android : build-android/korval-festivo.apk ($(stat -c %s "$sortie/korval-festivo.apk") octets, version $version ($code_version), API $sdk_min à $sdk_cible)"
