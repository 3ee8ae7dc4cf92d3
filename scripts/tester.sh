#!/usr/bin/env bash
# Sets up, builds and runs every test: the host suites once more under AddressSanitizer/UndefinedBehaviorSanitizer,
# a short fuzzing run of the collaboration server's parsers, then everything through ctest (host suites, interface
# unit tests, type check, the real window under Xvfb and the end-to-end suite in Debian's Chromium), and last the
# Windows executable cross-built and run under wine (scripts/tester-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/construire.sh

echo "== Mise en forme du C++ (.clang-format)"
git ls-files -z '*.cpp' '*.hpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== Suites de l'hôte sous ASan/UBSan"
cmake -S . -B build-asan -DKORVAL_INTERFACE=OFF -DKORVAL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$(nproc)" --target korval-tests -- --no-print-directory >/dev/null
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ./build-asan/korval-tests --gtest_brief=1

if cmake --build build-asan --target korval-fuzz-collab -- --no-print-directory >/dev/null 2>&1; then
  echo "== Fuzzing du serveur de collaboration (20 s)"
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
  ./build-asan/fuzz/korval-fuzz-collab -max_total_time=20 -print_final_stats=0 "$corpus" 2>&1 | tail -n 2
fi

echo "== ctest"
cd build
ctest --output-on-failure -j2 --timeout 1800
cd ..

echo "== Hôte Windows : construction croisée, suites et bout en bout sous wine"
bash scripts/tester-windows.sh
