#!/usr/bin/env bash
# Starts the real window under Xvfb with a throw-away profile and checks, from inside the page, that the page is a
# secure context where IndexedDB, crypto.subtle and the host bridge work.
set -euo pipefail
binaire="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 LIBGL_ALWAYS_SOFTWARE=1
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$binaire" --verification-page >"$tmp/out" 2>"$tmp/err" || true
sortie=$(grep '^VERIFICATION ' "$tmp/out" || true)
if [ -z "$sortie" ]; then
  echo "La fenêtre n'a rien rapporté."; cat "$tmp/err"; exit 1
fi
json=${sortie#VERIFICATION }
echo "$json"
node -e '
const r = JSON.parse(process.argv[1]);
const attendu = {
  secure: true,
  origine: "korval://localhost",
  subtle: "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
  indexedDB: "valeur",
  apresNavigation: "korval://localhost",
  nouvelleFenetre: "refusee",
};
for (const [k, v] of Object.entries(attendu)) if (r[k] !== v) { console.error(`${k}: ${r[k]} au lieu de ${v}`); process.exit(1); }
const etat = JSON.parse(r.pont);
if (etat.actif !== false || etat.port !== 47820) { console.error("pont: " + r.pont); process.exit(1); }
if (r.erreurPont !== "Commande inconnue : commande_inexistante") { console.error("erreurPont: " + r.erreurPont); process.exit(1); }
if (!require("fs").existsSync(process.argv[2] + "/com.korval.festivo")) { console.error("profil web absent de " + process.argv[2]); process.exit(1); }
' "$json" "$XDG_DATA_HOME"
# The refused navigation went to the link rules (which refuse it too) instead of loading in the window.
grep -q '^NAVIGATION_REFUSEE https://exemple.invalid/fiche$' "$tmp/out" || { echo "navigation non signalée"; cat "$tmp/out"; exit 1; }
echo "fenêtre : OK"
