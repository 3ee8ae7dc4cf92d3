"""One crash state put to the real server: written into a fresh folder, the server started on it, its collaborator's
copy read back; then the rules, which are pure: what may and may not be seen after a cut at a given point."""
import http.client
import json
import os
import shutil

from accuses import NOM_FILE
from serveur import Serveur

NOM_ETAT = 'wifi_state.json'
PREFIXE_ID = 'coupure-id-'
PERTE_EN_REMISE = 'perdu pendant une remise au principal'
LIGNE_EN_REMISE = 'ligne coupée d\'un changement accepté pendant une remise au principal'
CAUSES_EN_REMISE = (PERTE_EN_REMISE, LIGNE_EN_REMISE)


def observer(binaire: str, disque: dict, dossier: str) -> dict:
    """Starts the server on this disk; what it serves of the recorded changes (id -> list of records)."""
    shutil.rmtree(dossier, ignore_errors=True)
    os.makedirs(dossier)
    for chemin, contenu in sorted(disque.items(), key=lambda x: x[0]):
        cible = os.path.join(dossier, chemin)
        if contenu is None:
            os.makedirs(cible, exist_ok=True)
        else:
            os.makedirs(os.path.dirname(cible), exist_ok=True)
            with open(cible, 'wb') as f:
                f.write(contenu)
    # No pull while it is looked at: the queue stays as the disk gave it.
    s = Serveur(binaire, dossier, 3, env={'KORVAL_BENCH_TIRAGE_MS': '100000000'})
    try:
        if s.attendre_port() is None:
            return {'demarre': False, 'sortie': s.sortie_texte()[-500:]}
        c = http.client.HTTPConnection('127.0.0.1', s.port, timeout=20)
        c.request('GET', '/api/wifi/snapshot', headers={'Authorization': 'Bearer ' + s.jeton()})
        r = c.getresponse()
        corps = r.read()
        c.close()
        if r.status != 200:
            return {'demarre': False, 'sortie': f'GET /api/wifi/snapshot : {r.status}'}
        vus = {}
        for lignes in json.loads(corps)['tables'].values():
            for rec in lignes if isinstance(lignes, list) else []:
                if str(rec.get('id', '')).startswith(PREFIXE_ID):
                    vus.setdefault(rec['id'], []).append(rec)
        return {'demarre': True, 'vus': vus}
    finally:
        s.arreter()


def _lignes(disque: dict, chemin: str) -> list:
    contenu = disque.get(chemin)
    return [] if not contenu else [l for l in contenu.split(b'\n') if l]


def violations(disque: dict, obs: dict, sous_dossier: str, acquis: dict, livres: set, oublies: set, en_route: set,
               ecrites: dict) -> list:
    """acquis: op -> Accuse answered before the cut; livres: ops the principal had in hand; oublies: ops whose
    removal from the queue was complete (flushed) before the cut; en_route: ops a pull had taken from the queue
    without having returned yet; ecrites: op -> (line, queue entry, its bytes) of every line written during the run.
    Returns (cause, detail) pairs."""
    v = []
    if not obs['demarre']:
        return [('ne démarre pas', obs['sortie'])]
    etat = disque.get(f'{sous_dossier}/{NOM_ETAT}')
    if etat is not None:
        try:
            json.loads(etat)
        except ValueError:
            v.append(('fichier d\'état illisible', f'{len(etat)} octets'))
    par_op = {}
    textes = {brut: op for op, (_, _, brut) in ecrites.items()}
    for brut in _lignes(disque, f'{sous_dossier}/{NOM_FILE}'):
        try:
            e = json.loads(brut)
            par_op[e['op_uuid']] = par_op.get(e['op_uuid'], 0) + 1
        except ValueError:
            # Only the tail of a line written for a change not yet answered may be cut.
            candidates = [op for t, op in textes.items() if t.startswith(brut)]
            if not candidates:
                v.append(('ligne de file inconnue', brut[:80]))
            elif all(op in acquis for op in candidates):
                # A line appended just before a pull replaced the file is flushed through the new file, not
                # through the one it went to: the change then rests on that pull's return alone.
                en_remise = all(op in en_route for op in candidates)
                v.append((LIGNE_EN_REMISE if en_remise else 'ligne d\'un changement accepté coupée', candidates[0]))
    for op, n in par_op.items():
        if n > 1:
            v.append(('changement en double dans la file', op))
    vus = obs['vus']
    for op, (_, e, _) in ecrites.items():
        id_ = e['record']['id']
        lus = vus.get(id_, [])
        if len(lus) > 1:
            v.append(('enregistrement en double', op))
        if op in livres:
            if op in oublies and par_op.get(op):
                v.append(('remis au principal et encore dans la file', op))
            continue
        if op in acquis:
            if not lus:
                if op in en_route:
                    v.append((PERTE_EN_REMISE, op))
                elif f'{sous_dossier}/' not in disque:
                    v.append(('changement accepté perdu avec le dossier d\'état', op))
                else:
                    v.append(('changement accepté perdu', op))
            elif lus[0] != acquis[op].record:
                v.append(('changement accepté altéré', op))
        elif lus and lus[0] != e['record']:
            v.append(('changement non accepté à moitié appliqué', op))
    return v
