#!/usr/bin/env python3
"""Extracts the editor's control catalogue from its tables into tests/ui/data/control_catalogue.txt.

Run by hand: scripts/extract_control_catalogue.py TABLES.md [OUT_FILE]

TABLES.md holds a section headed "...: Control catalogue" with one Markdown table per group of controls,
each after a paragraph that names the group (and, for repeated groups, the loop). The script expands every
"a" ... "b" range and every per-oscillator, per-LFO, per-envelope, per-slot and per-generator loop in the
tables' order, and writes one tab-separated row per control in creation order:

    id  kind  switch  caption  accent  bipolar  tooltipPrefix  tooltipKey  card

kind is rotary, choice, toggle or amountBar; switch and bipolar are 0 or 1; accent names a palette colour;
the shown tooltip is tr (tooltipKey), or with a prefix tr (prefix + ": " + tr (tooltipKey)); card is a
module card's key or "canvas". Stops with a message when the totals are not the expected ones.
"""

import re
import sys
from collections import Counter
from pathlib import Path

OSCILLATOR_ACCENTS = ["accent", "accent2", "accent3", "accent2Bright"]

# The paragraph that opens each group, by its first words, and the card its controls are made on.
GROUP_CARDS = [
    ("Oscillators", "canvas"),
    ("Mixer", "canvas"),
    ("Wavetable card", "wavetable"),
    ("Filter 2 card", "filter2"),
    ("Analog DNA card", "dna"),
    ("LFO card", "lfo"),
    ("Mod envelope card", "modenv"),
    ("Macros card", "macros"),
    ("Mod matrix card", "matrix"),
    ("Arpeggiator card", "arp"),
    ("Sequencer card", "seq"),
    ("Morph card", "morph"),
    ("Effects card", "fx"),
    ("Voice card", "voice"),
    ("Lo-fi card", "lofi"),
    ("Noise card", "noise"),
    ("Output controls on the canvas", "canvas"),
]

KINDS = {"rotary": "rotary", "choice": "choice", "toggle": "toggle", "toggle, switch": "toggle",
         "amount bar": "amountBar"}


def fail(message):
    sys.exit("extract_control_catalogue: " + message)


def catalogue_section(text):
    matches = list(re.finditer(r"^# .*$", text, re.M))
    for i, m in enumerate(matches):
        if m.group(0).endswith(": Control catalogue"):
            end = matches[i + 1].start() if i + 1 < len(matches) else len(text)
            return text[m.end():end]
    fail("no section headed 'Control catalogue'")


def groups(section):
    """(lead paragraph, table rows) pairs in order."""
    result = []
    lead = None
    rows = None
    for line in section.splitlines():
        if line.startswith("|"):
            if rows is None:
                rows = []
                result.append((lead, rows))
            if re.fullmatch(r"\|(---\|)+", line.strip()):
                continue
            cells = [c.strip() for c in line.strip()[1:-1].split("|")]
            if cells[0] == "parameter ID":
                continue
            if len(cells) != 6:
                fail(f"a row without six cells: {line}")
            rows.append(cells)
        elif line.strip():
            lead = line
            rows = None
    return result


def card_of(lead):
    for words, card in GROUP_CARDS:
        if lead.startswith(words):
            return card
    fail(f"a table after an unknown group: {lead}")


def quoted(text):
    return re.findall(r'"([^"]+)"', text)


def varying(first, last, keys):
    """The prefix before the token that varies between two IDs, and the list of that token's values."""
    m1 = re.match(r"^(.*?)(\d+)(\D.*)?$", first)
    m2 = re.match(r"^(.*?)(\d+)(\D.*)?$", last)
    if m1 and m2 and m1.group(1) == m2.group(1) and (m1.group(3) or "") == (m2.group(3) or ""):
        return m1.group(1), [str(n) for n in range(int(m1.group(2)), int(m2.group(2)) + 1)], m1.group(3) or ""
    a, b = first.split("."), last.split(".")
    diff = [i for i in range(len(a)) if a[i] != b[i]]
    if len(a) == len(b) and len(diff) == 1 and a[diff[0]] == keys[0] and b[diff[0]] == keys[-1]:
        i = diff[0]
        return ".".join(a[:i]) + ".", list(keys), "." + ".".join(a[i + 1:])
    fail(f"cannot expand {first} ... {last}")


def expand_ids(cell, lead, keys):
    """The IDs of one row, each with its loop index (None outside a loop), and whether it is a loop row."""
    if cell.startswith("each of"):
        return [(i, None) for i in quoted(lead)], False
    cell = re.sub(r"\s*\([^)]*\)\s*$", "", cell)
    if " … " in cell:
        first, last = quoted(cell)
        prefix, values, suffix = varying(first, last, keys)
        return [(prefix + v + suffix, v) for v in values], True
    ids = quoted(cell)
    if len(ids) > 1:
        prefix, values, suffix = varying(ids[0], ids[-1], keys)
        expanded = [(prefix + v + suffix, v) for v in values if prefix + v + suffix in ids]
        if [i for i, _ in expanded] != ids:
            fail(f"a list that is not one loop: {cell}")
        return expanded, True
    return [(ids[0], None)], False


def index_of_single(identifier, loop_prefix, keys):
    if loop_prefix is None or not identifier.startswith(loop_prefix):
        return None
    rest = identifier[len(loop_prefix):]
    m = re.match(r"^(\d+)", rest)
    if m:
        return m.group(1)
    segment = rest.split(".")[0]
    return segment if segment in keys else None


def caption_for(cell, index):
    if cell == "—":
        return ""
    m = re.fullmatch(r'"([^"]*)" followed by the number N', cell)
    if m:
        return m.group(1) + index
    m = re.fullmatch(r'"([^"]*)"', cell)
    if not m:
        fail(f"an unknown caption: {cell}")
    return m.group(1)


def accent_for(cell, index, ordinal):
    m = re.fullmatch(r"`oscillatorAccent`\((\w)\)", cell)
    if m:
        i = ordinal if m.group(1) == "i" else int(m.group(1))
        return OSCILLATOR_ACCENTS[i]
    m = re.fullmatch(r"`(\w+)`", cell)
    if not m:
        fail(f"an unknown accent: {cell}")
    return m.group(1)


def tooltip_for(cell, index, names_by_key):
    """(prefix, key)."""
    if cell.startswith("joined into one text"):
        sentence = re.search(r'the translation of "([^"]+)"', cell).group(1)
        return names_by_key[index], sentence
    m = re.fullmatch(r'"(.*)"', cell)
    if m and '" (N = ' not in cell:
        return "", m.group(1)
    for text, scope in re.findall(r'"([^"]+)" \(N = ([^)]+)\)', cell):
        numbers = [int(n) for n in re.findall(r"\d+", scope)]
        members = range(numbers[0], numbers[-1] + 1) if "…" in scope else numbers
        if int(index) in members:
            return "", text
    fail(f"no tooltip for index {index} in: {cell}")


def extract(text):
    section = catalogue_section(text)
    out = []
    for lead, rows in groups(section):
        card = card_of(lead)
        keys = []
        names_by_key = {}
        m = re.search(r"with the keys ([a-z, ]+?), eight controls", lead)
        if m:
            keys = [k.strip() for k in m.group(1).split(",")]
            names = quoted(lead.split("The display names")[1])
            if len(names) != len(keys):
                fail("display names and keys differ in number")
            names_by_key = dict(zip(keys, names))

        expanded = [(row, *expand_ids(row[0], lead, keys)) for row in rows]
        loop_rows = [e for e in expanded if e[2]]
        loop_prefix = None
        order = []
        if loop_rows:
            first_id, first_index = loop_rows[0][1][0]
            loop_prefix = first_id[: first_id.index(first_index)] if first_index.isdigit() else \
                first_id[: first_id.index("." + first_index + ".") + 1]
            order = keys if keys else sorted({i for e in loop_rows for _, i in e[1]}, key=int)

        def entry(row, identifier, index, ordinal):
            kind = KINDS.get(row[1])
            if kind is None:
                fail(f"an unknown kind: {row[1]}")
            prefix, key = tooltip_for(row[5], index, names_by_key)
            return [identifier, kind, "1" if row[1] == "toggle, switch" else "0", caption_for(row[2], index or ""),
                    accent_for(row[3], index, ordinal), "1" if row[4] == "yes" else "0", prefix, key, card]

        if not loop_rows:
            for row, ids, _ in expanded:
                for identifier, _ in ids:
                    out.append(entry(row, identifier, None, None))
            continue

        # Rows outside the loop come first; the loop then runs over its index, each row in table order.
        per_row = []
        seen_loop = False
        for row, ids, is_loop in expanded:
            indexed = ids if is_loop else [(i, index_of_single(i, loop_prefix, keys)) for i, _ in ids]
            if all(index is None for _, index in indexed):
                if seen_loop:
                    fail(f"a row outside the loop after the loop started: {row[0]}")
                for identifier, _ in indexed:
                    out.append(entry(row, identifier, None, None))
                continue
            seen_loop = True
            per_row.append((row, dict((index, identifier) for identifier, index in indexed)))
        for ordinal, index in enumerate(order):
            for row, by_index in per_row:
                if index in by_index:
                    out.append(entry(row, by_index[index], index, ordinal))
    return out


def check(rows):
    kinds = Counter(r[1] for r in rows)
    expected = {"rotary": 235, "choice": 95, "toggle": 38, "amountBar": 16}
    if len(rows) != 384 or dict(kinds) != expected:
        fail(f"{len(rows)} controls {dict(kinds)}, expected 384 {expected}")
    ids = [r[0] for r in rows]
    if len(set(ids)) != len(ids):
        fail("an ID is used twice: " + ", ".join(i for i, n in Counter(ids).items() if n > 1))
    if sum(r[2] == "1" for r in rows) != 25:
        fail("expected 25 switches")
    for r in rows:
        if any("\t" in c or "\n" in c for c in r):
            fail(f"a tab or line break in a cell of {r[0]}")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source = Path(sys.argv[1])
    target = Path(sys.argv[2]) if len(sys.argv) == 3 else \
        Path(__file__).resolve().parent.parent / "tests/ui/data/control_catalogue.txt"
    rows = extract(source.read_text(encoding="utf-8"))
    check(rows)
    lines = ["# Generated by scripts/extract_control_catalogue.py from the control tables: do not edit by hand.",
             "# id\tkind\tswitch\tcaption\taccent\tbipolar\ttooltipPrefix\ttooltipKey\tcard"]
    lines += ["\t".join(r) for r in rows]
    target.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"{target}: {len(rows)} controls")


if __name__ == "__main__":
    main()
