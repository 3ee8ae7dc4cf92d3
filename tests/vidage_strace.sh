#!/usr/bin/env bash
# Records the real server's system calls while a few phones post changes at once, and checks that each accepted
# change's answer was sent only after a flush of the queue journal that began once its line was written.
# Usage: tests/vidage_strace.sh <korval-bench-collab>. Exits 77 (skipped) when strace cannot trace here.
set -euo pipefail
binaire="$1"
if ! command -v strace >/dev/null; then
  echo "strace absent : test ignoré."; exit 77
fi
if ! strace -f -o /dev/null true 2>/dev/null; then
  echo "strace ne peut pas suivre un processus ici (ptrace interdit) : test ignoré."; exit 77
fi
tmp=$(mktemp -d /tmp/korval-vidage.XXXXXX)
pid=""
nettoyer() {
  if [ -n "$pid" ]; then kill $(ps -o pid= --ppid "$pid") "$pid" 2>/dev/null || true; fi
  [ -n "${GARDER_TRACE:-}" ] && cp "$tmp/trace" "$GARDER_TRACE"
  rm -rf "$tmp"
}
trap nettoyer EXIT
mkdir -p "$tmp/donnees"
# -y names each descriptor's file or socket; -s keeps enough of each buffer to see the operation identifiers.
strace -f -qq -y -s 4096 -e trace=write,writev,sendto,sendmsg,fdatasync,fsync -o "$tmp/trace" \
  "$binaire" 20 "$tmp/donnees" >"$tmp/sortie" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q '^PORT=' "$tmp/sortie" 2>/dev/null && break; sleep 0.2; done
port=$(sed -n 's/^PORT=\([0-9]*\) .*/\1/p' "$tmp/sortie")
[ -n "$port" ] || { echo "Le serveur n'a pas démarré."; cat "$tmp/sortie"; exit 1; }

python3 - "$port" "$(cat "$tmp/donnees/jeton")" <<'PY'
import http.client, json, sys, threading
port, jeton = int(sys.argv[1]), sys.argv[2]
erreurs = []
def poster(i):
    corps = json.dumps({"op_uuid": f"vidage-op-{i:02d}", "type": "upsert", "table": "evenements_devis",
                        "record": {"id": f"vidage-id-{i:02d}", "client": "Client"}})
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=20)
    c.request("POST", "/api/wifi/mutate", corps, {"Authorization": "Bearer " + jeton,
                                                   "Content-Type": "application/json"})
    r = c.getresponse()
    if r.status != 200: erreurs.append((i, r.status, r.read()))
fils = [threading.Thread(target=poster, args=(i,)) for i in range(8)]
for f in fils: f.start()
for f in fils: f.join()
if erreurs: sys.exit(f"Mutations refusées : {erreurs}")
PY
# The server stops on SIGTERM and strace ends with it.
kill $(ps -o pid= --ppid "$pid") 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""

python3 - "$tmp/trace" <<'PY'
import re, sys
# One event per system call: where it starts and where it ends in the trace (a call interrupted by another
# thread's is split into "<unfinished ...>" and "<... resumed>").
debut = re.compile(r'^(\d+) +(\w+)\((.*)$')
reprise = re.compile(r'^(\d+) +<\.\.\. (\w+) resumed>(.*)$')
evenements, ouverts = [], {}
for n, ligne in enumerate(open(sys.argv[1], encoding="utf-8", errors="replace")):
    if m := reprise.match(ligne):
        e = ouverts.pop(m.group(1), None)
        if e: e["fin"], e["resultat"] = n, m.group(3)
        continue
    if m := debut.match(ligne):
        e = {"appel": m.group(2), "texte": m.group(3), "debut": n, "fin": n, "resultat": m.group(3)}
        evenements.append(e)
        if ligne.rstrip().endswith("<unfinished ...>"): ouverts[m.group(1)] = e
vidages = [e for e in evenements if e["appel"] in ("fdatasync", "fsync")
           and "wifi_queue.json" in e["texte"].split(")")[0] and re.search(r"= 0$", e["resultat"].strip())]
echecs = []
for i in range(8):
    op = f"vidage-op-{i:02d}"
    lignes = [e for e in evenements if e["appel"] == "write" and "wifi_queue.json" in e["texte"] and op in e["texte"]]
    envois = [e for e in evenements if e["appel"] in ("writev", "sendmsg", "sendto", "write")
              and "socket:[" in e["texte"].split(",")[0] and op in e["texte"]]
    if not lignes or not envois:
        echecs.append(f"{op} : ligne de file {len(lignes)}, réponse {len(envois)}"); continue
    ecrite, envoi = lignes[0]["fin"], envois[0]["debut"]
    if not any(v["debut"] > ecrite and v["fin"] < envoi for v in vidages):
        echecs.append(f"{op} : réponse envoyée (ligne {envoi + 1}) sans vidage de la file après son écriture (ligne {ecrite + 1})")
print(f"{len(vidages)} vidage(s) de la file pour 8 mutations acceptées")
if echecs: sys.exit("\n".join(echecs))
PY
