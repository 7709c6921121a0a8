#!/usr/bin/python3
"""Fails on a co_yield or co_await statement that g++ 12 is known to compile
wrongly: one holding a capturing lambda (its captures are destroyed twice) or
a ?: choosing between two objects (the chosen temporary is freed twice). Such
a statement is written as a named value first, then `co_yield std::move(x);`.
Usage: check-coroutines.py SOURCE_ROOT"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
lambda_re = re.compile(r'\[[^\]\[]+\]\s*\(')          # [x](...) with captures
choice_re = re.compile(r'\?[^:;]*\b[A-Z]\w*\s*[({][^:;]*:\s*[A-Z]\w*\s*[({]')  # c ? T(a) : U(b)
bad = []
for path in sorted(list(root.glob('src/**/*.cpp')) + list(root.glob('tools/**/*.cpp'))):
    text = path.read_text(encoding='utf-8', errors='replace')
    # Comments out, line breaks kept so line numbers stay right.
    text = re.sub(r'/\*.*?\*/', lambda c: '\n' * c.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    for m in re.finditer(r'\bco_(yield|await)\b', text):
        end = text.find(';', m.end())
        statement = ' '.join(text[m.start():end].split())
        if lambda_re.search(statement) or choice_re.search(statement):
            line = text.count('\n', 0, m.start()) + 1
            bad.append(f'{path.relative_to(root)}:{line}: {statement[:120]}')
for b in bad:
    print(b)
if bad:
    print(f'{len(bad)} co_yield/co_await statement(s) that g++ 12 miscompiles: name the value first')
    sys.exit(1)
