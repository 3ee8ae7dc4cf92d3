#!/usr/bin/env python3
"""Closes the real window as a window manager does (WM_DELETE_WINDOW) once its page has automatic backups on and
data typed since the last backup, then checks that the window went within the bound, that the process ended, and
that the closing backup is in the documents folder, whole, and opens with the phrase in the independent reader.

Run under an X server with the host's HOME and XDG folders already set: tests/fermeture_xvfb.sh does it.
    fermeture_xvfb.py <binaire>
"""
import json
import os
import re
import subprocess
import sys
import threading
import time

from Xlib import X, display, protocol

# The window closes at most this long after the request, whatever the page still does (kDelaiFermetureMs), plus
# what a loaded machine adds to tearing the window down.
BORNE_FENETRE_S = 6.5
# Then the host lets calls in flight end, within its own bound, before the process exits.
BORNE_PROCESSUS_S = 15
NOM = re.compile(r"^fsv-sauvegarde-(\d+)-auto\.korval\.json$")
LECTEUR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "support", "lire-sauvegarde.mjs")


def echouer(message, sortie=""):
    print(f"ÉCHEC : {message}\n{sortie}", file=sys.stderr)
    sys.exit(1)


def sauvegardes(dossier):
    if not os.path.isdir(dossier):
        return []
    return sorted((n for n in os.listdir(dossier) if NOM.match(n)), key=lambda n: int(NOM.match(n).group(1)))


def fenetres_du_processus(d, pid):
    """The shown windows that carry our process id and accept WM_DELETE_WINDOW (GTK's hidden leader window does too)."""
    pid_atome = d.intern_atom("_NET_WM_PID")
    suppression = d.intern_atom("WM_DELETE_WINDOW")
    trouvees = []
    pile = [d.screen().root]
    while pile:
        w = pile.pop()
        try:
            prop = w.get_full_property(pid_atome, X.AnyPropertyType)
            if (
                prop
                and prop.value
                and prop.value[0] == pid
                and suppression in (w.get_wm_protocols() or [])
                and w.get_attributes().map_state == X.IsViewable
            ):
                trouvees.append(w)
            pile.extend(w.query_tree().children)
        except Exception:  # a window that went meanwhile
            continue
    return trouvees


def demander_fermeture(d, fenetre):
    """What a window manager's close button sends."""
    evenement = protocol.event.ClientMessage(
        window=fenetre,
        client_type=d.intern_atom("WM_PROTOCOLS"),
        data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
    )
    fenetre.send_event(evenement, event_mask=X.NoEventMask)
    d.flush()


def existe(d, fenetre):
    try:
        fenetre.get_attributes()
        d.sync()
        return True
    except Exception:
        return False


def main():
    binaire = sys.argv[1]
    dossier = os.path.join(os.environ["HOME"], "Documents", "KORVAL Festivo Pro", "Sauvegardes")
    hote = subprocess.Popen([binaire, "--preparation-fermeture"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lignes = []
    pret = threading.Event()

    def lire():
        for ligne in hote.stdout:
            lignes.append(ligne)
            if ligne.startswith("FERMETURE_PRETE "):
                pret.set()

    threading.Thread(target=lire, daemon=True).start()
    if not pret.wait(300):
        hote.kill()
        echouer("la page n'a pas été préparée", "".join(lignes))
    preparation = json.loads(next(l for l in lignes if l.startswith("FERMETURE_PRETE "))[len("FERMETURE_PRETE ") :])
    if "erreur" in preparation:
        hote.kill()
        echouer(f"préparation : {preparation['erreur']}", "".join(lignes))
    avant = sauvegardes(dossier)
    if len(avant) != 1:
        hote.kill()
        echouer(f"une sauvegarde attendue avant la fermeture, trouvé {avant}", "".join(lignes))

    d = display.Display()
    fenetres = fenetres_du_processus(d, hote.pid)
    if len(fenetres) != 1:
        hote.kill()
        echouer(f"fenêtre introuvable ({len(fenetres)})", "".join(lignes))
    debut = time.monotonic()
    demander_fermeture(d, fenetres[0])
    while existe(d, fenetres[0]) and time.monotonic() - debut < BORNE_FENETRE_S + 5:
        time.sleep(0.05)
    fenetre_s = time.monotonic() - debut
    try:
        hote.wait(BORNE_PROCESSUS_S)
    except subprocess.TimeoutExpired:
        hote.kill()
        echouer(f"le processus tourne encore {BORNE_PROCESSUS_S} s après la fermeture", "".join(lignes))
    processus_s = time.monotonic() - debut
    print(f"fenêtre fermée en {fenetre_s:.2f} s, processus terminé en {processus_s:.2f} s")
    if fenetre_s > BORNE_FENETRE_S:
        echouer(f"la fenêtre a mis {fenetre_s:.2f} s à se fermer", "".join(lignes))

    # The closing backup replaced the day's earlier one (rotation keeps one file a day) and holds what was typed
    # after it.
    apres = sauvegardes(dossier)
    if len(apres) != 1 or apres[0] == avant[0]:
        echouer(f"sauvegarde de fermeture absente : avant {avant}, après {apres}", "".join(lignes))
    lu = subprocess.run(
        ["node", LECTEUR, os.path.join(dossier, apres[0]), preparation["phrase"]], capture_output=True, text=True
    )
    if lu.returncode != 0:
        echouer("la sauvegarde de fermeture ne s'ouvre pas avec la phrase", lu.stderr)
    # The samples came after the first backup: only a backup made at the close holds them.
    evenements = json.loads(lu.stdout).get("evenements_devis", [])
    if not evenements:
        echouer("la sauvegarde de fermeture n'a pas les exemples saisis après la première")
    print(f"sauvegarde de fermeture : {apres[0]}, {len(evenements)} événements")


if __name__ == "__main__":
    main()
