#!/usr/bin/env python3
"""Extracts the factory catalogue's facts from its text into the test data of tests/factory/data/.

Run by hand: scripts/extract_factory_facts.py CATALOGUE.md [OUT_DIR]

Writes factory_facts.json: the roster of all 240 presets, the tag vocabularies of every category, the
level trims the text gives, the presets given in full of the categories built so far expanded into their
expected value lists and descriptive blocks, and the category facts added by hand (each with the exact
phrase it rests on, which must occur in the text). Stops with a message on any disagreement.
"""

import json
import re
import struct
import sys
from collections import Counter
from pathlib import Path

CATEGORIES = [
    ("Classic Bass", "CB", 30, "4.108"),
    ("Modern Bass", "MB", 25, "4.109"),
    ("Analog Leads", "AL", 30, "4.110"),
    ("Classic Leads", "CL", 25, "4.111"),
    ("Pads", "PD", 35, "4.112"),
    ("Plucks", "PL", 20, "4.113"),
    ("Keys", "KY", 20, "4.114"),
    ("Sequences", "SQ", 20, "4.115"),
    ("FX & Sound Design", "FX", 15, "4.116"),
    ("Experimental", "EX", 20, "4.117"),
]
BUILT = ["CB", "MB", "AL", "PD"]


def fail(message):
    sys.exit("extract_factory_facts: " + message)


def sections(text):
    """Part number -> its text."""
    parts = {}
    matches = list(re.finditer(r"^# Part (\d+\.\d+):.*$", text, re.M))
    for i, m in enumerate(matches):
        end = matches[i + 1].start() if i + 1 < len(matches) else len(text)
        parts[m.group(1)] = text[m.start():end]
    return parts


# ---------------------------------------------------------------------------------------------------------
# Roster

def read_roster(parts):
    roster = []
    for name, code, count, part in CATEGORIES:
        body = parts[part]
        rows = re.findall(r'^\d+\. "([A-Z]{2})-(\d{2})" "([^"]+)", "([^"]+)"$', body, re.M)
        rows += re.findall(r'^\| ([A-Z]{2})-(\d{2}) \| "([^"]+)" \| "([^"]+)" \|$', body, re.M)
        if len(rows) != count:
            fail(f"{code}: {len(rows)} roster rows, expected {count}")
        for i, (c, number, preset, sub) in enumerate(rows):
            if c != code or int(number) != i + 1:
                fail(f"{code}: roster row {i + 1} reads {c}-{number}")
            roster.append({"id": f"{c}-{number}", "category": name, "name": preset, "subcategory": sub})
    ids = [r["id"] for r in roster]
    names = [r["name"] for r in roster]
    if len(roster) != 240 or len(set(ids)) != 240 or len(set(names)) != 240:
        fail("the roster must hold 240 rows with unique IDs and names")
    return roster


# ---------------------------------------------------------------------------------------------------------
# Vocabularies

TOKEN = re.compile(
    r'"([^"]+)"(?:\s*\((\d+)\)|\s+(\d+)\b)?'
    r"|(\d+) each:?|\b(\d+):"
    r"|([Oo]nce each|[Tt]wice each|[Tt]hree times each)")
WORD_COUNTS = {"once": 1, "twice": 2, "three": 3}


def vocabulary_block(body, labels):
    """The text of the first list item whose label is one of labels, with its indented sub-items."""
    lines = body.split("\n")
    for i, line in enumerate(lines):
        m = re.match(r"^- (" + "|".join(labels) + r")\b(.*)$", line)
        if not m:
            continue
        head = m.group(2)
        block = [head]
        for follow in lines[i + 1:]:
            if follow.startswith("  - "):
                block.append(follow[4:])
            else:
                break
        if '"' not in " ".join(block):
            continue
        return head, " ; ".join(block)
    return None, None


def parse_tags(head, block):
    colon = block.index(":")
    text = block[colon + 1:]
    counts = Counter()
    pending = []
    group = None
    for m in TOKEN.finditer(text):
        tag, paren, plain, each, colon_count, word = m.groups()
        if tag is not None:
            n = paren or plain
            if n is not None:
                counts[tag] += int(n)
            elif group is not None:
                counts[tag] += group
            else:
                pending.append(tag)
            continue
        n = int(each or colon_count) if (each or colon_count) else WORD_COUNTS[word.split()[0].lower()]
        if pending:
            for t in pending:
                counts[t] += n
            pending = []
        else:
            group = n
    if pending:
        fail("tags without a count: " + ", ".join(pending))
    stated_distinct = stated_uses = None
    for pattern, d, u in ((r"\((\d+) distinct, (\d+) uses\)", 1, 2), (r"(\d+) uses of (\d+) tags", 2, 1),
                          (r"\((\d+) texts, (\d+) uses\)", 1, 2)):
        m = re.search(pattern, head)
        if m:
            stated_distinct, stated_uses = int(m.group(d)), int(m.group(u))
    m = re.match(r"^\w*\s*\((\d+)\):", head.strip()) or re.match(r"^\s*\((\d+)\):", head)
    if stated_distinct is None and m:
        stated_distinct = int(m.group(1))
    return counts, stated_distinct, stated_uses


def read_vocabularies(parts):
    vocab = {}
    total_genres = total_character = 0
    for name, code, count, part in CATEGORIES:
        entry = {}
        for kind, labels in (("genres", ["Genre tags", "Genres"]), ("character", ["Character tags", "Character"])):
            head, block = vocabulary_block(parts[part], labels)
            if block is None:
                fail(f"{code}: no {kind} vocabulary")
            counts, distinct, uses = parse_tags(head, block)
            if sum(counts.values()) != 3 * count:
                fail(f"{code} {kind}: {sum(counts.values())} uses, expected {3 * count}")
            if uses is not None and uses != sum(counts.values()):
                fail(f"{code} {kind}: stated {uses} uses, counted {sum(counts.values())}")
            if distinct is not None and distinct != len(counts):
                fail(f"{code} {kind}: stated {distinct} distinct, counted {len(counts)}")
            entry[kind] = dict(sorted(counts.items()))
        vocab[code] = entry
        total_genres += sum(entry["genres"].values())
        total_character += sum(entry["character"].values())
    if total_genres != 720 or total_character != 720:
        fail(f"{total_genres} genre and {total_character} character uses, expected 720 each")
    if len(vocab["CB"]["genres"]) != 49 or sum(vocab["CB"]["genres"].values()) != 90:
        fail("Classic Bass genres must be 49 distinct, 90 uses")
    return vocab


def read_range_and_macro_names(parts):
    """The range texts and macro names of the built categories, by hand-checked patterns."""
    out = {}
    cb = parts["4.108"]
    ranges = Counter({m.group(1): int(m.group(2)) for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" (\d+)', vocabulary_block(cb, ["Range texts"])[1])})
    _, block = vocabulary_block(cb, ["Macro names"])
    macros = Counter()
    for m in re.finditer(r'"([^"]+)" (\d+)', block):
        macros[m.group(1)] += int(m.group(2))
    once = block[block.index("Once each:"):]
    for m in re.finditer(r'"([^"]+)"', once):
        macros[m.group(1)] += 1
    if sum(ranges.values()) != 30 or sum(macros.values()) != 61 or len(macros) != 37:
        fail("Classic Bass ranges or macro names do not add up")
    out["CB"] = {"ranges": dict(ranges), "macroNames": dict(macros)}

    mb = parts["4.109"]
    _, block = vocabulary_block(mb, ["Range texts"])
    ranges = Counter({m.group(1): int(m.group(2)) for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" (\d+)', block)})
    _, block = vocabulary_block(mb, ["Macro names"])
    macros = Counter()
    head, rest = block.split("; once each", 1)
    for m in re.finditer(r'"([^"]+)" (\d+)', head):
        macros[m.group(1)] += int(m.group(2))
    for m in re.finditer(r'"([^"]+)"', rest):
        macros[m.group(1)] += 1
    if sum(ranges.values()) != 25 or sum(macros.values()) != 48 or len(macros) != 31:
        fail("Modern Bass ranges or macro names do not add up")
    out["MB"] = {"ranges": dict(ranges), "macroNames": dict(macros)}

    al = parts["4.110"]
    _, block = vocabulary_block(al, ["Range texts"])
    ranges = Counter({m.group(1): int(m.group(2)) for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" (\d+)', block)})
    _, block = vocabulary_block(al, ["Macro names"])
    macros = Counter()
    counted = block[block.index('"Brightness" 21'):block.index("Once each:")]
    for m in re.finditer(r'"([^"]+)" (\d+)', counted):
        macros[m.group(1)] += int(m.group(2))
    for m in re.finditer(r'"([^"]+)"', block[block.index("Once each:"):]):
        macros[m.group(1)] += 1
    if sum(ranges.values()) != 30 or sum(macros.values()) != 60 or len(macros) != 35:
        fail("Analog Leads ranges or macro names do not add up")
    out["AL"] = {"ranges": dict(ranges), "macroNames": dict(macros)}

    pd = parts["4.112"]
    _, block = vocabulary_block(pd, ["Ranges"])
    ranges = Counter({m.group(1): int(m.group(2)) for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" (\d+)', block)})
    _, block = vocabulary_block(pd, ["Macro names"])
    macros = Counter()
    for m in re.finditer(r'"([^"]+)" (\d+)', block[:block.index("; once each")]):
        macros[m.group(1)] += int(m.group(2))
    for m in re.finditer(r'"([^"]+)"', block[block.index("; once each"):block.index(". Every macro")]):
        macros[m.group(1)] += 1
    if sum(ranges.values()) != 35 or sum(macros.values()) != 71 or len(macros) != 40:
        fail("Pads ranges or macro names do not add up")
    out["PD"] = {"ranges": dict(ranges), "macroNames": dict(macros)}
    return out


# ---------------------------------------------------------------------------------------------------------
# Level trims

def read_trims(parts, roster):
    ids = {r["id"] for r in roster}
    given = {}

    def add(preset, value, where):
        if preset not in ids:
            fail(f"trim for unknown preset {preset} ({where})")
        if preset in given and abs(given[preset] - value) > 1e-9:
            fail(f"{preset}: trims {given[preset]} and {value} disagree ({where})")
        given[preset] = value

    catalogue = parts["4.107"]
    extremes = {}
    for m in re.finditer(r"^\| ([A-Z]{2}) \| (\d+) \| (-?\d+\.\d\d) \(([^)]+)\) \| (-?\d+\.\d\d) \(([^)]+)\) \| (-?\d+\.\d\d) \|$",
                         catalogue, re.M):
        code, rows, low, low_ids, high, high_ids, mean = m.groups()
        for p in low_ids.split(", "):
            add(p, float(low), "table")
        for p in high_ids.split(", "):
            add(p, float(high), "table")
        extremes[code] = {"rows": int(rows), "lowest": float(low), "highest": float(high), "mean": float(mean),
                          "lowestIds": low_ids.split(", "), "highestIds": high_ids.split(", ")}
    if len(extremes) != 10:
        fail("the trim table must have ten category rows")
    further = re.search(r"^Further rows: (.*)\. No value is 0\.$", catalogue, re.M).group(1)
    for item in further.split(", "):
        p, v = item.split(" ")
        add(p, float(v), "further rows")
    for _, code, _, part in CATEGORIES:
        line = re.search(r"^Level trims of the presets given in full.*$", parts[part], re.M).group(0)
        for p, v in re.findall(r'"([A-Z]{2}-\d\d)" (-?\d+\.\d\d) dB', line):
            add(p, float(v), part)
    if len(given) != 50:
        fail(f"{len(given)} given trims, expected 50")
    if any(v == 0 for v in given.values()):
        fail("a given trim is 0")
    return {"given": dict(sorted(given.items())), "categories": extremes}


# ---------------------------------------------------------------------------------------------------------
# Presets given in full

SIGNATURES = {
    "oscillator": ["index", "wave", "footage", "coarse", "fine", "mix", "pw", "pan"],
    "digitalOscillator": ["wave", "footage", "fine", "mix", "phase"],
    "unison": ["voices", "detune", "spread"],
    "filter": ["mode", "cutoff", "reso", "envAmount", "keytrack", "drive"],
    "ampEnvelope": ["attack", "decay", "sustain", "release"],
    "filterEnvelope": ["attack", "decay", "sustain", "release", "amount"],
    "modEnvelope3": ["attack", "decay", "sustain", "release", "dest", "amount"],
    "modEnvelope4": ["attack", "decay", "sustain", "release", "dest", "amount"],
    "lfo": ["index", "shape", "rate", "dest", "amount", "global", "fade"],
    "syncedLfo": ["index", "shape", "division", "dest", "amount"],
    "modulation": ["source", "dest", "amount", "via"],
    "macro": ["number", "name", "dest", "amount", "value"],
    "macroAlso": ["dest", "amount"],
    "poly": ["voices"],
    "mono": ["glide", "legatoGlide"],
    "legato": ["glide"],
    "analogDna": ["drift", "spread", "warmth"],
    "drive": ["amount", "tone", "mix"],
    "distortion": ["type", "amount", "tone", "mix"],
    "eq": ["low", "midFreq", "mid", "high"],
    "chorus": ["rate", "depth", "mix"],
    "phaser": ["rate", "depth", "feedback", "mix"],
    "flanger": ["rate", "depth", "feedback", "mix"],
    "syncedDelay": ["division", "feedback", "mix", "tone", "pingpong"],
    "reverb": ["size", "damping", "mix", "width"],
    "width": ["amount"],
    "matrixSlot2": ["dest", "amount"],
    "wavetable": ["table", "position", "mix", "footage", "posEnv", "fine"],
    "set": ["id", "value"],
    "synthesis": ["text"],
    "sequence": ["steps", "rate", "swing"],
    "arpeggiator": ["pattern", "rate", "octaves", "gate", "swing"],
    "finish": ["category", "code", "number"],
}


def split_top(text, sep):
    out, depth, quoted, current = [], 0, False, ""
    i = 0
    while i < len(text):
        ch = text[i]
        if ch == '"':
            quoted = not quoted
        elif not quoted and ch == "(":
            depth += 1
        elif not quoted and ch == ")":
            depth -= 1
        if not quoted and depth == 0 and text.startswith(sep, i):
            out.append(current)
            current = ""
            i += len(sep)
            continue
        current += ch
        i += 1
    out.append(current)
    return [s.strip() for s in out if s.strip()]


def strip_glosses(text):
    out, quoted, depth = "", False, 0
    for ch in text:
        if ch == '"':
            quoted = not quoted
        if not quoted and ch == "(":
            depth += 1
            continue
        if not quoted and ch == ")":
            depth -= 1
            continue
        if depth == 0:
            out += ch
    return re.sub(r"\s+", " ", out).strip()


def value_of(text):
    try:
        return read_value(text)
    except ValueError:
        fail(f"cannot read the value '{text}'")


def read_value(text):
    text = text.strip()
    text = re.sub(r"^(-?[\d.]+)\s*:.*$", r"\1", text)  # a number followed by a comment
    if text.startswith('"'):
        return text.strip('"')
    if text in ("true", "false"):
        return text == "true"
    return float(text)


def quoted_list(text):
    return re.findall(r'"([^"]+)"', text)


ALIASES = {"pulse width": "pw", "resonance": "reso", "envelope amount": "envAmount", "key tracking": "keytrack",
           "destination": "dest", "legato glide": "legatoGlide", "ping-pong": "pingpong", "position envelope": "posEnv",
           "mode Global": "global true", "mode Poly": "global false"}
HEADINGS = re.compile(r'^(?:Preset "([A-Z]{2}-\d\d)".*|([A-Z]{2}-\d\d),? (?:"[^"]+")?.*:)$', re.M)

# Step records the text gives in prose rather than as a table.
HAND_STEPS = {
    "FX-15": ([{"pitch": 0, "velocity": 127 if i in (0, 8) else (90 if i in (2, 10) else 0),
                "gate": 20 if i in (0, 2, 8, 10) else 50, "ratchet": 1, "mod": 0, "probability": 1} for i in range(16)],
              "steps 1 and 9 velocity 127 with gate 20; steps 3 and 11 velocity 90 with gate 20; the other twelve steps velocity 0 (off) with gate 50"),
}


def outside_quotes(text, change):
    """Applies change to the stretches of text outside double quotes."""
    pieces = re.split(r'("[^"]*")', text)
    return "".join(p if p.startswith('"') else change(p) for p in pieces)


def rename_arguments(op, text):
    for alias, name in ALIASES.items():
        text = re.sub(r"\b" + alias + r"\b", name, text)
    if op in ("lfo", "syncedDelay", "mono"):
        text = re.sub(r"\bon\b", "true", text)
        text = re.sub(r"\boff\b", "false", text)
    return text


def parse_arguments(op, text):
    names = SIGNATURES[op]
    args = {}
    text = strip_glosses(text)
    text = outside_quotes(text, lambda t: rename_arguments(op, t))
    if op == "poly":
        text = re.sub(r"^(\d+) voices\b.*$", r"\1", text)
    text = re.sub(r"^(\d+) voices\b", r"voices \1", text)
    if op == "set":
        m = re.match(r'^"([^"]+)"\s*(?:,|=)?\s*(-?[\d.]+)$', text)
        if not m:
            fail(f"set: cannot read '{text}'")
        return {"id": m.group(1), "value": float(m.group(2))}
    pieces = split_top(text, ", ")
    if op == "finish" and pieces and pieces[0] in ("the factory list", "list"):
        pieces = pieces[1:]
    if op == "sequence":
        pieces = [p for p in pieces if p.startswith("rate ") or p.startswith("swing ")]
    positional = 0
    for piece in pieces:
        m = re.match(r'^([A-Za-z]+) (.+)$', piece)
        if m and m.group(1) in names:
            args[m.group(1)] = value_of(m.group(2))
        else:
            if positional >= len(names):
                fail(f"{op}: too many arguments in '{text}'")
            args[names[positional]] = value_of(piece)
        positional += 1
    if op == "lfo" and "global" in args and isinstance(args["global"], float):
        args["global"] = args["global"] > 0
    missing = [n for n in names if n not in args and not (op == "sequence" and n == "steps")]
    if missing:
        fail(f"{op}: missing {missing} in '{text}'")
    return args


def inside_call(text):
    """The arguments of `op`(...): the text up to the parenthesis that closes the call."""
    depth, quoted = 0, False
    for i, ch in enumerate(text):
        if ch == '"':
            quoted = not quoted
        elif not quoted and ch == "(":
            depth += 1
        elif not quoted and ch == ")":
            if depth == 0:
                return text[:i]
            depth -= 1
    return text


def cut_sentence(text):
    """The text up to the end of its first sentence, outside quotes."""
    quoted = False
    for i, ch in enumerate(text):
        if ch == '"':
            quoted = not quoted
        elif not quoted and ch == "." and text[i + 1:i + 2] == " " and text[i + 2:i + 3].isupper():
            return text[:i]
    return text


def split_operations(line):
    """The operations of one line: `op`: args, `op`(args) or PresetBuilder::op, several per line allowed."""
    calls = []
    for m in re.finditer(r"`(?:PresetBuilder::)?(\w+)`(?::\s*|\(|\s+(?=\"))(.*?)(?=(?:[.;]\s+`)|$)", line):
        op, args = m.group(1), m.group(2).strip()
        if line[m.start(2) - 1] == "(":
            args = inside_call(args)
        args = cut_sentence(args)
        args = re.sub(r"\.$", "", args.strip())
        args = split_top(args, "; ")[0] if args else args
        calls.append((op, args))
    return calls


def read_steps(block):
    rows = re.findall(r"^\| (\d+) \| (-?\d+) \| (\d+) \| (\d+) \| (\d+) \| (-?[\d.]+) \| ([\d.]+) \|$", block, re.M)
    return [{"pitch": int(p), "velocity": int(v), "gate": int(g), "ratchet": int(r), "mod": float(m), "probability": float(pr)}
            for _, p, v, g, r, m, pr in rows]


def read_full_presets(parts, text):
    presets = {}
    for _, code, _, part in CATEGORIES:
        body = parts[part]
        body = body[:body.index("Level trims of the presets given in full")]
        heads = list(HEADINGS.finditer(body))
        for i, h in enumerate(heads):
            preset_id = h.group(1) or h.group(2)
            if not preset_id.startswith(code):
                continue
            block = body[h.start():heads[i + 1].start() if i + 1 < len(heads) else len(body)]
            meta = {}
            name = re.match(r'^[A-Z]{2}-\d\d,? "([^"]+)"', h.group(0))
            if name:
                meta["name"] = name.group(1)
            head = re.search(r"^- (?:META: |[Nn]ame )(.*)$", block, re.M)
            if head:
                line = head.group(1)
                if head.group(0).lower().startswith("- name"):
                    line = "name " + line
                for piece in split_top(line.rstrip("."), "; "):
                    key, rest = piece.split(" ", 1)
                    key = key.lower()
                    if key in ("genres", "character"):
                        meta[key] = quoted_list(rest)
                    else:
                        meta[key] = rest.strip('"')
            calls = []
            for line in block.split("\n"):
                row = re.match(r"^\| \d+ \| `(\w+)` \| (.*) \|$", line)
                if row:
                    op, args = row.groups()
                    if op == "PresetBuilder":
                        meta.update(dict(re.findall(r'(name|subcategory|description) "([^"]+)"', args)))
                    elif op in ("genres", "character"):
                        meta[op] = quoted_list(args)
                    elif op == "range":
                        meta["range"] = args.strip('"')
                    else:
                        calls.append((op, parse_arguments(op, args)))
                    continue
                numbered = re.match(r"^\s*\d+\. (.*)$", line)
                if not numbered:
                    continue
                item = numbered.group(1)
                if item.startswith("Constructor:"):
                    meta.update(dict(re.findall(r'(name|subcategory|description) "([^"]+)"', item)))
                    continue
                for op, args in split_operations(item):
                    if op in ("genres", "character"):
                        meta[op] = quoted_list(args)
                    elif op == "range":
                        meta["range"] = args.strip('"')
                    else:
                        calls.append((op, parse_arguments(op, args)))
            for op, args in calls:
                if op == "sequence":
                    steps = read_steps(block)
                    if not steps and preset_id in HAND_STEPS:
                        steps, phrase = HAND_STEPS[preset_id]
                        if phrase not in text:
                            fail(f"{preset_id}: the phrase of its steps is not in the text")
                    if len(steps) != 16:
                        fail(f"{preset_id}: {len(steps)} step records")
                    args["steps"] = steps
            for key in ("name", "subcategory", "description", "genres", "character", "range"):
                if key not in meta:
                    fail(f"{preset_id}: no {key}")
            presets[preset_id] = (meta, calls, block)
    if len(presets) != 30:
        fail(f"{len(presets)} presets given in full, expected 30: " + ", ".join(sorted(presets)))
    return presets


FOOTAGE = {32: 0, 16: 1, 4: 3, 2: 4}
DEFAULT_STEP = {"on": 1, "pitch": 0, "velocity": 0.800000011920929, "gate": 0.5, "probability": 1.0, "ratchet": 1, "mod": 0.0}


def f32(x):
    """The float the builder stores (it divides in single precision)."""
    return struct.unpack("f", struct.pack("f", float(x)))[0]
EXEMPT = {"Sub Bass", "Clean Sub", "Distorted Sub", "808", "Kick Bass", "Dub Bass"}


class Expected:
    """The builder's rules, applied to a call list."""

    def __init__(self, meta):
        self.values = []
        self.meta = {"subcategory": meta["subcategory"], "description": meta["description"],
                     "genres": meta["genres"], "character": meta["character"], "range": meta["range"],
                     "synthesis": "", "tempo": "", "macroNames": [""] * 8}
        self.name = meta["name"]
        self.next_slot = 2
        self.last_macro = 1
        self.steps = None
        self.own_synthesis = False

    def set(self, pid, value):
        for v in self.values:
            if v[0] == pid:
                v[1] = float(value)
                return
        self.values.append([pid, float(value)])

    def get(self, pid, default):
        for v in self.values:
            if v[0] == pid:
                return v[1]
        return default

    def slot(self, source, dest, amount, via):
        n = self.next_slot + 1
        for field, value in (("source", source), ("dest", dest), ("amount", amount), ("via", via)):
            self.set(f"syn.mtx{n}.{field}", value)
        self.next_slot += 1

    def call(self, op, a):
        s = self.set
        if op == "oscillator":
            i = int(a["index"])
            o = f"syn.osc{i + 1}."
            s(o + "wave", 3 if (i == 3 and a["wave"] == 4) else a["wave"])
            s(o + "octave", FOOTAGE.get(int(a["footage"]), 2))
            s(o + "coarse", a["coarse"]); s(o + "fine", a["fine"]); s(f"syn.mix.osc{i + 1}", a["mix"])
            if i < 3:
                s(o + "pw", a["pw"])
            s(o + "pan", a["pan"])
        elif op == "digitalOscillator":
            self.call("oscillator", {"index": 3, "wave": a["wave"], "footage": a["footage"], "coarse": 0,
                                     "fine": a["fine"], "mix": a["mix"], "pw": 50, "pan": 0})
            s("syn.osc4.phase", a["phase"])
        elif op == "unison":
            s("syn.uni.voices", a["voices"]); s("syn.uni.detune", a["detune"]); s("syn.uni.spread", a["spread"])
        elif op == "filter":
            for k in ("mode", "cutoff", "reso", "envAmount", "keytrack", "drive"):
                s("syn.flt." + k, a[k])
        elif op == "ampEnvelope":
            for k in ("attack", "decay", "sustain", "release"):
                s("syn.amp." + k, a[k])
        elif op == "filterEnvelope":
            for k in ("attack", "decay", "sustain", "release"):
                s("syn.fenv." + k, a[k])
            s("syn.flt.envAmount", a["amount"])
        elif op in ("modEnvelope3", "modEnvelope4"):
            e = "syn.env" + op[-1] + "."
            for k in ("attack", "decay", "sustain", "release", "dest", "amount"):
                s(e + k, a[k])
        elif op == "lfo":
            l = f"syn.lfo{int(a['index']) + 1}."
            s(l + "shape", a["shape"]); s(l + "rate", a["rate"]); s(l + "sync", 0)
            s(l + "mode", 1 if a["global"] else 0); s(l + "fade", a["fade"]); s(l + "dest", a["dest"])
            s(l + "amount", a["amount"])
        elif op == "syncedLfo":
            self.call("lfo", {"index": a["index"], "shape": a["shape"], "rate": 2, "dest": a["dest"],
                              "amount": a["amount"], "global": True, "fade": 0})
            l = f"syn.lfo{int(a['index']) + 1}."
            s(l + "sync", 1); s(l + "division", a["division"])
        elif op == "modulation":
            self.slot(a["source"], a["dest"], a["amount"], a["via"])
        elif op == "macro":
            n = int(a["number"])
            self.meta["macroNames"][n - 1] = a["name"]
            s(f"syn.macro{n}", a["value"])
            self.last_macro = n
            self.slot(16 + n, a["dest"], a["amount"], 0)
        elif op == "macroAlso":
            self.slot(16 + self.last_macro, a["dest"], a["amount"], 0)
        elif op == "matrixSlot2":
            s("syn.mtx2.dest", a["dest"]); s("syn.mtx2.amount", a["amount"])
        elif op == "poly":
            s("syn.voice.mode", 0); s("syn.voice.count", a["voices"])
        elif op == "mono":
            s("syn.voice.mode", 1); s("syn.voice.glide", a["glide"]); s("syn.voice.glideMode", 1 if a["legatoGlide"] else 0)
        elif op == "legato":
            s("syn.voice.mode", 2); s("syn.voice.glide", a["glide"]); s("syn.voice.glideMode", 1)
        elif op == "analogDna":
            s("syn.dna.drift", a["drift"]); s("syn.dna.spread", a["spread"]); s("syn.dna.warmth", a["warmth"])
        elif op == "drive":
            s("syn.fx.drive.on", 1)
            for k in ("amount", "tone", "mix"):
                s("syn.fx.drive." + k, a[k])
        elif op == "distortion":
            s("syn.fx.dist.on", 1)
            for k in ("type", "amount", "tone", "mix"):
                s("syn.fx.dist." + k, a[k])
        elif op == "eq":
            s("syn.fx.eq.on", 1)
            for k in ("low", "midFreq", "mid", "high"):
                s("syn.fx.eq." + k, a[k])
        elif op in ("chorus", "phaser", "flanger"):
            s(f"syn.fx.{op}.on", 1)
            for k in SIGNATURES[op]:
                s(f"syn.fx.{op}.{k}", a[k])
        elif op == "syncedDelay":
            s("syn.fx.delay.on", 1); s("syn.fx.delay.sync", 1)
            for k in ("division", "feedback", "tone"):
                s("syn.fx.delay." + k, a[k])
            s("syn.fx.delay.pingpong", 1 if a["pingpong"] else 0)
            self.meta["tempo"] = "Delay synced to the host tempo"
            s("syn.fx.delay.mix", a["mix"])
        elif op == "reverb":
            s("syn.fx.reverb.on", 1)
            for k in ("size", "damping", "width", "mix"):
                s("syn.fx.reverb." + k, a[k])
        elif op == "width":
            s("syn.fx.width.on", 1); s("syn.fx.width.amount", a["amount"])
        elif op == "wavetable":
            s("syn.wt.table", a["table"]); s("syn.wt.position", a["position"]); s("syn.mix.wt", a["mix"])
            s("syn.wt.octave", FOOTAGE.get(int(a["footage"]), 2)); s("syn.wt.posEnv", a["posEnv"])
            s("syn.wt.coarse", 0); s("syn.wt.fine", a["fine"])
        elif op == "set":
            s(a["id"], a["value"])
        elif op == "synthesis":
            self.meta["synthesis"] = a["text"]
        elif op == "sequence":
            s("syn.perf.mode", 2); s("syn.seq.rate", a["rate"]); s("syn.seq.swing", a["swing"]); s("syn.perf.latch", 0)
            n = len(a["steps"])
            s("syn.seq.length", 2 if n > 32 else (1 if n > 16 else 0))
            grid = [dict(DEFAULT_STEP) for _ in range(64)]
            for i, r in enumerate(a["steps"]):
                grid[min(i, 63)] = {"on": 1 if r["velocity"] > 0 else 0, "pitch": r["pitch"],
                                    "velocity": f32(f32(r["velocity"]) / f32(127)), "gate": f32(f32(r["gate"]) / f32(100)),
                                    "probability": f32(r["probability"]), "ratchet": r["ratchet"], "mod": f32(r["mod"])}
            for j in range(n, 64):
                grid[j] = dict(grid[j % max(n, 1)])
            self.steps = grid
            self.meta["tempo"] = "Sequencer synced to the host tempo"
        elif op == "arpeggiator":
            s("syn.perf.mode", 1)
            for k in ("pattern", "rate", "octaves", "gate", "swing"):
                s("syn.arp." + k, a[k])
            s("syn.perf.latch", 0)
            self.meta["tempo"] = "Arpeggiator synced to the host tempo"
        elif op == "finish":
            self.finish(a["category"], a["code"], int(a["number"]))
        else:
            fail(f"operation {op} is not expanded")

    def finish(self, category, code, number):
        self.category = category
        if "Bass" in category and self.meta["subcategory"] not in EXEMPT and round(self.get("syn.flt.mode", 0)) <= 2:
            cutoff = min(2 * self.get("syn.flt.cutoff", 12000.0), 20000.0)
            self.set("syn.flt.cutoff", cutoff)
        self.meta["id"] = f"{code}-{number:02d}"
        self.meta["author"] = "ORMIVALENTRAXUS factory"
        words = []
        if self.get("syn.mix.osc1", 100) > 0 or self.get("syn.mix.osc2", 0) > 0 or self.get("syn.mix.osc3", 0) > 0:
            words.append("Analog subtractive")
        for pid, word in (("syn.mix.osc4", "Digital oscillator"), ("syn.mix.wt", "Wavetable"), ("syn.mod.fm", "FM"),
                          ("syn.mix.ring", "Ring modulation")):
            if self.get(pid, 0) > 0:
                words.append(word)
        if self.get("syn.mod.sync", 0) > 0.5:
            words.append("Hard sync")
        mode = round(self.get("syn.flt.mode", 0))
        words += {6: ["Formant filter"], 7: ["Comb filter"]}.get(mode, [])
        if not self.meta["synthesis"]:
            self.meta["synthesis"] = ", ".join(words)
        voice = round(self.get("syn.voice.mode", 0))
        self.meta["voicing"] = {1: "Mono", 2: "Mono, legato"}.get(voice, "Poly")


def summary_agrees(block, e):
    """The words the text prints after a preset given in full name the derived texts of the expansion."""
    wanted = [e.meta["id"], '"' + e.meta["voicing"] + '"'] + ['"' + w + '"' for w in e.meta["synthesis"].split(", ") if w]
    if e.meta["tempo"]:
        wanted.append('"' + e.meta["tempo"] + '"')
    return [w for w in wanted if w not in block]


def expand_full_presets(parts, trims, text):
    out = {}
    for preset_id, (meta, calls, block) in read_full_presets(parts, text).items():
        e = Expected(meta)
        for op, args in calls:
            e.call(op, args)
        if e.meta.get("id") != preset_id:
            fail(f"{preset_id}: the calls finish as {e.meta.get('id')}")
        missing = summary_agrees(block, e)
        if missing:
            fail(f"{preset_id}: the printed entry does not name {missing}")
        e.set("syn.fx.trim", trims["given"][preset_id])
        out[preset_id] = {"name": e.name, "category": e.category, "meta": e.meta, "values": e.values, "steps": e.steps}
    if len(out) != 30:
        fail("expected 30 presets given in full")

    # The summaries the text prints after each of them.
    def value(pid, key):
        return next(v for k, v in out[pid]["values"] if k == key)

    checks = [
        (value("CB-01", "syn.flt.cutoff") == 520, "CB-01 cutoff 520"),
        (value("CB-05", "syn.flt.cutoff") == 480, "CB-05 cutoff 480"),
        (value("CB-22", "syn.flt.cutoff") == 900, "CB-22 cutoff 900"),
        (all(any(k == f"syn.mtx{n}.source" for k, _ in out["CB-05"]["values"]) for n in range(3, 8)), "CB-05 slots 3 to 7"),
        ([value("CB-05", f"syn.mtx{n}.source") for n in range(3, 8)] == [9, 17, 18, 19, 19], "CB-05 slot sources"),
        (out["CB-22"]["meta"]["synthesis"] == "Digital oscillator", "CB-22 synthesis"),
        (value("MB-01", "syn.flt.cutoff") == 1500, "MB-01 cutoff 1500"),
        (out["MB-04"]["meta"]["synthesis"] == "Analog subtractive, Wavetable, Formant filter", "MB-04 synthesis"),
        (value("MB-04", "syn.mtx5.amount") == -35 and value("MB-04", "syn.mtx5.source") == 18, "MB-04 slot 5"),
        (out["MB-05"]["meta"]["synthesis"] == "Digital oscillator" and out["MB-05"]["meta"]["voicing"] == "Mono, legato", "MB-05 texts"),
        (value("MB-05", "syn.flt.cutoff") == 1200, "MB-05 cutoff"),
    ]
    for ok, what in checks:
        if not ok:
            fail("expanded preset disagrees with the printed entry: " + what)
    return out


# ---------------------------------------------------------------------------------------------------------
# Facts added by hand: (fact, value, the exact phrase of the text it rests on)

HAND_FACTS = [
    # Classic Bass
    ("CB", "op:filterEnvelope", {"count": 26, "without": ["CB-06", "CB-11", "CB-22", "CB-26"]},
     "missing in Deep Water, Tine Bass, Boom Room and Dub Chamber"),
    ("CB", "op:oscillator", {"count": 28}, "| `PresetBuilder::oscillator` | 28 |"),
    ("CB", "oscillatorCalls", {"1": 6, "2": 19, "3": 3, "three": ["CB-01", "CB-13", "CB-30"]},
     "one call in 6 presets, two in 19, three in 3 (Iron Floor, Low Cathedral, Overdriven Anchor)"),
    ("CB", "op:mono", {"count": 26}, "| `PresetBuilder::mono` | 26 |"),
    ("CB", "op:legato", {"count": 3, "with": ["CB-04", "CB-24", "CB-29"]}, "`PresetBuilder::legato`: 3 presets"),
    ("CB", "op:poly", {"count": 1, "with": ["CB-09"]}, "`PresetBuilder::poly`: 1 preset. Mirrorball Octaves has 4 voices."),
    ("CB", "op:modulation", {"count": 9}, "| `PresetBuilder::modulation` | 9 |"),
    ("CB", "op:drive", {"count": 7}, "| `PresetBuilder::drive` | 7 | mix 100 in all |"),
    ("CB", "op:analogDna", {"count": 5}, "| `PresetBuilder::analogDna` | 5 |"),
    ("CB", "op:lfo", {"count": 3}, "| `PresetBuilder::lfo` | 3 | always index 1 (LFO 2), global false, fade 0 |"),
    ("CB", "op:modEnvelope3", {"count": 3, "with": ["CB-10", "CB-11", "CB-22"]}, "destinations Osc 2 Pitch, FM 3>1, Pitch"),
    ("CB", "op:chorus", {"count": 2}, "`PresetBuilder::chorus`, `PresetBuilder::eq`, `PresetBuilder::digitalOscillator`, `PresetBuilder::macroAlso` | 2 each"),
    ("CB", "op:eq", {"count": 2}, "`PresetBuilder::chorus`, `PresetBuilder::eq`, `PresetBuilder::digitalOscillator`, `PresetBuilder::macroAlso` | 2 each"),
    ("CB", "op:digitalOscillator", {"count": 2, "with": ["CB-06", "CB-22"]}, "The other two, Deep Water and Boom Room, silence oscillator 1"),
    ("CB", "op:macroAlso", {"count": 2}, "Two presets follow their last macro with `PresetBuilder::macroAlso`"),
    ("CB", "op:unison", {"count": 1}, "| `PresetBuilder::poly`, `PresetBuilder::unison`, `PresetBuilder::distortion`, `PresetBuilder::syncedLfo`, `PresetBuilder::syncedDelay` | 1 each |"),
    ("CB", "op:distortion", {"count": 1}, "`PresetBuilder::distortion`, `PresetBuilder::syncedLfo`, `PresetBuilder::syncedDelay` | 1 each |"),
    ("CB", "op:syncedLfo", {"count": 1, "with": ["CB-26"]}, "Its `PresetBuilder::syncedLfo` (index 1, Sine, division 3 (1/2), dest Cutoff 1, amount 10)"),
    ("CB", "op:syncedDelay", {"count": 1, "with": ["CB-26"]}, "only Dub Chamber has one, \"Delay synced to the host tempo\""),
    ("CB", "op:wavetable", {"count": 0}, "No Classic Bass preset uses a sequence, the arpeggiator, the wavetable oscillator"),
    ("CB", "op:modEnvelope4", {"count": 0}, "envelope 4 (`PresetBuilder::modEnvelope4`)"),
    ("CB", "set:syn.voice.velocity", {"values": [40, 25, 60, 85, 90, 90, 50]}, "| 7 | 40, 25, 60, 85, 90, 90, 50 |"),
    ("CB", "set:syn.mix.noise", {"values": [6, 3, 14, 22]}, "| 4 | 6, 3, 14, 22 |"),
    ("CB", "set:syn.mix.ring", {"values": [45]}, "| 1 each | 45, 8, 1, 12 |"),
    ("CB", "set:syn.mod.fm", {"values": [8]}, "| 1 each | 45, 8, 1, 12 |"),
    ("CB", "set:syn.mod.sync", {"values": [1]}, "| 1 each | 45, 8, 1, 12 |"),
    ("CB", "set:syn.voice.bendRange", {"values": [12]}, "| 1 each | 45, 8, 1, 12 |"),
    ("CB", "subTrio", {"count": 6, "squareSub": ["CB-19"]}, "wave 1 (Sine), except Thick Cut with 0 (Square)"),
    ("CB", "filterModes", {"0": 25, "1": 3, "4": ["CB-21"], "7": ["CB-25"]},
     "filter mode 0 (Ladder LP 24) in 25 presets, mode 1 (Ladder LP 12) in 3, mode 4 (SVF BP) in Quack Box, mode 7 (Comb) in Wire Comb"),
    ("CB", "keytrack50", {"count": 21}, "keytrack 50 in 21 presets"),
    ("CB", "glides", {"mono": {"CB-05": [70, 1], "CB-06": [25, 1], "CB-22": [60, 1], "CB-13": [60, 0]}, "monoGlideZero": 22,
                      "legato": {"CB-04": 35, "CB-24": 160, "CB-29": 40}, "poly": {"CB-09": 4}},
     "Vinegar Drop (glide 70, true), Deep Water (25, true), Boom Room (60, true) and Low Cathedral (60, false)"),
    ("CB", "cutoffs", {"doubled": 24, "kept": {"CB-02": 220, "CB-06": 150, "CB-22": 900, "CB-26": 260, "CB-21": 300, "CB-25": 220},
                       "stored": {"CB-01": 520, "CB-03": 360, "CB-05": 480, "CB-11": 6000}},
     "Examples are Iron Floor 520, Copper Wire 360, Vinegar Drop 480 and Tine Bass 6000"),
    ("CB", "synthesis", {"Analog subtractive": 24, "Digital oscillator": ["CB-06", "CB-22"],
                         "Analog subtractive, Hard sync": ["CB-10"], "Analog subtractive, FM": ["CB-11"],
                         "Analog subtractive, Comb filter": ["CB-25"], "Analog subtractive, Ring modulation": ["CB-27"]},
     "\"Analog subtractive\" and \"Ring modulation\" (joined with \", \") for Clang Low"),
    ("CB", "voicing", {"Mono": 26, "Mono, legato": ["CB-04", "CB-24", "CB-29"], "Poly": ["CB-09"]},
     "\"Poly\" for Mirrorball Octaves, whose \"syn.voice.count\" is 4"),
    ("CB", "tempo", {"Delay synced to the host tempo": ["CB-26"]}, "Every other Classic Bass entry has an empty tempo text."),
    ("CB", "slots", {"last": 7, "slot2": []}, "Every matrix route lies in slots 3 to 7."),
    ("CB", "macroCounts", {"1": ["CB-06"], "3": ["CB-01", "CB-05"], "2": 27},
     "27 presets have two macros, Iron Floor and Vinegar Drop have three, and Deep Water has one."),
    ("CB", "macro1Dest", {"10": 27, "other": {"CB-11": 25, "CB-22": 1, "CB-25": 11}},
     "The exceptions are Tine Bass (FM 3>1), Boom Room (Pitch) and Wire Comb (Resonance 1)."),
    ("CB", "negativeMacroAmounts", {"CB-08": [-15, -20], "CB-12": [-30]},
     "Negative amounts occur three times"),
    ("CB", "velocityRoutes", {"toCutoff1": 8, "CB-11": [25], "CB-28": [10, 11]},
     "to dest 10 (Cutoff 1) in 8 presets, to dest 25 (FM 3>1) in Tine Bass, and a second route to dest 11 (Resonance 1) in Dynamic Fist"),
    # Modern Bass
    ("MB", "op:mono", {"count": 21}, "| `mono` | 21 |"),
    ("MB", "op:oscillator", {"count": 18}, "| `oscillator` | 18 |"),
    ("MB", "op:syncedLfo", {"count": 11}, "| `syncedLfo` | 11 |"),
    ("MB", "op:drive", {"count": 10}, "| `drive` | 10 |"),
    ("MB", "set:syn.mix.osc1", {"count": 9}, "| `set` \"syn.mix.osc1\" | 9 |"),
    ("MB", "op:distortion", {"count": 8, "with": ["MB-02", "MB-04", "MB-07", "MB-11", "MB-13", "MB-15", "MB-20", "MB-21"]},
     "| `distortion` | 8 | MB-02, MB-04, MB-07, MB-11, MB-13, MB-15, MB-20, MB-21 |"),
    ("MB", "op:filterEnvelope", {"count": 8, "with": ["MB-08", "MB-09", "MB-12", "MB-13", "MB-16", "MB-17", "MB-18", "MB-19"]},
     "| `filterEnvelope` | 8 | MB-08, MB-09, MB-12, MB-13, MB-16, MB-17, MB-18, MB-19 |"),
    ("MB", "op:wavetable", {"count": 6, "with": ["MB-02", "MB-04", "MB-08", "MB-18", "MB-20", "MB-24"]},
     "| `wavetable` | 6 | MB-02, MB-04, MB-08, MB-18, MB-20, MB-24 |"),
    ("MB", "op:unison", {"count": 3, "with": ["MB-01", "MB-06", "MB-10"]}, "| `unison` | 3 | MB-01, MB-06, MB-10 |"),
    ("MB", "op:lfo", {"count": 3, "with": ["MB-01", "MB-06", "MB-25"]}, "| `lfo` | 3 | MB-01, MB-06, MB-25 |"),
    ("MB", "op:digitalOscillator", {"count": 3, "with": ["MB-05", "MB-11", "MB-12"]}, "| `digitalOscillator` | 3 | MB-05, MB-11, MB-12 |"),
    ("MB", "op:modEnvelope3", {"count": 3, "with": ["MB-05", "MB-06", "MB-17"]}, "| `modEnvelope3` | 3 | MB-05, MB-06, MB-17 (all to Pitch) |"),
    ("MB", "set:syn.mix.noise", {"count": 3, "with": ["MB-09", "MB-14", "MB-18"]}, "| `set` \"syn.mix.noise\" | 3 | MB-09, MB-14, MB-18 |"),
    ("MB", "op:poly", {"count": 3, "with": ["MB-09", "MB-10", "MB-18"]}, "| `poly` | 3 | MB-09, MB-10, MB-18 |"),
    ("MB", "op:macroAlso", {"count": 2, "with": ["MB-04", "MB-05"]}, "| `macroAlso` | 2 | MB-04, MB-05 |"),
    ("MB", "op:chorus", {"count": 2, "with": ["MB-06", "MB-10"]}, "| `chorus` | 2 | MB-06, MB-10 |"),
    ("MB", "op:modulation", {"count": 2, "with": ["MB-16", "MB-25"]}, "| `modulation` | 2 | MB-16 (Velocity), MB-25 (Aftertouch) |"),
    ("MB", "op:phaser", {"count": 2, "with": ["MB-19", "MB-23"]}, "| `phaser` | 2 | MB-19, MB-23 |"),
    ("MB", "op:width", {"count": 1, "with": ["MB-01"]}, "| `width` | 1 | MB-01 |"),
    ("MB", "op:legato", {"count": 1, "with": ["MB-05"]}, "| `legato` | 1 | MB-05 |"),
    ("MB", "op:reverb", {"count": 1, "with": ["MB-09"]}, "| `reverb` | 1 | MB-09 |"),
    ("MB", "op:matrixSlot2", {"count": 1, "with": ["MB-25"]}, "| `matrixSlot2` | 1 | MB-25 |"),
    ("MB", "set:syn.voice.bendRange", {"count": 1, "with": ["MB-05"]}, "| `set` \"syn.voice.bendRange\" | 1 | MB-05 |"),
    ("MB", "set:syn.mod.fm", {"count": 1, "with": ["MB-07"]}, "| `set` \"syn.mod.fm\" | 1 | MB-07 |"),
    ("MB", "set:syn.mod.sync", {"count": 1, "with": ["MB-15"]}, "| `set` \"syn.mod.sync\" | 1 | MB-15 |"),
    ("MB", "set:syn.mix.ring", {"count": 1, "with": ["MB-22"]}, "| `set` \"syn.mix.ring\" | 1 | MB-22 |"),
    ("MB", "op:analogDna", {"count": 0}, "No Modern Bass preset uses `modEnvelope4`, `analogDna`, `eq`, `flanger`, `syncedDelay`, `sequence` or `arpeggiator`"),
    ("MB", "op:eq", {"count": 0}, "No Modern Bass preset uses `modEnvelope4`, `analogDna`, `eq`, `flanger`, `syncedDelay`, `sequence` or `arpeggiator`"),
    ("MB", "op:syncedDelay", {"count": 0}, "No Modern Bass preset uses `modEnvelope4`, `analogDna`, `eq`, `flanger`, `syncedDelay`, `sequence` or `arpeggiator`"),
    ("MB", "subTrio", {"count": 14, "squareSubs": 10, "sineSubs": 4, "mixRange": [20, 45]},
     "\"syn.mix.sub\" (20 to 45), \"syn.sub.octave\" 0 (-1 Oct), \"syn.sub.wave\" (0 Square in 10 presets, 1 Sine in 4)"),
    ("MB", "glides", {"mono": {"MB-01": [40, 1], "MB-11": [40, 1], "MB-23": [40, 1], "MB-22": [30, 1], "MB-12": [25, 1], "MB-06": [60, 0]},
                      "monoGlideZero": 15, "legato": {"MB-05": 90}, "poly": {"MB-09": 4, "MB-18": 4, "MB-10": 8}},
     "glide 30 on in MB-22; glide 25 on in MB-12; glide 60 off in MB-06"),
    ("MB", "cutoffs", {"doubled": 19, "kept": ["MB-02", "MB-04", "MB-05", "MB-11", "MB-14", "MB-22"], "maxFilter": 2500, "atMax": ["MB-06", "MB-15"]},
     "The highest cutoff any Modern Bass preset passes is 2500 (MB-06, MB-15)"),
    ("MB", "synthesis", {"noAnalog": ["MB-02", "MB-05", "MB-08", "MB-11", "MB-18", "MB-20", "MB-24"],
                         "Analog subtractive, Digital oscillator": ["MB-12"], "FM": ["MB-07"], "Hard sync": ["MB-15"],
                         "Ring modulation": ["MB-22"], "Comb filter": ["MB-14"]},
     "MB-02, MB-05, MB-08, MB-11, MB-18, MB-20 and MB-24 carry no analog word"),
    ("MB", "voicing", {"Mono": 21, "Mono, legato": ["MB-05"], "Poly": ["MB-09", "MB-10", "MB-18"]},
     "\"Mono, legato\" for MB-05 and \"Poly\" for MB-09, MB-10 and MB-18"),
    ("MB", "tempo", {}, "so the tempo text stays empty for all 25"),
    ("MB", "slots", {"last": 5, "slot2": ["MB-25"]}, "no preset uses more than three slots (3 to 5)"),
    ("MB", "macroCounts", {"1": ["MB-11", "MB-22"], "2": 23}, "macro 2 in 23 (MB-11 and MB-22 have macro 1 only)"),
    ("MB", "macro1Dest", {"10": 22, "other": {"MB-07": 25, "MB-18": 8, "MB-22": 24}},
     "the other three target FM 3>1 (MB-07), WT Position (MB-18) and Ring Level (MB-22)"),
    ("MB", "brightness", {"count": 17, "amount": 30, "amount35": ["MB-01", "MB-09"]},
     "17 of which name it \"Brightness\" (amount 30; 35 in MB-01 and MB-09)"),
    # Analog Leads
    ("AL", "op:oscillator", {"count": 29}, "| `PresetBuilder::oscillator` | 29 |"),
    ("AL", "oscillatorCalls", {"1": 6, "2": 22, "3": 1, "three": ["AL-01"]},
     "one call in 6 presets (Woodwind Square, Thin Pulse, Analog Whistle, Acid Solo, Hollow Clarinet, Comb Lead), three in Solar Wind, two in the rest"),
    ("AL", "op:legato", {"count": 19}, "| `PresetBuilder::legato` | 19 | see above |"),
    ("AL", "op:lfo", {"count": 15}, "| `PresetBuilder::lfo` | 15 | always index 1 (LFO 2) and global false."),
    ("AL", "op:filterEnvelope", {"count": 13, "with": ["AL-01", "AL-03", "AL-06", "AL-08", "AL-09", "AL-10", "AL-13", "AL-17",
                                                       "AL-18", "AL-19", "AL-21", "AL-24", "AL-30"]},
     "| `PresetBuilder::filterEnvelope` | 13 | Solar Wind, Woodwind Square, Red Wire, Thin Pulse, Fifth Engine, Octave Hunter, Brass Solo, Acid Solo, Poly Brass Lead, Hollow Clarinet, Wah Solo, Vowel Voice, Twin Lead |"),
    ("AL", "op:syncedDelay", {"count": 13, "with": ["AL-01", "AL-04", "AL-05", "AL-08", "AL-09", "AL-10", "AL-16", "AL-17",
                                                    "AL-20", "AL-22", "AL-27", "AL-29", "AL-30"]},
     "Solar Wind, Molten Sync, Stadium Saw, Thin Pulse, Fifth Engine, Octave Hunter, Overdrive Solo, Acid Solo, Laser Lead, Comb Lead, Cross Talk, Mono Sweep and Twin Lead"),
    ("AL", "op:mono", {"count": 9}, "| `PresetBuilder::mono` | 9 | see above |"),
    ("AL", "op:modulation", {"count": 7, "with": ["AL-03", "AL-06", "AL-13", "AL-19", "AL-21", "AL-23", "AL-27"]},
     "The most routes in a preset are three, in slots 3 to 5, in Woodwind Square, Red Wire, Brass Solo, Hollow Clarinet, Wah Solo, Pressure Solo and Cross Talk."),
    ("AL", "op:reverb", {"count": 6}, "| `PresetBuilder::reverb` | 6 | width 100 in all |"),
    ("AL", "op:drive", {"count": 4}, "| `PresetBuilder::drive` | 4 | mix 100 in all |"),
    ("AL", "op:analogDna", {"count": 3}, "| `PresetBuilder::analogDna`, `PresetBuilder::modEnvelope3` | 3 each |"),
    ("AL", "op:modEnvelope3", {"count": 3, "with": ["AL-04", "AL-12", "AL-20"]},
     "envelope 3 destinations Osc 2 Pitch (Molten Sync), FM 3>1 (Breath Flute), Pitch (Laser Lead)"),
    ("AL", "op:chorus", {"count": 2}, "| `PresetBuilder::chorus`, `PresetBuilder::matrixSlot2`, `PresetBuilder::poly` | 2 each | |"),
    ("AL", "op:matrixSlot2", {"count": 2, "with": ["AL-04", "AL-23"]}, "Only Molten Sync and Pressure Solo change slot 2."),
    ("AL", "op:poly", {"count": 2, "with": ["AL-05", "AL-18"]}, "`PresetBuilder::poly`: Stadium Saw and Poly Brass Lead, 6 voices each."),
    ("AL", "op:unison", {"count": 1, "with": ["AL-05"]}, "| 1 each | Stadium Saw, Overdrive Solo, Drift Lead, Phase Glider, Mono Sweep, Pixel Hero |"),
    ("AL", "op:distortion", {"count": 1, "with": ["AL-16"]}, "| 1 each | Stadium Saw, Overdrive Solo, Drift Lead, Phase Glider, Mono Sweep, Pixel Hero |"),
    ("AL", "op:eq", {"count": 1, "with": ["AL-25"]}, "| 1 each | Stadium Saw, Overdrive Solo, Drift Lead, Phase Glider, Mono Sweep, Pixel Hero |"),
    ("AL", "op:phaser", {"count": 1, "with": ["AL-26"]}, "| 1 each | Stadium Saw, Overdrive Solo, Drift Lead, Phase Glider, Mono Sweep, Pixel Hero |"),
    ("AL", "op:syncedLfo", {"count": 1, "with": ["AL-29"]}, "| 1 each | Stadium Saw, Overdrive Solo, Drift Lead, Phase Glider, Mono Sweep, Pixel Hero |"),
    ("AL", "op:digitalOscillator", {"count": 1, "with": ["AL-28"]}, "| 1 each | Stadium Saw, Overdrive Solo, Drift Lead, Phase Glider, Mono Sweep, Pixel Hero |"),
    ("AL", "op:wavetable", {"count": 0}, "No Analog Leads preset uses a sequence, the arpeggiator, the wavetable oscillator"),
    ("AL", "op:modEnvelope4", {"count": 0}, "envelope 4 (`PresetBuilder::modEnvelope4`), the flanger or the width stage"),
    ("AL", "op:flanger", {"count": 0}, "envelope 4 (`PresetBuilder::modEnvelope4`), the flanger or the width stage"),
    ("AL", "op:width", {"count": 0}, "envelope 4 (`PresetBuilder::modEnvelope4`), the flanger or the width stage"),
    ("AL", "op:sequence", {"count": 0}, "No Analog Leads preset uses a sequence, the arpeggiator"),
    ("AL", "op:arpeggiator", {"count": 0}, "No Analog Leads preset uses a sequence, the arpeggiator"),
    ("AL", "set:syn.mix.noise", {"values": [5, 8, 3, 6, 15]}, "| `PresetBuilder::set` \"syn.mix.noise\" | 5 | 5, 8, 3, 6, 15 |"),
    ("AL", "set:syn.mod.sync", {"values": [1], "with": ["AL-04"]}, "| 1 (Molten Sync), 60 (Ring Bell Lead), 10 (Breath Flute), 25 (Cross Talk), 0 and 12 (Pixel Hero) |"),
    ("AL", "set:syn.mix.ring", {"values": [60], "with": ["AL-11"]}, "| 1 (Molten Sync), 60 (Ring Bell Lead), 10 (Breath Flute), 25 (Cross Talk), 0 and 12 (Pixel Hero) |"),
    ("AL", "set:syn.mod.fm", {"values": [10], "with": ["AL-12"]}, "| 1 (Molten Sync), 60 (Ring Bell Lead), 10 (Breath Flute), 25 (Cross Talk), 0 and 12 (Pixel Hero) |"),
    ("AL", "set:syn.mod.cross", {"values": [25], "with": ["AL-27"]}, "| 1 (Molten Sync), 60 (Ring Bell Lead), 10 (Breath Flute), 25 (Cross Talk), 0 and 12 (Pixel Hero) |"),
    ("AL", "set:syn.mix.osc1", {"values": [0], "with": ["AL-28"]}, "| 1 (Molten Sync), 60 (Ring Bell Lead), 10 (Breath Flute), 25 (Cross Talk), 0 and 12 (Pixel Hero) |"),
    ("AL", "set:syn.voice.bendRange", {"values": [12], "with": ["AL-28"]}, "Pixel Hero is the only one with \"syn.voice.bendRange\" set, to 12."),
    ("AL", "filterModes", {"0": 25, "1": 2, "4": ["AL-21"], "6": ["AL-24"], "7": ["AL-22"], "1ids": ["AL-03", "AL-19"]},
     "filter mode 0 (Ladder LP 24) in 25 presets; mode 1 (Ladder LP 12) in Woodwind Square and Hollow Clarinet; mode 4 (SVF BP) in Wah Solo; mode 6 (Formant) in Vowel Voice; mode 7 (Comb) in Comb Lead"),
    ("AL", "keytrack50", {"count": 22}, "keytrack 50 in 22 presets"),
    ("AL", "glides", {"mono": {"AL-08": [20, 0], "AL-10": [30, 0], "AL-27": [20, 0], "AL-30": [15, 0], "AL-17": [60, 1]},
                      "monoGlideZero": 4,
                      "legato": {"AL-01": 70, "AL-02": 120, "AL-03": 40, "AL-04": 50, "AL-06": 30, "AL-07": 220, "AL-09": 40,
                                 "AL-12": 30, "AL-13": 25, "AL-14": 80, "AL-15": 300, "AL-16": 30, "AL-19": 25, "AL-21": 20,
                                 "AL-23": 40, "AL-24": 60, "AL-25": 60, "AL-26": 90, "AL-29": 40},
                      "poly": {"AL-05": 6, "AL-18": 6}},
     "Solar Wind 70, Copper Whistle 120, Woodwind Square 40, Molten Sync 50, Red Wire 30, Silk Glide 220, Fifth Engine 40, Breath Flute 30, Brass Solo 25, Analog Whistle 80, Distant Theremin 300, Overdrive Solo 30, Hollow Clarinet 25, Wah Solo 20, Pressure Solo 40, Vowel Voice 60, Drift Lead 60, Phase Glider 90, Mono Sweep 40."),
    ("AL", "storedCutoffs", {"AL-01": 2200, "AL-17": 700, "AL-28": 12000, "keytrack0": ["AL-28"]},
     "Examples are Solar Wind 2200, Acid Solo 700 and Pixel Hero 12000 with keytrack 0."),
    ("AL", "synthesis", {"Analog subtractive": 24, "Analog subtractive, Hard sync": ["AL-04"],
                         "Analog subtractive, Ring modulation": ["AL-11"], "Analog subtractive, FM": ["AL-12"],
                         "Analog subtractive, Comb filter": ["AL-22"], "Analog subtractive, Formant filter": ["AL-24"],
                         "Digital oscillator": ["AL-28"]},
     "\"Digital oscillator\" for Pixel Hero, whose \"syn.mix.osc1\" is 0."),
    ("AL", "voicing", {"Mono": 9, "Mono, legato": ["AL-01", "AL-02", "AL-03", "AL-04", "AL-06", "AL-07", "AL-09", "AL-12", "AL-13",
                                                   "AL-14", "AL-15", "AL-16", "AL-19", "AL-21", "AL-23", "AL-24", "AL-25",
                                                   "AL-26", "AL-29"], "Poly": ["AL-05", "AL-18"]},
     "Voicing texts: \"Mono, legato\" for 19 presets and \"Mono\" for 9."),
    ("AL", "tempo", {"Delay synced to the host tempo": ["AL-01", "AL-04", "AL-05", "AL-08", "AL-09", "AL-10", "AL-16", "AL-17",
                                                         "AL-20", "AL-22", "AL-27", "AL-29", "AL-30"]},
     "Tempo text: exactly the 13 presets with `PresetBuilder::syncedDelay` carry \"Delay synced to the host tempo\""),
    ("AL", "slots", {"last": 5, "slot2": ["AL-04", "AL-23"]}, "Matrix routes lie in slots 3 to 5."),
    ("AL", "macroCounts", {"1": [], "2": 30}, "Macro names 1 and 2 are set in every preset; macro names 3 to 8 stay empty."),
    ("AL", "macro1Dest", {"10": 24, "other": {"AL-11": 24, "AL-12": 23, "AL-14": 23, "AL-15": 28, "AL-20": 1, "AL-22": 11}},
     "The six exceptions are Ring Bell Lead (Ring Level), Breath Flute and Analog Whistle (Noise Level), Distant Theremin (LFO 2 Rate), Laser Lead (Pitch) and Comb Lead (Resonance 1)."),
    ("AL", "negativeMacroAmounts", {"AL-28": [-40]},
     "Pixel Hero's macro 1 (-40 to Cutoff 1) is the only negative macro amount in the category."),
    ("AL", "leadLfos", {"vibratos": 12, "rate": [4.5, 6], "amount": [0.6, 2], "fade": [500, 900],
                        "others": {"AL-08": [1, 0.5, 7, 10, 0], "AL-25": [6, 0.8, 1, 0.5, 0], "AL-28": [1, 7.5, 1, 1, 250]}},
     "The other three are Thin Pulse (Triangle, 0.5, Pulse Width, 10, fade 0), Drift Lead (Smooth Random, 0.8, Pitch, 0.5, fade 0) and Pixel Hero (Triangle, 7.5, Pitch, 1, fade 250)"),
    ("AL", "leadDelays", {"6": 7, "4": 4, "7": ["AL-08"], "9": ["AL-29"], "tone": 55, "toneOther": {"AL-30": 60}},
     "Division 6 (1/8 D) in 7 presets, 4 (1/8) in 4, 7 (1/4) in Thin Pulse, 9 (1/4 D) in Mono Sweep. Tone 55, except Twin Lead with 60"),
    ("AL", "leadSyncedLfo", {"AL-29": [1, 1, 1, 10, 25]},
     "Mono Sweep's `PresetBuilder::syncedLfo` (index 1, Triangle, division 1 (2/1), dest Cutoff 1, amount 25)"),
    ("AL", "footage", {"8": 28, "4": ["AL-14"], "digital4": ["AL-28"]},
     "Pixel Hero silences oscillator 1 (\"syn.mix.osc1\" 0) and plays `PresetBuilder::digitalOscillator` with a square at footage 4."),
    ("AL", "leadRoutes", {"velocityToCutoff": 5, "velocityAmount": [20, 30], "three": ["AL-03", "AL-06", "AL-13", "AL-19", "AL-21", "AL-23", "AL-27"],
                          "AL-23": [1, 1, 3, 13], "AL-27": [12, 26, 40, 0]},
     "Velocity to Cutoff 1 in 5 presets (amounts 20 to 30); LFO 1 to Pitch via Aftertouch in Pressure Solo; Mod Wheel to X-Mod 1>2 (40) in Cross Talk"),
    ("AL", "effectRules", {"reverbWidth": 100, "driveMix": 100, "pingpong": 1},
     "| `PresetBuilder::syncedDelay` | 13 | pingpong true in all."),
    ("MB", "macro2Dest", {"28": 4, "11": 4, "8": 4, "1": 3, "23": 2, "18": 2, "3": 2, "15": 1, "10": 1,
                          "negative": {"MB-10": -20, "MB-13": -25}},
     "Macro 2 targets: LFO 2 Rate 4, Resonance 1 4, WT Position 4, Pitch 3, Noise Level 2, Osc 2 Level 2, Osc 2 Pitch 2, Amplitude 1 (MB-10, amount -20), Cutoff 1 1 (MB-13, amount -25)."),
    # Pads
    ("PD", "op:oscillator", {"count": 35}, "`oscillator`, `filter`, `ampEnvelope`, `poly`, `reverb`, `macro`, `range` 35"),
    ("PD", "op:filter", {"count": 35}, "`oscillator`, `filter`, `ampEnvelope`, `poly`, `reverb`, `macro`, `range` 35"),
    ("PD", "op:ampEnvelope", {"count": 35}, "`oscillator`, `filter`, `ampEnvelope`, `poly`, `reverb`, `macro`, `range` 35"),
    ("PD", "op:poly", {"count": 35}, "`oscillator`, `filter`, `ampEnvelope`, `poly`, `reverb`, `macro`, `range` 35"),
    ("PD", "op:reverb", {"count": 35}, "`oscillator`, `filter`, `ampEnvelope`, `poly`, `reverb`, `macro`, `range` 35"),
    ("PD", "op:macro", {"count": 35}, "`oscillator`, `filter`, `ampEnvelope`, `poly`, `reverb`, `macro`, `range` 35"),
    ("PD", "op:analogDna", {"count": 26}, "`analogDna` 26"),
    ("PD", "op:chorus", {"count": 19}, "`chorus` 19"),
    ("PD", "op:lfo", {"count": 15}, "`lfo` 15 (up to three calls in one preset)"),
    ("PD", "op:filterEnvelope", {"count": 7}, "`filterEnvelope` 7"),
    ("PD", "op:syncedLfo", {"count": 6}, "`syncedLfo` 6"),
    ("PD", "op:unison", {"count": 5}, "`unison` 5"),
    ("PD", "op:wavetable", {"count": 4, "with": ["PD-02", "PD-12", "PD-22", "PD-35"]},
     'the five presets whose first sound source is the wavetable or the digital oscillator ("Aurora Veil", "Tidal Wavetable", "Ghost Organ", "Infinite Bloom", "Frozen Lake")'),
    ("PD", "op:eq", {"count": 3}, "`eq` 3"),
    ("PD", "op:syncedDelay", {"count": 3, "with": ["PD-13", "PD-21", "PD-29"]},
     'for the three presets with `syncedDelay` ("Sample Hold Rain", "Nebula Pulse", "Echo Valley")'),
    ("PD", "op:digitalOscillator", {"count": 2, "with": ["PD-04", "PD-23"]},
     '"Analog subtractive", "Digital oscillator" and "FM" for "Glass Lantern"; "Analog subtractive" and "Digital oscillator" for "Frozen Lake"'),
    ("PD", "op:phaser", {"count": 2}, "`phaser` 2"),
    ("PD", "op:flanger", {"count": 1}, "`flanger`, `width`, `matrixSlot2`, `modulation`, `modEnvelope4`, `macroAlso` 1"),
    ("PD", "op:width", {"count": 1}, "`flanger`, `width`, `matrixSlot2`, `modulation`, `modEnvelope4`, `macroAlso` 1"),
    ("PD", "op:matrixSlot2", {"count": 1, "with": ["PD-24"]},
     '"Pressure Bloom" is the only preset that rewrites matrix slot 2 and fills slot 3 with a plain routing'),
    ("PD", "op:modulation", {"count": 1, "with": ["PD-24"]},
     '"Pressure Bloom" is the only preset that rewrites matrix slot 2 and fills slot 3 with a plain routing'),
    ("PD", "op:modEnvelope4", {"count": 1, "with": ["PD-35"]},
     "`flanger`, `width`, `matrixSlot2`, `modulation`, `modEnvelope4`, `macroAlso` 1"),
    ("PD", "op:macroAlso", {"count": 1, "with": ["PD-03"]}, '"Cathedral Dust" gives macro 2 a second target with `macroAlso`'),
    ("PD", "op:mono", {"count": 0}, "No preset uses `mono`, `legato`, `arpeggiator`, `sequence`, `drive`, `distortion` or `modEnvelope3`"),
    ("PD", "op:legato", {"count": 0}, "No preset uses `mono`, `legato`, `arpeggiator`, `sequence`, `drive`, `distortion` or `modEnvelope3`"),
    ("PD", "op:arpeggiator", {"count": 0}, "No preset uses `mono`, `legato`, `arpeggiator`, `sequence`, `drive`, `distortion` or `modEnvelope3`"),
    ("PD", "op:sequence", {"count": 0}, "No preset uses `mono`, `legato`, `arpeggiator`, `sequence`, `drive`, `distortion` or `modEnvelope3`"),
    ("PD", "op:drive", {"count": 0}, "No preset uses `mono`, `legato`, `arpeggiator`, `sequence`, `drive`, `distortion` or `modEnvelope3`"),
    ("PD", "op:distortion", {"count": 0}, "No preset uses `mono`, `legato`, `arpeggiator`, `sequence`, `drive`, `distortion` or `modEnvelope3`"),
    ("PD", "op:modEnvelope3", {"count": 0}, "No preset uses `mono`, `legato`, `arpeggiator`, `sequence`, `drive`, `distortion` or `modEnvelope3`"),
    ("PD", "set:syn.mix.osc1", {"values": [0, 0, 0, 0, 0], "with": ["PD-02", "PD-12", "PD-22", "PD-23", "PD-35"]},
     '"syn.mix.osc1" = 0 in the five presets whose first sound source is the wavetable or the digital oscillator'),
    ("PD", "set:syn.mix.noise", {"values": [6, 12, 8], "with": ["PD-14", "PD-30", "PD-34"]},
     '"syn.mix.noise" in 3 (6 in "Deep Space Drone", 12 in "Comb Halo", 8 in "Dark Matter")'),
    ("PD", "set:syn.mix.sub", {"values": [30, 60], "with": ["PD-03", "PD-34"]},
     '("Cathedral Dust": 30, octave 0 ("-1 Oct"), wave 0 (Square); "Dark Matter": 60, octave 1 ("-2 Oct"), wave 1 (Sine))'),
    ("PD", "set:syn.sub.octave", {"values": [0, 1], "with": ["PD-03", "PD-34"]},
     '("Cathedral Dust": 30, octave 0 ("-1 Oct"), wave 0 (Square); "Dark Matter": 60, octave 1 ("-2 Oct"), wave 1 (Sine))'),
    ("PD", "set:syn.sub.wave", {"values": [0, 1], "with": ["PD-03", "PD-34"]},
     '("Cathedral Dust": 30, octave 0 ("-1 Oct"), wave 0 (Square); "Dark Matter": 60, octave 1 ("-2 Oct"), wave 1 (Sine))'),
    ("PD", "set:syn.mix.ring", {"values": [35], "with": ["PD-19"]}, '"syn.mix.ring" 35 in "Crystal Canopy"'),
    ("PD", "set:syn.mod.fm", {"values": [14], "with": ["PD-04"]}, '"syn.mod.fm" 14 in "Glass Lantern"'),
    ("PD", "filterModes", {"0": 31, "6": ["PD-05", "PD-20"], "7": ["PD-30"]},
     'mode 0 (Ladder LP 24) in 31 presets, 6 (Formant) in "Choir of Wires" and "Vowel Cloud", 5 (SVF Notch) in "Frozen Lake", 7 (Comb) in "Comb Halo"'),
    ("PD", "keytrack50", {"count": 29}, "keytrack 50 in 29 presets"),
    ("PD", "synthesis", {"Analog subtractive": 25, "Analog subtractive, Wavetable": ["PD-02", "PD-12", "PD-22", "PD-35"],
                         "Analog subtractive, Digital oscillator, FM": ["PD-04"],
                         "Analog subtractive, Digital oscillator": ["PD-23"],
                         "Analog subtractive, Ring modulation": ["PD-19"],
                         "Analog subtractive, Formant filter": ["PD-05", "PD-20"],
                         "Analog subtractive, Comb filter": ["PD-30"]},
     'synthesis "Analog subtractive" alone for 25 presets; the words "Analog subtractive" and "Wavetable" for the four wavetable presets'),
    ("PD", "voicing", {"Mono": 0, "Mono, legato": [], "Poly": [f"PD-{n:02d}" for n in range(1, 36)]},
     'Voicing "Poly" for all 35.'),
    ("PD", "tempo", {"Delay synced to the host tempo": ["PD-13", "PD-21", "PD-29"]},
     'Tempo "Delay synced to the host tempo" for the three presets with `syncedDelay`'),
    ("PD", "slots", {"last": 5, "slot2": ["PD-24"]},
     '"Aurora Veil" fills slots 3 to 5 with three macros; "Cathedral Dust" fills slot 5 with the second target of macro 2'),
    ("PD", "macroCounts", {"1": [], "2": 34, "3": ["PD-02"]},
     'macro 1 and macro 2, both with knob position 0; "Aurora Veil" adds macro 3'),
]

# The Pads rules that the shared table checks do not cover, checked by the Pads table test:
# (fact, value, the exact phrase of the text it rests on)
PADS_FACTS = [
    ("poly", {"12": 30, "16": ["PD-10", "PD-16"], "8": ["PD-14", "PD-26", "PD-34"]},
     '12 voices in 30 presets, 16 in "String Machine" and "Silk Strings", 8 in "Deep Space Drone", "Wide Horizon" and "Dark Matter"'),
    ("filter", {"drive": 0, "envAmount": 0, "filterEnvelope": 7},
     "one `filter` call with envAmount 0 and drive 0 (presets with filter-envelope movement set the amount through `filterEnvelope`)"),
    ("notch", {"PD-23": 5}, '5 (SVF Notch) in "Frozen Lake"'),
    ("ampEnvelope", {"sustain": [85, 90, 95], "attack": [50, 2500], "release": [800, 4000]},
     "one `ampEnvelope` call with sustain 85, 90 or 95, attack 50 to 2500 and release 800 to 4000"),
    ("reverb", {"width": 100, "size": [70, 95], "mix": [22, 45]},
     "`reverb` in every preset, always with width 100 (size 70 to 95, mix 22 to 45)"),
    ("lfoCalls", {"most": 3}, "`lfo` 15 (up to three calls in one preset)"),
    ("brightness", {"count": 29, "dest": 10, "amount": [20, 35], "macro1": 28, "macro2": ["PD-19"]},
     '"Brightness" 29 (always on destination 10 (Cutoff 1) with amount 20 to 35; macro 1 in 28 presets, macro 2 in "Crystal Canopy")'),
    ("macroDest", {"contains": ["faster", "speed"], "names": ["Motion: filter breathing"], "dest": 28},
     'Every macro whose name contains "faster" or "speed", and "Motion: filter breathing", routes to destination 28 (LFO 2 Rate)'),
    ("macroDest", {"contains": ["resonance"], "names": ["Glow", "Resonant swirl"], "dest": 11},
     'every name that contains "resonance", and also "Glow" and "Resonant swirl", routes to 11 (Resonance 1)'),
    ("macroDest", {"contains": [], "names": ["Undertone: more of the 16' saw", "Octave", "Height: more of the 4' sine",
                                             "Octave strings", "Edge: more saw", "Twinkle: more of the 4' sine"], "dest": 18},
     "\"Undertone: more of the 16' saw\", \"Octave\", \"Height: more of the 4' sine\", \"Octave strings\", \"Edge: more saw\" and \"Twinkle: more of the 4' sine\" route to 18 (Osc 2 Level)"),
    ("macroDest", {"contains": [], "names": ["Breath: deeper swell", "Pulse depth"], "dest": 15, "amount": -20},
     '"Breath: deeper swell" and "Pulse depth" route to 15 (Amplitude) with amount -20'),
    ("macroDest", {"contains": [], "names": ["Vowel"], "dest": 10}, '"Vowel" 2 (on Cutoff 1, which moves the formant filter\'s vowel)'),
    ("macroSlots", {"PD-24": [4, 1, 5, 2], "PD-02": [3, 1, 4, 2, 5, 3], "PD-03": [3, 1, 4, 2, 5, 2], "others": [3, 1, 4, 2]},
     'so its macros take slots 4 and 5; in every other preset macro 1 takes slot 3. "Aurora Veil" fills slots 3 to 5 with three macros'),
    ("secondTarget", {"PD-03": [[10, -20], [22, 30]]},
     '"Cathedral Dust" fills slot 5 with the second target of macro 2 (Sub Level, amount 30, after Cutoff 1 at -20)'),
    ("firstSource", {"table": ["PD-02", "PD-12", "PD-22", "PD-23", "PD-35"]},
     '"syn.mix.osc1" = 0 in the five presets whose first sound source is the wavetable or the digital oscillator'),
    ("keepsOscillator2", {"with": ["PD-02", "PD-12", "PD-22", "PD-35", "PD-23"]},
     'The four wavetable presets set "syn.mix.osc1" to 0 but keep oscillator 2 in the mix'),
    ("silentModulator", {"id": "PD-04", "osc": 3, "wave": 0, "octave": 4, "through": "syn.mod.fm"},
     '"Glass Lantern" sets oscillator 3 (a 2\' sine) to mix 0 and uses it only through "syn.mod.fm"'),
    ("silentModulator", {"id": "PD-19", "osc": 2, "through": "syn.mix.ring"},
     '"Crystal Canopy" sets oscillator 2 to mix 0 and hears it only through the ring modulator'),
    ("callOrder", {"lfoAfterMacros": ["PD-01"], "fmBeforeDigital": ["PD-04"]},
     '"Amber Hall" is the one exception to this order: its `lfo` comes after its two macros. "Glass Lantern" sets "syn.mod.fm" between its `oscillator` calls and its `digitalOscillator` call.'),
]


def pads_facts(text):
    facts = []
    for fact, value, phrase in PADS_FACTS:
        if phrase not in text:
            fail(f"PD {fact}: the phrase '{phrase}' is not in the text")
        facts.append({"fact": fact, "value": value, "phrase": phrase})
    return facts


def hand_facts(text):
    facts = []
    for code, fact, value, phrase in HAND_FACTS:
        if phrase not in text:
            fail(f"{code} {fact}: the phrase '{phrase}' is not in the text")
        facts.append({"category": code, "fact": fact, "value": value, "phrase": phrase})
    return facts


def check_fx_synthesis(parts, roster):
    """The one disagreement the script accepts: FX's "alone for 10 presets" leaves 9 with the named ones."""
    line = re.search(r'^- Texts that `finish` derives: synthesis "Analog subtractive" alone for (\d+) presets;(.*)$',
                     parts["4.116"], re.M)
    alone = int(line.group(1))
    names = {r["name"] for r in roster if r["id"].startswith("FX-")}
    sentence = line.group(2).split(" Voicing ")[0]
    named = sorted({n for n in re.findall(r'"([^"]+)"', sentence) if n in names})
    if alone + len(named) != 15:
        print(f"note: FX synthesis reads \"Analog subtractive\" alone for {alone} presets, but {len(named)} more are "
              f"named among 15; taking {15 - len(named)}", file=sys.stderr)
        alone = 15 - len(named)
    return {"analogAlone": alone, "named": named}


def compact_json(value, depth=0):
    """JSON with one line per roster row, value, step and fact, so the file reads and diffs by item."""
    pad = " " * depth
    if isinstance(value, dict) and depth < 3 and any(isinstance(v, (dict, list)) for v in value.values()):
        items = [f'{pad} {json.dumps(k, ensure_ascii=False)}: {compact_json(v, depth + 1).lstrip()}' for k, v in value.items()]
        return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list) and depth < 4 and value and all(isinstance(v, (dict, list)) for v in value):
        items = [pad + " " + json.dumps(v, ensure_ascii=False) for v in value]
        return pad + "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return pad + json.dumps(value, ensure_ascii=False)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    text = Path(sys.argv[1]).read_text(encoding="utf-8")
    out_dir = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(__file__).resolve().parent.parent / "tests/factory/data"
    parts = sections(text)
    roster = read_roster(parts)
    trims = read_trims(parts, roster)
    data = {
        "roster": roster,
        "vocabularies": read_vocabularies(parts),
        "rangesAndMacroNames": read_range_and_macro_names(parts),
        "trims": trims,
        "fullPresets": expand_full_presets(parts, trims, text),
        "facts": hand_facts(text),
        "padsFacts": pads_facts(text),
        "fxSynthesis": check_fx_synthesis(parts, roster),
        "builtCategories": BUILT,
    }
    out_dir.mkdir(parents=True, exist_ok=True)
    (out_dir / "factory_facts.json").write_text(compact_json(data) + "\n", encoding="utf-8")
    print(f"wrote {out_dir / 'factory_facts.json'}: {len(roster)} roster rows, {len(trims['given'])} given trims, "
          f"{len(data['fullPresets'])} full presets, {len(data['facts'])} hand facts")


if __name__ == "__main__":
    main()
