#!/usr/bin/env python3
"""Holds N idle connections open on the collaboration server, then times ordinary requests. Loopback only.
The idle ones come from 127.0.0.2 onwards, 32 per address (what the server lets one address hold), as from many
phones; the ordinary requests come from 127.0.0.1."""
import socket, sys, time

port, n = int(sys.argv[1]), int(sys.argv[2]) if len(sys.argv) > 2 else 1000
muets = []
for i in range(n):
    s = socket.create_connection(("127.0.0.1", port), source_address=(f"127.0.{2 + i // 32 // 250}.{2 + i // 32 % 250}", 0))
    muets.append(s)
time.sleep(0.5)  # every idle connection is accepted and waiting
durees = []
for _ in range(5):
    t = time.perf_counter()
    c = socket.create_connection(("127.0.0.1", port))
    c.sendall(b"GET /api/wifi/info HTTP/1.1\r\nHost: x\r\n\r\n")
    brut = b""
    while True:
        b = c.recv(65536)
        if not b:
            break
        brut += b
    c.close()
    durees.append(time.perf_counter() - t)
    assert brut.startswith(b"HTTP/1.1 200 OK"), brut[:60]
print(f"{n} connexions inactives : requête /api/wifi/info servie en {max(durees)*1000:.1f} ms au pire "
      f"(médiane {sorted(durees)[2]*1000:.1f} ms)")
for s in muets:
    s.close()
