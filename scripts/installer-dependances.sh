#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine, and nothing when it is all there.
set -euo pipefail
paquets=(
  build-essential cmake pkg-config git
  libwebkit2gtk-4.1-dev libbrotli-dev brotli nlohmann-json3-dev libgtest-dev
  nodejs npm librsvg2-bin
  chromium xvfb xauth dbus-x11
)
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
