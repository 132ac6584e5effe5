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
BUILT = ["CB", "MB", "AL", "CL", "PD", "PL", "KY", "SQ", "FX", "EX"]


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

    cl = parts["4.111"]
    _, block = vocabulary_block(cl, ["Range texts"])
    counted, single = block.split("and once each", 1)
    ranges = Counter({m.group(1): int(m.group(2)) for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" (\d+)', counted)})
    holders = {m.group(2): m.group(1) for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" \((CL-\d\d)\)', single)}
    for text in holders.values():
        ranges[text] += 1
    _, block = vocabulary_block(cl, ["Macro names"])
    counted, single = block.split("; once each", 1)
    macros = Counter()
    for m in re.finditer(r'"([^"]+)" (\d+)', counted):
        macros[m.group(1)] += int(m.group(2))
    for m in re.finditer(r'"([^"]+)"', single):
        macros[m.group(1)] += 1
    if sum(ranges.values()) != 25 or len(holders) != 4 or sum(macros.values()) != 50 or len(macros) != 32:
        fail("Classic Leads ranges or macro names do not add up")
    out["CL"] = {"ranges": dict(ranges), "macroNames": dict(macros), "rangeHolders": holders}
    out["PL"] = read_plucks_ranges_and_macros(parts["4.113"])

    sq = parts["4.115"]
    _, block = vocabulary_block(sq, ["Range texts"])
    ranges = Counter({m.group(1): int(m.group(2)) for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" (\d+)', block)})
    macros = Counter()
    for number, name, _, _, count in SEQUENCE_MACROS:
        macros[name] += count
    for label in ("Macro 1", "Macro 2"):
        _, block = vocabulary_block(sq, [label])
        named = {m.group(1) for m in re.finditer(r'"([^"]+)"', block)}
        ours = {name for number, name, _, _, _ in SEQUENCE_MACROS if f"Macro {number}" == label}
        if named != ours:
            fail(f"Sequences {label} names differ from the text: {sorted(named ^ ours)}")
    if sum(ranges.values()) != 20 or sum(macros.values()) != 40:
        fail("Sequences ranges or macro names do not add up")
    out["SQ"] = {"ranges": dict(ranges), "macroNames": dict(macros)}

    fx = parts["4.116"]
    _, block = vocabulary_block(fx, ["Ranges"])
    ranges = Counter()
    head, tail = block.rsplit('" 2, ', 1)  # counted texts, then the ones listed "once each"
    head += '" 2'
    for m in re.finditer(r'"([^"]+)" (\d+)', head):
        ranges[m.group(1)] += int(m.group(2))
    for m in re.finditer(r'"([^"]+)"', tail[:tail.index("once each")]):
        ranges[m.group(1)] += 1
    _, block = vocabulary_block(fx, ["Macro names"])
    head, rest = block.split("; once each", 1)
    macros = Counter()
    for m in re.finditer(r'"([^"]+)" (\d+)', head):
        macros[m.group(1)] += int(m.group(2))
    for m in re.finditer(r'"([^"]+)"', rest[:rest.index(". Every macro")]):
        macros[m.group(1)] += 1
    if sum(ranges.values()) != 15 or sum(macros.values()) != 30 or len(macros) != 23:
        fail("FX & Sound Design ranges or macro names do not add up")
    out["FX"] = {"ranges": dict(ranges), "macroNames": dict(macros)}

    ex = parts["4.117"]
    _, block = vocabulary_block(ex, ["Range texts"])
    ranges = Counter({m.group(1): int(m.group(2)) for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" (\d+)', block)})
    line = re.search(r'^- "Brightness" on Cutoff 1 is used in (\d+) presets.*$', ex, re.M)
    macros = Counter({"Brightness": int(line.group(1))})
    others = line.group(0)[line.group(0).index("The other macro 1 names:"):]
    for m in re.finditer(r'"([^"]+)"( twice)?', others):
        macros[m.group(1)] += 2 if m.group(2) else 1
    if sum(ranges.values()) != 20 or sum(macros.values()) != 40 or len(macros) != 26:
        fail("Experimental ranges or macro names do not add up")
    out["EX"] = {"ranges": dict(ranges), "macroNames": dict(macros)}
    out["KY"] = read_keys_ranges_and_macros(parts["4.114"])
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


def read_plucks_ranges_and_macros(pl):
    """Plucks: counts in parentheses, "(3: PL-09, ...)" or the named presets alone; macro destinations by name."""
    _, block = vocabulary_block(pl, ["Range texts"])
    ranges, range_of = Counter(), {}
    for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" \(([^)]*)\)', block):
        text, inside = m.groups()
        ids = re.findall(r"PL-\d\d", inside)
        count = re.match(r"^(\d+)", inside)
        if count and ids and int(count.group(1)) != len(ids):
            fail(f"Plucks range {text}: {count.group(1)} presets, {len(ids)} named")
        ranges[text] += int(count.group(1)) if count else len(ids)
        for preset in ids:
            range_of[preset] = text
    _, block = vocabulary_block(pl, ["Macro names"])
    macros = Counter()
    counted, once = block.split("; once each:", 1)
    for m in re.finditer(r'"([^"]+)" \((\d+),', counted):
        macros[m.group(1)] += int(m.group(2))
    for name in re.findall(r'"([^"]+)"', once.split(". A name made")[0]):
        macros[name] += 1
    head, block = vocabulary_block(pl, ["Matrix destinations"])
    index = {name: int(n) for n, name in re.findall(r'(\d+) "([^"]+)"', head)}
    _, block = vocabulary_block(pl, ["Macro destinations"])
    dests = Counter()
    listed, singles = block.split(" once each")[0].rsplit('"Pitch" 2, ', 1)
    for name, n in re.findall(r'"([^"]+)" (\d+)', listed + '"Pitch" 2'):
        dests[index[name]] += int(n)
    for name in re.findall(r'"([^"]+)"', singles):
        dests[index[name]] += 1
    if sum(ranges.values()) != 20 or sum(macros.values()) != 40 or len(macros) != 30 or sum(dests.values()) != 40:
        fail("Plucks ranges, macro names or macro destinations do not add up")
    return {"ranges": dict(ranges), "rangeOf": range_of, "macroNames": dict(macros),
            "macroDestinations": {str(k): v for k, v in sorted(dests.items())}}


# The Sequences macros as the text lists them: (macro, name, destination, amount or [lowest, highest], presets).
SEQUENCE_MACROS = [
    (1, "Brightness", 10, 30, 10), (1, "Brightness", 10, 25, 6), (1, "Cutoff", 10, 45, 1),
    (1, "Bell: more FM", 25, 20, 1), (1, "Tone: rounder", 10, -40, 1), (1, "Drawbars", 8, -40, 1),
    (2, "Resonance", 11, [20, 30], 2), (2, "Bite", 11, [20, 30], 2), (2, "Bite: more resonance", 11, [20, 30], 1),
    (2, "Gate: more resonance", 11, [20, 30], 1), (2, "Snap: more resonance", 11, [20, 30], 1),
    (2, "Space: more resonance", 11, [20, 30], 1), (2, "Quack: more resonance", 11, [20, 30], 1),
    (2, "Talk: more resonance", 11, [20, 30], 1), (2, "Tension: more resonance", 11, [20, 30], 1),
    (2, "Fifth", 18, 20, 2), (2, "Sparkle", 18, 40, 1), (2, "Bell: more triangle", 18, 40, 1),
    (2, "Grit: more saw", 18, 40, 1), (2, "Softness", 10, -30, 1), (2, "Octave up", 5, 50, 1),
    (2, "Click: more noise", 23, 20, 1), (2, "Colour range", 8, 30, 1),
]


def sequences_facts(parts, text):
    """The Sequences facts the script reads itself: the operation counts and the arpeggio table."""
    sq = parts["4.115"]
    facts = []
    line = re.search(r"^Use of the builder operations \(number of presets\): (.*)$", sq, re.M).group(1)
    counted = dict((op, int(n)) for op, n in re.findall(r"`(\w+)` (\d+)", line))
    if sum(1 for _ in counted) != 22 or counted["ampEnvelope"] != 20:
        fail("Sequences: the operation counts do not read as expected")
    named = {
        "mono": ["SQ-01", "SQ-04", "SQ-11"], "unison": ["SQ-05"], "analogDna": ["SQ-02", "SQ-18"],
        "digitalOscillator": ["SQ-15", "SQ-16"], "wavetable": ["SQ-19", "SQ-20"], "syncedLfo": ["SQ-02"],
        "lfo": ["SQ-09"], "modEnvelope3": ["SQ-13"], "modulation": ["SQ-01", "SQ-04", "SQ-14", "SQ-20"],
        "sequence": re.search(r"Sequence presets: ((?:SQ-\d\d, )+SQ-\d\d)\.", sq).group(1).split(", "),
    }
    rows = re.findall(r"^\| (SQ-\d\d) \| (\d) \([^)]+\) \| (\d) \([^)]+\) \| (\d) \| (\d+) \| (\d+) \|$", sq, re.M)
    if len(rows) != 8:
        fail(f"Sequences: {len(rows)} arpeggio rows, expected 8")
    table = {r[0]: [int(x) for x in r[1:]] for r in rows}
    named["arpeggiator"] = sorted(table)
    for op, n in counted.items():
        value = {"count": n}
        if op in named:
            if len(named[op]) != n:
                fail(f"Sequences {op}: {n} presets, {len(named[op])} named")
            value["with"] = named[op]
        facts.append({"category": "SQ", "fact": "op:" + op, "value": value, "phrase": f"`{op}` {n}"})
    for op in ("legato", "macroAlso", "matrixSlot2", "modEnvelope4", "eq", "phaser", "flanger", "width"):
        if op in counted:
            fail(f"Sequences: {op} is counted")
        facts.append({"category": "SQ", "fact": "op:" + op, "value": {"count": 0},
                      "phrase": "Use of the builder operations (number of presets):"})
    facts.append({"category": "SQ", "fact": "sq.arpeggios", "value": table,
                  "phrase": "| preset | pattern | rate | octaves | gate | swing |"})
    macros = [{"macro": m, "name": name, "dest": dest, "amount": amount, "presets": count}
              for m, name, dest, amount, count in SEQUENCE_MACROS]
    facts.append({"category": "SQ", "fact": "sq.macros", "value": macros,
                  "phrase": "Macro 1: \"Brightness\" on Cutoff 1 in 16 presets (amount 30 in ten, 25 in six)"})
    for f in facts:
        if f["phrase"] not in text:
            fail(f"SQ {f['fact']}: the phrase '{f['phrase']}' is not in the text")
    return facts


def counted_names(text):
    """'"A" 14, "B", "C" and "D" 2 each, "E" once each': each quoted name with its count."""
    counts, pending = Counter(), []
    for m in re.finditer(r'"([^"]+)"(?: (\d+)(?! each))?|(\d+|once) each', text):
        name, n, each = m.groups()
        if name is not None:
            if n is not None:
                counts[name] += int(n)
            else:
                pending.append(name)
            continue
        for p in pending:
            counts[p] += 1 if each == "once" else int(each)
        pending = []
    if pending:
        fail("names without a count: " + ", ".join(pending))
    return counts


def read_keys_ranges_and_macros(ky):
    """Keys: ranges with the presets named, macro names with the destination and amounts of the counted
    ones, and the count of every macro destination."""
    _, block = vocabulary_block(ky, ["Range texts"])
    ranges, range_ids = Counter(), {}
    for m in re.finditer(r'"([A-Z]\d-[A-Z]\d)" \((\d+)?:? ?([^)]*)\)', block):
        text, n, rest = m.groups()
        ids = re.findall(r"KY-\d\d", rest)
        if n is not None and ids and len(ids) != int(n):
            fail(f"Keys range {text}: {n} presets but {len(ids)} named")
        ranges[text] = int(n) if n is not None else len(ids)
        if ids:
            range_ids[text] = ids
    head, block = vocabulary_block(ky, ["Macro names"])
    macros, rules = Counter(), {}
    counted, once = block.split("; once each:", 1)
    for m in re.finditer(r'"([^"]+)" \((\d+), ([^)]*)\)', counted):
        name, n, rule = m.groups()
        macros[name] += int(n)
        dest = re.search(r'"([^"]+)"', rule).group(1)
        rules[name] = {"dest": dest, "amounts": [float(a) for a in re.findall(r"[+-]\d+", rule)]}
    for name in re.findall(r'"([^"]+)"', once.split(". A name made")[0]):
        macros[name] += 1
    distinct, uses = map(int, re.search(r"\((\d+) distinct, (\d+) uses\)", head).groups())
    if sum(ranges.values()) != 20 or len(macros) != distinct or sum(macros.values()) != uses:
        fail("Keys ranges or macro names do not add up")
    head, block = vocabulary_block(ky, ["Macro destinations"])
    dests = counted_names(block[block.index(":") + 1:])
    if sum(dests.values()) != int(re.search(r"\((\d+) targets", head).group(1)):
        fail("Keys macro destinations do not add up")
    line = re.search(r"^- Matrix destinations: (.*?)\. The same list", ky, re.M).group(1)
    indexes = {name: int(n) for n, name in re.findall(r'(\d+) "([^"]+)"', line)}
    if set(dests) - set(indexes) or set(rules_dest["dest"] for rules_dest in rules.values()) - set(indexes):
        fail("a Keys macro destination is not in the list of destinations")
    return {"ranges": dict(ranges), "rangeIds": range_ids, "macroNames": dict(macros), "macroRules": rules,
            "macroDestinations": dict(dests), "destinationIndexes": indexes}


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
        (value("CL-01", "syn.flt.cutoff") == 1900 and value("CL-01", "syn.flt.envAmount") == 25, "CL-01 filter"),
        ([value("CL-01", f"syn.mtx{n}.source") for n in (3, 4)] == [17, 18], "CL-01 macro slots"),
        ([value("CL-07", f"syn.mtx{n}.source") for n in (3, 4)] == [17, 18], "CL-07 macro slots"),
        ([value("CL-13", f"syn.mtx{n}.source") for n in (3, 4)] == [17, 18], "CL-13 macro slots"),
        (value("CL-07", "syn.flt.cutoff") == 15000, "CL-07 cutoff 15000"),
        (value("CL-13", "syn.flt.envAmount") == 0 and out["CL-13"]["meta"]["tempo"] == "", "CL-13 free delay"),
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
    # Plucks (facts named "own:" are checked by the category's own test file)
    ("PL", "op:filter", {"count": 20}, "| `PresetBuilder::filter`, `PresetBuilder::ampEnvelope`, `PresetBuilder::poly`, `PresetBuilder::macro` (twice) | 20 | |"),
    ("PL", "op:ampEnvelope", {"count": 20}, "| `PresetBuilder::filter`, `PresetBuilder::ampEnvelope`, `PresetBuilder::poly`, `PresetBuilder::macro` (twice) | 20 | |"),
    ("PL", "op:poly", {"count": 20}, "| `PresetBuilder::filter`, `PresetBuilder::ampEnvelope`, `PresetBuilder::poly`, `PresetBuilder::macro` (twice) | 20 | |"),
    ("PL", "op:macro", {"count": 20}, "| `PresetBuilder::filter`, `PresetBuilder::ampEnvelope`, `PresetBuilder::poly`, `PresetBuilder::macro` (twice) | 20 | |"),
    ("PL", "own:oscillatorIndexes", {"1": {"count": 18, "without": ["PL-07", "PL-15"]}, "2": {"count": 12},
                                     "3": {"count": 4, "with": ["PL-01", "PL-03", "PL-10", "PL-13"]}, "4": {"count": 0}},
     "| `PresetBuilder::oscillator`, oscillator 3 (index 2) | 4 | PL-01, 03, 10, 13 (the FM presets) |"),
    ("PL", "op:reverb", {"count": 16, "without": ["PL-08", "PL-15", "PL-17", "PL-18"]}, "| `PresetBuilder::reverb` | 16 | all but PL-08, PL-15, PL-17, PL-18 |"),
    ("PL", "op:filterEnvelope", {"count": 9, "with": ["PL-04", "PL-05", "PL-06", "PL-11", "PL-14", "PL-16", "PL-17", "PL-18", "PL-19"]},
     "| `PresetBuilder::filterEnvelope` | 9 | PL-04, 05, 06, 11, 14, 16, 17, 18, 19 |"),
    ("PL", "op:modEnvelope3", {"count": 9, "with": ["PL-01", "PL-02", "PL-03", "PL-05", "PL-07", "PL-10", "PL-12", "PL-15", "PL-20"]},
     "| `PresetBuilder::modEnvelope3` | 9 | PL-01, 02, 03, 05, 07, 10, 12, 15, 20 |"),
    ("PL", "op:syncedDelay", {"count": 9, "with": ["PL-01", "PL-06", "PL-12", "PL-13", "PL-14", "PL-17", "PL-18", "PL-19", "PL-20"]},
     "| `PresetBuilder::syncedDelay` | 9 | PL-01, 06, 12, 13, 14, 17, 18, 19, 20 |"),
    ("PL", "op:modulation", {"count": 6, "with": ["PL-01", "PL-03", "PL-04", "PL-08", "PL-11", "PL-18"]},
     "| `PresetBuilder::modulation` from \"Velocity\" | 6 | PL-01, 03, 04, 08, 11, 18 |"),
    ("PL", "set:syn.mix.noise", {"values": [6, 10, 5, 8], "with": ["PL-02", "PL-04", "PL-07", "PL-08"]},
     "| set \"syn.mix.noise\" | 4 | PL-02 (6), PL-04 (10), PL-07 (5), PL-08 (8) |"),
    ("PL", "set:syn.mod.fm", {"values": [10, 4, 12, 8], "with": ["PL-01", "PL-03", "PL-10", "PL-13"]},
     "| set \"syn.mod.fm\" | 4 | PL-01 (10), PL-03 (4), PL-10 (12), PL-13 (8) |"),
    ("PL", "set:syn.mix.osc1", {"values": [0, 0], "with": ["PL-07", "PL-15"]}, "| set \"syn.mix.osc1\" to 0 | 2 | PL-07, PL-15 |"),
    ("PL", "set:syn.volume", {"values": [0, 6], "with": ["PL-06", "PL-12"]}, "| set \"syn.volume\" | 2 | PL-06 (0), PL-12 (6) |"),
    ("PL", "op:lfo", {"count": 2, "with": ["PL-14", "PL-16"]}, "| `PresetBuilder::lfo` | 2 | PL-14, PL-16 |"),
    ("PL", "op:analogDna", {"count": 2, "with": ["PL-16", "PL-19"]}, "| `PresetBuilder::analogDna` | 2 | PL-16, PL-19 |"),
    ("PL", "op:unison", {"count": 1, "with": ["PL-06"]}, "| `PresetBuilder::unison`, `PresetBuilder::chorus` | 1 | PL-06 |"),
    ("PL", "op:chorus", {"count": 1, "with": ["PL-06"]}, "| `PresetBuilder::unison`, `PresetBuilder::chorus` | 1 | PL-06 |"),
    ("PL", "op:wavetable", {"count": 1, "with": ["PL-07"]}, "| `PresetBuilder::wavetable` | 1 | PL-07 |"),
    ("PL", "op:drive", {"count": 1, "with": ["PL-08"]}, "| `PresetBuilder::drive` | 1 | PL-08 |"),
    ("PL", "set:syn.mix.ring", {"values": [55], "with": ["PL-09"]}, "| set \"syn.mix.ring\" | 1 | PL-09 (55) |"),
    ("PL", "op:digitalOscillator", {"count": 1, "with": ["PL-15"]}, "| `PresetBuilder::digitalOscillator` | 1 | PL-15 |"),
    ("PL", "op:eq", {"count": 1, "with": ["PL-16"]}, "| `PresetBuilder::eq` | 1 | PL-16 |"),
    ("PL", "set:syn.mod.sync", {"values": [1], "with": ["PL-20"]}, "| set \"syn.mod.sync\" | 1 | PL-20 (1) |"),
    ("PL", "op:modEnvelope4", {"count": 1, "with": ["PL-02"]}, "| `PresetBuilder::modEnvelope4` | 1 | PL-02 |"),
    ("PL", "op:macroAlso", {"count": 1, "with": ["PL-03"]}, "| `PresetBuilder::macroAlso` | 1 | PL-03 |"),
    *[("PL", "op:" + op, {"count": 0},
       "Nothing else of the builder is used: no arpeggiator, sequence, mono or legato voicing, synced LFO, distortion, phaser, flanger, width effect or slot-2 matrix operation.")
      for op in ("arpeggiator", "sequence", "mono", "legato", "syncedLfo", "distortion", "phaser", "flanger", "width", "matrixSlot2")],
    ("PL", "filterModes", {"0": 16, "1": 0, "4": ["PL-12"], "6": ["PL-17"], "7": ["PL-04", "PL-08"]},
     "- Filter modes: 0 \"Ladder LP 24\" (16 presets), 4 \"SVF BP\" (PL-12), 6 \"Formant\" (PL-17), 7 \"Comb\" (PL-04, PL-08)."),
    ("PL", "storedCutoffs", {"PL-15": 12000, "PL-08": 300},
     "leaves every Plucks cutoff at its listed value (PL-15 keeps 12000 Hz, PL-08 keeps 300 Hz)"),
    ("PL", "synthesis", {"Analog subtractive": 9, "Wavetable": ["PL-07"], "Digital oscillator": ["PL-15"],
                         "Analog subtractive, Comb filter": ["PL-04", "PL-08"], "Analog subtractive, Formant filter": ["PL-17"],
                         "Analog subtractive, Ring modulation": ["PL-09"], "Analog subtractive, Hard sync": ["PL-20"],
                         "Analog subtractive, FM": ["PL-01", "PL-03", "PL-10", "PL-13"]},
     "\"Analog subtractive\" for the other nine (PL-12's band-pass adds nothing)"),
    ("PL", "voicing", {"Mono": 0, "Mono, legato": [], "Poly": [f"PL-{n:02d}" for n in range(1, 21)]},
     "voicing \"Poly\": every preset calls `PresetBuilder::poly`"),
    ("PL", "tempo", {"Delay synced to the host tempo": ["PL-01", "PL-06", "PL-12", "PL-13", "PL-14", "PL-17", "PL-18", "PL-19", "PL-20"]},
     "The tempo text is \"Delay synced to the host tempo\" in the nine presets that call `PresetBuilder::syncedDelay`, and empty in the others."),
    ("PL", "slots", {"last": 6, "slot2": []}, "PL-03 uses four matrix slots (3 to 6); the other presets use at most three (slots 3 to 5)."),
    ("PL", "macroCounts", {"1": [], "2": 20}, "- Macros: exactly two, macro 1 and macro 2, each with a name, one matrix destination and an amount; every macro's initial value is 0."),
    ("PL", "own:voices", {"12": 14, "16": ["PL-04", "PL-11", "PL-13", "PL-19"], "8": ["PL-06", "PL-15"]},
     "`PresetBuilder::poly` with 12 voices (14 presets), 16 voices (PL-04, PL-11, PL-13, PL-19) or 8 voices (PL-06, PL-15)"),
    ("PL", "own:ampEnvelope", {"sustain": 0, "attack": 1, "attackOther": {"PL-19": 3}, "decay": [180, 2000], "release": [90, 1200]},
     "`PresetBuilder::ampEnvelope` with sustain 0 % and attack 1 ms (PL-19: 3 ms), decays 180 to 2000 ms and releases 90 to 1200 ms"),
    ("PL", "own:filterCall", {"drive": 0, "envAmount": 0, "envelopeAmount": {"PL-04": 0}},
     "(filter drive 0, envelope amount 0; a following `PresetBuilder::filterEnvelope` overwrites that amount)"),
    ("PL", "own:oscillator1Waves", {"2": 7, "0": 6, "1": 3, "3": 1, "4": 1},
     "oscillator 1 is a saw in 7 presets, a sine in 6, a triangle in 3, a square and a pulse once each"),
    ("PL", "own:footage", {"oscillator1": 8, "oscillator1Other": {"PL-13": 4}, "second": 8,
                           "secondHigher": ["PL-01", "PL-02", "PL-06", "PL-10", "PL-13", "PL-19"]},
     "Footage: oscillator 1 at 8 (PL-13 at 4); the second oscillator at 8, or at 4 or 2 (PL-01, PL-02, PL-06, PL-10, PL-13, PL-19) where it adds a higher partial."),
    ("PL", "own:modEnvelopePlace", {"beforeFilter": ["PL-01", "PL-02", "PL-03", "PL-10"], "beforeDests": [25, 18, 23],
                                    "afterAmp": ["PL-05", "PL-07", "PL-12", "PL-15", "PL-20"], "afterDests": [1, 3, 23]},
     "in PL-05, PL-07, PL-12, PL-15 and PL-20 (destinations \"Pitch\", \"Osc 2 Pitch\", \"Noise Level\") it follows the amplitude envelope of step 5 instead."),
    ("PL", "own:destinations", {"allowed": [1, 3, 8, 10, 11, 15, 18, 23, 24, 25, 28]},
     "The same list serves the destinations of the modulation envelopes and the LFOs."),
    ("PL", "own:matrixSources", {"allowed": [9, 17, 18], "velocity": 6, "velocitySlot": 3},
     "besides the macros, the only matrix source used is 9 (\"Velocity\"), in six presets"),
    ("PL", "own:lfos", {"index": 2, "mode": 1, "shapes": [0, 6]},
     "LFOs are always LFO 2 (index 1) with global on (mode 1, \"Global\")"),
    ("PL", "own:effects", {"pingpong": 1, "reverbWidth": 100, "divisions": {"1": None, "4": None, "6": 5, "9": None}},
     "- Delay divisions: 1 \"1/16\", 4 \"1/8\", 6 \"1/8 D\" (five presets), 9 \"1/4 D\"."),
    ("PL", "own:brightness", {"count": 11, "dest": 10, "amounts": [25, 30], "other": {"PL-09": -25, "PL-10": -20}},
     "\"Brightness\" (11, always on destination 10 \"Cutoff 1\"; +25 or +30, but -25 in PL-09 and -20 in PL-10)"),
    ("PL", "own:secondMacroTarget", {"PL-03": [[3, 9, None], [4, 17, 25, 12], [5, 17, 15, -20], [6, 18, 10, 25]]},
     "its macro 2 \"Brightness\" (destination 10, amount 25) takes slot 6, after the \"Velocity\" modulation in slot 3."),
    ("PL", "own:fractions", {"PL-15": {"syn.env3.amount": 20.8, "syn.mtx4.amount": 4.2}, "PL-14": {"syn.lfo2.rate": 0.08},
                             "PL-16": {"syn.lfo2.amount": 0.4}},
     "Fractional values stand exactly as listed: PL-15's envelope amount 20.8 and macro amount 4.2, PL-14's LFO rate 0.08 Hz, PL-16's LFO amount 0.4."),
    # Sequences (the operation counts, the arpeggio table and the macros are read by sequences_facts)
    ("SQ", "set:syn.volume", {"values": [0, 4, 0, 4, 4, 0], "with": ["SQ-02", "SQ-09", "SQ-12", "SQ-17", "SQ-19", "SQ-20"]},
     "\"syn.volume\" in six presets (0 in SQ-02, SQ-12 and SQ-20; 4 in SQ-09, SQ-17 and SQ-19;"),
    ("SQ", "set:syn.mix.osc1", {"values": [0, 0, 0, 0], "with": ["SQ-15", "SQ-16", "SQ-19", "SQ-20"]},
     "\"syn.mix.osc1\" = 0 in the four presets whose main source is the digital oscillator (SQ-15, SQ-16) or the wavetable (SQ-19, SQ-20)"),
    ("SQ", "set:syn.mod.fm", {"values": [8], "with": ["SQ-13"]}, "\"syn.mod.fm\" = 8 in SQ-13"),
    ("SQ", "set:syn.mix.noise", {"values": [5], "with": ["SQ-17"]}, "\"syn.mix.noise\" = 5 in SQ-17"),
    ("SQ", "synthesis", {"Analog subtractive": 15, "Analog subtractive, FM": ["SQ-13"],
                         "Analog subtractive, Digital oscillator": ["SQ-15"], "Digital oscillator": ["SQ-16"],
                         "Analog subtractive, Wavetable": ["SQ-19"], "Wavetable": ["SQ-20"]},
     "Synthesis texts: \"Analog subtractive\" for 15 presets; SQ-13 \"Analog subtractive\" and \"FM\""),
    ("SQ", "voicing", {"Mono": 3, "Mono, legato": [], "Poly": ["SQ-02", "SQ-03", "SQ-05", "SQ-06", "SQ-07", "SQ-08", "SQ-09", "SQ-10", "SQ-12", "SQ-13", "SQ-14", "SQ-15", "SQ-16", "SQ-17", "SQ-18", "SQ-19", "SQ-20"]},
     "Voicing \"Mono\" for SQ-01, SQ-04 and SQ-11, \"Poly\" for the other 17."),
    ("SQ", "glides", {"mono": {"SQ-04": [40, 1]}, "monoGlideZero": 2, "legato": {}, "poly": {"SQ-02": 8, "SQ-03": 8, "SQ-05": 8, "SQ-06": 8, "SQ-07": 8, "SQ-08": 8, "SQ-09": 8, "SQ-10": 8, "SQ-12": 8, "SQ-13": 8, "SQ-14": 8, "SQ-15": 8, "SQ-16": 8, "SQ-17": 8, "SQ-18": 8, "SQ-19": 8, "SQ-20": 8}},
     "`mono` in SQ-01 (glide 0, legato glide off), SQ-04 (glide 40 ms, legato glide on) and SQ-11 (glide 0, legato glide off)"),
    ("SQ", "slots", {"last": 5, "slot2": []},
     "No preset uses more than three matrix slots of its own (slots 3 to 5); slots 1 and 2 keep their defaults."),
    ("SQ", "macroCounts", {"1": [], "2": 20},
     "exactly two: macro 1 and macro 2, each with name, one matrix target and amount, knob value 0"),
    ("SQ", "sq.unison", {"SQ-05": [3, 25, 85]}, "Unison only in SQ-05 (3 voices, detune 25, spread 85)."),
    ("SQ", "sq.sequences", {"records": 16, "length": 0, "rate": 3, "rateOther": {"SQ-08": 1}, "swing": 0,
                            "swingOther": {"SQ-11": 20}},
     "Each passes exactly 16 step records, so \"syn.seq.length\" becomes 0 (\"16\") and the stored 64 steps repeat the 16. Rate 3 (1/16) in all but SQ-08 (rate 1, 1/8); swing 0 in all but SQ-11 (20)."),
    ("SQ", "sq.rest", {"record": [0, 0, 50, 1, 0, 1], "stepsOn": {"SQ-09": 4}, "offSteps": {"SQ-01": [12]}},
     "A rest is always the record pitch 0, velocity 0, gate 50, ratchet 1, mod 0, probability 1"),
    ("SQ", "sq.lanes", {"ratchet": {"with": ["SQ-07", "SQ-15"], "range": [2, 4]},
                        "probability": {"with": ["SQ-08"], "range": [0.3, 1]},
                        "mod": {"with": ["SQ-14", "SQ-20"], "range": [-0.9, 1]}},
     "ratchets 2 to 4 in SQ-07 and SQ-15; probabilities 0.3 to 1 in SQ-08; the modulation lane (values from -0.9 to 1) in SQ-14 and SQ-20, each routed by a matrix slot from source Sequencer."),
    ("SQ", "sq.routes", {"SQ-01": [9, 10], "SQ-04": [9, 10], "SQ-14": [25, 10], "SQ-20": [25, 8]},
     "the four presets with a routing of their own (SQ-01 and SQ-04 Velocity to Cutoff 1, SQ-14 Sequencer to Cutoff 1, SQ-20 Sequencer to WT Position) put it in slot 3, and their macros take slots 4 and 5."),
    ("SQ", "sq.tempo", {"Delay synced to the host tempo": 14,
                        "Sequencer synced to the host tempo": ["SQ-01", "SQ-11", "SQ-19"],
                        "Arpeggiator synced to the host tempo": ["SQ-12", "SQ-16", "SQ-18"]},
     "14 presets show \"Delay synced to the host tempo\" (their synced delay comes after the pattern)"),
    ("SQ", "sq.cutoffs", {"SQ-01": 500, "SQ-11": 700, "SQ-12": 600},
     "(SQ-01 and SQ-11 \"Bass Sequence\": 500 and 700 Hz; SQ-12 \"Bass Arp\": 600 Hz)"),
    ("SQ", "sq.sources", {"fmModulator": ["SQ-13"], "layerAfterMain": ["SQ-15", "SQ-19"]},
     "oscillator 3 as the silent FM modulator in SQ-13"),
    ("SQ", "sq.texts", {"genres": 3, "character": 3, "macroNames": 2},
     "| description | META description, the constructor's third text (one sentence, always ending with a full stop) |"),
    ("SQ", "sq.order", {}, "8. Effects in rack order: `drive`, `distortion`, `chorus`, `syncedDelay`, `reverb`."),
    # FX & Sound Design
    ("FX", "op:ampEnvelope", {"count": 15}, "`ampEnvelope`, `filter`, `macro`, `range` 15"),
    ("FX", "op:filter", {"count": 15}, "`ampEnvelope`, `filter`, `macro`, `range` 15"),
    ("FX", "op:macro", {"count": 15}, "`ampEnvelope`, `filter`, `macro`, `range` 15"),
    ("FX", "op:poly", {"count": 14}, "`poly` 14"),
    ("FX", "op:reverb", {"count": 12}, "`reverb` 12"),
    ("FX", "op:oscillator", {"count": 11, "without": ["FX-05", "FX-06", "FX-09", "FX-11"]}, "`oscillator` 11"),
    ("FX", "op:lfo", {"count": 8}, "`lfo` 8"),
    ("FX", "op:filterEnvelope", {"count": 6}, "`filterEnvelope` 6"),
    ("FX", "op:modEnvelope3", {"count": 6}, "`modEnvelope3` 6"),
    ("FX", "op:syncedDelay", {"count": 4}, "`syncedDelay` 4"),
    ("FX", "op:distortion", {"count": 3}, "`distortion` 3"),
    ("FX", "op:macroAlso", {"count": 3}, "three presets give a macro a second target with `macroAlso`"),
    ("FX", "op:unison", {"count": 2}, "`unison`, `width`, `synthesis` 2"),
    ("FX", "op:width", {"count": 2}, "`unison`, `width`, `synthesis` 2"),
    ("FX", "op:phaser", {"count": 1}, "`phaser`, `digitalOscillator`, `drive`, `wavetable`, `flanger`, `chorus`, `modEnvelope4`, `sequence`, `mono` 1"),
    ("FX", "op:digitalOscillator", {"count": 1, "with": ["FX-09"]}, "\"Data Stream\" sets \"syn.mix.osc1\" to 0 and plays the digital oscillator only"),
    ("FX", "op:drive", {"count": 1}, "`phaser`, `digitalOscillator`, `drive`, `wavetable`, `flanger`, `chorus`, `modEnvelope4`, `sequence`, `mono` 1"),
    ("FX", "op:wavetable", {"count": 1, "with": ["FX-11"]}, "\"Shimmer Sweep\" likewise reads \"Wavetable\""),
    ("FX", "op:flanger", {"count": 1}, "`phaser`, `digitalOscillator`, `drive`, `wavetable`, `flanger`, `chorus`, `modEnvelope4`, `sequence`, `mono` 1"),
    ("FX", "op:chorus", {"count": 1}, "`phaser`, `digitalOscillator`, `drive`, `wavetable`, `flanger`, `chorus`, `modEnvelope4`, `sequence`, `mono` 1"),
    ("FX", "op:modEnvelope4", {"count": 1, "with": ["FX-14"]}, "FX-14 \"Metal Hit\" (the most sound sources and modulators)"),
    ("FX", "op:sequence", {"count": 1, "with": ["FX-15"]}, "FX-15 \"Heartbeat Pulse\" (the category's only sequence and only mono preset)"),
    ("FX", "op:mono", {"count": 1, "with": ["FX-15"]}, "FX-15 \"Heartbeat Pulse\" (the category's only sequence and only mono preset)"),
    ("FX", "op:arpeggiator", {"count": 0}, "No preset uses `arpeggiator`, `legato`, `analogDna`, `eq`, `matrixSlot2`, `syncedLfo` or a plain `modulation`"),
    ("FX", "op:legato", {"count": 0}, "No preset uses `arpeggiator`, `legato`, `analogDna`, `eq`, `matrixSlot2`, `syncedLfo` or a plain `modulation`"),
    ("FX", "op:analogDna", {"count": 0}, "No preset uses `arpeggiator`, `legato`, `analogDna`, `eq`, `matrixSlot2`, `syncedLfo` or a plain `modulation`"),
    ("FX", "op:eq", {"count": 0}, "No preset uses `arpeggiator`, `legato`, `analogDna`, `eq`, `matrixSlot2`, `syncedLfo` or a plain `modulation`"),
    ("FX", "op:matrixSlot2", {"count": 0}, "No preset uses `arpeggiator`, `legato`, `analogDna`, `eq`, `matrixSlot2`, `syncedLfo` or a plain `modulation`"),
    ("FX", "op:syncedLfo", {"count": 0}, "No preset uses `arpeggiator`, `legato`, `analogDna`, `eq`, `matrixSlot2`, `syncedLfo` or a plain `modulation`"),
    ("FX", "op:modulation", {"count": 0}, "No preset uses `arpeggiator`, `legato`, `analogDna`, `eq`, `matrixSlot2`, `syncedLfo` or a plain `modulation`"),
    ("FX", "set:syn.mix.noise", {"count": 8}, "\"syn.mix.noise\" in 8 presets"),
    ("FX", "set:syn.mix.osc1", {"count": 4, "values": [0, 0, 0, 0], "with": ["FX-05", "FX-06", "FX-09", "FX-11"]},
     "\"syn.mix.osc1\" = 0 in the 4 presets without an analog oscillator"),
    ("FX", "set:syn.volume", {"values": [4, 4, 2], "count": 3}, "\"syn.volume\" in 3 (4 dB twice, 2 dB once)"),
    ("FX", "subTrio", {"count": 2, "squareSubs": 0, "sineSubs": 2},
     "\"syn.mix.sub\" with \"syn.sub.octave\" 0 and \"syn.sub.wave\" 1 in 2"),
    ("FX", "set:syn.mix.ring", {"count": 2, "with": ["FX-08", "FX-14"]}, "\"syn.mix.ring\" in 2"),
    ("FX", "set:syn.mod.fm", {"count": 1, "with": ["FX-14"]}, "\"syn.mod.fm\" in 1"),
    # 9 plain texts, not the 10 the sentence says: the six named presets make 15 (the script's fxSynthesis
    # reports the disagreement).
    ("FX", "synthesis", {"Analog subtractive": 9, "Analog subtractive, Ring modulation": ["FX-08"],
                         "Analog subtractive, FM, Ring modulation": ["FX-14"], "Digital oscillator": ["FX-09"],
                         "Wavetable": ["FX-11"], "Filtered noise": ["FX-05", "FX-06"]},
     "\"Storm Wind\" and \"Ocean Swell\" set their own synthesis text \"Filtered noise\" with `synthesis`"),
    ("FX", "voicing", {"Mono": 1, "Mono, legato": [], "Poly": ["FX-01", "FX-02", "FX-03", "FX-04", "FX-05", "FX-06", "FX-07",
                                                            "FX-08", "FX-09", "FX-10", "FX-11", "FX-12", "FX-13", "FX-14"]},
     "Voicing \"Poly\" for 14 presets, \"Mono\" for \"Heartbeat Pulse\""),
    ("FX", "tempoTexts", {"Delay synced to the host tempo": 4, "Sequencer synced to the host tempo": ["FX-15"]},
     "Tempo \"Delay synced to the host tempo\" for the four presets with `syncedDelay`, \"Sequencer synced to the host tempo\" for \"Heartbeat Pulse\", empty for the others."),
    ("FX", "slots", {"last": 6, "slot2": []}, "every other preset fills two or three"),
    ("FX", "slotCounts", {"4": ["FX-06"], "least": 2, "most": 3},
     "\"Ocean Swell\" fills four matrix slots (slots 3 to 6"),
    ("FX", "routes", {"FX-06": [[17, 28, 30], [17, 29, 30], [18, 10, 25], [18, 15, -15]]},
     "Macro 1 to LFO 2 Rate 30 and LFO 3 Rate 30, Macro 2 to Cutoff 1 25 and Amplitude -15"),
    ("FX", "macroCounts", {"1": [], "2": 15}, "exactly two macros, macro 1 and macro 2, both with knob position 0"),
    ("FX", "macroNumbers", {"numbers": [1, 2]}, "exactly two macros, macro 1 and macro 2, both with knob position 0"),
    ("FX", "macroNameDests", {"equals": {"Brightness": 10}, "contains": {"faster": 28, "Faster": 28}},
     "Every macro whose name contains \"faster\" or \"Faster\" routes to destination 28 (LFO 2 Rate)."),
    ("FX", "voices", {"poly": [4, 8], "mono": ["FX-15"]},
     "voice mode Poly through `poly` (4 or 8 voices), except \"Heartbeat Pulse\", which is Mono"),
    ("FX", "rangeOf", {"FX-05": "Any", "FX-06": "Any"},
     "\"Storm Wind\" and \"Ocean Swell\" keep the synthesis text \"Filtered noise\" that they set themselves, and their range is \"Any\""),
    ("FX", "sequences", {"with": ["FX-15"]},
     "\"Heartbeat Pulse\" is the only entry of the category whose \"EXTRA\" element has a child"),
    # Experimental
    ("EX", "op:ampEnvelope", {"count": 20}, "`ampEnvelope` 20"),
    ("EX", "op:filter", {"count": 20}, "`filter` 20"),
    ("EX", "op:macro", {"count": 20}, "`macro` 20 (twice each)"),
    ("EX", "op:poly", {"count": 18}, "`poly` in 18 presets (8 voices; 4 voices in EX-14 and EX-19)"),
    ("EX", "op:oscillator", {"count": 17, "without": ["EX-04", "EX-07", "EX-10"]}, "`oscillator` 17"),
    ("EX", "op:reverb", {"count": 14}, "`reverb` 14"),
    ("EX", "op:lfo", {"count": 12}, "`lfo` 12"),
    ("EX", "op:syncedDelay", {"count": 6, "with": ["EX-07", "EX-09", "EX-10", "EX-11", "EX-16", "EX-18"]},
     "EX-07, EX-09, EX-10, EX-11, EX-16 and EX-18 show \"Delay synced to the host tempo\""),
    ("EX", "op:modulation", {"count": 5, "with": ["EX-11", "EX-12", "EX-15", "EX-16", "EX-18"]}, "`modulation` 5"),
    ("EX", "op:wavetable", {"count": 4, "with": ["EX-04", "EX-10", "EX-18", "EX-20"]},
     "Wavetables: 6 (Wavefolder) in EX-04 and EX-18, 7 (Digital Steps) in EX-10, 1 (Harmonic Sweep) in EX-20."),
    ("EX", "op:chorus", {"count": 3}, "`chorus` 3"),
    ("EX", "op:digitalOscillator", {"count": 3, "with": ["EX-07", "EX-16", "EX-17"]}, "`digitalOscillator` 3"),
    ("EX", "op:distortion", {"count": 2}, "`distortion` 2"),
    ("EX", "op:drive", {"count": 2}, "`drive` 2"),
    ("EX", "op:filterEnvelope", {"count": 2}, "`filterEnvelope` 2"),
    ("EX", "op:macroAlso", {"count": 2, "with": ["EX-01", "EX-13"]}, "In EX-01 and EX-13, `macroAlso` adds a second slot with source Macro 1"),
    ("EX", "op:mono", {"count": 2, "with": ["EX-05", "EX-06"]}, "`mono` in EX-05 (glide 30 ms) and EX-06 (glide 20 ms), both with legato glide off"),
    ("EX", "op:analogDna", {"count": 1, "with": ["EX-14"]}, "`analogDna` in EX-14"),
    ("EX", "op:flanger", {"count": 1}, "`flanger` 1"),
    ("EX", "op:modEnvelope3", {"count": 1}, "`modEnvelope3` 1"),
    ("EX", "op:modEnvelope4", {"count": 1}, "`modEnvelope4` 1"),
    ("EX", "op:phaser", {"count": 1}, "`phaser` 1"),
    ("EX", "op:sequence", {"count": 1, "with": ["EX-16"]}, "no arpeggiator; a sequence only in EX-16"),
    ("EX", "op:arpeggiator", {"count": 0}, "no arpeggiator; a sequence only in EX-16"),
    ("EX", "op:syncedLfo", {"count": 1, "with": ["EX-10"]}, "one tempo-synced in EX-10"),
    ("EX", "op:unison", {"count": 1, "with": ["EX-14"]}, "Unison only in EX-14 (8 voices, detune 80, spread 100)."),
    ("EX", "op:width", {"count": 1, "with": ["EX-13"]}, "EX-13 sets `width` before its `reverb`"),
    ("EX", "op:legato", {"count": 0}, "Voice: `poly` in 18 presets"),
    ("EX", "op:matrixSlot2", {"count": 0}, "slots 1 and 2 keep their defaults in every preset"),
    ("EX", "set:syn.mix.osc1", {"values": [0, 0, 0, 0, 0], "with": ["EX-04", "EX-07", "EX-10", "EX-16", "EX-18"]},
     "| \"syn.mix.osc1\" | 0 | EX-04, EX-07, EX-10, EX-16, EX-18 (main source digital or wavetable) |"),
    ("EX", "set:syn.mod.fm", {"values": [35, 15], "with": ["EX-01", "EX-20"]}, "| \"syn.mod.fm\" | 35, 15 | EX-01, EX-20 |"),
    ("EX", "set:syn.mod.cross", {"values": [40, 20], "with": ["EX-01", "EX-19"]}, "| \"syn.mod.cross\" | 40, 20 | EX-01, EX-19 |"),
    ("EX", "set:syn.mod.sync", {"values": [1], "with": ["EX-05"]}, "| \"syn.mod.sync\" | 1 | EX-05 |"),
    ("EX", "set:syn.mix.ring", {"values": [100, 20], "with": ["EX-09", "EX-20"]}, "| \"syn.mix.ring\" | 100, 20 | EX-09, EX-20 |"),
    ("EX", "set:syn.mix.noise", {"values": [80, 60], "with": ["EX-02", "EX-13"]}, "| \"syn.mix.noise\" | 80, 60 | EX-02, EX-13 |"),
    ("EX", "set:syn.mix.sub", {"values": [60], "with": ["EX-19"]},
     "| \"syn.mix.sub\", \"syn.sub.octave\", \"syn.sub.wave\" | 60, 1 (-2 Oct), 0 (Square) | EX-19 |"),
    ("EX", "set:syn.sub.octave", {"values": [1], "with": ["EX-19"]},
     "| \"syn.mix.sub\", \"syn.sub.octave\", \"syn.sub.wave\" | 60, 1 (-2 Oct), 0 (Square) | EX-19 |"),
    ("EX", "set:syn.sub.wave", {"values": [0], "with": ["EX-19"]},
     "| \"syn.mix.sub\", \"syn.sub.octave\", \"syn.sub.wave\" | 60, 1 (-2 Oct), 0 (Square) | EX-19 |"),
    ("EX", "set:syn.flt2.mode", {"values": [4], "with": ["EX-08"]}, "| 4 (SVF BP), 2500, 60, 2 (Parallel), 50, 0, 50 | EX-08 |"),
    ("EX", "set:syn.flt2.cutoff", {"values": [2500], "with": ["EX-08"]}, "| 4 (SVF BP), 2500, 60, 2 (Parallel), 50, 0, 50 | EX-08 |"),
    ("EX", "set:syn.flt2.reso", {"values": [60], "with": ["EX-08"]}, "| 4 (SVF BP), 2500, 60, 2 (Parallel), 50, 0, 50 | EX-08 |"),
    ("EX", "set:syn.flt.routing", {"values": [2], "with": ["EX-08"]}, "| 4 (SVF BP), 2500, 60, 2 (Parallel), 50, 0, 50 | EX-08 |"),
    ("EX", "set:syn.flt.balance", {"values": [50], "with": ["EX-08"]}, "| 4 (SVF BP), 2500, 60, 2 (Parallel), 50, 0, 50 | EX-08 |"),
    ("EX", "set:syn.flt2.envAmount", {"values": [0], "with": ["EX-08"]}, "| 4 (SVF BP), 2500, 60, 2 (Parallel), 50, 0, 50 | EX-08 |"),
    ("EX", "set:syn.flt2.keytrack", {"values": [50], "with": ["EX-08"]}, "| 4 (SVF BP), 2500, 60, 2 (Parallel), 50, 0, 50 | EX-08 |"),
    ("EX", "followsFilter", {"EX-08": ["syn.flt2.mode", "syn.flt2.cutoff", "syn.flt2.reso", "syn.flt.routing", "syn.flt.balance",
                                        "syn.flt2.envAmount", "syn.flt2.keytrack"]},
     "`filter`, with the second filter's direct `set` calls right after it (EX-08)"),
    ("EX", "set:syn.voice.velocity", {"values": [80], "with": ["EX-12"]}, "| \"syn.voice.velocity\" | 80 | EX-12 |"),
    ("EX", "set:syn.volume", {"values": [2, 0, 0, 0], "with": ["EX-02", "EX-13", "EX-16", "EX-17"]},
     "| \"syn.volume\" | 2 (EX-02), 0 (EX-13, EX-16, EX-17) | four presets; dB, against the parameter's default of -6 |"),
    ("EX", "filterModes", {"0": 17, "1": 0, "4": ["EX-13"], "6": ["EX-03"], "7": ["EX-02"]},
     "Filter modes other than Ladder LP 24: 7 (Comb) in EX-02 (cutoff 400, reso 80, keytrack 100), 6 (Formant) in EX-03, 4 (SVF BP) in EX-13."),
    ("EX", "values", {"EX-02": {"syn.flt.cutoff": 400, "syn.flt.reso": 80, "syn.flt.keytrack": 100}},
     "7 (Comb) in EX-02 (cutoff 400, reso 80, keytrack 100)"),
    ("EX", "values", {"EX-04": {"syn.wt.table": 6}, "EX-18": {"syn.wt.table": 6}, "EX-10": {"syn.wt.table": 7}, "EX-20": {"syn.wt.table": 1}},
     "Wavetables: 6 (Wavefolder) in EX-04 and EX-18, 7 (Digital Steps) in EX-10, 1 (Harmonic Sweep) in EX-20."),
    ("EX", "values", {"EX-14": {"syn.uni.voices": 8, "syn.uni.detune": 80, "syn.uni.spread": 100}},
     "Unison only in EX-14 (8 voices, detune 80, spread 100)."),
    ("EX", "values", {"EX-05": {"syn.voice.glide": 30, "syn.voice.glideMode": 0}, "EX-06": {"syn.voice.glide": 20, "syn.voice.glideMode": 0}},
     "`mono` in EX-05 (glide 30 ms) and EX-06 (glide 20 ms), both with legato glide off"),
    ("EX", "values", {"EX-19": {"syn.osc2.octave": 0}}, "its oscillator 2 uses footage 32 (octave choice 0)"),
    ("EX", "voices", {"poly": [8], "fewer": {"EX-14": 4, "EX-19": 4}, "mono": ["EX-05", "EX-06"]},
     "`poly` in 18 presets (8 voices; 4 voices in EX-14 and EX-19)"),
    ("EX", "lfoUse", {"never": [1], "presets": {"2": 13, "3": 6, "4": 3}, "synced": ["EX-10"], "settings": 22, "global": 15,
                      "rates": [0.07, 45], "slowest": ["EX-20"], "fastest": ["EX-06"]},
     "Of the 22 LFO settings, 15 use mode Global (the synced one included) and 7 mode Poly."),
    ("EX", "lfoSettings", {"EX-06": [[45, 10], [33, 7]]}, "45 Hz on Cutoff 1 and 33 Hz on Pulse Width"),
    ("EX", "ownRoutes", {"EX-11": [[3, 10, 30], [4, 28, 40]], "EX-12": [[9, 25, 50], [9, 10, 40], [9, 24, 40]],
                         "EX-15": [[10, 3, 8]], "EX-16": [[11, 10, 30]], "EX-18": [[5, 16, 40]]},
     "EX-11 (LFO 3 to Cutoff 1 30, LFO 4 to LFO 2 Rate 40), EX-12 (Velocity to FM 3>1 50, Cutoff 1 40, Ring Level 40), EX-15 (Key to Osc 2 Pitch 8), EX-16 (Random to Cutoff 1 30), EX-18 (Amp Env to Pan 40)"),
    ("EX", "slots", {"last": 7, "slot2": []}, "EX-12 uses the most slots: 3 to 7."),
    ("EX", "slotCounts", {"5": ["EX-12"], "least": 2, "most": 4}, "EX-12 fills matrix slots 3 to 7 (three routings of its own and two macros), the most of any preset of the category"),
    ("EX", "macroCounts", {"1": [], "2": 20}, "exactly two: macro 1 and macro 2, each with name, matrix target and amount, knob value 0"),
    ("EX", "macroNumbers", {"numbers": [1, 2]}, "exactly two: macro 1 and macro 2, each with name, matrix target and amount, knob value 0"),
    ("EX", "macroTargets", {"Brightness": [[[10, 30]]] * 13 + [[[10, 35]]], "More chaos": [[[25, 25], [26, 25]]],
                            "Ring: more feedback": [[[11, 15]]], "Talk: faster": [[[28, 40]]], "Fold": [[[8, 40]], [[8, 30]]],
                            "Tear: higher sync": [[[3, 30]]], "Growl: more resonance": [[[11, 30]]], "Crush: less": [[[10, -40]]],
                            "Balance": [[[14, 40]]], "Interval": [[[3, 15]]], "Range": [[[8, 30]]], "Tighter loop": [[[28, 40]]],
                            "FM": [[[25, 25]]], "Density": [[[28, 30], [29, 30]]], "Tilt": [[[4, 8]]],
                            "Excite: more saw": [[[17, 40]]], "Vowel": [[[10, 30]]], "Darker": [[[10, -40]]],
                            "Faster grains": [[[28, 40]]], "Pure: more sine": [[[17, 50]]], "Tone: more sine": [[[17, 40]]],
                            "Buzz: more resonance": [[[11, 30]]], "Grit: more saw": [[[18, 40]]],
                            "Hollow: more digital": [[[20, -40]]], "Beast: more cross-mod": [[[26, 30]]],
                            "Facets: more FM": [[[25, 25]]]},
     "The other macro 1 names: \"More chaos\" (FM 3>1, 25, and X-Mod 1>2, 25)"),
    ("EX", "brightnessMacros", {"macro1": ["EX-14", "EX-16", "EX-17", "EX-19", "EX-20"], "macro2": 9, "amount35": ["EX-19"]},
     "as macro 1 in five (EX-14, EX-16, EX-17, EX-19, EX-20) and as macro 2 in nine, always amount 30 except EX-19 (35)"),
    ("EX", "synthesis", {"Analog subtractive": 8, "Analog subtractive, FM": ["EX-01"], "Analog subtractive, Comb filter": ["EX-02"],
                         "Analog subtractive, Formant filter": ["EX-03"], "Wavetable": ["EX-04", "EX-10"],
                         "Analog subtractive, Hard sync": ["EX-05"], "Digital oscillator": ["EX-07"],
                         "Analog subtractive, Ring modulation": ["EX-09"],
                         "Analog subtractive, Digital oscillator": ["EX-16", "EX-17"], "Analog subtractive, Wavetable": ["EX-18"],
                         "Analog subtractive, Wavetable, FM, Ring modulation": ["EX-20"]},
     "EX-18 \"Analog subtractive\" and \"Wavetable\" (joined with \", \")"),
    ("EX", "voicing", {"Mono": 2, "Mono, legato": [], "Poly": ["EX-01", "EX-02", "EX-03", "EX-04", "EX-07", "EX-08", "EX-09", "EX-10",
                                                            "EX-11", "EX-12", "EX-13", "EX-14", "EX-15", "EX-16", "EX-17", "EX-18",
                                                            "EX-19", "EX-20"]},
     "Voicing \"Mono\" for EX-05 and EX-06, \"Poly\" for the other 18."),
    ("EX", "tempoTexts", {"Delay synced to the host tempo": ["EX-07", "EX-09", "EX-10", "EX-11", "EX-16", "EX-18"]},
     "the other 14 have no tempo text"),
    ("EX", "sequences", {"with": ["EX-16"]}, "the other 19 have an empty EXTRA element and never touch \"syn.perf.mode\""),
    ("EX", "rangeOf", {"EX-19": "C0-C2"}, "EX-19 has the range \"C0-C2\", the lowest of the category"),
    ("EX", "firstGenre", {"genre": "Experimental"}, "first genre tag \"Experimental\""),

    # Classic Leads
    ("CL", "op:filter", {"count": 25}, "| `filter` | 25 | |"),
    ("CL", "op:ampEnvelope", {"count": 25}, "| `ampEnvelope` | 25 | |"),
    ("CL", "op:macro", {"count": 25}, "| `macro` | 25 | |"),
    ("CL", "op:oscillator", {"count": 24, "without": ["CL-14"]}, "| `oscillator` | 24 | all but CL-14 |"),
    ("CL", "op:filterEnvelope", {"count": 15}, "| `filterEnvelope` | 15 | |"),
    ("CL", "op:legato", {"count": 15}, "| `legato` | 15 | |"),
    ("CL", "op:lfo", {"count": 14}, "| `lfo` | 14 | |"),
    ("CL", "op:reverb", {"count": 13}, "| `reverb` | 13 | |"),
    ("CL", "op:syncedDelay", {"count": 10, "with": ["CL-01", "CL-03", "CL-05", "CL-06", "CL-10", "CL-11", "CL-15", "CL-20",
                                                    "CL-21", "CL-23"]},
     "| `syncedDelay` | 10 | CL-01, CL-03, CL-05, CL-06, CL-10, CL-11, CL-15, CL-20, CL-21, CL-23 |"),
    ("CL", "op:poly", {"count": 8, "with": ["CL-02", "CL-05", "CL-06", "CL-08", "CL-11", "CL-14", "CL-23", "CL-24"]},
     "| `poly` | 8 | CL-02, CL-05, CL-06, CL-08, CL-11, CL-14, CL-23, CL-24 |"),
    ("CL", "op:chorus", {"count": 6, "with": ["CL-02", "CL-03", "CL-08", "CL-10", "CL-14", "CL-22"]},
     "| `chorus` | 6 | CL-02, CL-03, CL-08, CL-10, CL-14, CL-22 |"),
    ("CL", "set:syn.mix.noise", {"count": 6, "with": ["CL-13", "CL-14", "CL-15", "CL-16", "CL-17", "CL-19"]},
     "| `set` \"syn.mix.noise\" | 6 | CL-13, CL-14, CL-15, CL-16, CL-17, CL-19 |"),
    ("CL", "op:unison", {"count": 4, "with": ["CL-05", "CL-06", "CL-22", "CL-24"]}, "| `unison` | 4 | CL-05, CL-06, CL-22, CL-24 |"),
    ("CL", "op:modEnvelope3", {"count": 4, "with": ["CL-13", "CL-16", "CL-18", "CL-19"]},
     "| `modEnvelope3` | 4 | CL-13, CL-19 (Noise Level), CL-16, CL-18 (Pitch) |"),
    ("CL", "set:syn.voice.bendRange", {"values": [7, 12, 12], "with": ["CL-01", "CL-04", "CL-09"]},
     "| `set` \"syn.voice.bendRange\" | 3 | CL-01 (7), CL-04 (12), CL-09 (12) |"),
    ("CL", "op:analogDna", {"count": 3, "with": ["CL-02", "CL-08", "CL-17"]}, "| `analogDna` | 3 | CL-02, CL-08, CL-17 |"),
    ("CL", "op:modulation", {"count": 3, "with": ["CL-03", "CL-09", "CL-18"]},
     "| `modulation` | 3 | CL-03 (Mod Wheel), CL-09 (Mod Wheel), CL-18 (Velocity) |"),
    ("CL", "op:distortion", {"count": 3, "with": ["CL-12", "CL-15", "CL-21"]},
     "| `distortion` | 3 | CL-12, CL-15, CL-21 (all type 0, Hard Clip) |"),
    ("CL", "set:syn.mix.osc1", {"values": [0, 0], "with": ["CL-07", "CL-14"]}, "| `set` \"syn.mix.osc1\" | 2 | CL-07, CL-14 |"),
    ("CL", "op:mono", {"count": 2, "with": ["CL-07", "CL-21"]}, "| `mono` | 2 | CL-07, CL-21 |"),
    ("CL", "op:drive", {"count": 2, "with": ["CL-14", "CL-16"]}, "| `drive` | 2 | CL-14, CL-16 |"),
    ("CL", "op:digitalOscillator", {"count": 1, "with": ["CL-07"]}, "| `digitalOscillator` | 1 | CL-07 |"),
    ("CL", "op:wavetable", {"count": 1, "with": ["CL-14"]}, "| `wavetable` | 1 | CL-14 (table 5, Drawbars) |"),
    ("CL", "op:eq", {"count": 1, "with": ["CL-17"]}, "| `eq` | 1 | CL-17 |"),
    ("CL", "set:syn.mod.sync", {"values": [1], "with": ["CL-03"]}, "| `set` \"syn.mod.sync\" | 1 | CL-03 |"),
    ("CL", "set:syn.volume", {"values": [0], "with": ["CL-06"]}, "| `set` \"syn.volume\" | 1 | CL-06 (0) |"),
    ("CL", "set:syn.fx.delay.time", {"values": [220], "with": ["CL-13"]},
     "| `set` \"syn.fx.delay.on\", \"syn.fx.delay.sync\", \"syn.fx.delay.time\", \"syn.fx.delay.feedback\", \"syn.fx.delay.tone\", \"syn.fx.delay.pingpong\", \"syn.fx.delay.mix\" | 1 | CL-13 |"),
] + [
    ("CL", "op:" + op, {"count": 0},
     "No Classic Leads preset uses `syncedLfo`, `modEnvelope4`, `macroAlso`, `matrixSlot2`, `phaser`, `flanger`, `width`, `sequence` or `arpeggiator`")
    for op in ("syncedLfo", "modEnvelope4", "macroAlso", "matrixSlot2", "phaser", "flanger", "width", "sequence", "arpeggiator")
] + [
    ("CL", "set:" + pid, {"count": 0},
     "none sets the sub oscillator, FM, ring modulation, the second filter, the unison mode or the envelope curve")
    for pid in ("syn.mix.sub", "syn.sub.octave", "syn.sub.wave", "syn.mod.fm", "syn.mix.ring", "syn.flt2.mode", "syn.flt2.cutoff",
                "syn.uni.mode", "syn.env.curve")
] + [
    ("CL", "synthesis", {"Analog subtractive": 18, "Digital oscillator": ["CL-07"], "Wavetable": ["CL-14"],
                         "Analog subtractive, Hard sync": ["CL-03"],
                         "Analog subtractive, Formant filter": ["CL-09", "CL-16", "CL-22"],
                         "Analog subtractive, Comb filter": ["CL-15"]},
     "with \"Formant filter\" for CL-09, CL-16 and CL-22, with \"Comb filter\" for CL-15; \"Analog subtractive\" alone for the other 18."),
    ("CL", "voicing", {"Mono": 2, "Poly": ["CL-02", "CL-05", "CL-06", "CL-08", "CL-11", "CL-14", "CL-23", "CL-24"],
                       "Mono, legato": ["CL-01", "CL-03", "CL-04", "CL-09", "CL-10", "CL-12", "CL-13", "CL-15", "CL-16",
                                        "CL-17", "CL-18", "CL-19", "CL-20", "CL-22", "CL-25"]},
     "The voicing is \"Mono, legato\" for the 15 `legato` presets, \"Poly\" for the 8 `poly` presets and \"Mono\" for CL-07 and CL-21."),
    ("CL", "tempo", {"Delay synced to the host tempo": ["CL-01", "CL-03", "CL-05", "CL-06", "CL-10", "CL-11", "CL-15", "CL-20",
                                                         "CL-21", "CL-23"]},
     "The tempo text is \"Delay synced to the host tempo\" for CL-01, CL-03, CL-05, CL-06, CL-10, CL-11, CL-15, CL-20, CL-21 and CL-23 and empty for the other 15, CL-13 included although its delay is on."),
    ("CL", "slots", {"last": 5, "slot2": []}, "No preset uses `macroAlso` or `matrixSlot2`, and none uses more than three slots."),
    ("CL", "macroCounts", {"1": [], "2": 25}, "Two macros in every preset, all with value (knob position) 0"),
    ("CL", "storedCutoffs", {"CL-01": 1900, "CL-07": 15000, "CL-09": 300},
     "No Classic Leads cutoff is changed by `finish`; CL-07 keeps its 15000 and CL-09 its 300."),
    ("CL", "leadRoutes", {"velocityToCutoff": 0, "three": ["CL-03", "CL-09", "CL-18"],
                          "CL-03": [12, 3, 25, 0], "CL-09": [12, 10, 30, 0], "CL-18": [9, 10, 30, 0]},
     "CL-03, CL-09 and CL-18 put an explicit `modulation` into slot 3 (Mod Wheel to Osc 2 Pitch 25, Mod Wheel to Cutoff 1 30, Velocity to Cutoff 1 30)"),
    ("CL", "macroRoutes", {"macro1": {"10": 19, "28": ["CL-04", "CL-20"], "23": ["CL-13", "CL-19"], "18": ["CL-07"], "8": ["CL-14"]},
                            "macro2": {"11": 8, "18": 7, "1": 3, "10": ["CL-07", "CL-13"], "23": ["CL-14", "CL-17"],
                                       "28": ["CL-25"], "3": ["CL-03"], "7": ["CL-10"]},
                            "cutoffNames": {"Brightness": 13, "Vowel": 3, "Tone": 2, "Cutoff": 1},
                            "brightnessAmounts": [25, 30], "macro2Brightness": ["CL-13"],
                            "named": {"CL-04": "Vibrato speed", "CL-20": "Wobble speed", "CL-13": "Breath", "CL-19": "Breath"},
                            "slots45": ["CL-03", "CL-09", "CL-18"]},
     "Macro 2 targets Resonance 1 in 8 presets, Osc 2 Level in 7, Pitch in 3, Cutoff 1 in 2 (CL-07, CL-13), Noise Level in 2 (CL-14, CL-17), LFO 2 Rate, Osc 2 Pitch and Pulse Width once each (CL-25, CL-03, CL-10)."),
    ("CL", "leadVoices", {"legatoGlide": [10, 400], "poly": {"CL-02": 8, "CL-05": 8, "CL-06": 8, "CL-08": 8, "CL-14": 8, "CL-24": 8,
                                                             "CL-11": 6, "CL-23": 6},
                          "mono": {"CL-07": [0, 0], "CL-21": [50, 1]}},
     "Voice mode: `legato` in 15 presets (glide 10 to 400), `poly` in 8 (8 voices in CL-02, CL-05, CL-06, CL-08, CL-14, CL-24; 6 in CL-11 and CL-23), `mono` in 2 (CL-07 with glide 0 and legato glide off, CL-21 with glide 50 and legato glide on)."),
    ("CL", "leadLfoRoles", {"vibratos": 10, "rate": [4.8, 7], "amount": [0.5, 2.5], "fade": [300, 1200],
                            "dests": {"CL-16": 15, "CL-25": 15, "CL-07": 18, "CL-22": 10}, "slow": ["CL-22"]},
     "Ten of them are pitch vibratos (shape Sine, rate 4.8 to 7, amount 0.5 to 2.5, fade 300 to 1200); two are tremolos on Amplitude (CL-16, CL-25), one switches Osc 2 Level (CL-07), one moves Cutoff 1 slowly (CL-22)."),
    ("CL", "leadEffects", {"reverbWidth": 100, "pingpong": 1, "delayTone": 55, "toneOther": {"CL-11": 60}, "distortionType": 0},
     "Every `reverb` has width 100; every `syncedDelay` is ping-pong with tone 55 (60 in CL-11)."),
    ("CL", "leadSources", {"osc1First": ["CL-07", "CL-14"], "wavetable": {"CL-14": 5},
                           "env3": {"CL-13": 23, "CL-19": 23, "CL-16": 1, "CL-18": 1}},
     "Presets carried by the wavetable or the digital oscillator (CL-07, CL-14) first set \"syn.mix.osc1\" to 0."),

    # Keys
    ("KY", "op:filter", {"count": 20}, "| `PresetBuilder::filter`, `PresetBuilder::ampEnvelope`, `PresetBuilder::poly`, `PresetBuilder::macro` (twice) | 20 | |"),
    ("KY", "op:ampEnvelope", {"count": 20}, "| `PresetBuilder::filter`, `PresetBuilder::ampEnvelope`, `PresetBuilder::poly`, `PresetBuilder::macro` (twice) | 20 | |"),
    ("KY", "op:poly", {"count": 20}, "| `PresetBuilder::filter`, `PresetBuilder::ampEnvelope`, `PresetBuilder::poly`, `PresetBuilder::macro` (twice) | 20 | |"),
    ("KY", "macroCounts", {"1": [], "2": 20}, "| `PresetBuilder::filter`, `PresetBuilder::ampEnvelope`, `PresetBuilder::poly`, `PresetBuilder::macro` (twice) | 20 | |"),
    ("KY", "KY/oscillators", {"1without": ["KY-04", "KY-19"], "2": 14,
                              "3": ["KY-01", "KY-06", "KY-07", "KY-08", "KY-11", "KY-12", "KY-13", "KY-16", "KY-20"]},
     "| `PresetBuilder::oscillator`, oscillator 3 (index 2) | 9 | KY-01, 06, 07, 08, 11, 12, 13, 16, 20 |"),
    ("KY", "set:syn.voice.velocity", {"values": [85, 80, 85, 0, 85, 80, 40, 80, 75, 75, 80, 0, 90, 80],
                                      "with": ["KY-01", "KY-02", "KY-03", "KY-04", "KY-05", "KY-08", "KY-09", "KY-11", "KY-14",
                                               "KY-15", "KY-16", "KY-17", "KY-19", "KY-20"]},
     "85 (KY-01, KY-03, KY-05), 80 (KY-02, KY-08, KY-11, KY-16, KY-20), 75 (KY-14, KY-15), 90 (KY-19), 40 (KY-09) and 0 (KY-04, KY-17)"),
    ("KY", "op:reverb", {"count": 11, "with": ["KY-06", "KY-07", "KY-08", "KY-09", "KY-10", "KY-11", "KY-13", "KY-16", "KY-18",
                                               "KY-19", "KY-20"]},
     "| `PresetBuilder::reverb` | 11 | KY-06, 07, 08, 09, 10, 11, 13, 16, 18, 19, 20 |"),
    ("KY", "op:chorus", {"count": 9, "with": ["KY-01", "KY-04", "KY-05", "KY-10", "KY-11", "KY-12", "KY-14", "KY-15", "KY-20"]},
     "| `PresetBuilder::chorus` | 9 | KY-01, 04, 05, 10, 11, 12, 14, 15, 20 |"),
    ("KY", "op:filterEnvelope", {"count": 9, "with": ["KY-02", "KY-03", "KY-05", "KY-09", "KY-10", "KY-14", "KY-15", "KY-16",
                                                      "KY-19"]},
     "| `PresetBuilder::filterEnvelope` | 9 | KY-02, 03, 05, 09, 10, 14, 15, 16, 19 |"),
    ("KY", "op:modEnvelope3", {"count": 8, "with": ["KY-01", "KY-04", "KY-07", "KY-08", "KY-11", "KY-12", "KY-18", "KY-20"]},
     "| `PresetBuilder::modEnvelope3` | 8 | KY-01, 04, 07, 08, 11, 12, 18, 20 |"),
    ("KY", "op:modulation", {"count": 8, "with": ["KY-01", "KY-03", "KY-05", "KY-11", "KY-14", "KY-15", "KY-19", "KY-20"]},
     "| `PresetBuilder::modulation` from \"Velocity\" | 8 | KY-01, 03, 05, 11, 14, 15, 19, 20 |"),
    ("KY", "set:syn.mod.fm", {"values": [6, 10, 5, 8, 5, 4], "with": ["KY-01", "KY-07", "KY-08", "KY-11", "KY-12", "KY-20"]},
     "| set \"syn.mod.fm\" | 6 | KY-01 (6), KY-07 (10), KY-08 (5), KY-11 (8), KY-12 (5), KY-20 (4) |"),
    ("KY", "op:lfo", {"count": 5, "with": ["KY-01", "KY-02", "KY-08", "KY-12", "KY-17"]}, "| `PresetBuilder::lfo` | 5 | KY-01, 02, 08, 12, 17 |"),
    ("KY", "op:drive", {"count": 3, "with": ["KY-02", "KY-04", "KY-20"]}, "| `PresetBuilder::drive` | 3 | KY-02, 04, 20 |"),
    ("KY", "set:syn.mix.noise", {"values": [4, 5, 6], "with": ["KY-04", "KY-17", "KY-18"]},
     "| set \"syn.mix.noise\" | 3 | KY-04 (4), KY-17 (5), KY-18 (6) |"),
    ("KY", "op:analogDna", {"count": 2, "with": ["KY-10", "KY-12"]}, "| `PresetBuilder::analogDna` | 2 | KY-10, KY-12 |"),
    ("KY", "set:syn.mix.osc1", {"values": [0, 0], "with": ["KY-04", "KY-19"]}, "| set \"syn.mix.osc1\" to 0 | 2 | KY-04, KY-19 |"),
    ("KY", "set:syn.mix.ring", {"values": [30, 55], "with": ["KY-06", "KY-13"]}, "| set \"syn.mix.ring\" | 2 | KY-06 (30), KY-13 (55) |"),
    ("KY", "op:wavetable", {"count": 2, "with": ["KY-04", "KY-19"]}, "| `PresetBuilder::wavetable` | 2 | KY-04, KY-19 |"),
    ("KY", "op:digitalOscillator", {"count": 1, "with": ["KY-19"]}, "| `PresetBuilder::digitalOscillator` | 1 | KY-19 |"),
    ("KY", "op:macroAlso", {"count": 1, "with": ["KY-18"]}, "| `PresetBuilder::macroAlso` | 1 | KY-18 |"),
    ("KY", "op:eq", {"count": 1, "with": ["KY-12"]}, "| `PresetBuilder::eq` | 1 | KY-12 |"),
    ("KY", "set:syn.volume", {"values": [6], "with": ["KY-19"]}, "| set \"syn.volume\" | 1 | KY-19 (6) |"),
] + [("KY", "op:" + op, {"count": 0},
      "Nothing else of the builder is used: no arpeggiator, sequence, mono or legato voicing, unison, synced LFO, synced delay, distortion, phaser, flanger, width effect, modulation envelope 4 or slot-2 matrix operation.")
     for op in ("arpeggiator", "sequence", "mono", "legato", "unison", "syncedLfo", "syncedDelay", "distortion", "phaser",
                "flanger", "width", "modEnvelope4", "matrixSlot2")] + [
    ("KY", "glides", {"poly": {f"KY-{n:02d}": 12 if n in (6, 10, 13) else 16 for n in range(1, 21)}, "monoGlideZero": 0},
     "`PresetBuilder::poly` with 16 voices (17 presets) or 12 voices (KY-06, KY-10, KY-13)"),
    ("KY", "voicing", {"Mono": 0, "Mono, legato": [], "Poly": [f"KY-{n:02d}" for n in range(1, 21)]},
     "voicing \"Poly\": every preset calls `PresetBuilder::poly`"),
    ("KY", "tempo", {}, "so the tempo text of every Keys entry is empty"),
    ("KY", "filterModes", {"0": 17, "1": 2, "4": ["KY-03"], "1ids": ["KY-14", "KY-17"]},
     "Filter modes: 0 \"Ladder LP 24\" (17 presets), 1 \"Ladder LP 12\" (KY-14, KY-17), 4 \"SVF BP\" (KY-03)."),
    ("KY", "synthesis", {"Analog subtractive": 10, "Analog subtractive, Wavetable": ["KY-04"],
                         "Digital oscillator, Wavetable": ["KY-19"], "Analog subtractive, Ring modulation": ["KY-06", "KY-13"],
                         "Analog subtractive, FM": ["KY-01", "KY-07", "KY-08", "KY-11", "KY-12", "KY-20"]},
     "\"Analog subtractive\" for the other ten (the band-pass of KY-03 and the 12 dB ladder of KY-14 and KY-17 add nothing)"),
    ("KY", "slots", {"last": 5, "slot2": []}, "No Keys preset uses more than three matrix slots (slots 3 to 5)"),
    ("KY", "KY/ampEnvelopes", {"attack": 1, "attackOther": {"KY-10": 20, "KY-17": 80}, "decay": [300, 4000], "sustain": [0, 100],
                               "release": [60, 1500], "sustain100": ["KY-04"], "sustainOf": {"KY-17": 95},
                               "longest": "KY-13"},
     "`PresetBuilder::ampEnvelope` with attack 1 ms (KY-10: 20 ms, KY-17: 80 ms), decays 300 to 4000 ms, sustains 0 to 100 % and releases 60 to 1500 ms"),
    ("KY", "KY/filters", {"drive": 0, "envAmount": 0, "cutoff": {"KY-05": 800}},
     "Every preset calls `PresetBuilder::filter` (filter drive 0, envelope amount 0; a following `PresetBuilder::filterEnvelope` overwrites that amount)"),
    ("KY", "KY/waves", {"0": 8, "2": 3, "1": 3, "4": 3, "3": 1},
     "oscillator 1 is a sine in 8 presets, a saw, a triangle and a pulse in 3 each, a square once"),
    ("KY", "KY/footage", {"osc1At4": ["KY-07"], "higher": ["KY-06", "KY-07", "KY-08", "KY-09", "KY-11", "KY-13"],
                          "at16": ["KY-04"], "coarse": {"KY-07": [3, 7], "KY-13": [2, 17], "KY-18": [2, 19]}},
     "Coarse tuning other than 0: KY-07 oscillator 3 at 7, KY-13 oscillator 2 at 17, KY-18 oscillator 2 at 19."),
    ("KY", "KY/lfoModes", {"poly": ["KY-17"]},
     "LFOs are always LFO 2 (index 1), with global on (mode 1, \"Global\") except in KY-17 (global off: mode 0, \"Poly\")"),
    ("KY", "KY/lfoShapes", {"0": 4, "6": ["KY-12"]}, "LFO shapes: 0 \"Sine\" (four presets), 6 \"Smooth Random\" (KY-12)."),
    ("KY", "KY/tables", {"KY-04": 5, "KY-19": 1, "digitalWave": 2},
     "Wavetables: 5 \"Drawbars\" (KY-04), 1 \"Harmonic Sweep\" (KY-19). Digital oscillator wave: 2 (\"Saw\")."),
    ("KY", "KY/envelope3", {"25": ["KY-01", "KY-07", "KY-08", "KY-11", "KY-12", "KY-20"], "23": ["KY-04", "KY-18"],
                            "afterAmp": ["KY-04"]},
     "in KY-04 (destination \"Noise Level\") it follows the amplitude envelope of step 5 instead"),
    ("KY", "KY/sources", {"sources": [9, 17, 18]},
     "besides the macros, the only matrix source used is 9 (\"Velocity\"), in eight presets"),
    ("KY", "KY/secondDestination", {"KY-18": [[23, 23, 15], [18, 18, 20], [18, 15, -20]]},
     "then calls `PresetBuilder::macroAlso` with destination 15 (\"Amplitude\") and amount -20, which routes source 18 (\"Macro 2\") with via 0 into slot 5"),
    ("KY", "KY/fractions", {"KY-16": [3, 0.6], "KY-12": [0.6, 0.4], "chorusRates": [0.3, 0.35, 0.4, 0.5, 4.8],
                           "lfoRates": [4.5, 5.5, 0.8, 0.6]},
     "Fractional values stand exactly as listed: KY-16's macro amount 0.6, KY-12's LFO rate 0.6 Hz and LFO amount 0.4, the chorus rates 0.3, 0.35, 0.4, 0.5 and 4.8 Hz, the LFO rates 4.5, 5.5 and 0.8 Hz."),
    ("KY", "KY/effects", {"reverbWidth": 100}, "`PresetBuilder::reverb` always has width 100"),
    ("KY", "KY/callOrder", {"ringBetween": ["KY-06"]},
     "Each preset is built by a fresh `PresetBuilder`, in this order (steps that a preset does not need are skipped; the order of the rest does not change)"),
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
        "facts": hand_facts(text) + sequences_facts(parts, text),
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
