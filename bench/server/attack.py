#!/usr/bin/env python3
"""Attacks on a running zentara-scored, with what a normal player sees meanwhile.

  attack.py slow PORT [--conns 1100] [--addrs 20] [--seconds 30] [--probe-from 127.0.1.1]
      slow clients trickling one header byte every 8 s from ADDRS loopback addresses
      (re-opened when closed, at most --reopen-rate a second); a player fetches every 0.25 s from --probe-from
      (use an attacker's own address, e.g. 127.0.0.2 with --addrs 1, for the NAT case)
  attack.py idle PORT [--conns 1100] [--addrs 20] [--seconds 5] [--pid PID]
      connections that send nothing, from ADDRS addresses; the server's CPU time meanwhile and one fetch
  attack.py flood PORT --password PW [--requests 100400] [--addrs 25100]
      submissions without the password from many addresses, then a right one from a new address
Prints name value lines."""
import argparse, os, selectors, socket, statistics, sys, threading, time
from multiprocessing import Pool

TABLE = "/members/orvane/ZTarcade7.php"
TABLES = ["ZTarcade7", "ZTextend7", "ZTsurvival7", "ZTasteroids7"]


def connect(port, source=None, timeout=3.0):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.settimeout(timeout)
    if source:
        s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def request(port, target, source=None, timeout=3.0):
    """(status or 0, seconds)"""
    t0 = time.monotonic()
    try:
        s = connect(port, source, timeout)
        s.sendall(f"GET {target} HTTP/1.0\r\nHost: x\r\n\r\n".encode())
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
        s.close()
        status = int(data[9:12]) if data.startswith(b"HTTP/1.") else 0
    except OSError:
        status = 0
    return status, time.monotonic() - t0


def report(name, results):
    ok = [t for st, t in results if st == 200]
    print(f"{name}.ok {len(ok)} of {len(results)}")
    if ok:
        ok.sort()
        print(f"{name}.p50 {1000 * ok[len(ok) // 2]:.1f} ms")
        print(f"{name}.p99 {1000 * ok[min(len(ok) - 1, int(len(ok) * 0.99))]:.1f} ms")
        print(f"{name}.max {1000 * ok[-1]:.1f} ms")


def probe_loop(port, source, stop, results):
    while not stop.is_set():
        results.append(request(port, TABLE, source))
        time.sleep(0.25)


def slow(a):
    addrs = [f"127.0.0.{2 + i}" for i in range(a.addrs)]
    sel = selectors.DefaultSelector()
    conns = {}
    opened = 0

    def open_one(i):
        nonlocal opened
        try:
            s = connect(a.port, addrs[i % len(addrs)], 2)
            s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n")
            s.setblocking(False)
            sel.register(s, selectors.EVENT_READ, i)
            conns[i] = s
            opened += 1
        except OSError:
            pass

    for i in range(a.conns):
        open_one(i)
    stop = threading.Event()
    results = []
    probe = threading.Thread(target=probe_loop, args=(a.port, a.probe_from, stop, results))
    probe.start()
    end = time.monotonic() + a.seconds
    next_byte = time.monotonic() + 8
    allowance, last = 0.0, time.monotonic()
    while time.monotonic() < end:
        for key, _ in sel.select(timeout=0.05):
            s = key.fileobj
            try:
                gone = s.recv(4096) == b""
            except OSError:
                gone = True
            if gone:
                sel.unregister(s)
                s.close()
                conns.pop(key.data, None)
        # Re-open what the server closed at a bounded rate, as slowhttptest does (-r).
        now = time.monotonic()
        allowance = min(a.reopen_rate, allowance + (now - last) * a.reopen_rate)
        last = now
        for i in range(a.conns):
            if allowance < 1:
                break
            if i not in conns:
                open_one(i)
                allowance -= 1
        if time.monotonic() >= next_byte:
            next_byte += 8
            for s in list(conns.values()):
                try:
                    s.send(b"X")
                except OSError:
                    pass
    stop.set()
    probe.join()
    print(f"slow.open_at_end {len(conns)} of {a.conns}")
    print(f"slow.opened {opened}")
    report("player_fetch", results)


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def idle(a):
    held = []
    for i in range(a.conns):
        try:
            held.append(connect(a.port, f"127.0.0.{2 + i % a.addrs}"))
        except OSError:
            break
    time.sleep(0.5)
    c0, t0 = cpu_ms(a.pid), time.monotonic()
    time.sleep(a.seconds)
    c1, t1 = cpu_ms(a.pid), time.monotonic()
    print(f"idle.held {len(held)}")
    print(f"idle.server_cpu {100 * (c1 - c0) / 1000 / (t1 - t0):.0f} % of one core")
    report("player_fetch", [request(a.port, TABLE, timeout=10) for _ in range(5)])
    for s in held:
        s.close()


def flood_chunk(args):
    port, start, count, addrs = args
    statuses, times = {}, []
    for n in range(start, start + count):
        a = n % addrs
        source = f"127.{1 + a // 65536}.{(a // 256) % 256}.{a % 256}"
        table = TABLES[(n // addrs) % len(TABLES)]  # each address tries every table
        st, t = request(port, f"/members/orvane/{table}.php?name=x&score={n}", source)
        statuses[st] = statuses.get(st, 0) + 1
        times.append(t)
    return statuses, times


def flood(a):
    workers = 4
    per = a.requests // workers
    t0 = time.monotonic()
    with Pool(workers) as pool:
        parts = pool.map(flood_chunk, [(a.port, w * per, per, a.addrs) for w in range(workers)])
    took = time.monotonic() - t0
    statuses, times = {}, []
    for st, t in parts:
        for k, v in st.items():
            statuses[k] = statuses.get(k, 0) + v
        times.extend(t[-2000:])
    print(f"flood.requests {workers * per} in {took:.1f} s")
    print(f"flood.statuses {' '.join(f'{k}:{v}' for k, v in sorted(statuses.items()))}")
    print(f"flood.late_mean {1000 * statistics.mean(times):.2f} ms per request (last 8000)")
    st, t = request(a.port, f"{TABLE}?password={a.password}&name=legit&score=1", "127.200.0.1")
    print(f"flood.then_right_password_from_new_address {st} in {1000 * t:.1f} ms")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("what", choices=["slow", "idle", "flood"])
    p.add_argument("port", type=int)
    p.add_argument("--conns", type=int, default=1100)
    p.add_argument("--addrs", type=int, default=20)
    p.add_argument("--seconds", type=float, default=30)
    p.add_argument("--probe-from", default="127.0.1.1")
    p.add_argument("--reopen-rate", type=float, default=200, help="per second, at most")
    p.add_argument("--pid", type=int)
    p.add_argument("--password", default="")
    p.add_argument("--requests", type=int, default=100400)
    a = p.parse_args()
    if a.what == "flood":
        a.addrs = 25100 if a.addrs == 20 else a.addrs
    {"slow": slow, "idle": idle, "flood": flood}[a.what](a)


if __name__ == "__main__":
    main()
