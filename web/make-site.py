#!/usr/bin/env python3
"""Lays out the browser build's site: the program, its page, the packed
content and resources, the speech model packed apart (loaded after the first
screen), the icons, and a service worker that lists what to cache."""
import argparse
import fnmatch
import hashlib
import json
import os
import shutil
import subprocess
import sys

from PIL import Image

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


def icon(source, path, size):
    # The app's own icon, the one the desktop package installs.
    with Image.open(os.path.join(source, 'packaging', 'linux', 'icons', 'kavrin-512.png')) as img:
        img.convert('RGBA').resize((size, size), Image.LANCZOS).save(path)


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
    for f in ('index.html', 'app.js', 'manifest.webmanifest'):
        shutil.copy(os.path.join(web, f), out)
    icon(a.source, os.path.join(out, 'icon-192.png'), 192)
    icon(a.source, os.path.join(out, 'icon-512.png'), 512)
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
    # The offline copy holds everything (it is made after the first screen).
    core = ['./'] + sorted(f for f in os.listdir(out) if f != 'sw.js')
    h = hashlib.sha256()
    for f in sorted(os.listdir(out)):
        with open(os.path.join(out, f), 'rb') as fp:
            h.update(f.encode() + b'\0' + fp.read())
    with open(os.path.join(web, 'sw.js.in'), encoding='utf-8') as f:
        sw = f.read()
    sw = sw.replace('@VERSION@', h.hexdigest()[:16]).replace('@CORE@', json.dumps(core))
    with open(os.path.join(out, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(sw)


if __name__ == '__main__':
    main()
