"""Phones at work on the recorded server: each signs in, then posts new records, signs in again now and then and
reads the collaborator's copy, until the shared count of changes is reached. Loopback only."""
import http.client
import json
import random
import threading

PIN = '1' * 64
# The module tables, the only ones the server takes changes for.
TABLES = ('evenements_devis', 'menus_production_cuisine', 'stock_ingredients_materiel', 'service_salle_livraisons',
          'caisse_encaissements_depenses')


def appel(port, methode, chemin, corps=None, jeton=None):
    c = http.client.HTTPConnection('127.0.0.1', port, timeout=30)
    try:
        tetes = {'Content-Type': 'application/json'}
        if jeton:
            tetes['Authorization'] = 'Bearer ' + jeton
        c.request(methode, chemin, json.dumps(corps) if corps is not None else None, tetes)
        r = c.getresponse()
        return r.status, r.read()
    finally:
        c.close()


def connexion(port):
    s, corps = appel(port, 'POST', '/api/wifi/login', {'identifiant': 'bench', 'pin_hash_hex': PIN,
                                                        'device_label': 'Téléphone coupures'})
    return json.loads(corps)['token'] if s == 200 else None


def lancer(port: int, mutations: int, telephones: int, graine: int) -> dict:
    compte = {'mutations': 0, 'acceptees': 0, 'connexions': 0, 'lectures': 0, 'erreurs': []}
    verrou = threading.Lock()

    def suivant():
        with verrou:
            if compte['mutations'] >= mutations:
                return None
            compte['mutations'] += 1
            return compte['mutations']

    def telephone(t):
        hasard = random.Random(graine * 100 + t)
        jeton = connexion(port)
        with verrou:
            compte['connexions'] += 1
        while (i := suivant()) is not None:
            tirage = hasard.random()
            if tirage < 0.08 or jeton is None:
                jeton = connexion(port) or jeton
                with verrou:
                    compte['connexions'] += 1
            elif tirage < 0.16:
                s, _ = appel(port, 'GET', '/api/wifi/snapshot', jeton=jeton)
                with verrou:
                    compte['lectures'] += 1
            corps = {'op_uuid': f'coupure-op-{i:05d}', 'type': 'upsert', 'table': TABLES[i % 5],
                     'record': {'id': f'coupure-id-{i:05d}', 'client': f'Client n°{i} — Réception',
                                'notes': 'é' * hasard.randint(0, 300), 'montant_total': i * 1000}}
            s, r = appel(port, 'POST', '/api/wifi/mutate', corps, jeton)
            with verrou:
                if s == 200:
                    compte['acceptees'] += 1
                else:
                    compte['erreurs'].append((i, s, r[:200]))

    fils = [threading.Thread(target=telephone, args=(t,)) for t in range(telephones)]
    for f in fils:
        f.start()
    for f in fils:
        f.join()
    return compte
