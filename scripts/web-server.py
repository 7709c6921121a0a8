#!/usr/bin/env python3
"""A small static server for the browser build: 127.0.0.1 only, the right type
for .wasm, the site's compressed copies (NAME.br, NAME.gz) sent as such to
browsers that take them, and no caching of the page's own files by the
browser's HTTP cache (the service worker keeps the offline copy). Threads are
not used by the app, so no cross-origin isolation headers are needed."""
import argparse
import functools
import http.server
import os
import sys

# Best first.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The codings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or '').split(','):
        name, _, params = part.strip().partition(';')
        q = 1.0
        for p in params.split(';'):
            k, _, v = p.strip().partition('=')
            if k == 'q':
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.data': 'application/octet-stream',
        '.webmanifest': 'application/manifest+json',
    }

    def send_head(self):
        # The plain file decides what exists (its folder, its type); the
        # compressed copy beside it is only another way to send it.
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?', 1)[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        if os.path.isfile(path):
            offered = accepted(self.headers.get('Accept-Encoding'))
            for coding, ext in ENCODINGS:
                if coding in offered and os.path.isfile(path + ext):
                    return self._send_encoded(path, path + ext, coding)
        return super().send_head()

    def _send_encoded(self, path, packed, coding):
        try:
            f = open(packed, 'rb')
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', coding)
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        # Whether a copy came compressed depends on what the browser offered.
        self.send_header('Vary', 'Accept-Encoding')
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
