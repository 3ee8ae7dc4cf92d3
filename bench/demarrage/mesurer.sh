#!/usr/bin/env bash
# Start → first paint and idle memory (PSS summed over the process and all its WebKit children) of the host's
# window, beside a bare WebKitGTK page, under Xvfb. Usage: bash bench/demarrage/mesurer.sh [runs] [profile]
# With a profile folder (made by profil.sh beside this file), every host run starts on a fresh copy of it.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
profil=${2:+$(realpath "$2")}
hote=${KORVAL_HOTE:-build/korval-festivo}  # another build to compare: KORVAL_HOTE=path
ref=build/bench-reference-webkit
[ -x "$hote" ] || { echo "construisez d'abord : bash scripts/construire.sh"; exit 1; }
gcc -O2 -o "$ref" bench/demarrage/reference.c $(pkg-config --cflags --libs webkit2gtk-4.1)

pss_arbre() {  # PSS in KiB of a process and its descendants
  local total=0 p
  for p in $1 $(pgrep -P "$1" 2>/dev/null) $(for c in $(pgrep -P "$1"); do pgrep -P "$c"; done 2>/dev/null); do
    [ -r /proc/$p/smaps_rollup ] && total=$((total + $(awk '/^Pss:/{print $2}' /proc/$p/smaps_rollup)))
  done
  echo $total
}

mediane() { tr ' ' '\n' | grep . | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

mesure() {  # $1 label, rest: command
  local label=$1; shift
  local tmp; tmp=$(mktemp -d)
  local peintures=() faces=() memoires=() pages=() composition=''
  for _ in $(seq "$runs"); do
    rm -rf "$tmp"/*
    if [ -n "$profil" ] && [ "$label" = 'KORVAL Festivo Pro' ]; then cp -a "$profil"/. "$tmp"/; fi
    mkdir -p "$tmp/run"; chmod 700 "$tmp/run"
    HOME=$tmp XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache XDG_RUNTIME_DIR=$tmp/run LIBGL_ALWAYS_SOFTWARE=1 \
      "$@" > "$tmp/out" 2>/dev/null &
    local pid=$!
    for _ in $(seq 300); do grep -q PEINTURE_MS "$tmp/out" && break; sleep 0.1; done
    sleep 3
    peintures+=("$(awk '/PEINTURE_MS/{print $2}' "$tmp/out")")
    faces+=("$(awk '/FACE_MS/{print $4}' "$tmp/out")")
    # The page's share (ms from navigation start): the reference's whole page, the host's marks and face.
    pages+=("$(awk '/PAGE_MS/{print $4} /FACE_MS/{print $7}' "$tmp/out")")
    composition=$(awk '/COMPOSITION/{print $6}' "$tmp/out")
    memoires+=("$(( $(pss_arbre $pid) / 1024 ))")
    kill $pid 2>/dev/null; wait $pid 2>/dev/null || true
  done
  rm -rf "$tmp"
  printf '%s : première peinture (ms) %s (médiane %s) ; PSS au repos (Mio) %s (médiane %s)\n' "$label" \
    "${peintures[*]}" "$(echo "${peintures[*]}" | mediane)" "${memoires[*]}" "$(echo "${memoires[*]}" | mediane)"
  if [ -n "$(echo ${faces[*]})" ]; then
    printf '%s : premier écran utilisable (ms) %s (médiane %s) ; rendu %s\n' "$label" "${faces[*]}" \
      "$(echo "${faces[*]}" | mediane)" "${composition:-?}"
  fi
  printf '%s : côté page, par essai : %s\n' "$label" "${pages[*]}"
}

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$(declare -f pss_arbre mediane mesure); runs=$runs; profil='$profil'; \
  mesure 'référence WebKitGTK, rendu GPU (défaut)' $ref; \
  mesure 'référence WebKitGTK, rendu CPU' $ref --sans-acceleration; \
  mesure 'KORVAL Festivo Pro' $hote --mesure-demarrage"
