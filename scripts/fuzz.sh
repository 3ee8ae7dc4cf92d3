#!/usr/bin/env bash
# Fuzzing at length. Every libFuzzer target runs first without sanitizers (build-fuzz: libFuzzer's instrumentation
# only, for the most executions a second), then with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan:
# faults that do not crash on their own) over the corpus the first run grew; then the property tests of the
# interface's backup and package readers run with many more inputs than in the test command.
#
#   nice -n 19 bash scripts/fuzz.sh [minutes per target, default 1] [target ...]
#
# Targets are the names of tests/fuzz/*.cpp, and "fichiers" for the interface's property tests; all of them when
# none is named.
# A target gets three quarters of its minutes without sanitizers and a quarter with. The grown corpora stay in
# build-fuzz/corpus/<target> from one run to the next (the committed seeds in tests/fuzz/<target>/corpus are only
# read); a crashing input goes to build-fuzz/crashes/<target>/ with libFuzzer's report, and reproduces with
#   build-asan/fuzz/korval-fuzz-<target> <that file>
# The table at the end gives, per target and mode, the executions, executions a second, the edges and features
# covered (libFuzzer's cov and ft), the corpus held and the crashes. Any crash fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-1}
shift || true
cibles=("$@")
[ ${#cibles[@]} -gt 0 ] || cibles=(requete reponse ecriture collab mutation connexion etat journal pont fichiers)
fichiers=0
libfuzzer=()
for nom in "${cibles[@]}"; do
  if [ "$nom" = fichiers ]; then fichiers=1; else libfuzzer+=("$nom"); fi
done
case "$minutes" in '' | *[!0-9.]*) echo "Durée en minutes attendue, pas « $minutes »." >&2 && exit 2 ;; esac

echo "== Construction des cibles (sans sanitizers : build-fuzz ; ASan/UBSan : build-asan)"
cmake -S . -B build-fuzz -DKORVAL_INTERFACE=OFF -DKORVAL_TESTS=OFF -DKORVAL_FUZZ_RAPIDE=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake -S . -B build-asan -DKORVAL_INTERFACE=OFF -DKORVAL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
for nom in "${libfuzzer[@]}"; do
  [ -f "tests/fuzz/$nom.cpp" ] || { echo "Cible inconnue : $nom" >&2; exit 2; }
  cmake --build build-fuzz -j"$(nproc)" --target "korval-fuzz-$nom" -- --no-print-directory >/dev/null
  cmake --build build-asan -j"$(nproc)" --target "korval-fuzz-$nom" -- --no-print-directory >/dev/null
done

secondes() { awk -v m="$minutes" -v p="$1" 'BEGIN { s = int(m * 60 * p); print (s < 1 ? 1 : s) }'; }
journaux=$(mktemp -d)
trap 'rm -rf "$journaux"' EXIT
bilan=$journaux/bilan
printf '%-10s %-8s %12s %9s %7s %7s %8s %7s\n' cible mode exécutions "exéc./s" cov ft corpus crashs >"$bilan"
echec=0
for nom in "${libfuzzer[@]}"; do
  corpus="build-fuzz/corpus/$nom"
  crashs="build-fuzz/crashes/$nom"
  mkdir -p "$corpus" "$crashs"
  for mode in rapide asan; do
    if [ "$mode" = rapide ]; then binaire=build-fuzz/fuzz/korval-fuzz-$nom duree=$(secondes 0.75); else binaire=build-asan/fuzz/korval-fuzz-$nom duree=$(secondes 0.25); fi
    journal="$journaux/$nom-$mode.log"
    echo "-- korval-fuzz-$nom ($mode, $duree s)"
    code=0
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$binaire" -max_total_time="$duree" \
      -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -dict="tests/fuzz/$nom.dict" -artifact_prefix="$crashs/" \
      "$corpus" "tests/fuzz/$nom/corpus" >"$journal" 2>&1 || code=$?
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$journal" | tail -n 1)
    parSeconde=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$journal" | tail -n 1)
    derniere=$(grep -E '^#[0-9]+.*cov: [0-9]+ ft: [0-9]+' "$journal" | tail -n 1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$derniere")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$derniere")
    taille=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$derniere")
    n=0
    if [ "$code" -ne 0 ]; then
      n=1 echec=1
      cp "$journal" "$crashs/$mode.log"
      tail -n 40 "$journal"
    fi
    printf '%-10s %-8s %12s %9s %7s %7s %8s %7s\n' "$nom" "$mode" "${executions:-?}" "${parSeconde:-?}" "${cov:-?}" \
      "${ft:-?}" "${taille:-?}" "$n" >>"$bilan"
  done
done

if [ "$fichiers" = 1 ]; then
  echo "-- propriétés des fichiers de sauvegarde et de synchronisation (interface)"
  essais=$(awk -v m="$minutes" 'BEGIN { e = int(m * 6000); print (e < 1000 ? 1000 : e) }')
  n=0
  KORVAL_FUZZ_JS_ESSAIS=$essais npx vitest run --config interface/vite.config.ts interface/exchange/fuzz/fichiers.test.ts || n=1 echec=1
  printf '%-10s %-8s %12s %9s %7s %7s %8s %7s\n' fichiers vitest "$((2 * essais))" - - - - "$n" >>"$bilan"
fi

echo
cat "$bilan"
awk 'NR > 1 && $3 ~ /^[0-9]+$/ { s += $3 } END { printf "Total : %d exécutions\n", s }' "$bilan"
exit "$echec"
