#!/usr/bin/env python3
"""Closes the real window as a window manager does (WM_DELETE_WINDOW) once its page has automatic backups on and
data typed since the last backup, then checks that the window went within the bound and the process ended. With a
small base, the closing backup is in the documents folder, whole, and opens with the phrase in the independent
reader; with ten thousand records, which no backup writes within the bound, the window closes in time all the same
and leaves no piece of a file behind.

Run under an X server: tests/fermeture_xvfb.sh does it.
    fermeture_xvfb.py <binaire> <dossier vide, pour les profils des deux fenêtres>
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


def lire_avec_phrase(chemin, phrase):
    lu = subprocess.run(["node", LECTEUR, chemin, phrase], capture_output=True, text=True)
    if lu.returncode != 0:
        echouer(f"{os.path.basename(chemin)} ne s'ouvre pas avec la phrase", lu.stderr)
    return json.loads(lu.stdout)


def fermer(binaire, racine, fiches):
    """One window, prepared with `fiches` records more, closed; returns the backup files before and after, the
    folder and the phrase."""
    env = dict(os.environ, HOME=os.path.join(racine, "home"), XDG_DATA_HOME=os.path.join(racine, "data"))
    env["XDG_CACHE_HOME"] = os.path.join(racine, "cache")
    os.makedirs(env["HOME"])
    dossier = os.path.join(env["HOME"], "Documents", "KORVAL Festivo Pro", "Sauvegardes")
    hote = subprocess.Popen(
        [binaire, "--preparation-fermeture", str(fiches)], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True
    )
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
    d.close()
    print(f"{fiches} fiches de plus : fenêtre fermée en {fenetre_s:.2f} s, processus terminé en {processus_s:.2f} s")
    if fenetre_s > BORNE_FENETRE_S:
        echouer(f"la fenêtre a mis {fenetre_s:.2f} s à se fermer", "".join(lignes))
    # Whatever the close cut short, the folder holds whole backups of ours and nothing else (no temporary file).
    autres = [n for n in os.listdir(dossier) if not NOM.match(n)]
    if autres:
        echouer(f"fichiers laissés dans le dossier des sauvegardes : {autres}")
    return avant, sauvegardes(dossier), dossier, preparation["phrase"]


def main():
    binaire, racine = sys.argv[1], sys.argv[2]

    # A small base: the closing backup is written before the bound. It replaced the day's earlier one (rotation
    # keeps one file a day) and holds the samples typed after that one.
    avant, apres, dossier, phrase = fermer(binaire, os.path.join(racine, "petite"), 0)
    if len(apres) != 1 or apres[0] == avant[0]:
        echouer(f"sauvegarde de fermeture absente : avant {avant}, après {apres}")
    evenements = lire_avec_phrase(os.path.join(dossier, apres[0]), phrase).get("evenements_devis", [])
    if not evenements:
        echouer("la sauvegarde de fermeture n'a pas les exemples saisis après la première")
    print(f"sauvegarde de fermeture : {apres[0]}, {len(evenements)} événements")

    # Ten thousand records more: a backup takes far longer than the bound. The window closes within it all the same,
    # and whatever is left in the folder opens with the phrase.
    avant, apres, dossier, phrase = fermer(binaire, os.path.join(racine, "grande"), 10000)
    for nom in apres:
        lire_avec_phrase(os.path.join(dossier, nom), phrase)
    print(f"base de 10 000 fiches : avant {avant}, après {apres}")


if __name__ == "__main__":
    main()
