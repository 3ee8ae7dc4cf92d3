"""What the server promised, and when, read from the same log as the disk: the accepted changes' answers sent on
the sockets, the queue lines written for them, and the principal's pulls (which hand changes over and empty the
queue).

A pull of the load target runs on its main thread: it rewrites the queue (a rename over wifi_queue.json), flushes,
and returns; the main thread's next call is its sleep until the next pull. Changes are with the principal once
that pull returned; from the rename to the return they are on their way."""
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


def tirages(appels: list, tid_principal: int, lignes: dict) -> list:
    principal = [a for a in appels if a.tid == tid_principal]
    r = []
    for k, a in enumerate(principal):
        if a.nom == 'rename' and a.resultat == 0 and a.chaines()[1].decode().endswith('/' + NOM_FILE):
            retour = next((b.debut for b in principal[k + 1:] if b.nom == 'clock_nanosleep'), 10**12)
            r.append(Tirage(a.debut, retour))
    # A change goes with the first pull after its line was written (both happen under the server's lock).
    for op, (ligne, _, _) in lignes.items():
        t = next((t for t in r if t.renomme > ligne), None)
        if t:
            t.ops.append(op)
    return r
