"""What a disk may hold after a power cut, from the server's recorded file system calls.

The model, for each cut point (between two lines of the log; a call in progress at the cut may or may not have
taken effect):
- a file's bytes are durable up to what was written before the start of its last completed fdatasync/fsync; the
  writes after that survive as any prefix of them, cut at any byte (sampled: each write boundary, and one byte in,
  half way and one byte short inside each write);
- a folder's entries (creations, renames, removals, made folders) are durable up to its last completed fsync; the
  later ones survive in order, as any prefix of them (a rename is atomic: old or new name, never both or none);
- a folder made during the run survives only through an fsync of its parent, like any other entry.
Every such combination is a variant; when a cut point allows more than `plafond` of them, a deterministic sample
is kept that always holds the two extremes (only the durable part, everything written)."""
import itertools
import os
import random
from dataclasses import dataclass, field

from appels import Appel


@dataclass
class Ecriture:
    debut: int
    fin: int
    donnees: bytes


@dataclass
class Inode:
    numero: int
    noms: set = field(default_factory=set)
    ecritures: list = field(default_factory=list)
    vidages: list = field(default_factory=list)  # (start, end) of each successful flush


@dataclass
class OpDossier:
    debut: int
    fin: int
    nom: str
    inode: object  # Inode, a folder path (str) for a made folder, or None for a removal
    ancien: str = ''  # rename: the name that goes away


@dataclass
class Dossier:
    chemin: str
    initial: dict = field(default_factory=dict)
    ops: list = field(default_factory=list)
    vidages: list = field(default_factory=list)


class Disque:
    """Replays the calls that touch `racine` (the state folder handed to the server) and below."""

    def __init__(self, racine: str, sous_dossiers_existants=()):
        """sous_dossiers_existants: empty folders already on stable storage when the recording began."""
        self.racine = racine.rstrip('/')
        self.dossiers = {self.racine: Dossier(self.racine)}
        self.vivant = {}  # path -> Inode or folder path, as the running process saw it
        self.fd = {}
        self.inodes = []
        for nom in sous_dossiers_existants:
            chemin = f'{self.racine}/{nom}'
            self.dossiers[chemin] = Dossier(chemin)
            self.dossiers[self.racine].initial[nom] = chemin
            self.vivant[chemin] = chemin

    def _suivi(self, chemin: str) -> bool:
        # The root itself too: flushing it is what makes a folder the server created there durable.
        return chemin == self.racine or chemin.startswith(self.racine + '/')

    def _nouvel_inode(self) -> Inode:
        i = Inode(len(self.inodes))
        self.inodes.append(i)
        return i

    def rejouer(self, appels: list) -> None:
        # Descriptors are handed out when openat returns and given back when close starts.
        cle = lambda a: (a.fin if a.nom in ('openat', 'open', 'creat') else a.debut)
        for a in sorted(appels, key=cle):
            getattr(self, '_' + a.nom, lambda _a: None)(a)

    def _openat(self, a: Appel) -> None:
        if not a.fini or a.resultat < 0:
            return
        chemin = a.chemin_resultat
        if not self._suivi(chemin):
            self.fd.pop(a.resultat, None)
            return
        if chemin in self.dossiers:
            self.fd[a.resultat] = chemin
            return
        if os.path.dirname(chemin) == self.racine:  # the load target's own outputs (its token), not the server's
            return
        cible = self.vivant.get(chemin)
        if cible is None:  # O_CREAT made it: a new entry in its folder
            cible = self._nouvel_inode()
            cible.noms.add(os.path.basename(chemin))
            self.vivant[chemin] = cible
            d, nom = os.path.split(chemin)
            self.dossiers[d].ops.append(OpDossier(a.debut, a.fin, nom, cible))
        self.fd[a.resultat] = cible

    _open = _openat

    def _close(self, a: Appel) -> None:
        n, _ = a.descripteur()
        self.fd.pop(n, None)

    def _mkdir(self, a: Appel) -> None:
        if a.resultat != 0:
            return
        chemin = a.chaines()[0].decode()
        if not self._suivi(chemin):
            return
        self.dossiers[chemin] = Dossier(chemin)
        self.vivant[chemin] = chemin
        d, nom = os.path.split(chemin)
        self.dossiers[d].ops.append(OpDossier(a.debut, a.fin, nom, chemin))

    def _ecrire(self, a: Appel, donnees: bytes) -> None:
        n, _ = a.descripteur()
        cible = self.fd.get(n)
        if isinstance(cible, Inode) and a.resultat > 0:
            cible.ecritures.append(Ecriture(a.debut, a.fin, donnees[: a.resultat]))

    def _write(self, a: Appel) -> None:
        c = a.chaines()
        self._ecrire(a, c[0] if c else b'')

    def _writev(self, a: Appel) -> None:
        self._ecrire(a, b''.join(a.chaines()))


    def _fdatasync(self, a: Appel) -> None:
        if a.resultat != 0:
            return
        n, _ = a.descripteur()
        cible = self.fd.get(n)
        if isinstance(cible, Inode):
            cible.vidages.append((a.debut, a.fin))
        elif isinstance(cible, str):
            self.dossiers[cible].vidages.append((a.debut, a.fin))

    _fsync = _fdatasync

    def _rename(self, a: Appel) -> None:
        if a.resultat != 0:
            return
        ancien, nouveau = (c.decode() for c in a.chaines()[:2])
        if not self._suivi(nouveau):
            return
        cible = self.vivant.pop(ancien)
        self.vivant[nouveau] = cible
        if isinstance(cible, Inode):
            cible.noms.add(os.path.basename(nouveau))
        d, nom = os.path.split(nouveau)
        self.dossiers[d].ops.append(OpDossier(a.debut, a.fin, nom, cible, os.path.basename(ancien)))

    def _unlink(self, a: Appel) -> None:
        if a.resultat != 0:
            return
        chemin = a.chaines()[0].decode()
        if self._suivi(chemin) and self.vivant.pop(chemin, None) is not None:
            d, nom = os.path.split(chemin)
            self.dossiers[d].ops.append(OpDossier(a.debut, a.fin, nom, None))

    def oublier_vidages(self, nom: str) -> None:
        """As if no file ever named `nom` had been flushed (to show that the check sees what that would lose)."""
        for i in self.inodes:
            if nom in i.noms:
                i.vidages.clear()

    # ---------------------------------------------------------------- states after a cut

    @staticmethod
    def _borne_durable(vidages: list, coupure: int) -> int:
        """Everything that ended before this line is durable (the start of the last flush done by the cut)."""
        return max((d for d, f in vidages if f < coupure), default=-1)

    def _choix_dossier(self, d: Dossier, coupure: int):
        borne = self._borne_durable(d.vidages, coupure)
        presentes = [o for o in d.ops if o.debut < coupure]
        durables = [o for o in presentes if o.fin < borne]
        # Entries survive in order: the durable ones are a prefix (a flush covers all that ended before it).
        n = len(durables)
        while n < len(presentes) and presentes[n].fin < borne:
            n += 1
        return presentes, n

    @staticmethod
    def _appliquer(initial: dict, ops: list) -> dict:
        entrees = dict(initial)
        for o in ops:
            if o.ancien:
                entrees.pop(o.ancien, None)
            if o.inode is None:
                entrees.pop(o.nom, None)
            else:
                entrees[o.nom] = o.inode
        return entrees

    @staticmethod
    def _coupes_octets(i: Inode, coupure: int) -> tuple:
        """(durable bytes, every written byte before the cut, sampled lengths beyond the durable part)."""
        borne = max((d for d, f in i.vidages if f < coupure), default=-1)
        presentes = [e for e in i.ecritures if e.debut < coupure]
        n = 0
        while n < len(presentes) and presentes[n].fin < borne:
            n += 1
        durable = b''.join(e.donnees for e in presentes[:n])
        tout = durable + b''.join(e.donnees for e in presentes[n:])
        longueurs, o = {len(durable)}, len(durable)
        for e in presentes[n:]:
            l = len(e.donnees)
            longueurs.update(x for x in (o + 1, o + l // 2, o + l - 1, o + l) if o < x <= o + l)
            o += l
        return tout, sorted(longueurs)

    def etats(self, coupure: int, plafond: int, graine: int):
        """Yields (number of variants allowed, list of {relative path: bytes} disks, sampled)."""
        dossiers = sorted(self.dossiers.values(), key=lambda d: d.chemin.count('/'))
        axes_dossiers = []
        for d in dossiers:
            presentes, n = self._choix_dossier(d, coupure)
            axes_dossiers.append([(d, presentes[:k]) for k in range(n, len(presentes) + 1)])
        variantes = []
        total = 0
        for choix in itertools.product(*axes_dossiers):
            entrees = {d.chemin: self._appliquer(d.initial, ops) for d, ops in choix}
            fichiers = {}

            def parcourir(dossier: str, relatif: str):
                for nom, cible in sorted(entrees.get(dossier, {}).items()):
                    chemin = f'{relatif}/{nom}' if relatif else nom
                    if isinstance(cible, str):
                        fichiers[chemin + '/'] = None
                        parcourir(cible, chemin)
                    else:
                        fichiers[chemin] = cible

            parcourir(self.racine, '')
            inodes = [(p, i) for p, i in fichiers.items() if i is not None]
            axes = []
            for p, i in inodes:
                tout, longueurs = self._coupes_octets(i, coupure)
                axes.append([(p, tout[:l]) for l in longueurs])
            combinaisons = 1
            for ax in axes:
                combinaisons *= len(ax)
            total += combinaisons
            dossiers_vides = {p: None for p, i in fichiers.items() if i is None}
            variantes.append((axes, dossiers_vides, combinaisons))
        return total, list(self._echantillon(variantes, total, plafond, graine))

    @staticmethod
    def _echantillon(variantes, total, plafond, graine):
        hasard = random.Random(graine)
        for axes, dossiers_vides, combinaisons in variantes:
            part = combinaisons if total <= plafond else max(2, plafond * combinaisons // total)
            if part >= combinaisons:
                choisis = itertools.product(*axes)
            else:
                extremes = [tuple(ax[0] for ax in axes), tuple(ax[-1] for ax in axes)]
                autres = [tuple(hasard.choice(ax) for ax in axes) for _ in range(part - 2)]
                choisis = extremes + autres
            for c in choisis:
                disque = dict(dossiers_vides)
                disque.update(dict(c))
                yield disque
