"""Reads an strace log written with `-f -y -xx` into a list of system calls.

Each call keeps the line where it began and the line where it ended: a call that another thread interrupted is
printed as "<unfinished ...>" then "<... resumed>", and a power cut may fall between the two. With -xx every string
is printed as \\xHH escapes, so buffers and paths come back byte for byte."""
import re
from dataclasses import dataclass, field

_DEBUT = re.compile(r'^(\d+) +(\w+)\((.*)$')
_REPRISE = re.compile(r'^(\d+) +<\.\.\. (\w+) resumed>(.*)$')
_CHAINE = re.compile(r'"((?:\\x[0-9a-f]{2})*)"')
_ANNOTE = re.compile(r'(-?\d+)<((?:\\x[0-9a-f]{2})*)>')
_RESULTAT = re.compile(r'\)\s+= (-?\d+)(?:<((?:\\x[0-9a-f]{2})*)>)?')


def octets(echappe: str) -> bytes:
    return bytes.fromhex(echappe.replace('\\x', ''))


@dataclass
class Appel:
    tid: int
    nom: str
    texte: str  # arguments and result, the two halves of an interrupted call joined
    debut: int  # line numbers in the log
    fin: int
    resultat: int = -1
    chemin_resultat: str = ''  # openat: the path of the descriptor it returned
    fini: bool = False
    cles: dict = field(default_factory=dict)

    def chaines(self) -> list:
        """Every string argument, decoded (buffers, paths)."""
        avant = self.texte.rsplit(') = ', 1)[0] if ') = ' in self.texte else self.texte
        return [octets(m) for m in _CHAINE.findall(avant)]

    def descripteur(self):
        """First argument when it is a descriptor: (number, the path or socket it names)."""
        m = _ANNOTE.match(self.texte)
        if not m:
            return None, ''
        return int(m.group(1)), octets(m.group(2)).decode('utf-8', 'replace')


def lire(chemin: str) -> list:
    appels, ouverts = [], {}
    with open(chemin, encoding='ascii', errors='replace') as f:
        for n, ligne in enumerate(f):
            ligne = ligne.rstrip('\n')
            if m := _REPRISE.match(ligne):
                a = ouverts.pop(m.group(1), None)
                if a:
                    a.texte += m.group(3)
                    a.fin = n
                    _conclure(a)
                continue
            if m := _DEBUT.match(ligne):
                a = Appel(int(m.group(1)), m.group(2), m.group(3), n, n)
                appels.append(a)
                if ligne.endswith('<unfinished ...>'):
                    a.texte = a.texte[: -len('<unfinished ...>')].rstrip()
                    ouverts[m.group(1)] = a
                else:
                    _conclure(a)
    return appels


def _conclure(a: Appel) -> None:
    m = None
    for m in _RESULTAT.finditer(a.texte):
        pass
    if m:
        a.fini = True
        a.resultat = int(m.group(1))
        if m.group(2) is not None:
            a.chemin_resultat = octets(m.group(2)).decode('utf-8', 'replace')
