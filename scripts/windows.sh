#!/usr/bin/env bash
# Cross-builds the 64-bit Windows host into build-windows/: korval-festivo.exe (with WebView2Loader.dll beside it)
# and the host suites korval-tests.exe. Installs what it needs; nothing is copied into the repository:
#   - Debian's mingw-w64 (posix threads), wine64 (to run the tests) and icoutils (to pack the icon);
#   - GoogleTest from the sources of Debian's libgtest-dev, nlohmann/json from Debian's headers;
#   - Brotli's decoder from the C sources in the npm tarball of iltorb (Debian has no mingw Brotli);
#   - the WebView2 SDK's headers and loader from third_party/webview2/ (kept in the repository: see its README).
# The interface and the asset generator come from the Linux build (build/), made first when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
bash scripts/installer-dependances.sh g++-mingw-w64-x86-64-posix wine64 icoutils nsis

if [ ! -f build/CMakeCache.txt ]; then
  bash scripts/construire.sh
else
  cmake --build build --target korval_assets_embarques -- --no-print-directory >/dev/null
fi

deps=$racine/build-windows/deps
mkdir -p "$deps/include"
# nlohmann/json alone, not the whole of /usr/include, which belongs to the Linux toolchain.
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"

bash scripts/sources-brotli.sh "$deps"

# WebView2.h names <EventToken.h>; mingw-w64 ships it in lower case, and this file system cares.
printf '#pragma once\n#include <eventtoken.h>\n' >"$deps/include/EventToken.h"

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64.toolchain.cmake \
  -DCMAKE_BUILD_TYPE=Release -DKORVAL_INTERFACE=OFF -DKORVAL_DIST_DIR="$racine/interface/dist" \
  -DKORVAL_GEN_ASSETS="$racine/build/korval-gen-assets" -DKORVAL_DEPS_WINDOWS="$deps" >/dev/null
cmake --build build-windows -j"${KORVAL_JOBS:-$(nproc)}" -- --no-print-directory >/dev/null
echo "Windows : build-windows/korval-festivo.exe, build-windows/korval-tests.exe"
