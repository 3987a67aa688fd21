#!/usr/bin/env python3
"""A score server that misbehaves: fake_score_server.py MODE PORTFILE

Listens on a free loopback port (written to PORTFILE) and treats every connection by MODE:
  silent   accepts and never answers (keeps the connection open)
  drip     answers one byte every 0.2 s, forever
  flood    answers a valid header, then table rows as fast as the client takes them
  garbage  answers random bytes (NULs and line breaks among them) and closes
  reset    accepts and resets the connection at once
  hostile  a complete reply whose table is built to hurt: 40 rows, brackets in names,
           a 5000-byte name, control bytes, UTF-8 and invalid UTF-8, stray <br> runs
Runs until killed.
"""
import os
import random
import socket
import struct
import sys
import threading
import time

HOSTILE_ROWS = (
    ["[[[evil]]][999999999]", "[" + "W" * 5000 + "][1]", "[\x01\x02\x1b[31m][-2147483648]",
     "[caf\xc3\xa9 \xe2\x98\x85][12]", "[\xff\xfe\xfd][13]", "][][][", "[no score]", "", "[a][b][c][d]"]
    + ["[name%02d][%d]" % (i, 10 ** (i % 12)) for i in range(31)]
)


def read_request(conn):
    data = b""
    conn.settimeout(5)
    try:
        while b"\r\n\r\n" not in data and len(data) < 65536:
            chunk = conn.recv(4096)
            if not chunk:
                break
            data += chunk
    except OSError:
        pass
    conn.settimeout(None)


def handle(mode, conn):
    try:
        if mode == "reset":
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            conn.close()
            return
        read_request(conn)
        if mode == "silent":
            time.sleep(3600)
        elif mode == "drip":
            while True:
                conn.sendall(b"H")
                time.sleep(0.2)
        elif mode == "flood":
            conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n")
            row = b"[flood][1]<br>" * 4096
            while True:
                conn.sendall(row)
        elif mode == "garbage":
            rnd = random.Random(7)
            conn.sendall(bytes(rnd.randrange(256) for _ in range(20000)) + b"\0\n\r\n\0")
        elif mode == "hostile":
            body = "<br>".join(HOSTILE_ROWS) + "<br><br><br>"
            conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body.encode("latin-1"))
        conn.shutdown(socket.SHUT_WR)
        while conn.recv(4096):
            pass
    except OSError:
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


def main():
    mode, portfile = sys.argv[1], sys.argv[2]
    srv = socket.socket()
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(16)
    tmp = portfile + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(srv.getsockname()[1]))
    os.rename(tmp, portfile)
    while True:
        conn, _ = srv.accept()
        threading.Thread(target=handle, args=(mode, conn), daemon=True).start()


if __name__ == "__main__":
    main()
