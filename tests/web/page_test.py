#!/usr/bin/env python3
"""Plays the journey in the web build's page in headless Chromium and checks its console.

Serves the build folder with scripts/serve-web on a free port of 127.0.0.1, opens index.html with
the query given and reads the page's console (Chromium's log on standard error) until the page
says how kiko ended: the test passes when it ended with status 0 with a table row for each level
named by --won as won.

With --reload QUERY the page is opened once more, in a new Chromium on the same browser profile,
and its journey must start where the first one ended, with the coins the first one had: the
profile was kept in the browser's storage. --figures prints how long each load took.
"""
import argparse
import os
import queue
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

CONSOLE = re.compile(r':INFO:CONSOLE[:(]\d+\)?\] "(.*)", source: ')
ROW = re.compile(r"\s+(\d+)\s+(\w+)\s+(won|lost|skipped|stuck)\s+[\d.]+\s+(\d+)\b")


class Journey:
    """What one load of the page printed: its end status, its table's rows and its totals."""

    def __init__(self, status, console, seconds):
        self.status = status
        self.console = console
        self.seconds = seconds
        self.rows = [(int(m[1]), m[3], int(m[4])) for m in map(ROW.match, console) if m]
        totals = [int(m[1]) for m in (re.match(r"totals: coins (\d+)", line) for line in console) if m]
        self.coins = totals[-1] if totals else None

    def fail(self, why):
        print("\n".join(self.console[-40:]))
        sys.exit(f"page_test: {why}")


def play(chromium, url, profile, timeout):
    """Opens `url` in headless Chromium on the browser profile `profile` until kiko ends."""
    started = time.monotonic()
    browser = subprocess.Popen(
        [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--enable-logging=stderr", "--v=0", f"--user-data-dir={profile}", url],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        # Chromium's log is read on a thread, so that a page that falls silent still times out.
        lines = queue.Queue()
        threading.Thread(target=lambda: [lines.put(line) for line in browser.stderr], daemon=True).start()
        deadline = started + timeout
        console = []
        status = None
        while status is None and time.monotonic() < deadline:
            try:
                line = lines.get(timeout=1)
            except queue.Empty:
                continue
            match = CONSOLE.search(line)
            if match:
                console.append(match.group(1))
                end = re.match(r"kiko: exit (-?\d+)", match.group(1))
                if end:
                    status = int(end.group(1))
        return Journey(status, console, time.monotonic() - started)
    finally:
        if browser.poll() is None:
            # A clean close, so that the browser's storage is on disk for the next one.
            os.killpg(browser.pid, signal.SIGTERM)
            try:
                browser.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.killpg(browser.pid, signal.SIGKILL)
                browser.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--serve", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--query", default="levels=0")
    parser.add_argument("--won", default="0", help="the levels the journey must win, such as 0,10,11")
    parser.add_argument("--reload", help="the query of a second load that must go on from the first")
    parser.add_argument("--figures", action="store_true")
    parser.add_argument("--timeout", type=float, default=240)
    args = parser.parse_args()

    server = subprocess.Popen([sys.executable, args.serve, "--port", "0", "--root", args.root],
                              stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().strip()
        if not url.startswith("http://127.0.0.1:"):
            sys.exit(f"page_test: serve-web did not start: {url!r}")
        with tempfile.TemporaryDirectory() as profile:
            first = play(args.chromium, f"{url}index.html?{args.query}", profile, args.timeout)
            won = {index for index, result, _ in first.rows if result == "won"}
            wanted = {int(level) for level in args.won.split(",")}
            if first.status != 0 or not wanted <= won:
                first.fail(f"the page's journey ended with {first.status} (won {sorted(won)}, not {sorted(wanted)})")
            print(f"page_test: the journey ?{args.query} played in the page ({len(first.console)} console lines, "
                  f"{first.coins} coins)")
            if args.figures:
                print(f"page_test: ?{args.query}: {first.seconds:.1f} s from the page's load to its end")
            if not args.reload:
                return
            again = play(args.chromium, f"{url}index.html?{args.reload}", profile, args.timeout)
            if again.status != 0 or not again.rows:
                again.fail(f"the reloaded page's journey ended with {again.status}")
            level, _, coins = again.rows[0]
            # The first level played after a reload is the one after the last played, and no
            # coin was paid before it (a skipped level pays none).
            if level != first.rows[-1][0] + 1 or again.rows[0][1] != "skipped" or coins != first.coins:
                again.fail(f"after the reload the journey began at level {level} ({again.rows[0][1]}) with "
                           f"{coins} coins, not at level {first.rows[-1][0] + 1} with {first.coins}")
            print(f"page_test: the reload went on at level {level} with the {coins} coins kept")
            if args.figures:
                print(f"page_test: ?{args.reload}: {again.seconds:.1f} s from the page's load to its end")
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
