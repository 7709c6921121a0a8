#!/usr/bin/env python3
"""A small static server for the browser build: 127.0.0.1 only, the right type
for .wasm, and no caching of the page's own files by the browser's HTTP cache
(the service worker keeps the offline copy). Threads are not used by the app,
so no cross-origin isolation headers are needed."""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.data': 'application/octet-stream',
        '.webmanifest': 'application/manifest+json',
    }

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        super().end_headers()

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that stops a download it no longer needs is not an error.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--dir', required=True)
    ap.add_argument('--port', type=int, default=8080)
    ap.add_argument('--quiet', action='store_true')
    a = ap.parse_args()
    handler = functools.partial(Handler, directory=a.dir)
    server = Server(('127.0.0.1', a.port), handler)
    server.verbose = not a.quiet
    print('serving %s on http://127.0.0.1:%d/' % (a.dir, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
