#!/usr/bin/env python3
"""The arm64 server under qemu, fed many requests at once through its pipe: exactly one answer line per request,
each id once, then a clean exit when the pipe closes. Calls run side by side in the server and share one output:
a line written twice or cut by another would reach the application as a stray or a lost answer.
Usage: tuyau_lignes.py <libkorvalcollab.so>"""
import json
import os
import subprocess
import sys
import tempfile

programme = sys.argv[1]
requetes = [{"id": 0, "commande": "demarrer_serveur_wifi",
             "args": {"port": 0, "snapshotJson": json.dumps({"app_nom": "KORVAL Festivo Pro", "tables": {}})}}]
requetes += [{"id": i, "commande": "etat_serveur_wifi"} for i in range(1, 300)]
requetes += [{"id": 300, "commande": "inconnue"}, {"id": 301, "commande": "maj_snapshot_wifi", "args": {"snapshotJson": "{"}}]
with tempfile.TemporaryDirectory() as donnees:
    env = dict(os.environ, XDG_DATA_HOME=donnees, GLIBC_TUNABLES="glibc.pthread.rseq=0")
    fin = subprocess.run(["qemu-aarch64-static", programme], input="".join(json.dumps(r) + "\n" for r in requetes),
                         capture_output=True, text=True, env=env, timeout=120)
lignes = []
erreurs = []
for texte in fin.stdout.splitlines():
    try:
        lignes.append(json.loads(texte))
    except ValueError:
        erreurs.append(f"ligne illisible : {texte[:120]}")
if fin.returncode != 0:
    erreurs.append(f"code de sortie {fin.returncode}")
if not lignes or set(lignes[0]) != {"pret", "version"}:
    erreurs.append(f"première ligne : {lignes[:1]}")
ids = sorted(l.get("id") for l in lignes[1:])
if ids != list(range(len(requetes))):
    erreurs.append(f"{len(lignes) - 1} réponses pour {len(requetes)} demandes")
refus = {l["id"]: l.get("ok") for l in lignes[1:] if l.get("id") in (300, 301)}
if refus != {300: False, 301: False}:
    erreurs.append(f"refus attendus : {refus}")
print("\n".join(erreurs) or f"tuyau : {len(requetes)} demandes, {len(lignes) - 1} réponses, sortie propre")
print(f"{0 if erreurs else 1} passed, {1 if erreurs else 0} failed")
sys.exit(1 if erreurs else 0)
