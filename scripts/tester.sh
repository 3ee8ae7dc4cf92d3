#!/usr/bin/env bash
# Sets up, builds and runs every test: the host suites once more under AddressSanitizer/UndefinedBehaviorSanitizer,
# a short fuzzing run of every parser and writer target (scripts/fuzz.sh runs them at length), then everything
# through ctest (host suites, interface unit tests, type check, the real window under Xvfb and the end-to-end suite
# in Debian's Chromium), and last the Windows executable cross-built and run under wine (scripts/tester-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/construire.sh

echo "== Mise en forme du C++ (.clang-format)"
git ls-files -z '*.cpp' '*.hpp' '*.h' ':!third_party' | xargs -0 clang-format --dry-run --Werror

echo "== Suites de l'hôte sous ASan/UBSan"
cmake -S . -B build-asan -DKORVAL_INTERFACE=OFF -DKORVAL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$(nproc)" --target korval-tests -- --no-print-directory >/dev/null
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ./build-asan/korval-tests --gtest_brief=1

echo "== Fuzzing : requêtes, réponses, écriture atomique, serveur, mutations, connexions, fichier d'état, journal, pont (~40 s)"
# Each target starts from its committed corpus and dictionary; what it finds goes to a throw-away folder. A target
# that cannot build fails the test command (set -e).
nouveaux=$(mktemp -d)
trap 'rm -rf "$nouveaux"' EXIT
for cible in requete:5 reponse:4 ecriture:4 collab:7 mutation:3 connexion:3 etat:2 journal:2 pont:2; do
  nom=${cible%%:*}
  cmake --build build-asan -j"$(nproc)" --target "korval-fuzz-$nom" -- --no-print-directory >/dev/null
  mkdir -p "$nouveaux/$nom"
  echo "-- korval-fuzz-$nom (${cible##*:} s)"
  if ! ./build-asan/fuzz/korval-fuzz-$nom -max_total_time="${cible##*:}" -print_final_stats=0 \
    -dict="tests/fuzz/$nom.dict" -artifact_prefix="build-asan/fuzz/" "$nouveaux/$nom" "tests/fuzz/$nom/corpus" >"$nouveaux/$nom.log" 2>&1; then
    cat "$nouveaux/$nom.log"
    exit 1
  fi
  tail -n 1 "$nouveaux/$nom.log"
done

echo "== ctest"
cd build
ctest --output-on-failure -j2 --timeout 1800
cd ..

echo "== Hôte Windows : construction croisée, suites et bout en bout sous wine"
bash scripts/tester-windows.sh
echo "== Hôte Android : APK, suites arm64 sous qemu, tests JVM et bout en bout" && bash scripts/tester-android.sh
