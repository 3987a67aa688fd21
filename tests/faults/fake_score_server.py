#!/usr/bin/env python3
"""A score server that misbehaves: fake_score_server.py MODE PORTFILE [--only-submissions]

Takes a free loopback port (written to PORTFILE once it is ready) and treats every connection by
MODE; each connection is logged, as it is dealt with, to requests.log beside PORTFILE: its
request line, "-" when none came, or "reset" when it was reset before one could.
  closed   binds the port and never listens: every connection is refused (nothing to log)
  silent   accepts and never answers (keeps the connection open)
  drip     answers one byte every 0.2 s, forever
  flood    answers a valid header, then table rows as fast as the client takes them
  garbage  answers random bytes (NULs and line breaks among them) and closes
  reset    accepts and resets the connection at once
  hostile  a complete reply whose table is built to hurt: 40 rows, brackets in names,
           a 5000-byte name, control bytes, UTF-8 and invalid UTF-8, stray <br> runs
  wide     a complete 200 of 30 rows of 34 KB each: about 1 MB, all of it one table
With --only-submissions, table fetches (no query) get a small valid table and only
submissions get MODE.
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
HEAD = b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
# 34 KB a row; with the header the reply stays within 1 MB.
WIDE_ROW = b"[" + b"W" * (34 * 1024 - 10) + b"][1]<br>"
SMALL_TABLE = HEAD + b"[fake][1]<br>"

log_lock = threading.Lock()


def log(path, line):
    with log_lock, open(path, "a") as f:
        f.write(line + "\n")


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
    return data


def misbehave(mode, conn):
    if mode == "silent":
        time.sleep(3600)
    elif mode == "drip":
        while True:
            conn.sendall(b"H")
            time.sleep(0.2)
    elif mode == "flood":
        conn.sendall(HEAD)
        row = b"[flood][1]<br>" * 4096
        while True:
            conn.sendall(row)
    elif mode == "garbage":
        rnd = random.Random(7)
        conn.sendall(bytes(rnd.randrange(256) for _ in range(20000)) + b"\0\n\r\n\0")
    elif mode == "hostile":
        body = "<br>".join(HOSTILE_ROWS) + "<br><br><br>"
        conn.sendall(HEAD + body.encode("latin-1"))
    elif mode == "wide":
        conn.sendall(HEAD + WIDE_ROW * 30)


def handle(mode, only_submissions, conn, logfile):
    try:
        if mode == "reset":
            log(logfile, "reset")
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            conn.close()
            return
        request = read_request(conn)
        line = request.split(b"\r\n", 1)[0].decode("latin-1")
        log(logfile, line or "-")
        if only_submissions and "?" not in line:
            conn.sendall(SMALL_TABLE)
        else:
            misbehave(mode, conn)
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
    only_submissions = "--only-submissions" in sys.argv[3:]
    logfile = os.path.join(os.path.dirname(os.path.abspath(portfile)), "requests.log")
    open(logfile, "w").close()
    srv = socket.socket()
    srv.bind(("127.0.0.1", 0))
    # Held, never listening: refused for as long as this runs, and no other server can take it.
    if mode != "closed":
        srv.listen(16)
    tmp = portfile + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(srv.getsockname()[1]))
    os.rename(tmp, portfile)
    if mode == "closed":
        while True:
            time.sleep(3600)
    while True:
        conn, _ = srv.accept()
        threading.Thread(target=handle, args=(mode, only_submissions, conn, logfile), daemon=True).start()


if __name__ == "__main__":
    main()
