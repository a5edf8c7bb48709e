#!/usr/bin/env python3
"""WebRequest through the page's fetch in headless Chromium: each way a request ends.

Serves fetch_check (the program, with a page of its own) on a free port of 127.0.0.1 with the
cross-origin isolation headers its threads need, beside the answers it asks for: a body, an HTTP
error, an answer too slow for the timeout, a body over the limit (kept, and not kept). Reads
the page's console and checks each request's line against what the desktop's WebRequest gives.
"""
import argparse
import functools
import http.server
import os
import re
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_test  # noqa: E402  (its Chromium runner)

BIG = 2 * 1024 * 1024
LIMIT = 1024 * 1024
PAGE = """<!doctype html><meta charset="utf-8"><script>
var Module = {
  arguments: new URLSearchParams(location.search).getAll("a"),
  print(line) { console.log(line); },
  printErr(line) { console.log(line); },
  onExit(code) { console.log("kiko: exit " + code); },
};
</script><script src="fetch_check.js"></script>"""


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def answer(self, status, body=b"", delay=0):
        time.sleep(delay)
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page stopped reading, as it should

    def do_GET(self):
        path = urllib.parse.urlparse(self.path).path
        if path == "/page.html":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.end_headers()
            self.wfile.write(PAGE.encode())
        elif path == "/hello":
            self.answer(200, b"hello")
        elif path == "/broken":
            self.answer(500, b"it broke")
        elif path == "/slow":
            self.answer(200, b"late", delay=4)
        elif path == "/big":
            self.answer(200, b"x" * BIG)
        else:
            super().do_GET()

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--page", required=True, help="fetch_check.js, with its .wasm and .worker.js beside")
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Handler, directory=os.path.dirname(os.path.abspath(args.page))))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    origin = f"http://127.0.0.1:{server.server_address[1]}"
    # (URL, timeout, body limit, keep body) and the line it must print.
    cases = [
        ((f"{origin}/hello", 0, LIMIT, 1), r"Success 200 5 $"),
        ((f"{origin}/broken", 0, LIMIT, 1), r"ProtocolError 500 8 HTTP 500 Internal Server Error$"),
        ((f"{origin}/slow", 1, LIMIT, 1), r"ConnectionError 0 0 the transfer took longer than 1 s$"),
        ((f"{origin}/big", 0, LIMIT, 1), rf"DataProcessingError 200 0 the response body is longer than {LIMIT} bytes$"),
        ((f"{origin}/big", 0, LIMIT, 0), r"Success 200 0 $"),
        (("file:///etc/passwd", 0, LIMIT, 1), r"ConnectionError 0 0 only http and https addresses are fetched$"),
        ((f"{origin}/slow", 0, LIMIT, 1), r"Success 200 4 $"),  # sent again below and disposed of at once
        (("cancel", 0, LIMIT, 1), None),
    ]
    query = urllib.parse.urlencode([("a", str(value)) for request, _ in cases for value in request])
    try:
        with tempfile.TemporaryDirectory() as profile:
            journey = page_test.play(args.chromium, f"{origin}/page.html?{query}", profile, args.timeout)
    finally:
        server.shutdown()
    lines = [line for line in journey.console if line.startswith(("fetch ", "cancel:"))]
    if journey.status != 0 or len(lines) != len(cases):
        journey.fail(f"fetch_check ended with {journey.status} after {len(lines)} of {len(cases)} lines")
    for (request, expected), line in zip(cases, lines):
        if expected and not re.search(expected, line):
            journey.fail(f"{request[0]}: {line!r} does not end as {expected!r}")
    if lines[-1] != "cancel: nothing delivered":
        journey.fail(f"a disposed request still delivered: {lines[-1]!r}")
    print(f"fetch_test: {len(lines)} requests ended as on the desktop")


if __name__ == "__main__":
    main()
