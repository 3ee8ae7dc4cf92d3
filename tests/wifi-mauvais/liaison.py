#!/usr/bin/env python3
"""A bad Wi-Fi between this network namespace and a new one: loss, delay with jitter, reordering, duplication and a
link that drops now and then, applied in user space to every IP packet in both directions.

Why not `tc qdisc ... netem`: the kernels we test on are built without sch_netem ("Specified qdisc kind is unknown"),
while TUN devices are there everywhere. So this program opens a TUN device here, leaves into a network namespace of
its own (unshare), opens a second TUN device there, and copies packets between the two, late, lost or twice.

  here:      <tun "kw<pid>h">  ADRESSE_HOTE       peer ADRESSE_PERSONNEL
  its own:   <tun "kw<pid>p">  ADRESSE_PERSONNEL  peer ADRESSE_HOTE   (and lo up)

Staff browsers started in the new namespace (`nsenter --net=/proc/<pid>/ns/net ...`, pid printed on the first line)
reach the owner's server at ADRESSE_HOTE through the bad link; nothing else is routed there.

Usage: liaison.py [--perte 0.2] [--delai 200-800] [--desordre 0.1] [--doublons 0.05]
                  [--coupure-tous 8-20] [--coupure-duree 2-5] [--graine N]
                  [--adresse-hote 10.199.0.1] [--adresse-personnel 10.199.0.2]
Delays are milliseconds, periods seconds; a range "a-b" is drawn uniformly for each packet (or each cut), "0" turns
a knob off. Commands on standard input, one a line, each answered with one JSON line on standard output:
  propre   the link becomes clean at once (no loss, delay or cut; packets already late still arrive late)
  mauvais  the bad link again, as configured
  coupee   the link down (every packet lost) until `propre` or `mauvais`
  bilan    packet counts so far
It prints `prete <pid>` once both ends are up, and its counts when standard input closes or on SIGTERM. Must run as
root (or with CAP_NET_ADMIN); fails loudly otherwise."""
import argparse
import ctypes
import fcntl
import heapq
import json
import os
import random
import select
import signal
import struct
import subprocess
import sys
import time

CLONE_NEWNET = 0x40000000
TUNSETIFF = 0x400454CA
IFF_TUN = 0x0001
IFF_NO_PI = 0x1000


def plage(texte):
    """ "200-800" -> (200.0, 800.0); "0" -> (0.0, 0.0)."""
    a, _, b = texte.partition("-")
    return float(a), float(b or a)


def ouvrir_tun(nom):
    fd = os.open("/dev/net/tun", os.O_RDWR)
    fcntl.ioctl(fd, TUNSETIFF, struct.pack("16sH", nom.encode(), IFF_TUN | IFF_NO_PI))
    os.set_blocking(fd, False)
    return fd


def ip(*args):
    subprocess.run(["ip", *args], check=True)


def monter(nom, adresse, pair):
    ip("addr", "add", adresse, "peer", pair, "dev", nom)
    ip("link", "set", nom, "up")


def quitter_pour_espace_neuf():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(CLONE_NEWNET) != 0:
        e = ctypes.get_errno()
        raise OSError(e, f"unshare(CLONE_NEWNET): {os.strerror(e)}")


class Liaison:
    """The rules for each packet; `propre` turns them off without forgetting them."""

    def __init__(self, args, alea):
        self.args = args
        self.alea = alea
        self.propre = False
        self.hors_service = False
        self.coupee_jusqua = 0.0
        self.prochaine_coupure = time.monotonic() + self.tirer(args.coupure_tous)
        self.bilan = {k: 0 for k in ("recus", "perdus", "coupure", "doubles", "retardes_en_plus", "remis", "coupures")}

    def tirer(self, p):
        return p[0] + (p[1] - p[0]) * self.alea.random()

    def coupee(self, maintenant):
        if self.hors_service:
            return True
        if self.propre or self.args.coupure_tous[1] <= 0:
            return False
        if maintenant >= self.prochaine_coupure:
            self.coupee_jusqua = maintenant + self.tirer(self.args.coupure_duree)
            self.prochaine_coupure = self.coupee_jusqua + self.tirer(self.args.coupure_tous)
            self.bilan["coupures"] += 1
        return maintenant < self.coupee_jusqua

    def echeances(self, maintenant):
        """When each copy of one packet arrives on the other side (empty list: lost)."""
        self.bilan["recus"] += 1
        if self.coupee(maintenant):
            self.bilan["coupure"] += 1
            return []
        if self.propre:
            return [maintenant]
        a = self.args
        if self.alea.random() < a.perte:
            self.bilan["perdus"] += 1
            return []
        copies = 2 if self.alea.random() < a.doublons else 1
        self.bilan["doubles"] += copies - 1
        sorties = []
        for _ in range(copies):
            delai = self.tirer(a.delai) / 1000
            if self.alea.random() < a.desordre:
                # Held back beyond the longest delay: it arrives after packets sent later.
                delai += a.delai[1] / 1000
                self.bilan["retardes_en_plus"] += 1
            sorties.append(maintenant + delai)
        return sorties


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--perte", type=float, default=0.2)
    p.add_argument("--delai", type=plage, default=(200.0, 800.0))
    p.add_argument("--desordre", type=float, default=0.1)
    p.add_argument("--doublons", type=float, default=0.05)
    p.add_argument("--coupure-tous", type=plage, default=(8.0, 20.0))
    p.add_argument("--coupure-duree", type=plage, default=(2.0, 5.0))
    p.add_argument("--graine", type=int, default=None)
    p.add_argument("--adresse-hote", default="10.199.0.1")
    p.add_argument("--adresse-personnel", default="10.199.0.2")
    args = p.parse_args()
    graine = args.graine if args.graine is not None else random.randrange(1_000_000)
    liaison = Liaison(args, random.Random(graine))

    # Interface names are per namespace, but the first one lives in the caller's: the pid keeps it apart.
    nom_h, nom_p = f"kw{os.getpid()}h", f"kw{os.getpid()}p"
    fd_h = ouvrir_tun(nom_h)
    monter(nom_h, args.adresse_hote, args.adresse_personnel)
    quitter_pour_espace_neuf()
    fd_p = ouvrir_tun(nom_p)
    ip("link", "set", "lo", "up")
    monter(nom_p, args.adresse_personnel, args.adresse_hote)

    def dire(objet):
        sys.stdout.write(json.dumps(objet) + "\n")
        sys.stdout.flush()

    def finir(*_):
        try:
            dire({"bilan": liaison.bilan, "graine": graine})
        except OSError:
            pass  # whoever started it has gone already
        os._exit(0)

    signal.signal(signal.SIGTERM, finir)
    sys.stdout.write(f"prete {os.getpid()} graine {graine}\n")
    sys.stdout.flush()

    vers = {fd_h: fd_p, fd_p: fd_h}
    attente = []  # (arrival, sequence, destination fd, packet)
    sequence = 0
    entree = sys.stdin.fileno()
    tampon = b""
    while True:
        maintenant = time.monotonic()
        while attente and attente[0][0] <= maintenant:
            _, _, fd, paquet = heapq.heappop(attente)
            try:
                os.write(fd, paquet)
                liaison.bilan["remis"] += 1
            except OSError:
                pass  # the far side is not up (yet): a lost packet, as on air
        delai = max(0.0, attente[0][0] - maintenant) if attente else 0.5
        lisibles, _, _ = select.select([fd_h, fd_p, entree], [], [], min(delai, 0.5))
        for fd in lisibles:
            if fd == entree:
                morceau = os.read(entree, 4096)
                if not morceau:
                    finir()
                tampon += morceau
                while b"\n" in tampon:
                    ligne, tampon = tampon.split(b"\n", 1)
                    commande = ligne.decode().strip()
                    if commande in ("propre", "mauvais", "coupee"):
                        liaison.hors_service = commande == "coupee"
                    if commande == "propre":
                        liaison.propre = True
                    elif commande == "mauvais":
                        liaison.propre = False
                        liaison.prochaine_coupure = time.monotonic() + liaison.tirer(args.coupure_tous)
                    dire({"commande": commande, "bilan": liaison.bilan})
                continue
            while True:
                try:
                    paquet = os.read(fd, 65536)
                except BlockingIOError:
                    break
                for arrivee in liaison.echeances(time.monotonic()):
                    sequence += 1
                    heapq.heappush(attente, (arrivee, sequence, vers[fd], paquet))


if __name__ == "__main__":
    main()
