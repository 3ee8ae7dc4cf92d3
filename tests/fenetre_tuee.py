#!/usr/bin/env python3
"""The owner's window killed right after the page said a record was saved.

Starts the real window (WebKitGTK) under an Xvfb of its own, on a throw-away profile, in its test-only mode
--essai-enregistrements: the owner's account is created (then signed in again at each start) and events are saved
one after another through the record form, each announced on stdout once the page has said it is saved. A random
moment (0 to 1.5 s) after the 1st to 3rd announcement of the round, the host and every process it started (the web
and network processes that hold IndexedDB, the session bus) are killed with SIGKILL at once. The window is started
again on the same profile and reads what IndexedDB holds. Checks: every announced record is there, once, with the
journal entry of its transaction, and the web processes were among those killed.

Usage: fenetre_tuee.py <korval-festivo> [--essais N] [--graine S]; KORVAL_ESSAIS_FENETRE_TUEE also sets N (3 by
default). Prints one line per round and a closing line "BILAN …"; exits 1 on any violation. Everything it started
is stopped and its folder removed, whatever happens."""
import argparse
import ctypes
import json
import os
import queue
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

DELAI_MAX_S = 1.5
ANNONCES_AVANT_TIR = (1, 3)
# Start, account and PBKDF2 on a loaded two-core machine, with software rendering.
DEMARRAGE_S = 300
ENREGISTREMENT_S = 120
PROCESSUS_WEB = ('WebKitWebProcess', 'WebKitNetworkProcess')
PR_SET_CHILD_SUBREAPER = 36


class Echec(Exception):
    pass


def nom_processus(pid):
    try:
        with open(f'/proc/{pid}/cmdline', 'rb') as f:
            return os.path.basename(f.read().split(b'\0')[0].decode('utf-8', 'replace')) or '?'
    except OSError:
        return '?'


def etat_processus(pid):
    """The state letter of /proc/<pid>/stat, or None when the process is gone."""
    try:
        with open(f'/proc/{pid}/stat') as f:
            return f.read().rsplit(')', 1)[1].split()[0]
    except OSError:
        return None


def descendants(racine):
    enfants = {}
    for d in os.listdir('/proc'):
        if not d.isdigit():
            continue
        try:
            with open(f'/proc/{d}/stat') as f:
                ppid = int(f.read().rsplit(')', 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        enfants.setdefault(ppid, []).append(int(d))
    arbre, pile = [], [racine]
    while pile:
        p = pile.pop()
        arbre.append(p)
        pile.extend(enfants.get(p, []))
    return arbre


class Ecran:
    """An Xvfb of the test's own, on the first free display."""

    def __init__(self):
        lecture, ecriture = os.pipe()
        self.proc = subprocess.Popen(['Xvfb', '-displayfd', str(ecriture), '-screen', '0', '1280x1024x24',
                                      '-nolisten', 'tcp'], pass_fds=(ecriture,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(ecriture)
        texte = b''
        fin = time.monotonic() + 30
        while not texte.endswith(b'\n') and time.monotonic() < fin:
            if select.select([lecture], [], [], 1)[0]:
                morceau = os.read(lecture, 16)
                if not morceau:
                    break
                texte += morceau
        os.close(lecture)
        if not texte.strip().isdigit():
            self.arreter()
            raise Echec("Xvfb n'a pas donné son écran.")
        self.affichage = ':' + texte.strip().decode()

    def arreter(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Fenetre:
    """The real window in its saving mode, in a process group of its own; its stdout read line by line."""

    def __init__(self, binaire, env, erreurs):
        self.proc = subprocess.Popen(['dbus-run-session', '--', binaire, '--essai-enregistrements'], env=env,
                                     stdout=subprocess.PIPE, stderr=erreurs, start_new_session=True)
        self.lignes = queue.Queue()
        self.annonces = []  # (instant, name) as the driver read them
        self.presents = None
        self.pret = False
        self.fin = False
        threading.Thread(target=self._lire, daemon=True).start()

    def _lire(self):
        for brute in self.proc.stdout:
            self.lignes.put(brute.decode('utf-8', 'replace').rstrip('\n'))
        self.lignes.put(None)

    def _traiter(self, delai):
        try:
            ligne = self.lignes.get(timeout=delai)
        except queue.Empty:
            return
        if ligne is None:
            self.fin = True
        elif ligne.startswith('ENREGISTRE '):
            self.annonces.append((time.monotonic(), ligne[len('ENREGISTRE '):]))
        elif ligne.startswith('PRESENTS '):
            self.presents = json.loads(ligne[len('PRESENTS '):])
        elif ligne == 'PRET':
            self.pret = True
        elif ligne.startswith('ECHEC '):
            raise Echec('La fenêtre a échoué : ' + ligne[len('ECHEC '):])

    def attendre(self, quoi, condition, delai):
        fin = time.monotonic() + delai
        while not condition():
            if self.fin:
                raise Echec(f'La fenêtre s’est arrêtée avant : {quoi}.')
            if time.monotonic() > fin:
                raise Echec(f'Délai dépassé : {quoi}.')
            self._traiter(0.2)

    def patienter_jusqua(self, instant):
        while time.monotonic() < instant and not self.fin:
            self._traiter(max(0.0, min(0.05, instant - time.monotonic())))

    def tuer(self):
        """SIGKILL to the whole group at once, then to any process of the tree outside it; returns their names."""
        if self.proc.poll() is not None:
            return []
        arbre = descendants(self.proc.pid)
        noms = [nom_processus(p) for p in arbre]
        os.killpg(self.proc.pid, signal.SIGKILL)
        for p in arbre:
            try:
                os.kill(p, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.proc.wait()
        # The orphans came to this process (sub-reaper): reaped here, and none may outlive the kill.
        fin = time.monotonic() + 10
        for p in arbre[1:]:
            try:
                os.waitpid(p, 0)
            except ChildProcessError:
                while etat_processus(p) not in (None, 'Z') and time.monotonic() < fin:
                    time.sleep(0.05)
        survivants = [p for p in arbre if etat_processus(p) not in (None, 'Z')]
        if survivants:
            raise Echec(f'Processus encore en vie après SIGKILL : {survivants}')
        # What the host printed before it died counts: those saves were announced.
        while not self.fin:
            self._traiter(5)
        return noms


def environnement(racine, affichage):
    env = dict(os.environ)
    env.update({'HOME': os.path.join(racine, 'home'), 'XDG_DATA_HOME': os.path.join(racine, 'donnees'),
                'XDG_CACHE_HOME': os.path.join(racine, 'cache'), 'XDG_RUNTIME_DIR': os.path.join(racine, 'run'),
                'TMPDIR': os.path.join(racine, 'tmp'), 'DISPLAY': affichage,
                'WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS': '1', 'LIBGL_ALWAYS_SOFTWARE': '1'})
    for cle in ('HOME', 'XDG_DATA_HOME', 'XDG_CACHE_HOME', 'XDG_RUNTIME_DIR', 'TMPDIR'):
        os.makedirs(env[cle], mode=0o700, exist_ok=True)
    env.pop('WAYLAND_DISPLAY', None)
    return env


class Bilan:
    """What the rounds announced, lost and measured, and every violation, with each loss counted once."""

    def __init__(self):
        self.annonces = []
        self.perdus = set()
        self.violations = []
        self.moments = []
        self.intervalles = []  # between two announcements: one save through the form, typing included
        self.sans_annonce = 0

    def controler(self, apres, presents):
        """What the profile holds, against every announcement so far."""
        noms = [f['nom'] for f in presents['fiches']]
        trouves = []
        if self.annonces and not presents['base']:
            trouves.append('base de données absente')
        perdus = [n for _, n in self.annonces if n not in noms and n not in self.perdus]
        self.perdus.update(perdus)
        if perdus:
            trouves.append(f'{len(perdus)} enregistrement(s) annoncé(s) perdu(s) : {perdus}')
        doubles = sorted({n for n in noms if noms.count(n) > 1})
        if doubles:
            trouves.append(f'en double : {doubles}')
        demi = [f['nom'] for f in presents['fiches'] if not f['journal']]
        if demi:
            trouves.append(f'sans l’entrée de journal de leur transaction : {demi}')
        for x in trouves:
            print('  VIOLATION', x, flush=True)
        self.violations += [f'{apres} : {x}' for x in trouves]
        # Saves the kill caught between their commit and their announcement: allowed, and a sign that the kills
        # land inside the save path rather than only between saves.
        annonces = {n for _, n in self.annonces}
        self.sans_annonce = sum(1 for n in noms if n not in annonces)

    def ajouter_tour(self, annonces, moment):
        self.annonces += annonces
        instants = [t for t, _ in annonces]
        self.intervalles += [fin - debut for debut, fin in zip(instants, instants[1:])]
        self.moments.append(moment)

    def ligne(self, essais, duree):
        v = sorted(self.intervalles)
        mediane = v[len(v) // 2] if v else 0
        return (f'BILAN tuées={essais} annoncés={len(self.annonces)} perdus={len(self.perdus)} '
                f'violations={len(self.violations)} présents_sans_annonce={self.sans_annonce} '
                f'moments_ms={min(self.moments, default=0) * 1000:.0f}–{max(self.moments, default=0) * 1000:.0f} '
                f'par_enregistrement_ms={mediane * 1000:.0f} durée_s={duree:.0f}')


def tour(fenetre, numero, essais, tirage, bilan):
    """Saves until the 1st to 3rd announcement, waits a random moment, kills; the next start checks."""
    fenetre.attendre('compte ouvert', lambda: fenetre.pret, DEMARRAGE_S)
    k = tirage.randint(*ANNONCES_AVANT_TIR)
    fenetre.attendre(f'{k} enregistrement(s)', lambda: len(fenetre.annonces) >= k, k * ENREGISTREMENT_S)
    repere = fenetre.annonces[k - 1][0]
    fenetre.patienter_jusqua(repere + tirage.uniform(0, DELAI_MAX_S))
    moment = time.monotonic() - repere
    tues = fenetre.tuer()
    bilan.ajouter_tour(fenetre.annonces, moment)
    manquants = [p for p in PROCESSUS_WEB if p not in tues]
    if manquants:
        bilan.violations.append(f'essai {numero} : {", ".join(manquants)} absent(s) des processus tués')
    rang = f'{k}{"er" if k == 1 else "e"}'
    print(f'essai {numero}/{essais} : tuée {moment * 1000:.0f} ms après le {rang} « enregistré », '
          f'{len(fenetre.annonces)} annoncé(s) ce tour ; tués : {", ".join(sorted(set(tues)))}', flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('binaire')
    parser.add_argument('--essais', type=int, default=int(os.environ.get('KORVAL_ESSAIS_FENETRE_TUEE', '3')))
    parser.add_argument('--graine', type=int, default=random.SystemRandom().randrange(1 << 32))
    args = parser.parse_args()
    tirage = random.Random(args.graine)
    print(f'graine {args.graine}, {args.essais} essais', flush=True)
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)

    racine = tempfile.mkdtemp(prefix='korval-fenetre-tuee-')
    ecran = fenetre = None
    bilan = Bilan()
    debut = time.monotonic()
    try:
        ecran = Ecran()
        env = environnement(racine, ecran.affichage)
        with open(os.path.join(racine, 'erreurs-fenetre.txt'), 'ab') as erreurs:
            # One start more than kills: the last one only reads what the last killed window left.
            for essai in range(args.essais + 1):
                fenetre = Fenetre(args.binaire, env, erreurs)
                fenetre.attendre('lecture du profil', lambda: fenetre.presents is not None, DEMARRAGE_S)
                bilan.controler(f'après l’essai {essai}', fenetre.presents)
                if essai < args.essais:
                    tour(fenetre, essai + 1, args.essais, tirage, bilan)
                fenetre.tuer()
        print(bilan.ligne(args.essais, time.monotonic() - debut), flush=True)
        if bilan.violations:
            print('\n'.join(bilan.violations))
            return 1
        print('fenêtre tuée : OK')
        return 0
    except Echec as e:
        print('ÉCHEC :', e)
        chemin = os.path.join(racine, 'erreurs-fenetre.txt')
        if os.path.exists(chemin):
            with open(chemin, 'rb') as f:
                sys.stdout.write(f.read()[-4000:].decode('utf-8', 'replace'))
        return 1
    finally:
        if fenetre:
            try:
                fenetre.tuer()
            except Echec:
                pass
        if ecran:
            ecran.arreter()
        shutil.rmtree(racine, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
