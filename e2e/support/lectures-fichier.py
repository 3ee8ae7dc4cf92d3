#!/usr/bin/env python3
# Watches one file with inotify and prints "pret" once watching, then one "lu" line per read of its bytes by any
# process. Tests use it to show that a file offered to the page was refused without being read.
import ctypes
import os
import struct
import sys

IN_ACCESS = 0x00000001
libc = ctypes.CDLL("libc.so.6", use_errno=True)
fd = libc.inotify_init1(0)
if fd < 0 or libc.inotify_add_watch(fd, os.fsencode(sys.argv[1]), IN_ACCESS) < 0:
    sys.exit("inotify indisponible : " + os.strerror(ctypes.get_errno()))
print("pret", flush=True)
while True:
    tampon = os.read(fd, 4096)
    decalage = 0
    while decalage < len(tampon):
        _, masque, _, longueur = struct.unpack_from("iIII", tampon, decalage)
        decalage += 16 + longueur
        if masque & IN_ACCESS:
            print("lu", flush=True)
