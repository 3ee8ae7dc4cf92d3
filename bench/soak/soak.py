#!/usr/bin/env python3
"""Soak: a long event on the real collaboration server (the load target korval-bench-collab), sampled every minute.

Twelve staff accounts, each on its own phone: one change every 10 s (upserts of accented text of varying length,
some deletes) on the records it looks after, a pull of the collaborator's copy every 2 s, a sign-in again from time
to time. The owner switches one account off now and then by a publication, keeps it off a while, switches it on
again: while it is off its phone's session is refused, its changes wait in the phone's queue, and once it is on
again the old session must stay refused and the queue must drain through a new one.

Every minute (more often in a short run): the server's resident memory (RSS, PSS), open descriptors, threads, the
state folder's size, the 1-minute load, and per request kind the answer times (p50/p95/max). At the end: the first
quarter against the last, and the correctness check (every accepted change in the server's copy exactly once, each
handed to the owner exactly once, nothing refused that should have been accepted).

Usage: soak.py <korval-bench-collab> <output folder> [--minutes N]. Loopback only. Exit 0 when flat and correct."""
import argparse
import collections
import csv
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'coupures'))

import charge  # noqa: E402
from serveur import Serveur  # noqa: E402

COMPTES = 12
FICHES_PAR_COMPTE = 30
PIN_EQUIPE = '2' * 64
SOUS_DOSSIER = 'com.korval.festivo'
PERIODE_CHANGEMENT_S = 10
PERIODE_TIRAGE_S = 2
RECONNEXION_S = (180, 480)  # a phone signs in again after a random time in this range
ESSAI_CONNEXION_S = 5  # while its account is off, a phone tries again this often
SORTES = ('tirage', 'modification', 'suppression', 'sel', 'connexion', 'ancien_jeton')
MOTS = ('crème', 'brûlée', 'pâtisserie', 'déjà', 'où', 'ça', 'garçon', 'hôte', 'naïf', 'Noël', 'œuf', 'façade',
        'île', 'fête', 'château', 'vérifié', 'mariée', 'réception', 'brochettes', 'jus de bissap', 'attiéké',
        'poulet DG', 'ndolé', '«', '»', '—', '€', 'FCFA', 'à', 'préparer', 'avant', '18 h 30', 'salle', 'Brazzaville')
CLIENTS = ('Mme Ngoma — mariage', 'Famille Mbemba', 'Société Élan Congo', 'M. Loukoula, baptême',
           'Église Saint-François', 'Ambassade — réception du 14', 'Zoé & Rémi')


class Requetes:
    """Every request made: (kind, account, start, end, status), times from the run's start."""

    def __init__(self, depart):
        self.depart = depart
        self.liste = []
        self.verrou = threading.Lock()

    def appel(self, sorte, compte, port, methode, chemin, corps=None, jeton=None):
        debut = time.monotonic()
        try:
            statut, reponse = charge.appel(port, methode, chemin, corps, jeton)
        except OSError as e:
            statut, reponse = 0, str(e).encode()
        fin = time.monotonic()
        with self.verrou:
            self.liste.append((sorte, compte, debut - self.depart, fin - self.depart, statut))
        return statut, reponse


def texte_accentue(hasard):
    n = hasard.randint(2000, 4000) if hasard.random() < 0.02 else hasard.randint(0, 300)
    return ' '.join(hasard.choice(MOTS) for _ in range(n))


class Telephone:
    def __init__(self, numero, port, requetes, arret, graine, ids, rythme=1.0):
        self.rythme = rythme  # above 1, everything comes that many times faster (to look into a growth sooner)
        self.identifiant = f'equipe{numero:02d}'
        self.port, self.requetes, self.arret = port, requetes, arret
        self.hasard = random.Random(graine * 1000 + numero)
        self.ids = ids  # {id: table}, the records this phone looks after (in the published snapshot)
        self.existe = {i: True for i in ids}  # as this phone sees them, its queued changes included
        self.version = {i: 1 for i in ids}  # as last answered by the server, None once deleted
        self.file = []  # changes not accepted yet, oldest first
        self.jeton = None
        self.a_sonder = []  # sessions the server ended: tried once more after the next sign-in, must be refused
        self.acceptees = []  # (op, id, type, notes, answered at)
        self.numero_op = 0

    def appel(self, sorte, methode, chemin, corps=None, jeton=None):
        return self.requetes.appel(sorte, self.identifiant, self.port, methode, chemin, corps, jeton)

    def connecter(self):
        self.appel('sel', 'GET', f'/api/wifi/salt?identifiant={self.identifiant}')
        s, r = self.appel('connexion', 'POST', '/api/wifi/login',
                          {'identifiant': self.identifiant, 'pin_hash_hex': PIN_EQUIPE,
                           'device_label': f'Téléphone de {self.identifiant}'})
        if s == 200:
            self.jeton = json.loads(r)['token']
            for ancien in self.a_sonder:
                # A session the owner's revocation ended stays ended once the account is on again.
                self.appel('ancien_jeton', 'GET', '/api/wifi/snapshot', jeton=ancien)
            self.a_sonder = []

    def refuse(self):
        self.a_sonder.append(self.jeton)
        self.jeton = None

    def preparer(self):
        """The event as it stands when the doors open: every record this phone looks after written once, so that the
        copy's size is already what it stays at when the clock starts."""
        self.connecter()
        for i in self.ids:
            self.nouveau_changement(i)
        self.envoyer()

    def nouveau_changement(self, cible=None):
        self.numero_op += 1
        op = f'soak-{self.identifiant}-{self.numero_op:06d}'
        presents = [i for i in self.ids if self.existe[i]]
        if cible is None and presents and self.hasard.random() < 0.12:
            i = self.hasard.choice(presents)
            self.existe[i] = False
            self.file.append({'op_uuid': op, 'type': 'delete', 'table': self.ids[i], 'id': i})
            return
        i = cible or self.hasard.choice(list(self.ids))
        self.existe[i] = True
        record = {'id': i, 'client': self.hasard.choice(CLIENTS), 'notes': texte_accentue(self.hasard),
                  'montant_total': self.hasard.randint(50_000, 9_000_000),
                  'statut': self.hasard.choice(('Confirmé', 'En préparation', 'Livré', 'Annulé — remboursé'))}
        self.file.append({'op_uuid': op, 'type': 'upsert', 'table': self.ids[i], 'record': record})

    def envoyer(self):
        while self.file and self.jeton and not self.arret.is_set():
            corps = dict(self.file[0])
            cible = corps['id'] if corps['type'] == 'delete' else corps['record']['id']
            if corps['type'] == 'upsert' and self.version[cible] is not None:
                corps['base_version'] = self.version[cible]  # the version this phone last saw answered
            sorte = 'suppression' if corps['type'] == 'delete' else 'modification'
            s, r = self.appel(sorte, 'POST', '/api/wifi/mutate', corps, self.jeton)
            if s == 401:
                self.refuse()
                return
            if s != 200:
                return  # kept in the queue, sent again later with the same op_uuid
            self.file.pop(0)
            reponse = json.loads(r)
            if corps['type'] == 'delete':
                self.version[cible] = None
                self.acceptees.append((corps['op_uuid'], cible, 'delete', None, time.monotonic()))
            else:
                if 'record' in reponse:
                    self.version[cible] = reponse['record']['version_enregistrement']
                self.acceptees.append((corps['op_uuid'], cible, 'upsert', corps['record']['notes'],
                                       time.monotonic()))

    def tirer(self):
        s, _ = self.appel('tirage', 'GET', '/api/wifi/snapshot', jeton=self.jeton)
        if s == 401:
            self.refuse()

    def boucle(self):
        h = self.hasard
        maintenant = time.monotonic()
        prochain_tirage = maintenant + h.uniform(0, PERIODE_TIRAGE_S / self.rythme)
        prochain_changement = maintenant + h.uniform(0, PERIODE_CHANGEMENT_S / self.rythme)
        reconnexion = maintenant + h.uniform(*RECONNEXION_S) / self.rythme
        essai = maintenant
        while not self.arret.is_set():
            maintenant = time.monotonic()
            if self.jeton is None and maintenant >= essai:
                essai = maintenant + ESSAI_CONNEXION_S
                self.connecter()
            elif self.jeton and maintenant >= reconnexion:
                reconnexion = maintenant + h.uniform(*RECONNEXION_S) / self.rythme
                self.connecter()
            if maintenant >= prochain_changement:
                prochain_changement = max(prochain_changement + PERIODE_CHANGEMENT_S / self.rythme, maintenant)
                self.nouveau_changement()
            self.envoyer()
            if self.jeton and maintenant >= prochain_tirage:
                prochain_tirage = max(prochain_tirage + PERIODE_TIRAGE_S / self.rythme, maintenant)
                self.tirer()
            attente = min(prochain_tirage, prochain_changement) - time.monotonic()
            self.arret.wait(max(0.01, min(attente, 1.0)))


class Proprietaire:
    """Switches accounts off and on through the load target's publications, and keeps when each was sent and
    acknowledged."""

    def __init__(self, serveur, depart):
        self.serveur, self.depart = serveur, depart
        self.seq = 0
        self.lu = 0
        self.evenements = []  # (account, on?, sent, acknowledged), times from the run's start
        self.durees_ms = []

    def publier(self, identifiant, actif):
        self.seq += 1
        envoi = time.monotonic() - self.depart
        self.serveur.proc.stdin.write(f'{self.seq} {identifiant} {int(actif)}\n'.encode())
        self.serveur.proc.stdin.flush()
        attendu = f'PUBLIE={self.seq} '
        fin = time.monotonic() + 60
        while time.monotonic() < fin:
            for ligne in self.serveur.sortie_texte().splitlines():
                if ligne.startswith(attendu):
                    champs = dict(c.split('=') for c in ligne.split())
                    if champs['OK'] != '1':
                        raise RuntimeError(f'Publication refusée : {ligne}')
                    self.durees_ms.append(float(champs['MS']))
                    self.evenements.append((identifiant, actif, envoi, time.monotonic() - self.depart))
                    return
            time.sleep(0.05)
        raise RuntimeError(f'Publication {self.seq} sans réponse')


def revocations(proprietaire, identifiants, duree_s, arret, graine):
    """One account off at a time, a few times over the run, each for a while, then on again."""
    hasard = random.Random(graine)
    periode = min(480.0, duree_s / 3)
    coupure = min(75.0, periode / 2)
    ordre = identifiants[:]
    hasard.shuffle(ordre)
    k = 0
    while not arret.wait(periode * hasard.uniform(0.7, 1.0)):
        compte = ordre[k % len(ordre)]
        k += 1
        proprietaire.publier(compte, False)
        arret.wait(coupure * hasard.uniform(0.8, 1.2))
        proprietaire.publier(compte, True)  # even when stopping: the end's check needs every phone back


def quantiles(valeurs):
    if not valeurs:
        return None, None, None
    v = sorted(valeurs)
    return v[len(v) // 2], v[min(len(v) - 1, int(len(v) * 0.95))], v[-1]


def lire_proc(pid):
    statut = {}
    with open(f'/proc/{pid}/status') as f:
        for ligne in f:
            cle, _, valeur = ligne.partition(':')
            statut[cle] = valeur.strip()
    pss = None
    try:
        with open(f'/proc/{pid}/smaps_rollup') as f:
            for ligne in f:
                if ligne.startswith('Pss:'):
                    pss = int(ligne.split()[1])
    except OSError:
        pass
    with open(f'/proc/{pid}/stat') as f:
        champs = f.read().rsplit(')', 1)[1].split()
    # utime and stime: what the server itself spent, whatever else the machine is doing.
    cpu_s = (int(champs[11]) + int(champs[12])) / os.sysconf('SC_CLK_TCK')
    return {'rss_kio': int(statut['VmRSS'].split()[0]), 'pss_kio': pss, 'fils': int(statut['Threads']),
            'descripteurs': len(os.listdir(f'/proc/{pid}/fd')), 'cpu_s': cpu_s}


def taille_dossier(chemin):
    total = 0
    for racine, _, fichiers in os.walk(chemin):
        for f in fichiers:
            try:
                total += os.stat(os.path.join(racine, f)).st_size
            except OSError:
                pass
    return total


def charge_systeme():
    with open('/proc/loadavg') as f:
        return float(f.read().split()[0])


echantillons_cpu_depart = []


def echantillonner(serveur, requetes, depart, duree_s, intervalle_s, sortie_csv):
    echantillons = []
    # The processor time before the first sample (start-up and the event's preparation) is left out of the first's.
    echantillons_cpu_depart.append(lire_proc(serveur.proc.pid)['cpu_s'])
    colonnes = ['t_s', 'rss_kio', 'pss_kio', 'descripteurs', 'fils', 'etat_octets', 'charge_1min', 'cpu_s',
                'requetes']
    for s in SORTES:
        colonnes += [f'{s}_n', f'{s}_p50_ms', f'{s}_p95_ms', f'{s}_max_ms']
    with open(sortie_csv, 'w', newline='') as f:
        ecrivain = csv.writer(f)
        ecrivain.writerow(colonnes)
        vus = 0
        prochain = depart + intervalle_s
        while True:
            time.sleep(max(0.0, prochain - time.monotonic()))
            t = time.monotonic() - depart
            e = lire_proc(serveur.proc.pid)
            e['t_s'] = round(t)
            e['etat_octets'] = taille_dossier(os.path.join(serveur.dossier, SOUS_DOSSIER))
            e['charge_1min'] = charge_systeme()
            with requetes.verrou:
                nouvelles = requetes.liste[vus:]
                vus = len(requetes.liste)
            e['requetes'] = len(nouvelles)
            ligne = [e[c] for c in colonnes[:9]]
            resume = []
            for s in SORTES:
                d = [(r[3] - r[2]) * 1000 for r in nouvelles if r[0] == s]
                p50, p95, pire = quantiles(d)
                ligne += [len(d)] + [round(x, 1) if x is not None else '' for x in (p50, p95, pire)]
                if d and s in ('tirage', 'modification', 'connexion'):
                    resume.append(f'{s} {p50:.0f}/{p95:.0f}/{pire:.0f} ms')
            ecrivain.writerow(ligne)
            f.flush()
            echantillons.append(e)
            print(f'[{t / 60:5.1f} min] RSS {e["rss_kio"] / 1024:.1f} Mio, PSS {(e["pss_kio"] or 0) / 1024:.1f} Mio, '
                  f'{e["descripteurs"]} descripteurs, {e["fils"]} fils, état {e["etat_octets"] / 1024:.0f} Kio, '
                  f'charge {e["charge_1min"]:.1f} ; ' + ', '.join(resume), flush=True)
            prochain += intervalle_s
            if prochain > depart + duree_s + 0.5:
                return echantillons


def sous_periodes(duree_s):
    return (0, duree_s / 4), (3 * duree_s / 4, duree_s + 1)


def comparer(echantillons, requetes, tirages_proprietaire, duree_s):
    """Rows (what, first quarter, last quarter, flat?, criterion)."""
    (a0, a1), (b0, b1) = sous_periodes(duree_s)
    premier = [e for e in echantillons if a0 < e['t_s'] <= a1 + 1]
    dernier = [e for e in echantillons if b0 < e['t_s'] <= b1 + 1]
    lignes = []

    def med(liste, cle):
        valeurs = [e[cle] for e in liste if e[cle] is not None]
        return statistics.median(valeurs) if valeurs else float('nan')

    for cle, nom, unite, marge in (('rss_kio', 'mémoire résidente (RSS)', 1024, 1024),
                                   ('pss_kio', 'mémoire proportionnelle (PSS)', 1024, 1024)):
        x, y = med(premier, cle), med(dernier, cle)
        lignes.append((f'{nom}, médiane, Mio', f'{x / unite:.1f}', f'{y / unite:.1f}', y <= x * 1.10 + marge,
                       '≤ +10 % + 1 Mio'))
    for cle, nom in (('descripteurs', 'descripteurs ouverts'), ('fils', 'fils')):
        x, y = med(premier, cle), med(dernier, cle)
        lignes.append((f'{nom}, médiane', f'{x:.0f}', f'{y:.0f}', y <= x + 2, '≤ +2'))
    x, y = med(premier, 'etat_octets'), med(dernier, 'etat_octets')
    lignes.append(('dossier d\'état, médiane, Kio', f'{x / 1024:.0f}', f'{y / 1024:.0f}', y <= x * 1.10 + 65536,
                   '≤ +10 % + 64 Kio'))
    # The server's own processor time per request: a cost that grew would show here even on a machine whose load
    # moves the answer times.
    def cpu_par_requete(liste):
        avant = [e for e in echantillons if e['t_s'] < liste[0]['t_s']] if liste else []
        debut = avant[-1]['cpu_s'] if avant else echantillons_cpu_depart[0]
        n = sum(e['requetes'] for e in liste)
        return (liste[-1]['cpu_s'] - debut) * 1000 / n if liste and n else float('nan')

    x, y = cpu_par_requete(premier), cpu_par_requete(dernier)
    lignes.append(('temps processeur du serveur par requête, ms', f'{x:.2f}', f'{y:.2f}', y <= x * 1.25,
                   '≤ +25 %'))
    x, y = med(premier, 'charge_1min'), med(dernier, 'charge_1min')
    lignes.append(('charge de la machine (1 min), médiane', f'{x:.1f}', f'{y:.1f}', None, 'non jugée'))
    for sorte in SORTES:
        d1 = [(r[3] - r[2]) * 1000 for r in requetes if r[0] == sorte and a0 <= r[2] < a1]
        d4 = [(r[3] - r[2]) * 1000 for r in requetes if r[0] == sorte and b0 <= r[2] < b1]
        if not d1 or not d4:
            continue
        q1, q4 = quantiles(d1), quantiles(d4)
        lignes.append((f'{sorte} p50, ms ({len(d1)} / {len(d4)})', f'{q1[0]:.1f}', f'{q4[0]:.1f}',
                       q4[0] <= q1[0] * 1.5 + 5, '≤ ×1,5 + 5 ms'))
        lignes.append((f'{sorte} p95, ms', f'{q1[1]:.1f}', f'{q4[1]:.1f}', q4[1] <= q1[1] * 1.5 + 5, '≤ ×1,5 + 5 ms'))
        lignes.append((f'{sorte} max, ms', f'{q1[2]:.1f}', f'{q4[2]:.1f}', None, 'non jugé (charge)'))
    # The owner's own pulls (confirming, rewriting and flushing the queue): (time from the run's start, ms).
    d1 = [ms for t, ms in tirages_proprietaire if a0 <= t < a1]
    d4 = [ms for t, ms in tirages_proprietaire if b0 <= t < b1]
    if d1 and d4:
        q1, q4 = quantiles(d1), quantiles(d4)
        nom = f'tirage du Propriétaire ({len(d1)} / {len(d4)})'
        lignes.append((f'{nom} p50, ms', f'{q1[0]:.1f}', f'{q4[0]:.1f}', q4[0] <= q1[0] * 1.5 + 5, '≤ ×1,5 + 5 ms'))
        lignes.append((f'{nom} p95, ms', f'{q1[1]:.1f}', f'{q4[1]:.1f}', q4[1] <= q1[1] * 1.5 + 5, '≤ ×1,5 + 5 ms'))
    return lignes


def pente_par_heure(echantillons, cle, depuis_s):
    points = [(e['t_s'], e[cle]) for e in echantillons if e['t_s'] >= depuis_s and e[cle] is not None]
    if len(points) < 3:
        return float('nan')
    mx = statistics.mean(p[0] for p in points)
    my = statistics.mean(p[1] for p in points)
    num = sum((x - mx) * (y - my) for x, y in points)
    den = sum((x - mx) ** 2 for x, _ in points)
    return num / den * 3600 if den else float('nan')


def verifier_refus(requetes, evenements, telephones):
    """Each refusal must fall while its account was being switched off or was off; everything else must succeed,
    and a session ended by a revocation must be refused whenever it is tried."""
    periodes = collections.defaultdict(list)  # account: [(off sent, off acked, on sent, on acked)]
    ouvert = {}
    for compte, actif, envoi, accuse in evenements:
        if not actif:
            ouvert[compte] = (envoi, accuse)
        else:
            periodes[compte].append((*ouvert.pop(compte), envoi, accuse))
    fautes = []
    for sorte, compte, debut, fin, statut in requetes:
        if sorte == 'ancien_jeton':
            if statut != 401:
                fautes.append(f'{compte} : une session révoquée a été servie ({statut}) à {debut:.1f} s')
            continue
        if sorte == 'sel':
            if statut != 200:
                fautes.append(f'{compte} : sel refusé ({statut}) à {debut:.1f} s')
            continue
        dedans = False  # wholly inside an off period: must be refused
        chevauche = False  # overlapping one's edges: either
        for coupe_envoi, coupe_accuse, retour_envoi, retour_accuse in periodes.get(compte, ()):
            if debut >= coupe_accuse and fin <= retour_envoi:
                dedans = True
            elif fin >= coupe_envoi and debut <= retour_accuse:
                chevauche = True
        refus_attendu = 403 if sorte == 'connexion' else 401
        if dedans and statut != refus_attendu:
            fautes.append(f'{compte} : {sorte} pendant la révocation répondu {statut} à {debut:.1f} s')
        elif not dedans and statut != 200 and not (chevauche and statut == refus_attendu):
            fautes.append(f'{compte} : {sorte} refusé à tort ({statut}) à {debut:.1f} s')
    # A phone refused by its session's end must have been refused because of a revocation: sessions refused
    # outside any revocation show up above as wrongful refusals.
    for t in telephones:
        if t.file:
            fautes.append(f'{t.identifiant} : {len(t.file)} changement(s) encore en file à la fin')
    return fautes


def verifier_copie(port, jeton, telephones, journal_tirages):
    """Every accepted change in the server's copy exactly once and as sent; each handed to the owner exactly once."""
    fautes = []
    s, corps = charge.appel(port, 'GET', '/api/wifi/snapshot', jeton=jeton)
    if s != 200:
        return [f'copie du serveur illisible ({s})'], {}
    copie = json.loads(corps)
    tombes = {(t['table'], t['id']) for t in copie['tombstones']}
    acceptees = {}
    for t in telephones:
        derniere = {}
        for op, i, sorte, notes, _ in t.acceptees:
            if op in acceptees:
                fautes.append(f'{op} accepté deux fois sans être renvoyé')
            acceptees[op] = t.identifiant
            derniere[i] = (op, sorte, notes)
        for i, (op, sorte, notes) in derniere.items():
            table = t.ids[i]
            lignes = [r for r in copie['tables'].get(table, []) if r.get('id') == i]
            if sorte == 'delete':
                if lignes:
                    fautes.append(f'{i} supprimé par {op} mais encore présent ({len(lignes)} fois)')
                if (table, i) not in tombes:
                    fautes.append(f'{i} supprimé par {op} sans trace de suppression')
            elif len(lignes) != 1:
                fautes.append(f'{i} présent {len(lignes)} fois après {op}')
            elif lignes[0].get('op_uuid') != op or lignes[0].get('notes') != notes:
                fautes.append(f'{i} : la copie ne porte pas {op} tel qu\'envoyé (porte {lignes[0].get("op_uuid")})')
    tirees = collections.Counter()
    with open(journal_tirages) as f:
        for ligne in f:
            tirees.update(o for o in ligne.split()[2:] if o.startswith('soak-'))
    for op in acceptees:
        if tirees[op] != 1:
            fautes.append(f'{op} remis {tirees[op]} fois au Propriétaire')
    for op in tirees:
        if op not in acceptees:
            fautes.append(f'{op} remis au Propriétaire sans avoir été accepté')
    return fautes, {'acceptees': len(acceptees), 'remises': sum(tirees.values())}


def tableau(lignes):
    texte = ['| mesure | premier quart | dernier quart | plat ? | critère |', '|---|---|---|---|---|']
    for nom, x, y, plat, critere in lignes:
        verdict = '—' if plat is None else ('oui' if plat else '**non**')
        texte.append(f'| {nom} | {x} | {y} | {verdict} | {critere} |')
    return '\n'.join(texte)


def ids_du_snapshot(chemin):
    """The published records, shared out between the phones in turn."""
    with open(chemin, encoding='utf-8') as f:
        tables = json.load(f)['tables']
    fiches = sorted((r['id'], table) for table, lignes in tables.items() for r in lignes)
    parts = [dict() for _ in range(COMPTES)]
    for k, (i, table) in enumerate(fiches):
        parts[k % COMPTES][i] = table
    return parts


def main():
    p = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    p.add_argument('binaire')
    p.add_argument('sortie')
    p.add_argument('--minutes', type=float, default=120)
    p.add_argument('--graine', type=int, default=1)
    p.add_argument('--rythme', type=float, default=1.0,
                   help='changes, pulls and sign-ins that many times more often (not a realistic event: to look into '
                        'a growth sooner)')
    args = p.parse_args()
    duree_s = args.minutes * 60
    intervalle_s = 60 if args.minutes >= 20 else 15
    os.makedirs(args.sortie, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix='korval-soak.')
    journal_tirages = os.path.join(tmp, 'tirages')
    os.makedirs(os.path.join(tmp, SOUS_DOSSIER))  # the host ran before: its state folder is there
    serveur = Serveur(os.path.abspath(args.binaire), tmp, COMPTES * FICHES_PAR_COMPTE, entree=subprocess.PIPE,
                      env={'KORVAL_BENCH_COMPTES': str(COMPTES), 'KORVAL_BENCH_PUBLICATIONS': '1',
                           'KORVAL_BENCH_JOURNAL_TIRAGES': journal_tirages})
    arret = threading.Event()
    fin_revocations = threading.Event()
    try:
        if serveur.attendre_port() is None:
            sys.exit('Le serveur n\'a pas démarré :\n' + serveur.sortie_texte())
        pret = time.monotonic()  # within a few ms of the load target's own start of its pull clock
        requetes = Requetes(time.monotonic())
        parts = ids_du_snapshot(os.path.join(tmp, 'snapshot.json'))
        telephones = [Telephone(n + 1, serveur.port, requetes, arret, args.graine, parts[n], args.rythme)
                      for n in range(COMPTES)]
        preparation = [threading.Thread(target=t.preparer) for t in telephones]
        for f in preparation:
            f.start()
        for f in preparation:
            f.join()
        refus_preparation = [r for r in requetes.liste if r[4] != 200]
        if refus_preparation:
            sys.exit(f'Refus pendant la préparation : {refus_preparation[:5]}')
        requetes.liste.clear()
        depart = requetes.depart = time.monotonic()
        proprietaire = Proprietaire(serveur, depart)
        fils = [threading.Thread(target=t.boucle) for t in telephones]
        fils.append(threading.Thread(target=revocations, args=(proprietaire, [t.identifiant for t in telephones],
                                                              duree_s, fin_revocations, args.graine)))
        for f in fils:
            f.start()
        print(f'Soak de {args.minutes:g} min : {COMPTES} comptes, {COMPTES * FICHES_PAR_COMPTE} fiches, '
              f'serveur {serveur.proc.pid} sur le port {serveur.port}.', flush=True)
        echantillons = echantillonner(serveur, requetes, depart, duree_s, intervalle_s,
                                      os.path.join(args.sortie, 'echantillons.csv'))
        fin_revocations.set()
        fils[-1].join()  # the account it had switched off is on again
        # The phones drain what they still hold, then stop.
        limite = time.monotonic() + 60
        while any(t.file for t in telephones) and time.monotonic() < limite:
            time.sleep(0.5)
        arret.set()
        for f in fils[:-1]:
            f.join()
        time.sleep(3 * PERIODE_TIRAGE_S)  # two pulls of the owner: the last changes handed over and confirmed
        fautes_copie, totaux = verifier_copie(serveur.port, serveur.jeton(), telephones, journal_tirages)
        fautes_refus = verifier_refus(requetes.liste, proprietaire.evenements, telephones)
        with open(journal_tirages) as f:
            tirages = [(int(c[0]) / 1000 - (depart - pret), float(c[1])) for c in (ligne.split() for ligne in f)]
        tirages_ms = [ms for _, ms in tirages]
        lignes = comparer(echantillons, requetes.liste, tirages, duree_s)
    finally:
        arret.set()
        fin_revocations.set()
        if serveur.proc.stdin:
            serveur.proc.stdin.close()
        serveur.arreter()
        sortie_serveur = serveur.sortie_texte()
        shutil.rmtree(tmp, ignore_errors=True)

    compte_sortes = collections.Counter((r[0], r[4]) for r in requetes.liste)
    p50, p95, pire = quantiles(tirages_ms)
    q50, q95, qpire = quantiles(proprietaire.durees_ms)
    bilan = [f'# Soak, {args.minutes:g} min ({len(echantillons)} échantillons toutes les {intervalle_s} s)', '',
             tableau(lignes), '',
             f'Pente de la RSS sur la seconde moitié : {pente_par_heure(echantillons, "rss_kio", duree_s / 2):+.0f} '
             f'Kio/h ; des descripteurs : {pente_par_heure(echantillons, "descripteurs", duree_s / 2):+.1f}/h.',
             f'Tirages du Propriétaire : {len(tirages_ms)}, p50 {p50:.2f} ms, p95 {p95:.2f} ms, max {pire:.1f} ms.',
             f'Publications (révocations et retours) : {len(proprietaire.durees_ms)}, p50 {q50 or 0:.2f} ms, '
             f'p95 {q95 or 0:.2f} ms, max {qpire or 0:.1f} ms.',
             'Requêtes (sorte, statut : nombre) : ' + ', '.join(f'{s} {c} : {n}' for (s, c), n in
                                                                 sorted(compte_sortes.items())),
             f'Changements acceptés : {totaux.get("acceptees", 0)} ; remis au Propriétaire : '
             f'{totaux.get("remises", 0)} ; révocations : {sum(1 for e in proprietaire.evenements if not e[1])}.',
             f'Exactitude : {len(fautes_copie)} faute(s) dans la copie et les remises, {len(fautes_refus)} refus '
             f'injustifié(s) ou session révoquée servie.']
    bilan += [f'  - {f}' for f in (fautes_copie + fautes_refus)[:30]]
    plat = all(l[3] is not False for l in lignes)
    bilan.append(f'Verdict : {"plat" if plat else "PAS plat"}, '
                 f'{"exact" if not (fautes_copie or fautes_refus) else "FAUTES"}.')
    texte = '\n'.join(bilan)
    print(texte)
    with open(os.path.join(args.sortie, 'bilan.md'), 'w', encoding='utf-8') as f:
        f.write(texte + '\n')
    if 'MUTATIONS_TIREES' not in sortie_serveur:
        print('Le serveur ne s\'est pas arrêté proprement :\n' + sortie_serveur[-2000:])
        return 1
    return 0 if plat and not (fautes_copie or fautes_refus) else 1


if __name__ == '__main__':
    sys.exit(main())
