#!/usr/bin/env python3
"""A disk that fills up under the real host.

In mount and network namespaces of its own, mounts a 1 MiB tmpfs as the host's data folder, starts the real host
headless on it and, through its bridge, the collaboration server (as the owner's page does). Most of the room is
then taken by a ballast file; a phone sends changes until the disk refuses them. Checks: every refusal carries the
status phones keep and retry, with the French message; the owner is told; the state phones read and the queue the
owner pulls hold every accepted change exactly once and no refused one. The ballast is then deleted, the phone
sends its queue again until it drains, the owner's alert goes, and after a SIGKILL and a new start every accepted
change is there exactly once.

Usage: disque_plein.py <korval-festivo>. Needs to create namespaces (root, as the test command runs); exits 1 on
any violation. Everything it started is stopped and its folder removed, whatever happens."""
import http.client
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TAILLE_DISQUE = '1m'
PLACE_LAISSEE = 96 * 1024  # room left beside the ballast: a few dozen changes fit before the disk is full
NOTES = 'Menu du soir : entrées, plat, dessert. ' * 60  # about 2.4 KB per change
TABLE = 'evenements_devis'
PIN = '1' * 64
STATUT_PLUS_TARD = 503
DELAI_S = 20


class Echec(Exception):
    pass


def exiger(condition, message):
    if not condition:
        raise Echec(message)


def appel(port, methode, chemin, corps=None, tetes=None):
    c = http.client.HTTPConnection('127.0.0.1', port, timeout=DELAI_S)
    try:
        c.request(methode, chemin, json.dumps(corps) if corps is not None else None, tetes or {})
        r = c.getresponse()
        return r.status, r.read().decode('utf-8')
    finally:
        c.close()


class Hote:
    """The real host, headless, on the given folders; spoken to through its bridge as its page would."""

    def __init__(self, binaire, racine):
        env = {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'HOME': os.path.join(racine, 'home'),
               'XDG_DATA_HOME': os.path.join(racine, 'donnees'), 'XDG_CACHE_HOME': os.path.join(racine, 'cache'),
               'TMPDIR': os.path.join(racine, 'tmp')}
        self.sortie = open(os.path.join(racine, 'sortie-hote.txt'), 'ab')
        self.proc = subprocess.Popen([binaire, '--headless', '--ui-port', '0'], env=env, stdout=subprocess.PIPE,
                                     stderr=self.sortie)
        texte = ''
        fin = time.monotonic() + DELAI_S
        while time.monotonic() < fin:
            ligne = self.proc.stdout.readline().decode('utf-8', 'replace')
            if not ligne:
                break
            texte += ligne
            if ligne.startswith('Interface: '):
                break
        acces = re.search(r"^Adresse de l'interface avec son jeton \(lisible par ce compte seul\) : (.+)$", texte, re.M)
        exiger(acces, f"L'hôte n'a pas annoncé son adresse : {texte}")
        with open(acces.group(1).strip()) as f:
            adresse = re.fullmatch(r'http://127\.0\.0\.1:(\d+)/\?pont=(\S+)', f.read().strip())
        exiger(adresse, "Fichier d'accès inattendu")
        self.port, self.jeton = int(adresse.group(1)), adresse.group(2)

    def commande(self, nom, args=None):
        origine = f'http://127.0.0.1:{self.port}'
        statut, corps = appel(self.port, 'POST', '/__hote/invoke', {'commande': nom, 'args': args or {}},
                              {'Host': f'127.0.0.1:{self.port}', 'Origin': origine, 'X-Korval-Bridge': self.jeton,
                               'Content-Type': 'application/json'})
        r = json.loads(corps)
        exiger(statut == 200 and r.get('ok'), f'{nom} : {statut} {corps[:300]}')
        v = r.get('resultat')
        return json.loads(v) if isinstance(v, str) and v else v

    def arreter(self, sig=signal.SIGTERM):
        if self.proc.poll() is None:
            self.proc.send_signal(sig)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()
        self.sortie.close()


SNAPSHOT = json.dumps({
    'app_nom': 'KORVAL Festivo Pro', 'app_version': '1.0.1', 'identifiant_paquet': 'com.korval.festivo',
    'structure': {'nomOrganisme': 'Traiteur Disque plein'},
    'comptes': [{'id': 'c1', 'identifiant': 'serveuse', 'role': 'gestionnaire', 'actif': True,
                 'sel_hex': 'a' * 32, 'pin_hash_hex': PIN}],
    'invitations': [], 'tables': {TABLE: []}, 'tombstones': []})


class Telephone:
    def __init__(self, port):
        self.port = port
        statut, corps = appel(port, 'POST', '/api/wifi/login',
                              {'identifiant': 'serveuse', 'pin_hash_hex': PIN, 'device_label': 'Téléphone de salle'},
                              {'Content-Type': 'application/json'})
        exiger(statut == 200, f'Connexion refusée : {statut} {corps}')
        self.jeton = json.loads(corps)['token']

    def envoyer(self, n):
        corps = {'op_uuid': f'disque-op-{n:04d}', 'type': 'upsert', 'table': TABLE,
                 'record': {'id': f'disque-id-{n:04d}', 'client': f'Client n°{n}', 'notes': NOTES}}
        statut, texte = appel(self.port, 'POST', '/api/wifi/mutate', corps,
                              {'Content-Type': 'application/json', 'Authorization': 'Bearer ' + self.jeton})
        return statut, json.loads(texte) if texte.startswith('{') else {}

    def copie(self):
        statut, texte = appel(self.port, 'GET', '/api/wifi/snapshot', None, {'Authorization': 'Bearer ' + self.jeton})
        exiger(statut == 200, f'Copie refusée : {statut}')
        return json.loads(texte)


def ids(lignes):
    return sorted(l['id'] for l in lignes)


def une_fois(tirage, acceptees):
    ops = [m['op_uuid'] for m in tirage['mutations']]
    exiger(sorted(ops) == sorted(f'disque-op-{n:04d}' for n in acceptees),
           f'File du propriétaire : {len(ops)} entrées pour {len(acceptees)} acceptées')


def scenario(binaire, racine):
    donnees = os.path.join(racine, 'donnees', 'KORVAL')
    for d in ('home', 'cache', 'tmp', donnees):
        os.makedirs(os.path.join(racine, d), exist_ok=True)
    subprocess.run(['mount', '-t', 'tmpfs', '-o', f'size={TAILLE_DISQUE},mode=0700', 'tmpfs', donnees], check=True)
    hote = Hote(binaire, racine)
    try:
        port = hote.commande('demarrer_serveur_wifi', {'port': 0, 'snapshotJson': SNAPSHOT})['port']
        telephone = Telephone(port)
        libre = shutil.disk_usage(donnees).free
        with open(os.path.join(donnees, 'lest'), 'wb') as f:
            f.write(b'\0' * max(0, libre - PLACE_LAISSEE))

        acceptees, refusees, n = [], [], 0
        while len(refusees) < 5:
            n += 1
            exiger(n < 1000, 'Le disque ne se remplit pas')
            statut, r = telephone.envoyer(n)
            if statut == 200:
                acceptees.append(n)
                continue
            exiger(statut == STATUT_PLUS_TARD, f'Refus inattendu : {statut} {r}')
            exiger("Le disque de l'appareil maître est plein" in r.get('erreur', ''), f'Message : {r}')
            refusees.append(n)
        exiger(acceptees, 'Aucune modification acceptée avant que le disque soit plein')
        print(f'Disque plein : {len(acceptees)} modifications acceptées, {len(refusees)} refusées')

        exiger(hote.commande('etat_serveur_wifi').get('panne_disque') == 'plein', 'Propriétaire non prévenu')
        tirage = hote.commande('tirer_mutations_wifi')
        exiger(tirage.get('panne_disque') == 'plein', 'Propriétaire non prévenu au tirage')
        une_fois(tirage, acceptees)
        exiger(ids(telephone.copie()['tables'][TABLE]) == [f'disque-id-{k:04d}' for k in acceptees],
               'La copie des téléphones ne montre pas exactement les acceptées')

        # Room again: the phone's queue drains, oldest first, as its client sends it at each synchronisation.
        os.remove(os.path.join(donnees, 'lest'))
        fin = time.monotonic() + DELAI_S
        while refusees and time.monotonic() < fin:
            statut, _ = telephone.envoyer(refusees[0])
            if statut == 200:
                acceptees.append(refusees.pop(0))
            else:
                time.sleep(0.2)
        exiger(not refusees, f'File du téléphone non vidée : {refusees}')
        exiger('panne_disque' not in hote.commande('etat_serveur_wifi'), 'Alerte restée après la place libérée')
        print(f'Place libérée : file du téléphone vidée, {len(acceptees)} modifications acceptées')

        hote.arreter(signal.SIGKILL)
        hote = Hote(binaire, racine)
        hote.commande('demarrer_serveur_wifi', {'port': 0, 'snapshotJson': SNAPSHOT})
        une_fois(hote.commande('tirer_mutations_wifi'), acceptees)
        dossier = os.path.join(donnees, 'com.korval.festivo')
        with open(os.path.join(dossier, 'wifi_state.json')) as f:
            json.load(f)
        exiger(not [f for f in os.listdir(dossier) if f.endswith('.tmp')], 'Fichier temporaire laissé')
        print('Après un arrêt brutal : chaque modification acceptée est là une seule fois')
    finally:
        hote.arreter()
        subprocess.run(['umount', donnees], check=False)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if os.environ.get('KORVAL_DISQUE_ISOLE') != '1':
        # Its own mounts and its own network: nothing outside sees the small disk, and the ports never clash.
        env = dict(os.environ, KORVAL_DISQUE_ISOLE='1')
        os.execvpe('unshare', ['unshare', '-m', '-n', '--propagation', 'private', sys.executable,
                               os.path.abspath(__file__), sys.argv[1]], env)
    subprocess.run(['ip', 'link', 'set', 'lo', 'up'], check=True)
    racine = tempfile.mkdtemp(prefix='korval-disque-plein-')
    try:
        scenario(os.path.abspath(sys.argv[1]), racine)
    except Echec as e:
        print(f'ÉCHEC : {e}', file=sys.stderr)
        sys.exit(1)
    finally:
        shutil.rmtree(racine, ignore_errors=True)


if __name__ == '__main__':
    main()
