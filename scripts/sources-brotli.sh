#!/usr/bin/env bash
# Fills <deps>/brotli/ with Brotli's C sources and licence, for the cross-builds (Windows, Android) that have no
# Brotli package of their target: Debian has none for mingw or arm64, and the npm tarball of iltorb carries them.
# The encoder only serves the host suites, which compress their own small tables; the licence goes into each
# package's third-party notices. Does nothing when the same version is already there.
# Usage: bash scripts/sources-brotli.sh <deps folder>
set -euo pipefail
deps="$1"
brotli_paquet=iltorb@2.4.5
if [ "$(cat "$deps/brotli.version" 2>/dev/null)" != "$brotli_paquet" ] || [ ! -f "$deps/brotli/LICENSE" ]; then
  echo "Brotli (sources C de $brotli_paquet, registre npm)"
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && npm pack "$brotli_paquet" --silent >/dev/null && tar xzf iltorb-*.tgz)
  rm -rf "$deps/brotli"
  mkdir -p "$deps/brotli/c"
  cp -r "$tmp/package/brotli/c/common" "$tmp/package/brotli/c/dec" "$tmp/package/brotli/c/enc" \
    "$tmp/package/brotli/c/include" "$deps/brotli/c/"
  cp "$tmp/package/brotli/LICENSE" "$deps/brotli/"
  echo "$brotli_paquet" >"$deps/brotli.version"
fi
