#!/usr/bin/env python3
"""Checks the bundled content: every message key the game looks up exists in every
string table an adventure can be played in, no adventure table repeats a global key,
and the content rules that the game does not guard itself hold.

Usage: scripts/check-content-keys.py [GameData folder]   (exit status 1 on errors)
"""
import datetime
import json
import os
import re
import sys

# Locales the app accepts (the LocaleInfos template): every adventure can be launched
# in each of them from the menu, so each needs a table.
ACCEPTED = ["English", "French", "German", "Dutch", "Russian", "Portuguese",
            "Brazilian", "Chinese", "ChineseT", "Polish"]

GLOBAL_KEYS = [
    "minute_lost", "minutes_lost", "countdown_reached_zero", "quit_game", "yes", "no",
    "need_4_digits", "number_empty", "hint_not_found", "machine_not_found",
    "special_machine", "dont_touch", "code_wrong", "score", "replay_sound", "take_card",
    "take_cards", "hint_number", "show_more_hint", "show_solution", "hidden_object",
    "nothing_to_report", "score_minute", "coming_soon", "privacy_link",
    "terms_of_use_link", "machine01_help",
]
# Keys whose text is formatted with one number.
FORMATTED = {"minutes_lost", "hint_not_found", "machine_not_found", "hint_number"}

CODE_TYPES = {"error": 0, "code": 1, "sound": 2, "flag": 3, "nflag": 4, "reset": 5,
              "extra": 6, "dial": 7, "penal": 8, "early": 9, "end": 10, "event": 11,
              "resource": 12, "plan": 12}
EVENT_TYPES = {"normal": 0, "sound": 1, "resource": 2, "end": 3}
MUSIC_TYPES = {"loop": 0, "temporary": 1, "final": 2}
HIDDEN_MODES = {"manual": 0, "auto": 1, "userdefined": 2}

MUSIC = {"menu_theme", "tuto_theme", "bruvane_theme", "bruvane_chase", "bruvane_finale",
         "talmor_theme", "ostravel_theme", "ostravel_tension", "vosk_theme", "ad0_victory",
         "Jupiter", "Mars_2", "Mercure", "QX_VOSK_Radio_1"}
SOUNDS = {"bruvane_radio", "bruvane_door", "bruvane_alarm", "bruvane_letter",
          "bruvane_clock", "talmor_gong", "talmor_wind", "tuto_hello", "ostravel_rockfall", "ostravel_knocks_1", "ostravel_knocks_2", "ostravel_knocks_3",
          "vosk_signal", "event_whistle", "step_1", "step_2", "step_3", "toggle", "key",
          "ping", "scrape_1", "scrape_2", "scrape_3", "bell", "click_1", "click_2", "beep",
          "chime", "xilo", "boom"} | MUSIC
# Bruvane's own sounds and music (scripts/sounds/Bruvane.py).
MUSIC |= {"bruvane_warehouse"}
SOUNDS |= {"bruvane_drawer", "bruvane_chimes", "bruvane_warehouse"}
FONTS = {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSansMono-Bold", "DejaVuSerif"}

# What the machine templates carry: card-hint buttons, and records or keys they read.
HINT_BUTTONS = {
    "Machine_Ostravel_3": 1, "Machine_Ostravel_65": 1, "Machine_Ostravel_81": 2, "Machine_Ostravel_99": 3,
    "Machine_Vosk_41": 2, "Machine_Vosk_53": 3, "Machine_Vosk_72": 2, "Machine_Vosk_95": 3,
    "Machine_Talmor_88": 3, "Machine_Talmor_92": 2, "Machine_Talmor_99": 1,
}
TEMPLATE_CODES = {"Machine_Ostravel_99": [1], "Machine_Vosk_41": [1],
                  "Machine_Talmor_99": [202, 604, 802]}
TEMPLATE_MACHINES = {"Machine_Talmor_99": [92]}
TEMPLATE_KEYS = {
    "Machine_Vosk_95": ["machine_95_speech", "machine_95_wrong_1", "machine_95_wrong_2"],
    "Machine_Talmor_99": ["machine_99_step_%d" % i for i in range(1, 6)],
}
GLOBAL_TEMPLATE_KEYS = {"Machine_Tuto_1": ["machine01_help"]}
# The Dial dialog template asks three questions.
DIAL_QUESTIONS = 3
# Event resources that carry localized texts.
RESOURCE_KEYS = {"Bruvane_Newspaper": ["event_5_headline"]}
# The validator template of the adventure "Talmor".
TALMOR_CODES0202 = [303, 604, 707, 710]
TALMOR_CODES3813 = [707, 802, 910]
CARD_BUTTONS = 6

errors = []
warnings = []


def err(msg):
    errors.append(msg)


def warn(msg):
    warnings.append(msg)


def no_duplicates(pairs):
    seen = {}
    for k, v in pairs:
        if k in seen:
            raise ValueError("duplicate member %r" % k)
        seen[k] = v
    return seen


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f, object_pairs_hook=no_duplicates)
    except (OSError, ValueError) as e:
        err("%s: %s" % (path, e))
        return None


def enum_value(value, table, where):
    if isinstance(value, int):
        return value
    text = str(value).strip().lower()
    if text.lstrip("-").isdigit():
        return int(text)
    if text not in table:
        err("%s: %r is not a member" % (where, value))
        return None
    return table[text]


def check_card_list(text, where, discard=False):
    if not text:
        return
    entries = text.split(",")
    if len(entries) > CARD_BUTTONS:
        err("%s: %d cards, the screen has %d buttons" % (where, len(entries), CARD_BUTTONS))
    for e in entries:
        if e == "" or e != e.strip():
            err("%s: entry %r is empty or has spaces" % (where, e))
            continue
        label = e[1:] if discard and len(e) >= 2 and e[0] in "BRJV" else e
        if not label.isdigit():
            err("%s: card label %r is not a card number" % (where, label))


def is_date_like(number):
    text = "%04d" % number
    a, b = int(text[:2]), int(text[2:])
    for day, month in ((a, b), (b, a)):
        if 1 <= month <= 12:
            try:
                datetime.date(2024, month, day)  # leap year: 29 February counts
                return True
            except ValueError:
                pass
    return False


def template_name(adv, m):
    return m.get("name") or "Machine_%s_%s" % (adv.get("ID", ""), m.get("number", 0))


def required_keys(adv):
    """Keys looked up for an adventure, as (key, locales or None for all)."""
    keys = {"title": None}
    number = adv.get("number", -1)
    codes = adv.get("codes") or []
    by_number = {}
    for c in codes:
        by_number.setdefault(c.get("number", 0), []).append(c)
    for c in codes:
        n = c.get("number", 0)
        t = enum_value(c.get("type", "Code"), CODE_TYPES, "code %s type" % n)
        if t == 7:
            keys["code_%d_dial" % n] = None
        elif t == 9:
            keys["code_%d_early" % n] = None
        else:
            keys["code_%d" % n] = None
    if any(enum_value(c.get("type", "Code"), CODE_TYPES, "") == 7 for c in codes):
        for k in range(1, DIAL_QUESTIONS + 1):
            for part in ("question", "left", "right"):
                keys["bruvane_dialog_%d_%s" % (k, part)] = None
    if adv.get("ID") == "Talmor":
        keys["code_error"] = None
        if 202 in by_number and 403 in by_number:
            keys["code_403_early"] = None
        for n in set(TALMOR_CODES0202) & set(TALMOR_CODES3813):
            if n in by_number:
                keys["code_%d_early" % n] = None
    hints = adv.get("hints") or []
    for h in hints:
        n = h.get("number", 0)
        keys[("hint_%d_first" if h.get("hasMoreHint") else "hint_%d") % n] = None
    if number == 7 and any(h.get("number") == 111 for h in hints):
        keys["hint_111"] = None
    for a in adv.get("answers") or []:
        n = a.get("hintNumber", 0)
        keys["answer_hint_%d" % n] = None
        if a.get("code"):
            keys["answer_hint_%d_code" % n] = None
    for o in adv.get("hiddenObjects") or []:
        keys["hiddenObject_%d" % o.get("number", 0)] = None
    for m in adv.get("machines") or []:
        if m.get("message"):
            keys["machine_%d" % m.get("number", 0)] = None
        for k in TEMPLATE_KEYS.get(template_name(adv, m), []):
            keys[k] = None
    for e in adv.get("events") or []:
        if e.get("message"):
            keys["event_%d" % e.get("number", 0)] = None
        for k in RESOURCE_KEYS.get(e.get("resourceName", ""), []):
            keys[k] = None
    return keys


def check_adventure_rules(folder, adv):
    where = folder
    if adv.get("ID") != folder:
        err("%s: ID %r differs from its folder" % (where, adv.get("ID")))
    if not adv.get("totalTime"):
        err("%s: totalTime is not set (the score would lose a star)" % where)
    enum_value(adv.get("hiddenObjectMode", "Manual"), HIDDEN_MODES, where + " hiddenObjectMode")
    for f in ("fontName", "timerFontName"):
        if adv.get(f) and adv[f] not in FONTS:
            err("%s: %s %r is not a known font" % (where, f, adv[f]))
    if adv.get("musicFilename") and adv["musicFilename"] not in MUSIC:
        err("%s: music %r unknown" % (where, adv["musicFilename"]))
    if "scoreHints" in adv and not isinstance(adv["scoreHints"], list):
        err("%s: scoreHints must be a JSON array" % where)
    number = adv.get("number", -1)
    codes = adv.get("codes") or []
    by_number = {}
    for c in codes:
        by_number.setdefault(c.get("number", 0), []).append(c)
    types = {}
    for c in codes:
        n = c.get("number", 0)
        w = "%s code %s" % (where, n)
        t = enum_value(c.get("type", "Code"), CODE_TYPES, w + " type")
        types.setdefault(n, []).append(t)
        check_card_list(c.get("cardsToTake", ""), w + " cardsToTake")
        check_card_list(c.get("cardsToDiscard", ""), w + " cardsToDiscard", discard=True)
        for f in ("soundName", "musicName"):
            if c.get(f) and c[f] not in SOUNDS:
                err("%s: %s %r unknown" % (w, f, c[f]))
        if t == 11 and not any(e.get("number") == c.get("eventNumber") for e in adv.get("events") or []):
            err("%s: Event code names no event" % w)
        if number == 7 and n <= 9999 and n != 8471 and is_date_like(n):
            err("%s: reads as a date, which turns into 8471 on that day" % w)
    for n, ts in types.items():
        if ts[0] == 7 and ts[-1] == 7:
            err("%s code %s: a Dial code needs a last entry of another type" % (where, n))
    flags = [c for c in codes if c.get("extraNumber") == 1]
    if any(t in (3, 4) for ts in types.values() for t in ts) and len(flags) > 1:
        err("%s: several codes raise the flag (extraNumber 1)" % where)
    if number == 3 and 7567 in by_number:
        for v in (75671, 75672):
            if v not in by_number:
                err("%s: code 7567 needs its variant %d" % (where, v))
    if number == 7:
        for v in (8471,) + ((50491,) if 5049 in by_number else ()):
            if v not in by_number:
                err("%s: code %d is missing" % (where, v))
    if adv.get("ID") == "Talmor":
        for n in [202, 3813, 3873]:
            if n not in by_number:
                err("%s: the validator reads code %d" % (where, n))
    hints = {}
    for h in adv.get("hints") or []:
        hints.setdefault(h.get("number", 0), []).append(h)
    answers = {a.get("hintNumber", 0): a for a in adv.get("answers") or []}
    for n, hs in hints.items():
        if hs[0].get("hasMoreHint") and len(hs) < 2:
            err("%s hint %s: hasMoreHint without a second entry" % (where, n))
        if hs[0].get("hasSolution") and n not in answers:
            err("%s hint %s: hasSolution without an answer" % (where, n))
    for n, a in answers.items():
        check_card_list(a.get("cards", ""), "%s answer %s cards" % (where, n))
        if n not in hints:
            warn("%s: answer %s has no hint" % (where, n))
    for o in adv.get("hiddenObjects") or []:
        if not str(o.get("hintName", "")).startswith("o"):
            err("%s hidden object %s: hintName must begin with o" % (where, o.get("number")))
    machines = {m.get("number", 0): m for m in adv.get("machines") or []}
    for n, m in machines.items():
        w = "%s machine %s" % (where, n)
        name = template_name(adv, m)
        check_card_list(m.get("cardsToTake", ""), w + " cardsToTake")
        check_card_list(m.get("cardsToDiscard", ""), w + " cardsToDiscard", discard=True)
        buttons = HINT_BUTTONS.get(name, 0)
        if buttons:
            hs = hints.get(n)
            if not hs:
                err("%s: template %s has card-hint buttons but there is no hint %s" % (w, name, n))
            elif (buttons == 3 or (buttons == 2 and not hs[0].get("hasMoreHint"))) and n not in answers:
                err("%s: template %s needs an answer for hint %s" % (w, name, n))
        for c in TEMPLATE_CODES.get(name, []):
            if c not in by_number:
                err("%s: template %s reads code %d" % (w, name, c))
        for mm in TEMPLATE_MACHINES.get(name, []):
            if mm not in machines:
                err("%s: template %s reads machine %d" % (w, name, mm))
        if m.get("eventNumber") and m["eventNumber"] not in [e.get("number") for e in adv.get("events") or []]:
            err("%s: eventNumber names no event" % w)
    if number == 8 and 12 in machines:
        if not any(e.get("nextEvent") == -1 for e in adv.get("events") or []):
            err("%s: machine 12 stays locked: no event chain ends with nextEvent -1" % where)
    for e in adv.get("events") or []:
        w = "%s event %s" % (where, e.get("number"))
        enum_value(e.get("type", "Normal"), EVENT_TYPES, w + " type")
        enum_value(e.get("musicType", "Loop"), MUSIC_TYPES, w + " musicType")
        check_card_list(e.get("cardsToTake", ""), w + " cardsToTake")
        check_card_list(e.get("cardsToDiscard", ""), w + " cardsToDiscard", discard=True)
        for f in ("soundName", "musicName"):
            if e.get(f) and e[f] not in SOUNDS:
                err("%s: %s %r unknown" % (w, f, e[f]))


def sound_texts(adv):
    """Keys whose text is the name of a sound."""
    out = []
    for c in adv.get("codes") or []:
        if enum_value(c.get("type", "Code"), CODE_TYPES, "") == 2:
            out.append("code_%d" % c.get("number", 0))
    for e in adv.get("events") or []:
        if enum_value(e.get("type", "Normal"), EVENT_TYPES, "") == 1 and e.get("message"):
            out.append("event_%d" % e.get("number", 0))
    return out


def check_text(where, key, text):
    if not isinstance(text, str):
        err("%s: %s is not a string" % (where, key))
        return
    braces = re.findall(r"\{[^}]*\}", text)
    if key in FORMATTED:
        if braces != ["{0}"]:
            err("%s: %s must hold {0} once" % (where, key))
    elif braces or "{" in text or "}" in text:
        err("%s: %s holds braces, which the formatter would read" % (where, key))


def load_tables(base):
    tables = {}
    for loc in ACCEPTED:
        path = os.path.join(base, "Locale", loc, "locale.json")
        if not os.path.exists(path):
            err("%s: missing" % path)
            continue
        doc = load(path)
        if doc is None:
            continue
        if doc.get("language") != loc:
            err("%s: language %r differs from its folder" % (path, doc.get("language")))
        locs = doc.get("localizations")
        if not isinstance(locs, dict):
            err("%s: no localizations object" % path)
            continue
        tables[loc] = locs
    return tables


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "content", "GameData")
    root = os.path.normpath(root)
    global_tables = load_tables(root)
    all_global = set()
    for loc, t in global_tables.items():
        all_global |= set(t)
        for k in GLOBAL_KEYS:
            if k not in t:
                err("global %s: key %s missing" % (loc, k))
        for k, v in t.items():
            check_text("global " + loc, k, v)
    for loc, t in global_tables.items():
        for k in sorted(all_global - set(t)):
            err("global %s: key %s present in other locales" % (loc, k))

    catalogue = load(os.path.join(root, "Kavrin.json")) or {}
    folders = []
    for box in catalogue.get("boxes") or []:
        advs = box.get("adventures", [])
        if isinstance(advs, str):
            advs = advs.split(",") if advs else []
        for a in advs:
            if a not in folders:
                folders.append(a)
    if "Tuto" not in folders and os.path.isdir(os.path.join(root, "Tuto")):
        folders.insert(0, "Tuto")
    for entry in sorted(os.listdir(root)):
        if entry != "Locale" and os.path.isdir(os.path.join(root, entry)) and entry not in folders:
            folders.append(entry)

    for folder in folders:
        adv = load(os.path.join(root, folder, folder + ".json"))
        if adv is None:
            continue
        check_adventure_rules(folder, adv)
        keys = required_keys(adv)
        for m in adv.get("machines") or []:
            for k in GLOBAL_TEMPLATE_KEYS.get(template_name(adv, m), []):
                for loc, t in global_tables.items():
                    if k not in t:
                        err("global %s: key %s (read by %s) missing" % (loc, k, folder))
        tables = load_tables(os.path.join(root, folder))
        union = set()
        for t in tables.values():
            union |= set(t)
        for loc, t in tables.items():
            where = "%s %s" % (folder, loc)
            for k in keys:
                if k not in t:
                    err("%s: key %s missing" % (where, k))
            for k in sorted(set(t) & all_global):
                err("%s: key %s repeats a global key" % (where, k))
            # Card texts are read only by the deck printer, which falls back on English.
            for k in sorted(k for k in union - set(t) if not re.match(r"card_\d+_(title|text)$", k)):
                err("%s: key %s present in other locales" % (where, k))
            for k, v in t.items():
                check_text(where, k, v)
            for k in sound_texts(adv):
                if k in t and t[k] not in SOUNDS:
                    err("%s: %s must name a sound, not %r" % (where, k, t[k]))
            speech = t.get("machine_95_speech")
            if speech is not None:
                for phrase in [p for p in speech.lower().split("/") if p]:
                    if len(phrase) < 6:
                        err("%s: speech phrase %r is too short to match safely" % (where, phrase))
        print("%-9s %3d keys looked up, %d tables" % (folder, len(keys), len(tables)))

    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("error:", e)
    print("%d error(s), %d warning(s)" % (len(errors), len(warnings)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
