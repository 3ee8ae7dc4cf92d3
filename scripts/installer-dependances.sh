#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine, and nothing when it is all there.
# Extra package names given as arguments are installed the same way (the Windows cross-build passes its own).
set -euo pipefail
paquets=(
  build-essential cmake pkg-config git
  libwebkit2gtk-4.1-dev libbrotli-dev brotli nlohmann-json3-dev libgtest-dev
  librsvg2-bin zbar-tools
  clang clang-format libclang-rt-14-dev libfuzzer-14-dev
  chromium xvfb xauth dbus
  poppler-utils
  strace python3 python3-xlib iproute2
  lintian
  "$@"
)
# Node.js: the machines ship Node 20 with its own npm; Debian's packages are the fallback when none is present.
command -v node >/dev/null && command -v npm >/dev/null || paquets+=(nodejs npm)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installation des paquets Debian : ${manquants[*]}"
  sudo_=""
  [ "$(id -u)" -eq 0 ] || sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${manquants[@]}" >/dev/null
fi
if ! node -e 'const [a,b]=process.versions.node.split(".").map(Number);process.exit(a>20||(a===20&&b>=19)?0:1)'; then
  echo "Node.js $(node --version) est trop ancien : la construction de l'interface demande Node 20.19 ou plus récent." >&2
  exit 1
fi
