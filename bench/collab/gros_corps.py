#!/usr/bin/env python3
"""N clients posting 4 MiB JSON bodies (mutations of 2 million numbers, sign-ins of the same size) for D seconds,
while GET /api/wifi/info is timed. Loopback only. Usage: gros_corps.py <port> <token> <clients> <seconds>"""
import socket, sys, threading, time

port, jeton, clients, duree = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
corps = b'{"op_uuid":"gros","type":"upsert","table":"t","record":{"id":"","n":[' + b"1," * (2 * 1024 * 1024 - 64) + b"1]}}"
corps = corps[: 4 * 1024 * 1024]
fin = time.monotonic() + duree
envoyes = [0]

def envoyer(chemin, avecJeton):
    s = socket.create_connection(("127.0.0.1", port))
    tete = f"POST {chemin} HTTP/1.1\r\nHost: x\r\nContent-Length: {len(corps)}\r\n"
    if avecJeton:
        tete += f"Authorization: Bearer {jeton}\r\n"
    try:
        s.sendall(tete.encode() + b"\r\n" + corps)
        while s.recv(65536):
            pass
    except OSError:
        pass  # refused before the body was read: the server may close first
    s.close()

def client(i):
    while time.monotonic() < fin:
        envoyer("/api/wifi/mutate" if i % 2 == 0 else "/api/wifi/login", i % 2 == 0)
        envoyes[0] += 1

fils = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
for f in fils:
    f.start()
durees = []
while time.monotonic() < fin:
    t = time.perf_counter()
    c = socket.create_connection(("127.0.0.1", port))
    c.sendall(b"GET /api/wifi/info HTTP/1.1\r\nHost: x\r\n\r\n")
    while c.recv(65536):
        pass
    c.close()
    durees.append(time.perf_counter() - t)
    time.sleep(0.05)
for f in fils:
    f.join()
durees.sort()
print(f"{clients} clients, {envoyes[0]} corps de 4 Mio envoyés : /api/wifi/info médiane "
      f"{durees[len(durees) // 2] * 1000:.1f} ms, pire {durees[-1] * 1000:.1f} ms")
