#!/usr/bin/env python3
"""Plays the journey in the web build's page in headless Chromium and checks its console.

Serves the build folder with scripts/serve-web on a free port of 127.0.0.1, opens
index.html?levels=0 and reads the page's console (Chromium's log on standard error) until the
page says how kiko ended: the test passes when it ended with status 0 after the table's row of
the level played.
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--serve", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--timeout", type=float, default=240)
    args = parser.parse_args()

    server = subprocess.Popen([sys.executable, args.serve, "--port", "0", "--root", args.root],
                              stdout=subprocess.PIPE, text=True)
    browser = None
    try:
        url = server.stdout.readline().strip()
        if not url.startswith("http://127.0.0.1:"):
            sys.exit(f"page_test: serve-web did not start: {url!r}")
        with tempfile.TemporaryDirectory() as profile:
            browser = subprocess.Popen(
                [args.chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                 "--enable-logging=stderr", "--v=0", f"--user-data-dir={profile}", url + "index.html?levels=0"],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, start_new_session=True)
            # Chromium's log is read on a thread, so that a page that falls silent still times out.
            lines = queue.Queue()
            threading.Thread(target=lambda: [lines.put(line) for line in browser.stderr], daemon=True).start()
            deadline = time.monotonic() + args.timeout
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
            played = any(re.match(r"\s+0\s+Level1\s+won\b", text) for text in console)
            if status != 0 or not played:
                print("\n".join(console[-40:]))
                sys.exit(f"page_test: the page's journey ended with {status} (level 0 won: {played})")
            print(f"page_test: the journey played in the page ({len(console)} console lines)")
    finally:
        if browser and browser.poll() is None:
            os.killpg(browser.pid, signal.SIGTERM)
            browser.wait()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
