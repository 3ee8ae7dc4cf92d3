"""What the server promised, and when, read from the same log as the disk: the accepted changes' answers sent on
the sockets, the queue lines written for them, and the principal's pulls.

A pull hands the whole queue to the principal and forgets nothing; the principal's next pull confirms what the
previous one returned, and only then is the queue rewritten without it (a flushed temporary file renamed over
wifi_queue.json, then the folder flushed). A pull of the load target runs on its main thread, which then writes
"TIRE=<op_uuid of the last entry returned>" to its output: from that write on, the principal holds every change
up to that entry. From the rewriting pull's return on, the queue must no longer show what the rewrite dropped."""
import json
from dataclasses import dataclass, field

NOM_FILE = 'wifi_queue.json'


@dataclass
class Accuse:
    op: str
    ligne: int  # the line where the answer began to be sent
    record: dict


@dataclass
class Tirage:
    renomme: int  # the line where the queue rewrite's rename began
    retour: int  # the line where the principal had the changes in hand
    ops: list = field(default_factory=list)


def _corps_http(donnees: bytes):
    tete, _, corps = donnees.partition(b'\r\n\r\n')
    if not tete.startswith(b'HTTP/1.1 200'):
        return None
    try:
        return json.loads(corps)
    except ValueError:
        return None


def accuses(appels: list) -> dict:
    """op_uuid -> Accuse, for every accepted change whose answer was sent."""
    r = {}
    for a in appels:
        if a.nom not in ('sendmsg', 'sendto', 'writev', 'write'):
            continue
        _, cible = a.descripteur()
        if not cible.startswith('socket:['):
            continue
        corps = _corps_http(b''.join(a.chaines()))
        if isinstance(corps, dict) and isinstance(corps.get('record'), dict) and 'op_uuid' in corps['record']:
            op = corps['record']['op_uuid']
            r.setdefault(op, Accuse(op, a.debut, corps['record']))
    return r


def lignes_file(appels: list) -> dict:
    """op_uuid -> (line where its queue line began to be written, the entry written, its bytes)."""
    r = {}
    for a in appels:
        if a.nom != 'write':
            continue
        _, cible = a.descripteur()
        if not cible.endswith('/' + NOM_FILE):
            continue
        for brut in a.chaines()[0].split(b'\n'):
            if brut.strip():
                e = json.loads(brut)
                r.setdefault(e['op_uuid'], (a.debut, e, brut))
    return r


def _ops_ecrits(appels: list) -> dict:
    """File name -> op_uuids of the lines written to it (the queue's temporary files are each written once)."""
    r = {}
    for a in appels:
        if a.nom != 'write':
            continue
        _, cible = a.descripteur()
        for brut in a.chaines()[0].split(b'\n'):
            try:
                r.setdefault(cible.rsplit('/', 1)[-1], set()).add(json.loads(brut)['op_uuid'])
            except (ValueError, KeyError, TypeError):
                pass
    return r


def tirages(appels: list, tid_principal: int, lignes: dict) -> list:
    """The pulls that rewrote the queue, each with the ops its rewrite dropped: those written before its rename and
    absent from the file renamed in."""
    principal = [a for a in appels if a.tid == tid_principal]
    ecrits = _ops_ecrits(appels)
    r = []
    oublies = set()
    for k, a in enumerate(principal):
        if a.nom == 'rename' and a.resultat == 0 and a.chaines()[1].decode().endswith('/' + NOM_FILE):
            retour = next((b.debut for b in principal[k + 1:] if b.nom == 'clock_nanosleep'), 10**12)
            t = Tirage(a.debut, retour)
            gardees = ecrits.get(a.chaines()[0].decode().rsplit('/', 1)[-1], set())
            t.ops = [op for op, (ligne, _, _) in lignes.items()
                     if ligne < a.debut and op not in gardees and op not in oublies]
            oublies.update(t.ops)
            r.append(t)
    return r


def remises(appels: list, tid_principal: int, lignes: dict) -> list:
    """(line of the load target's report, ops the principal held from then on), one per pull that returned any."""
    ordre = sorted(lignes, key=lambda op: lignes[op][0])
    r = []
    for a in appels:
        if a.tid != tid_principal or a.nom != 'write':
            continue
        texte = a.chaines()[0] if a.chaines() else b''
        if not texte.startswith(b'TIRE='):
            continue
        jusqua = texte[5:].strip().decode()
        if jusqua in lignes:
            r.append((a.debut, set(ordre[:ordre.index(jusqua) + 1])))
    return r
