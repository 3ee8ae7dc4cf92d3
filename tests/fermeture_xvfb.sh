#!/usr/bin/env bash
# Closes the real window under Xvfb, with throw-away profiles, while a backup is due: the closing backup is written
# within the window's bound, and a backup too long for it never holds the close (tests/fermeture_xvfb.py does the
# closing and the checks).
# Debian's own Python: python3-xlib is installed for it, whatever python3 comes first on the PATH.
set -euo pipefail
binaire="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 LIBGL_ALWAYS_SOFTWARE=1
timeout 400 xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \
  /usr/bin/python3 "$(dirname "$0")/fermeture_xvfb.py" "$binaire" "$tmp"
