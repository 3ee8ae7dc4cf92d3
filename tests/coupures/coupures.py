#!/usr/bin/env python3
"""Power cut at every point of a run of the collaboration server.

1. Records the real load target (korval-bench-collab) under strace while phones sign in, post changes and read,
   and its principal pulls the queue every 150 ms.
2. From the log, builds every disk a power cut may leave at each cut point (see disque.py for the model and the
   sampling), and what the server had answered and handed over by then (accuses.py).
3. Starts the real server on each distinct disk and checks (verification.py): it starts; the state file parses;
   every change answered before the cut is served exactly once, unaltered, unless the principal already had it;
   no queue line is cut but one of a change not yet answered; no change not yet answered is half applied.
   Changes missing from a state cut while a pull's rewrite had dropped them before the principal held them are
   counted apart, or as violations with --remise-stricte (the pull forgets only what the principal confirmed, so
   there should be none). With --controle, the same trace is checked again without the queue's flushes, and the check
   must then find losses.

Usage: coupures.py <korval-bench-collab> [--mutations N] [--telephones N] [--plafond N] [--controle]
                   [--premier-demarrage] [--remise-stricte] [--travailleurs N]
Short size (the test command): --mutations 24 --plafond 16 --controle; full size: bench/coupures/run.sh.
Exit status: 0 without violation, 1 with, 77 when strace cannot trace here. Its temporary folder is removed and
every server it started is stopped, whatever happens."""
import argparse
import collections
import hashlib
import os
import queue
import shutil
import signal
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # run from the source tree: leaves nothing behind in it
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import accuses  # noqa: E402
import appels  # noqa: E402
import charge  # noqa: E402
from disque import Disque  # noqa: E402
from serveur import Serveur  # noqa: E402
from verification import CAUSES_EN_REMISE, observer, violations  # noqa: E402

SOUS_DOSSIER = 'com.korval.festivo'
LOT = 100  # cut points whose disks are held in memory at once
APPELS_SUIVIS = ('openat,open,creat,write,writev,pwrite64,rename,renameat,renameat2,fsync,fdatasync,ftruncate,'
                 'unlink,unlinkat,mkdir,mkdirat,close,sendto,sendmsg,clock_nanosleep')


def strace_possible() -> bool:
    if not shutil.which('strace'):
        return False
    return os.system('strace -f -o /dev/null true 2>/dev/null') == 0


def enregistrer(binaire: str, tmp: str, args) -> tuple:
    racine = os.path.join(tmp, 'enregistrement')
    os.makedirs(racine)
    if not args.premier_demarrage:
        # The common case: the host ran before, its state folder is there (empty here).
        os.makedirs(os.path.join(racine, SOUS_DOSSIER))
    journal = os.path.join(tmp, 'trace')
    s = Serveur(binaire, racine, 3,
                prefixe=('strace', '-f', '-qq', '-y', '-xx', '-s', '1000000', '-e', 'trace=' + APPELS_SUIVIS,
                         '-o', journal),
                env={'KORVAL_BENCH_TIRAGE_MS': '150'})
    try:
        if s.attendre_port() is None:
            sys.exit('Le serveur enregistré n\'a pas démarré :\n' + s.sortie_texte())
        compte = charge.lancer(s.port, args.mutations, args.telephones, args.graine)
        time.sleep(0.4)  # a last pull and the state file's last write
    finally:
        s.arreter()
    if compte['erreurs']:
        sys.exit(f'Mutations refusées pendant l\'enregistrement : {compte["erreurs"][:5]}')
    return racine, journal, compte


def points_de_coupure(disque: Disque, acquis: dict, tirages: list, remises: list) -> list:
    """The lines before which the possible disks or the promises change: the start of each call that touches the
    folder (its effect may begin there), the end of each flush (its promise holds from there), each answer, each
    pull's return, each handing over."""
    lignes = {a.ligne for a in acquis.values()} | {t.retour for t in tirages} | {l for l, _ in remises}
    for i in disque.inodes:
        lignes.update(e.debut for e in i.ecritures)
        lignes.update(f + 1 for _, f in i.vidages)
    for d in disque.dossiers.values():
        lignes.update(o.debut for o in d.ops)
        lignes.update(f + 1 for _, f in d.vidages)
    return sorted(l for l in lignes if l < 10**12) + [10**12]


def cle_disque(d: dict) -> str:
    """Disks that differ only in a leftover temporary file's bytes are started once: the server reads its two
    files by name and nothing else (the leftovers still count as present)."""
    utile = sorted((k, v if k.endswith(('/wifi_state.json', '/wifi_queue.json')) else b'') for k, v in d.items())
    return hashlib.sha256(repr(utile).encode()).hexdigest()


class Bilan:
    def __init__(self):
        self.etats = self.variantes_permises = self.remises = 0
        self.etats_en_defaut = self.etats_en_remise = 0
        self.causes = collections.Counter()
        self.causes_remise = collections.Counter()
        self.exemples = {}


def verifier(disque, coupures, acquis, ecrites, tirages, remises, args, tmp) -> Bilan:
    """Every cut point, every kept variant, each distinct disk started once (a few servers at a time)."""
    bilan = Bilan()
    observations = {}
    libres = queue.Queue()
    for k in range(args.travailleurs):
        libres.put(os.path.join(tmp, f'essai{k}'))

    def observer_libre(d):
        dossier = libres.get()
        try:
            return observer(os.path.abspath(args.binaire), d, dossier)
        finally:
            libres.put(dossier)

    with ThreadPoolExecutor(args.travailleurs) as pool:
        for n0 in range(0, len(coupures), LOT):
            lot = []
            for c in coupures[n0:n0 + LOT]:
                permis, disques = disque.etats(c, args.plafond, args.graine * 1_000_003 + c)
                bilan.variantes_permises += permis
                lot.append((c, [(cle_disque(d), d) for d in disques]))
            nouveaux = {k: d for _, ds in lot for k, d in ds if k not in observations}
            for k, obs in zip(nouveaux, pool.map(observer_libre, nouveaux.values())):
                observations[k] = obs
            for c, ds in lot:
                faits = {a.op: a for a in acquis.values() if a.ligne < c}
                livres = {op for l, ops in remises if l < c for op in ops}
                oublies = {op for t in tirages if t.retour < c for op in t.ops}
                # Dropped by a rewrite under way before the principal reported holding them: what the two-step
                # pull rules out.
                en_route = {op for t in tirages if t.renomme < c <= t.retour for op in t.ops} - livres
                for k, d in ds:
                    bilan.etats += 1
                    trouvees = violations(d, observations[k], SOUS_DOSSIER, faits, livres, oublies, en_route, ecrites)
                    if not args.remise_stricte:
                        remises = [t for t in trouvees if t[0] in CAUSES_EN_REMISE]
                        trouvees = [t for t in trouvees if t[0] not in CAUSES_EN_REMISE]
                        bilan.remises += len(remises)
                        bilan.etats_en_remise += bool(remises)
                        for cause, detail in remises:
                            bilan.causes_remise[cause] += 1
                            bilan.exemples.setdefault(cause, (c, detail, {p: (len(v) if v else v)
                                                                          for p, v in d.items()}))
                    bilan.etats_en_defaut += bool(trouvees)
                    for cause, detail in trouvees:
                        bilan.causes[cause] += 1
                        bilan.exemples.setdefault(cause, (c, detail, {p: (len(v) if v else v) for p, v in d.items()}))
            print(f'  … {min(n0 + LOT, len(coupures))}/{len(coupures)} points, {bilan.etats} états, '
                  f'{len(observations)} démarrages', flush=True)
    bilan.demarrages = len(observations)
    return bilan


def imprimer(bilan: Bilan, coupures: list) -> None:
    print(f'{len(coupures)} points de coupure, {bilan.variantes_permises} variantes permises, {bilan.etats} états '
          f'vérifiés ({bilan.demarrages} disques distincts, chacun démarré), {sum(bilan.causes.values())} '
          f'violation(s) dans {bilan.etats_en_defaut} état(s).')
    if bilan.remises:
        print(f'  hors violations : {bilan.etats_en_remise} état(s) coupés pendant un tirage du principal (rendu '
              f'après la coupure) ; --remise-stricte les compte')
    for cause, nombre in bilan.causes_remise.most_common() + bilan.causes.most_common():
        ligne, detail, forme = bilan.exemples[cause]
        hors = ' (hors violations)' if cause in bilan.causes_remise else ''
        print(f'  {cause}{hors} : {nombre} (ex. coupure avant la ligne {ligne + 1} de la trace : {detail!r} ; '
              f'disque {forme})')


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    p.add_argument('binaire')
    p.add_argument('--mutations', type=int, default=40)
    p.add_argument('--telephones', type=int, default=4)
    p.add_argument('--plafond', type=int, default=24, help='variants checked at most per cut point')
    p.add_argument('--graine', type=int, default=1)
    p.add_argument('--travailleurs', type=int, default=2, help='servers started at once')
    p.add_argument('--remise-stricte', action='store_true',
                   help='count as violations the changes lost while a pull hands them to the principal')
    p.add_argument('--controle', action='store_true',
                   help='then check the same trace with the queue flushes taken out, which must show losses')
    p.add_argument('--premier-demarrage', action='store_true',
                   help='start from no state folder at all (the server makes it)')
    args = p.parse_args()
    if not strace_possible():
        print('strace absent ou sans droit de suivre un processus ici : test ignoré.')
        return 77
    # Stopped from outside (a test timeout): the servers are stopped and the folder removed on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    debut = time.monotonic()
    tmp = tempfile.mkdtemp(prefix='korval-coupures.')
    try:
        racine, journal, compte = enregistrer(os.path.abspath(args.binaire), tmp, args)
        liste = appels.lire(journal)
        tid_principal = liste[0].tid
        disque = Disque(racine, () if args.premier_demarrage else (SOUS_DOSSIER,))
        disque.rejouer(liste)
        acquis = accuses.accuses(liste)
        ecrites = accuses.lignes_file(liste)
        tirages = accuses.tirages(liste, tid_principal, ecrites)
        remises = accuses.remises(liste, tid_principal, ecrites)
        coupures = points_de_coupure(disque, acquis, tirages, remises)
        print(f'Enregistré : {compte["acceptees"]} changements acceptés, {compte["connexions"]} connexions, '
              f'{compte["lectures"]} lectures, {len(tirages)} tirages du principal ; {len(acquis)} réponses vues, '
              f'{len(coupures)} points de coupure.')
        if len(acquis) != compte['acceptees']:
            print(f'Réponses d\'acceptation retrouvées dans la trace : {len(acquis)} sur {compte["acceptees"]}.')
            return 1

        bilan = verifier(disque, coupures, acquis, ecrites, tirages, remises, args, tmp)
        imprimer(bilan, coupures)
        echec = bool(bilan.causes)
        if args.controle:
            # The same run, as if the server answered without flushing its queue: the check must see losses.
            print('Contrôle : la même trace, sans les vidages de la file.')
            disque.oublier_vidages(accuses.NOM_FILE)
            args.plafond = min(args.plafond, 4)
            temoin = verifier(disque, coupures, acquis, ecrites, tirages, remises, args, tmp)
            imprimer(temoin, coupures)
            if not temoin.causes.get('changement accepté perdu'):
                print('Le contrôle n\'a vu aucune perte : la vérification ne détecte pas une réponse non vidée.')
                echec = True
        print(f'{time.monotonic() - debut:.0f} s au total.')
        if os.environ.get('GARDER_TRACE'):
            shutil.copy(journal, os.environ['GARDER_TRACE'])
        return 1 if echec else 0
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
