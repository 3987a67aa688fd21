#!/usr/bin/env python3
"""The score server's web pages in a real browser.

Starts zentara-scored on a database holding ordinary and hostile names (some
written straight into the store, as an older database could hold them), opens
the pages in headless Chromium driven over the DevTools protocol on a pipe,
and checks what the browser made of them: every name shown as text, no
script parsed, no console error, nothing fetched from another origin, the
game's fonts loaded, no sideways scrolling on a phone. Saves screenshots and
the rendered DOM in the output folder, with the server's and Chromium's logs.

    web_page_browser.py --server build/zentara-scored --out build/web-page-browser
Exits 77 (skipped) when there is no Chromium, unless the environment variable
CI is set (and not empty): on CI every tool is installed, so a missing one
fails the test.
"""
import argparse
import base64
import html.parser
import json
import os
import shutil
import select
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

PASSWORD = "browser-test-pw"
CHROMIUM_FLAGS = [
    # This machine's closed network refuses the connections of a Chromium
    # run with any of these left out.
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-default-browser-check", "--disable-extensions", "--mute-audio", "--hide-scrollbars",
    "--disable-dev-shm-usage", "--remote-debugging-pipe",
]

# Sent by the game (percent-encoded, through the server's name filter).
SUBMITTED = [
    ("ZTarcade7", "Ann", 98765),
    ("ZTarcade7", "&lt;b&gt;", 50000),
    ("ZTarcade7", "a\"b'c`", 42000),
    ("ZTarcade7", "x/=y&z", 31337),
    ("ZTarcade7", "%s%n", 20000),
    ("ZTarcade7", "  two  sp", 12000),
    ("ZTarcade7", "\xc4rger \xdf\xfc", 9000),
    ("ZTarcade7", "a+b?c#d", 500),
    ("ZTarcade7", "", 10),
    ("ZTarcade7", "Lo", -7),
]
# Written straight into the store, as an older database could hold them.
LEGACY = [
    ("ZTextend7", "<script>alert(1)</script>", 9000),
    ("ZTextend7", "<img src=x onerror=alert(2)>", 8000),
    ("ZTextend7", "</td></tr></table><h1>X", 7000),
    ("ZTextend7", "<style>*{display:none}</style>", 6000),
    ("ZTextend7", "<b>bold</b>", 5000),
    ("ZTextend7", "nul\0esc\x1b", 4000),
    ("ZTextend7", "Mira", 3000),
]
# A long table: its page shows all thirty, the front page ten.
LONG = [("ZTsurvival7", f"Pilot {i:02}", 30000 - i * 731) for i in range(1, 31)]


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def missing_tool(message):
    """Skips the test for want of a tool, or fails it on CI, where every tool is installed."""
    if os.environ.get("CI"):
        print(f"FAIL: {message}; CI is set, where every tool must be installed", file=sys.stderr)
        return 1
    print(message + ": skipped")
    return 77


def read_line(stream, timeout):
    """The first line a process writes, or what it wrote by the time-out or its exit."""
    data = b""
    deadline = time.monotonic() + timeout
    while b"\n" not in data:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([stream], [], [], left)[0]:
            break
        chunk = os.read(stream.fileno(), 256)
        if not chunk:
            break
        data += chunk
    return data.decode(errors="replace")


def shown(stored):
    """What the page must show for a stored name: Latin-1 text, control characters as U+FFFD."""
    return "".join("\ufffd" if ord(c) < 0x20 or 0x7f <= ord(c) < 0xa0 else c for c in stored)


def seed(db):
    con = sqlite3.connect(db)
    con.execute("CREATE TABLE scores (id INTEGER PRIMARY KEY, board TEXT NOT NULL,"
                " name BLOB NOT NULL, score INTEGER NOT NULL, submitted_at INTEGER NOT NULL)")
    con.executemany("INSERT INTO scores(board, name, score, submitted_at) VALUES(?,?,?,0)",
                    [(t, n.encode("latin-1"), s) for t, n, s in LEGACY])
    con.commit()
    con.close()


class Server:
    def __init__(self, binary, folder, log_folder):
        db = os.path.join(folder, "scores.db")
        seed(db)
        env = dict(os.environ, ZENTARA_SCORE_PASSWORD=PASSWORD)
        with open(os.path.join(log_folder, "server.err"), "w") as errors:
            self.proc = subprocess.Popen(
                [binary, "--listen", "127.0.0.1:0", "--db", db, "--rate-limit", "0",
                 "--access-log", os.path.join(log_folder, "access.log")],
                stdout=subprocess.PIPE, stderr=errors, env=env)
        try:
            line = read_line(self.proc.stdout, 30)
            if not line.startswith("listening "):
                fail("the server did not start: " + repr(line))
        except BaseException:
            self.stop()
            raise
        self.origin = "http://127.0.0.1:" + line.split("\n")[0].rsplit(":", 1)[1].strip()

    def get(self, path):
        with urllib.request.urlopen(self.origin + path, timeout=10) as r:
            return r.read()

    def submit(self, table, name, score):
        query = "password={}&name={}&score={}".format(
            urllib.parse.quote(PASSWORD, safe=""), urllib.parse.quote(name.encode("latin-1"), safe=""),
            score)
        self.get(f"/members/orvane/{table}.php?{query}")

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class Browser:
    """Headless Chromium spoken to over the DevTools pipe (fd 3 in, fd 4 out)."""

    def __init__(self, chromium, profile, log):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def pipes_as_3_and_4():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.proc = subprocess.Popen(
            [chromium, *CHROMIUM_FLAGS, "--user-data-dir=" + profile, "about:blank"],
            preexec_fn=pipes_as_3_and_4, pass_fds=(3, 4),
            stdout=subprocess.DEVNULL, stderr=open(log, "w"))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                fail("Chromium did not answer in time")
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                fail("Chromium closed the DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, timeout=60, browser_level=False):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if self.session and not browser_level:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    fail(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def wait_for(self, method, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            for i, e in enumerate(self.events):
                if e["method"] == method:
                    return self.events.pop(i)
                if e["method"] == "Page.javascriptDialogOpening":
                    fail(f"a script opened a dialog: {e['params'].get('message')!r}")
            self.events.append(self._read_message(deadline))

    def open_page(self):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.send("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log", "Network", "Debugger"):
            self.send(domain + ".enable")

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            fail(f"evaluating {expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def close(self):
        try:
            self.send("Browser.close", timeout=10, browser_level=True)
            self.proc.wait(10)
        except (SystemExit, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()


class NameCells(html.parser.HTMLParser):
    """Per board: the text of each name cell, and any element found inside one."""

    def __init__(self):
        super().__init__()
        self.boards = {}
        self.board = None
        self.cell = None
        self.inside = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if self.cell is not None:
            self.inside.append(tag)
        elif tag == "section" and "board" in (attrs.get("class") or ""):
            self.board = attrs.get("id")
            self.boards[self.board] = []
        elif tag == "td" and attrs.get("class") == "name":
            self.cell = ""

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None:
            self.boards[self.board].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def visit(browser, server, path, out, shot, width, height, phone):
    """Loads one page at one window size and checks what the browser did with it."""
    browser.events.clear()
    browser.send("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": 2 if phone else 1,
                  "mobile": phone})
    browser.send("Page.navigate", {"url": server.origin + path})
    browser.wait_for("Page.loadEventFired")
    # Events so far are the page's own: none of our evaluations has run yet.
    scripts = [e for e in browser.events if e["method"] == "Debugger.scriptParsed"]
    fonts = browser.evaluate(
        "document.fonts.ready.then(() => [...document.fonts].map(f => f.status))")
    browser.send("Runtime.evaluate", {"expression": "0"})  # lets late events arrive
    errors = [e["params"]["entry"] for e in browser.events
              if e["method"] == "Log.entryAdded" and e["params"]["entry"]["level"] == "error"]
    errors += [e["params"] for e in browser.events
               if e["method"] == "Runtime.consoleAPICalled" or e["method"] == "Runtime.exceptionThrown"]
    requests = [e["params"]["request"]["url"] for e in browser.events
                if e["method"] == "Network.requestWillBeSent"]

    if scripts:
        fail(f"{path}: scripts ran: {[s['params'].get('url') for s in scripts]}")
    if errors:
        fail(f"{path}: console errors: {errors}")
    foreign = [u for u in requests if not u.startswith(server.origin + "/")]
    if foreign:
        fail(f"{path}: fetched from elsewhere: {foreign}")
    if fonts != ["loaded", "loaded"]:
        fail(f"{path}: the game's fonts did not load: {fonts}")
    overflow = browser.evaluate("document.documentElement.scrollWidth - window.innerWidth")
    if overflow > 0:
        fail(f"{path} at {width}px: the page is {overflow}px wider than the window")

    metrics = browser.send("Page.getLayoutMetrics")["cssContentSize"]
    png = browser.send("Page.captureScreenshot", {
        "format": "png", "captureBeyondViewport": True,
        "clip": {"x": 0, "y": 0, "width": width, "height": metrics["height"], "scale": 1}})
    with open(os.path.join(out, shot + ".png"), "wb") as f:
        f.write(base64.b64decode(png["data"]))
    root = browser.send("DOM.getDocument", {"depth": -1})["root"]["nodeId"]
    dom = browser.send("DOM.getOuterHTML", {"nodeId": root})["outerHTML"]
    with open(os.path.join(out, shot + ".html"), "w", encoding="utf-8") as f:
        f.write(dom)
    cells = NameCells()
    cells.feed(dom)
    if cells.inside:
        fail(f"{path}: elements inside name cells: {cells.inside}")
    return cells.boards


def expect_names(path, boards, board, rows, limit):
    want = [shown(name) for _, name, _ in rows][:limit]
    got = boards.get(board)
    if got != want:
        fail(f"{path}: {board} shows {got!r}, expected {want!r}")


def check_json(server):
    data = json.loads(server.get("/extend.json"))
    got = [(e["rank"], e["name"], e["score"]) for e in data["entries"]]
    want = [(i + 1, name, score) for i, (_, name, score) in enumerate(LEGACY)]
    if got != want:
        fail(f"extend.json: {got!r}, expected {want!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        return missing_tool("chromium not installed (scripts/install-deps.sh installs it)")
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="zentara-web-")
    profile = os.path.join(work, "profile")
    os.makedirs(profile)
    server = browser = None
    try:
        server = Server(args.server, work, args.out)
        for table, name, score in SUBMITTED + LONG:
            server.submit(table, name, score)
        check_json(server)
        browser = Browser(chromium, profile, os.path.join(args.out, "chromium.log"))
        browser.open_page()
        for shot, width, height, phone in (("front-desktop", 1280, 800, False),
                                           ("front-phone", 390, 844, True)):
            boards = visit(browser, server, "/", args.out, shot, width, height, phone)
            expect_names("/", boards, "arcade", SUBMITTED, 10)
            expect_names("/", boards, "extend", LEGACY, 10)
            expect_names("/", boards, "survival", LONG, 10)
            if boards.get("asteroids"):
                fail("/: the empty asteroids table shows rows")
        for path, board, rows in (("/extend", "extend", LEGACY), ("/survival", "survival", LONG)):
            boards = visit(browser, server, path, args.out, "table" + path.replace("/", "-") + "-phone",
                           390, 844, True)
            expect_names(path, boards, board, rows, len(rows))
    finally:
        if browser:
            browser.close()
        if server:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)
    print("web pages checked in Chromium; screenshots and DOM in", args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
