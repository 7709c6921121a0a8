#!/usr/bin/env python3
"""Lays out the browser build's site: the program, its page, the packed
content and resources, the speech model packed apart (loaded after the first
screen), the icons, a service worker that lists what to cache, and beside
every file that shrinks a Brotli and a gzip copy for servers to send as is."""
import argparse
import fnmatch
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

from PIL import Image

try:
    import brotli  # Debian's python3-brotli
except ImportError:
    brotli = None

PACKAGER = '/usr/share/emscripten/tools/file_packager.py'
SPEECH_MODEL = '/usr/share/pocketsphinx/model/en-us'


# Faces only some languages need: packed apart, fetched after the first screen
# (or before the start when the stored language needs them).
LATER_FONTS = '*NotoSansCJK*'
# The printable decks are for the printer, never read by the app.
DECKS = ['*/Deck', '*/Deck/*']
# The adventures' own music and story sounds: the menu plays none of them.
LATER_SOUNDS = ['bruvane_*', 'ostravel_*', 'talmor_*', 'vosk_*', 'tuto_*', 'QX_*', 'Jupiter*', 'Mars*',
                'Mercure*', 'ad0_*']


def pack(out_dir, name, mounts, exclude=()):
    args = [sys.executable, PACKAGER, os.path.join(out_dir, name + '.data'), '--preload']
    args += ['%s@%s' % (src, dst) for src, dst in mounts]
    if exclude:
        args += ['--exclude'] + list(exclude)
    args += ['--js-output=' + os.path.join(out_dir, name + '.js'), '--no-node']
    # The packager names the data file by the path it was given; the page
    # asks for it beside itself.
    subprocess.run(args, check=True, cwd=out_dir, stdout=subprocess.DEVNULL)
    js_path = os.path.join(out_dir, name + '.js')
    with open(js_path, encoding='utf-8') as f:
        js = f.read()
    js = js.replace(os.path.join(out_dir, name + '.data'), name + '.data')
    with open(js_path, 'w', encoding='utf-8') as f:
        f.write(js)


def app_icon(source):
    # The app's own icon, the one the desktop package installs.
    with Image.open(os.path.join(source, 'packaging', 'linux', 'icons', 'kavrin-512.png')) as img:
        return img.convert('RGBA')


def icon(source, path, size):
    app_icon(source).resize((size, size), Image.LANCZOS).save(path)


def maskable_icon(source, path, size):
    """The icon for launchers that cut their own shape (a circle, a squircle):
    no transparent corners, the tile's own shading out to the edges, and the
    ring and card well inside the middle 80 % circle that every such shape
    keeps."""
    img = app_icon(source)
    w, h = img.size
    scale = 0.88  # the ring's outer edge: 0.38 of the width from the middle, scaled to 0.33
    inner = img.resize((round(w * scale), round(h * scale)), Image.LANCZOS)
    x0, y0 = (w - inner.width) // 2, (h - inner.height) // 2
    # The tile's shading row by row, read just inside its left edge (left of
    # the ring), held at the rows where its rounded corners begin.
    box = inner.getbbox() or (0, 0, inner.width, inner.height)
    edge = box[0] + round(inner.width * 0.03)
    corner = round(inner.height * 0.14)
    tile = Image.new('RGBA', (w, h))
    for y in range(h):
        yy = min(max(y - y0, box[1] + corner), box[3] - 1 - corner)
        tile.paste(inner.getpixel((edge, yy))[:3] + (255,), (0, y, w, y + 1))
    tile.alpha_composite(inner, (x0, y0))
    tile.convert('RGB').resize((size, size), Image.LANCZOS).save(path)


# Files that compress: the program, its scripts, the packed files, the page.
COMPRESSIBLE = ('.js', '.wasm', '.data', '.html', '.webmanifest', '.json', '.css', '.svg', '.txt')


def precompress(out):
    """Writes NAME.br and NAME.gz beside each file they make smaller by at
    least 5 % (the sounds are packed already: their packs barely shrink)."""
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name)
        if not name.endswith(COMPRESSIBLE) or not os.path.isfile(path):
            continue
        with open(path, 'rb') as f:
            data = f.read()
        variants = {'.gz': gzip.compress(data, 9, mtime=0)}
        if brotli:
            variants['.br'] = brotli.compress(data, quality=11)
        for ext, packed in variants.items():
            if len(packed) < 0.95 * len(data):
                with open(path + ext, 'wb') as f:
                    f.write(packed)


def site_facts(source, out):
    """What the page needs before the program runs: the unpacked size of each
    file it loads itself (for its progress bar) and its loading notes in
    every language of the app."""
    sizes = {f: os.path.getsize(os.path.join(out, f)) for f in ('kavrin.wasm', 'core.data', 'media.data')
             if os.path.exists(os.path.join(out, f))}
    texts = {}
    locales = os.path.join(source, 'assets', 'content', 'GameData', 'Locale')
    for locale in sorted(os.listdir(locales)):
        try:
            with open(os.path.join(locales, locale, 'locale.json'), encoding='utf-8') as f:
                table = json.load(f)
        except (OSError, ValueError) as e:
            print('make-site: %s: %s' % (locale, e), file=sys.stderr)
            continue
        strings = table.get('localizations', {}) if isinstance(table, dict) else {}
        notes = {k: strings[k] for k in ('ui_loading', 'ui_loading_adventures') if isinstance(strings.get(k), str)}
        if notes:
            texts[locale] = notes
    return {'sizes': sizes, 'texts': texts}


def write_app_js(web, out, facts):
    with open(os.path.join(web, 'app.js'), encoding='utf-8') as f:
        js = f.read()
    js, n = re.subn(r'/\*@SITE@\*/.*?/\*@END@\*/', lambda _: json.dumps(facts, ensure_ascii=False), js, flags=re.S)
    if n != 1:
        sys.exit('make-site: app.js has no /*@SITE@*/ ... /*@END@*/ to fill in')
    with open(os.path.join(out, 'app.js'), 'w', encoding='utf-8') as f:
        f.write(js)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--source', required=True)
    ap.add_argument('--program', required=True, help='folder with kavrin.js and kavrin.wasm')
    ap.add_argument('--out', required=True)
    a = ap.parse_args()
    out = a.out
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    web = os.path.join(a.source, 'web')
    for f in ('kavrin.js', 'kavrin.wasm'):
        shutil.copy(os.path.join(a.program, f), out)
    for f in ('index.html', 'manifest.webmanifest', '.htaccess'):
        shutil.copy(os.path.join(web, f), out)
    icon(a.source, os.path.join(out, 'icon-192.png'), 192)
    icon(a.source, os.path.join(out, 'icon-512.png'), 512)
    maskable_icon(a.source, os.path.join(out, 'icon-maskable-192.png'), 192)
    maskable_icon(a.source, os.path.join(out, 'icon-maskable-512.png'), 512)
    assets = os.path.join(a.source, 'assets')
    pack(out, 'core', [(os.path.join(assets, 'content'), '/assets/content'),
                       (os.path.join(assets, 'resources'), '/assets/resources')],
         exclude=[LATER_FONTS] + DECKS + ['*/Sounds/' + p for p in LATER_SOUNDS])
    sounds_dir = os.path.join(assets, 'resources', 'Sounds')
    media = [f for f in sorted(os.listdir(sounds_dir)) if any(fnmatch.fnmatch(f, p) for p in LATER_SOUNDS)]
    pack(out, 'media', [(os.path.join(sounds_dir, f), '/assets/resources/Sounds/' + f) for f in media])
    fonts_dir = os.path.join(assets, 'resources', 'Fonts')
    later = [f for f in sorted(os.listdir(fonts_dir)) if fnmatch.fnmatch(f, LATER_FONTS) and not f.endswith('.txt')]
    if later:
        pack(out, 'fonts', [(os.path.join(fonts_dir, f), '/assets/resources/Fonts/' + f) for f in later])
    else:
        with open(os.path.join(out, 'fonts.js'), 'w') as f:
            f.write('// no face is loaded later in this build\n')
    # The recogniser reads its model where the desktop finds it; without the
    # model the speaking machine offers its touch answers.
    mounts = []
    if os.path.isdir(os.path.join(SPEECH_MODEL, 'en-us')):
        mounts.append((os.path.join(SPEECH_MODEL, 'en-us'), SPEECH_MODEL + '/en-us'))
        mounts.append((os.path.join(SPEECH_MODEL, 'cmudict-en-us.dict'), SPEECH_MODEL + '/cmudict-en-us.dict'))
        pack(out, 'speech', mounts)
    else:
        with open(os.path.join(out, 'speech.js'), 'w') as f:
            f.write('// no speech model was installed when this site was built\n')
    write_app_js(web, out, site_facts(a.source, out))
    # The offline copy holds everything (it is made after the first screen);
    # the compressed copies are the same files as a server sends them.
    core = ['./'] + sorted(f for f in os.listdir(out) if f != 'sw.js' and not f.startswith('.'))
    h = hashlib.sha256()
    for f in sorted(os.listdir(out)):
        with open(os.path.join(out, f), 'rb') as fp:
            h.update(f.encode() + b'\0' + fp.read())
    with open(os.path.join(web, 'sw.js.in'), encoding='utf-8') as f:
        sw = f.read()
    sw = sw.replace('@VERSION@', h.hexdigest()[:16]).replace('@CORE@', json.dumps(core))
    with open(os.path.join(out, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(sw)
    precompress(out)


if __name__ == '__main__':
    main()
