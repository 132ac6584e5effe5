#!/usr/bin/env python3
"""Works out where every visible control of the editor lies, from the layout rules alone.

This is a second, separate calculation of the sound page, the module pages and the fourteen card
layouts, written from the rules in design units (integer arithmetic, divisions truncating towards
zero), so that the editor's own code can be checked against it. It reads the control kinds from the
control catalogue table and the card titles' widths (as the embedded font measures them) from
tests/ui/data/card_title_widths.txt, and writes tests/ui/data/layout_bounds.txt: one row per visible
control (with its largest knob size when it is a knob) for every page, normal and full screen, with the preset panel open and closed, with and
without the standalone's source bar. Coordinates are the canvas's.

    python3 scripts/compute_layout_bounds.py            # writes the table
    python3 scripts/compute_layout_bounds.py --check    # fails when the committed table differs
"""

import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "ui", "data")


def tdiv(a, b):
    """C++ integer division: truncates towards zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def tmod(a, b):
    return a - b * tdiv(a, b)


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def clamp_rect(x, y, w, h):
    return (x, y, max(0, w), max(0, h))


def load_kinds():
    kinds = {}
    with open(os.path.join(DATA, "control_catalogue.txt"), encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.rstrip("\n").split("\t")
            kinds[cells[0]] = cells[1]
    return kinds


def load_title_widths():
    widths = {}
    with open(os.path.join(DATA, "card_title_widths.txt"), encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            title, width = line.rstrip("\n").split("\t")
            widths[title] = int(width)
    return widths


KINDS = load_kinds()
KINDS["@wtLevel"] = "rotary"
TITLE_WIDTHS = load_title_widths()


class Placer:
    """Collects the bounds each control gets (the last one wins) and which controls are hidden."""

    def __init__(self):
        self.bounds = {}
        self.sizes = {}
        self.hidden = set()

    def place(self, name, rect, size=None):
        self.bounds[name] = clamp_rect(*rect)
        if size is not None:
            self.sizes[name] = max(18, size)

    def hide(self, name):
        self.hidden.add(name)

    def show(self, name):
        self.hidden.discard(name)


# ---------------------------------------------------------------------------------------------------
# Shared helpers of the card layouts


def card_header(area, title, gap):
    """Returns (row, area below the band)."""
    ax, ay, aw, ah = area
    hh = min(ah, 34)
    g = 14 if gap < 1 else gap
    x = max(ax + 24, ax + TITLE_WIDTHS[title] + g + 38)
    right = ax + 24 + max(0, aw - 58)
    return (x, ay + 5, max(0, right - x), max(0, hh - 10)), (ax, ay + hh, aw, ah - hh)


def panel_inner(rect, titled):
    x, y, w, h = rect
    if titled:
        return (x + 10, y + 24, max(0, w - 20), max(0, h - 32))
    return (x + 10, y + 8, max(0, w - 20), max(0, h - 16))


def cut_right(row, amount):
    """Takes up to `amount` off the right of row; returns (part, rest)."""
    x, y, w, h = row
    a = max(0, min(amount, w))
    return (x + w - a, y, a, h), (x, y, w - a, h)


def ceil_div(a, b):
    return -(-a // b)


def knob_grid(p, names, area, K, R, align_top):
    n = len(names)
    x, y, W, H = area
    if n == 0 or W <= 0 or H <= 0:
        return 0

    def score(r):
        c = ceil_div(n, r)
        cw = W // c
        if cw < 44:
            return r - 100
        a = cw - 8 if r == 1 else cw - 14
        rh = H // r
        b = rh - 36 if rh < 100 else rh - 42
        return min(a, K, b)

    best_r, best = 1, score(1)
    for r in range(2, min(n, R) + 1):
        s = score(r)
        if s > best + 4:
            best_r, best = r, s
    s = max(best, 18)
    c = ceil_div(n, best_r)
    rh = H // best_r
    cell_w = min(s + 48, W // c)
    cell_h = min(s + 60 if rh >= 100 else s + 54, rh)
    grid_w = c * cell_w
    gx = x + tdiv(W - grid_w, 2)
    gy = y if align_top else y + tdiv(H - best_r * cell_h, 2)
    for i, name in enumerate(names):
        row, col = i // c, i % c
        in_row = min(c, n - row * c)
        rx = gx + tdiv(grid_w - in_row * cell_w, 2)
        p.place(name, (rx + col * cell_w, gy + row * cell_h, cell_w, cell_h), s)
    return s


def knobs(p, ids, area, K, R):
    return knob_grid(p, [i for i in ids if KINDS.get(i) == "rotary"], area, K, R, False)


def body(w, h):
    """x0, y, W, H of the common frame."""
    return 12, min(h, 34), max(0, w - 24), max(0, h - 34 - 10)


def take_view(y, H, v, gap=10):
    """The body continues below a view of height v and a gap."""
    y, H = y + v, H - v
    g = min(H, gap)
    return y + g, H - g


def three_panels(x0, y, W, H, p1, p2):
    return [
        (x0, y, max(0, p1 - 4), H),
        (x0 + p1 + 4, y, max(0, p2 - 8), H),
        (x0 + p1 + p2 + 4, y, max(0, W - p1 - p2 - 4), H),
    ]


# ---------------------------------------------------------------------------------------------------
# The synthesis cards


def voice_card(p, w, h):
    row, _ = card_header((0, 0, w, h), "Voice", 0)
    mode, _ = cut_right(row, min(row[2], 100))
    p.place("syn.voice.mode", mode)
    x0, y, W, H = body(w, h)
    if H >= 240:
        p.place("@voiceView", (x0, y, W, min(H, H * 36 // 100)))
        y, H = take_view(y, H, min(H, H * 36 // 100))
        p1 = min(W, W * 38 // 100)
        p2 = min(W - p1, W * 31 // 100)
        polyphony, playing, level = [panel_inner(r, True) for r in three_panels(x0, y, W, H, p1, p2)]
        ix, iy, iw, ih = polyphony
        gw = min(iw, 120)
        gx = ix + tdiv(iw - gw, 2)
        gy = iy + ih - 26 if ih >= 26 else iy + tdiv(ih - 26, 2)
        p.place("syn.voice.glideMode", (gx, gy, gw, 26))
        ih -= min(ih, 26)
        ih -= min(ih, 4)
        knobs(p, ["syn.voice.count", "syn.voice.glide"], (ix, iy, iw, ih), 76, 3)
        knobs(p, ["syn.voice.bendRange", "syn.voice.velocity"], playing, 76, 3)
        knobs(p, ["syn.volume", "syn.fx.trim"], level, 76, 3)
    else:
        low = min(H, 24)
        knobs(p, ["syn.voice.count", "syn.voice.glide"], (x0, y, W // 3, H - low), 76, 1)
        p.place("syn.voice.glideMode", (x0 + 8, y + H - low, max(0, W // 3 - 16), low))
        knobs(p, ["syn.voice.bendRange", "syn.voice.velocity", "syn.volume", "syn.fx.trim"],
              (x0 + W // 3, y, W - W // 3, H), 76, 1)


def wavetable_card(p, w, h):
    row, _ = card_header((0, 0, w, h), "Wavetable", 0)
    rx, ry, rw, rh = row
    ew = min(rw, 84)
    p.place("@wtEdit", (rx + rw - ew, ry, ew, rh))
    left = max(0, rw - ew - 6)
    tw = min(left, 150)
    p.place("syn.wt.table", (rx + rw - ew - 6 - tw, ry, tw, rh) if left > 0 else (rx, ry, 0, rh))
    x0, y, W, H = body(w, h)
    if H < 240:
        D = min(W, W // 5, 110)
        low = min(H, 26)
        p.place("syn.wt.octave", (x0, y + H - low, D, low))
        t = H - low
        p.place("@wtView", (x0, y + 4, D, max(0, t - min(t, 6) - 4)))
        g = min(W - D, 8)
        names = ["@wtLevel"] + [i for i in ["syn.wt.position", "syn.wt.posEnv", "syn.wt.coarse", "syn.wt.fine",
                                            "syn.wt.pan", "syn.wt.phase"] if KINDS.get(i) == "rotary"]
        knob_grid(p, names, (x0 + D + g, y, W - D - g, H), 76, 1, False)
        return
    v = min(H, H * 48 // 100)
    m = min(v, 34)
    p.place("syn.wt.octave", (x0 + 8, y + v - m + 4, max(0, min(W, 84) - 16), max(0, m - 8)))
    p.place("@wtView", (x0, y, W, v))
    y, H = take_view(y, H, v)
    p1 = min(W, W * 42 // 100)
    p2 = min(W - p1, W * 30 // 100)
    osc, scan, stereo = [panel_inner(r, True) for r in three_panels(x0, y, W, H, p1, p2)]
    knob_grid(p, ["@wtLevel", "syn.wt.coarse", "syn.wt.fine"], osc, 76, 3, False)
    knobs(p, ["syn.wt.position", "syn.wt.posEnv"], scan, 76, 3)
    knobs(p, ["syn.wt.pan", "syn.wt.phase"], stereo, 76, 3)


def filter2_card(p, w, h):
    row, _ = card_header((0, 0, w, h), "Filter 2", 0)
    mode, rest = cut_right(row, min(row[2] // 2, 124))
    p.place("syn.flt2.mode", mode)
    _, rest = cut_right(rest, 6)
    routing, _ = cut_right(rest, min(rest[2], 100))
    p.place("syn.flt.routing", routing)
    x0, y, W, H = body(w, h)
    if H >= 240:
        p.place("@filterView", (x0, y, W, min(H, H * 42 // 100)))
        y, H = take_view(y, H, min(H, H * 42 // 100))
        p1 = min(W, W * 72 // 100)
        knobs(p, ["syn.flt2.cutoff", "syn.flt2.reso", "syn.flt2.keytrack", "syn.flt2.envAmount"],
              panel_inner((x0, y, max(0, p1 - 4), H), True), 76, 3)
        knobs(p, ["syn.flt.balance"], panel_inner((x0 + p1 + 4, y, max(0, W - p1 - 4), H), True), 76, 3)
    else:
        knobs(p, ["syn.flt.balance", "syn.flt2.cutoff", "syn.flt2.reso", "syn.flt2.keytrack", "syn.flt2.envAmount"],
              (x0, y, W, H), 76, 1)


def dna_card(p, w, h):
    x0, y, W, H = body(w, h)
    area = (x0, y, W, H)
    if H >= 240:
        p.place("@driftView", (x0, y, W, min(H, H * 42 // 100)))
        y, H = take_view(y, H, min(H, H * 42 // 100))
        area = panel_inner((x0, y, W, H), True)
    knobs(p, ["syn.dna.drift", "syn.dna.spread", "syn.dna.warmth"], area, 76, 3)


def macros_card(p, w, h):
    ids = ["syn.macro%d" % i for i in range(1, 9)]
    x0, y, W, H = body(w, h)
    if H < 240:
        knobs(p, ids, (x0, y, W, H), 76, 2)
    else:
        knobs(p, ids, panel_inner((x0, y, W, max(0, H - 18 - 6)), False), 80, 2)


LFO_NAMES = ["shape", "mode", "rate", "sync", "division", "phase", "fade", "dest", "amount"]


def lfo_speed(p, n, area):
    x, y, w, h = area
    b = min(h, 56)
    top = y + h - b
    if h < 56:
        top -= tdiv(56 - h, 2)
    d = min(w, 110)
    p.place("syn.lfo%d.sync" % n, (x + tdiv(w - 64, 2), top, 64, 26))
    p.place("syn.lfo%d.division" % n, (x + tdiv(w - d, 2), top + 30, d, 26))
    knobs(p, ["syn.lfo%d.rate" % n], (x, y, w, h - b), 76, 3)


def lfo_target(p, n, area):
    x, y, w, h = area
    dw = min(w, 150)
    top = y if h >= 26 else y - tdiv(26 - h, 2)
    p.place("syn.lfo%d.dest" % n, (x + tdiv(w - dw, 2), top, dw, 26))
    cut = min(h, 26)
    y, h = y + cut, h - cut
    g = min(h, 4)
    knobs(p, ["syn.lfo%d.amount" % n], (x, y + g, w, h - g), 76, 3)


def lfo_card(p, w, h, selected):
    shown = selected + 1
    for n in range(1, 5):
        for name in LFO_NAMES:
            (p.show if n == shown else p.hide)("syn.lfo%d.%s" % (n, name))
    row, _ = card_header((0, 0, w, h), "LFO", 0)
    mode, row = cut_right(row, min(row[2], 84))
    _, row = cut_right(row, 6)
    shape, row = cut_right(row, min(row[2], row[2] - 118, 132))
    _, row = cut_right(row, 10)
    for i in range(3, -1, -1):
        button, row = cut_right(row, 24)
        p.place("@lfoButton%d" % (i + 1), button)
        if i > 0:
            _, row = cut_right(row, 3)
    x0, y, W, H = body(w, h)
    if H < 240:
        p.place("@lfoView", (x0, y + 6, min(W, W // 4, 130), max(0, H - 12)))
    else:
        p.place("@lfoView", (x0, y, W, min(H, H * 40 // 100)))
    for n in range(1, 5):
        p.place("syn.lfo%d.mode" % n, mode)
        p.place("syn.lfo%d.shape" % n, shape)
        if H < 240:
            view = min(W, W // 4, 130)
            g = min(W - view, 8)
            E = W - view - g
            T = min(E, E // 4, 150)
            lfo_target(p, n, (x0 + W - T, y, T, H))
            E2 = (E - T) - min(E - T, 6)
            Q = E2 // 4
            qx = x0 + view + g
            knobs(p, ["syn.lfo%d.rate" % n], (qx, y, Q, H), 76, 1)
            d = min(Q - 6, 96)
            top = y + tdiv(H - 56, 2)
            p.place("syn.lfo%d.sync" % n, (qx + Q + tdiv(Q - 64, 2), top, 64, 26))
            p.place("syn.lfo%d.division" % n, (qx + Q + tdiv(Q - d, 2), top + 30, d, 26))
            knobs(p, ["syn.lfo%d.phase" % n, "syn.lfo%d.fade" % n], (qx + 2 * Q, y, E2 - 2 * Q, H), 76, 1)
        else:
            ty, tH = take_view(y, H, min(H, H * 40 // 100))
            p1 = min(W, W * 30 // 100)
            p2 = min(W - p1, W * 40 // 100)
            speed, start, target = [panel_inner(r, True) for r in three_panels(x0, ty, W, tH, p1, p2)]
            lfo_speed(p, n, speed)
            knobs(p, ["syn.lfo%d.phase" % n, "syn.lfo%d.fade" % n], start, 76, 3)
            lfo_target(p, n, target)


def modenv_card(p, w, h):
    x0, y, W, H = body(w, h)
    tall = H >= 240
    columns = [(x0, y, max(0, W // 2 - 5), H), (x0 + W // 2 + 5, y, max(0, W - W // 2 - 5), H)]
    for e, column in zip((3, 4), columns):
        cx, cy, cw, ch = column
        if tall:
            ax, ay, aw, ah = panel_inner(column, True)
        else:
            ax, ay, aw, ah = cx, cy + 24, cw, max(0, ch - 24)
        dw = min(aw // 2, 130)
        p.place("syn.env%d.dest" % e, (ax + aw - dw, ay - (23 if tall else 24), dw, 22))
        if tall:
            v = min(ah, ah * 40 // 100)
            p.place("@env%dView" % e, (ax, ay, aw, v))
            ay, ah = ay + v, ah - v
            g = min(ah, 8)
            ay, ah = ay + g, ah - g
        knobs(p, ["syn.env%d.%s" % (e, k) for k in ("attack", "decay", "sustain", "release", "amount")],
              (ax, ay, aw, ah), 72, 2 if tall else 1)


def matrix_card(p, w, h, page):
    band = min(h, 34)
    row = (24, 5, max(0, w - 58), max(0, band - 10))
    x0, y, W, H = 10, band, max(0, w - 20), max(0, h - 34 - 6)
    C = 2 if W >= 800 else 1
    R = 8 if H >= 208 else 4
    S = min(C * R, 16)
    for i in range(3, -1, -1):
        button, row = cut_right(row, 50)
        p.place("@matrixPage%d" % (i + 1), button)
        (p.show if S < 16 else p.hide)("@matrixPage%d" % (i + 1))
        if i > 0:
            _, row = cut_right(row, 3)
    F = 4 * page - tmod(4 * page, S)
    for slot in range(1, 17):
        for name in ("source", "via", "dest", "amount"):
            (p.show if F < slot <= F + S else p.hide)("syn.mtx%d.%s" % (slot, name))
    cw = tdiv(W - 16 * C + 16, C)
    pitch = cw + 16
    framed = H >= 300
    if framed:
        row_pitch, usable, dx, dy = min(max(0, H - 40) // R, 52), cw - 20, 10, 32
    else:
        row_pitch, usable, dx, dy = min(H // R, 34), cw, 0, 0
    f = min(row_pitch - 4, 30)
    for k in range(S):
        slot = F + 1 + k
        x = x0 + (k // R) * pitch + dx
        top = y + dy + (k % R) * row_pitch + tdiv(row_pitch - f, 2)
        number = min(usable, 22)
        x += number
        U = usable - number
        rest = U
        parts = []
        for width in (min(U, U * 25 // 100), 4, tdiv(U * 20, 100), 4, tdiv(U * 27, 100), 8, None):
            width = rest if width is None else width
            wd = max(0, min(width, max(0, rest)))
            parts.append((x, top, wd, f))
            x += wd
            rest -= wd
        for name, part in zip(("source", "via", "dest", "amount"), (parts[0], parts[2], parts[4], parts[6])):
            p.place("syn.mtx%d.%s" % (slot, name), part)


# ---------------------------------------------------------------------------------------------------
# The performance, effect and lo-fi cards

LOFI_MODULES = [
    ("INPUT", ["lofi.inputGain", "lofi.mix", "lofi.outputGain"], False, 0.6),
    ("TUBE COLOR", ["lofi.tube.on", "lofi.tube.drive", "lofi.tube.warmth", "lofi.tube.character", "lofi.tube.bias",
                    "lofi.tube.harmonics", "lofi.tube.softclip", "lofi.tube.output", "lofi.tube.mix"], True, 1.0),
    ("TAPE CHARACTER", ["lofi.tape.on", "lofi.tape.saturation", "lofi.tape.wow", "lofi.tape.flutter",
                        "lofi.tape.hfloss", "lofi.tape.bandwidth", "lofi.tape.wear", "lofi.tape.instability",
                        "lofi.tape.mix"], True, 1.0),
    ("TAPE MOTION", ["lofi.motion.on", "lofi.motion.stop", "lofi.motion.reverse", "lofi.motion.speed",
                     "lofi.motion.stoptime", "lofi.motion.starttime", "lofi.motion.mix"], True, 0.8),
    ("VINTAGE ECHO", ["lofi.echo.on", "lofi.echo.sync", "lofi.echo.division", "lofi.echo.time", "lofi.echo.feedback",
                      "lofi.echo.tone", "lofi.echo.damping", "lofi.echo.saturation", "lofi.echo.wow",
                      "lofi.echo.flutter", "lofi.echo.width", "lofi.echo.mix"], True, 1.2),
]

EFFECTS = [
    ["syn.fx.drive.on", "syn.fx.drive.amount", "syn.fx.drive.tone", "syn.fx.drive.mix"],
    ["syn.fx.dist.on", "syn.fx.dist.type", "syn.fx.dist.amount", "syn.fx.dist.tone", "syn.fx.dist.mix"],
    ["syn.fx.eq.on", "syn.fx.eq.low", "syn.fx.eq.midFreq", "syn.fx.eq.mid", "syn.fx.eq.high"],
    ["syn.fx.chorus.on", "syn.fx.chorus.rate", "syn.fx.chorus.depth", "syn.fx.chorus.mix"],
    ["syn.fx.phaser.on", "syn.fx.phaser.rate", "syn.fx.phaser.depth", "syn.fx.phaser.feedback", "syn.fx.phaser.mix"],
    ["syn.fx.flanger.on", "syn.fx.flanger.rate", "syn.fx.flanger.depth", "syn.fx.flanger.feedback",
     "syn.fx.flanger.mix"],
    ["syn.fx.delay.on", "syn.fx.delay.sync", "syn.fx.delay.division", "syn.fx.delay.pingpong", "syn.fx.delay.time",
     "syn.fx.delay.feedback", "syn.fx.delay.tone", "syn.fx.delay.mix"],
    ["syn.fx.reverb.on", "syn.fx.reverb.type", "syn.fx.reverb.size", "syn.fx.reverb.damping", "syn.fx.reverb.width",
     "syn.fx.reverb.mix"],
    ["syn.fx.width.on", "syn.fx.width.amount"],
]

NOISE_KEYS = ["hiss", "surface", "crackle", "clicks", "pops", "dust", "mech", "hum", "rumble", "background"]


def title_row(p, x, y, w, h, on_id):
    """The on switch in a slot of 36 at the left of the title row; returns the y and height below it."""
    th = min(h, 22)
    if on_id is not None:
        slot = min(w, 36)
        p.place(on_id, (x + tdiv(slot - 34, 2), y + tdiv(th - 18, 2), 34, 18))
    y, h = y + th, h - th
    g = min(h, 2)
    return y + g, h - g


def toggles_and_choices(p, ids, x, y, w, h):
    """Sorts the IDs by kind; places toggles in a row and choices stacked; returns (knobs, y, h)."""
    known = [i for i in ids if i in KINDS]
    rotaries = [i for i in known if KINDS[i] == "rotary"]
    toggles = [i for i in known if KINDS[i] == "toggle"]
    others = [i for i in known if KINDS[i] not in ("rotary", "toggle")]
    if toggles:
        s = w // len(toggles)
        rh = min(h, 22)
        for k, t in enumerate(toggles):
            p.place(t, (x + k * s + 1, y, max(0, s - 2), rh))
        y, h = y + rh, h - rh
        g = min(h, 3)
        y, h = y + g, h - g
    for c in others:
        rh = min(h, 22)
        p.place(c, (x, y, w, rh))
        y, h = y + rh, h - rh
        g = min(h, 3)
        y, h = y + g, h - g
    return rotaries, y, h


def lofi_module(p, column, ids, has_on):
    x, y, w, h = column
    y, h = title_row(p, x, y, w, h, ids[0] if has_on and ids else None)
    rotaries, y, h = toggles_and_choices(p, ids[1:] if has_on else ids, x, y, w, h)
    n = len(rotaries)
    if n == 0:
        return
    cols = 1
    m = min(w // 50, 3)
    if m >= 2:
        while cols < m and h // ceil_div(n, cols) < 80:
            cols += 1
    rows = ceil_div(n, cols)
    cw = w // cols
    ch = min(h // rows, 96)
    for i, name in enumerate(rotaries):
        row = i // cols
        in_row = min(cols, n - row * cols)
        rx = x + tdiv((cols - in_row) * cw, 2)
        p.place(name, (rx + (i % cols) * cw, y + row * ch, cw, ch), min(max(ch - 30, 18), 48))


def arp_card(p, w, h):
    p.place("@arpMode", (24, 6, min(max(0, w - 24), 36), 22))
    row, (ax, ay, aw, ah) = card_header((0, 0, w, h), "Arpeggiator", 42)
    latch, _ = cut_right(row, min(row[2], 70))
    p.place("syn.perf.latch", latch)
    x0, y, W, H = 12, ay, max(0, w - 24), max(0, ah - 10)
    tall = H >= 240
    if tall:
        p.place("@arpView", (x0, y, W, min(H, H * 42 // 100)))
        y, H = take_view(y, H, min(H, H * 42 // 100))
    a = min(W, W * 34 // 100)
    left = (x0, y, max(0, a - 4), H)
    right = (x0 + a + 4, y, max(0, W - a - 4), H)
    if tall:
        left, right = panel_inner(left, True), panel_inner(right, True)
    lx, ly, lw, lh = left
    pw = min(lw, 150)
    px, py = lx + tdiv(lw - pw, 2), ly + tdiv(lh - 60, 2)
    p.place("syn.arp.pattern", (px, py, pw, 26))
    p.place("syn.arp.rate", (px, py + 34, pw, 26))
    knobs(p, ["syn.arp.octaves", "syn.arp.gate", "syn.arp.swing"], right, 76, 2 if tall else 1)


def seq_card(p, w, h):
    p.place("@seqMode", (24, 6, min(max(0, w - 24), 36), 22))
    row, (ax, ay, aw, ah) = card_header((0, 0, w, h), "Sequencer", 42)
    for i in range(3, -1, -1):
        button, row = cut_right(row, 46)
        p.place("@seqPage%d" % (i + 1), button)
        if i > 0:
            _, row = cut_right(row, 2)
    # The editor's tick shows only as many page buttons as the length has pages: one at the default 16 steps.
    for i in range(2, 5):
        p.hide("@seqPage%d" % i)
    x0, y, W, H = 10, ay, max(0, w - 20), max(0, ah - 6)
    tall = H >= 240
    a = min(W, 128 if tall else 92)
    lx, ly, lw, lh = panel_inner((x0, y, a, max(0, H - 4)), True) if tall else (x0, y, a, H)
    r = 26 if tall else 24
    for name, height in (("syn.seq.length", r), (None, 8 if tall else 4), ("syn.seq.rate", r)):
        part = min(lh, height)
        if name:
            p.place(name, (lx, ly, lw, part))
        ly, lh = ly + part, lh - part
    if tall:
        knobs(p, ["syn.seq.swing"], (lx, ly + 8, lw, min(lh, 140)), 64, 1)
    else:
        p.place("syn.seq.swing", (lx, ly + 2, lw, max(0, lh - 2)), 30)
    g = min(W - a, 8)
    x = x0 + a + g
    c = W - a - g
    rh = min(H, 26 if tall else 20)
    for i in range(6):
        p.place("@lane%d" % (i + 1), (x + i * (c // 6) + 1, y, max(0, c // 6 - 2), rh))
    g = min(H - rh, 4)
    p.place("@stepGrid", (x, y + rh + g, c, H - rh - g))


def morph_card(p, w, h):
    band = min(h, 34)
    p.place("syn.morph.on", (24, 6, min(max(0, w - 58), 36), max(0, band - 12)))
    x0, y, W, H = 12, band, max(0, w - 24), max(0, h - band - 10)
    b = min(W, W // 3, 120)
    t = W - b - min(W - b, 10)
    side = min(t, H)
    u = min(side * 3 // 2, t)
    p.place("@morphPad", (x0 + tdiv(t - u, 2), y + tdiv(H - side, 2), u, side))
    q = min(max(tdiv(H - 18, 4), 22), 34)
    top = y + tdiv(H - (4 * q + 18), 2)
    rest = y + H - top
    for name in ("@morphStore1", "@morphStore2", "@morphStore3", "@morphClear"):
        height = max(0, min(q, rest))
        p.place(name, (x0 + W - b, top, b, height))
        top, rest = top + height, rest - height
        g = max(0, min(6, rest))
        top, rest = top + g, rest - g


def effects_card(p, w, h):
    W, H = max(0, w - 16), max(0, h - 12)
    tall = H >= 240
    cw = W // 9
    for i, ids in enumerate(EFFECTS):
        x, y, cwid, ch = 8 + i * cw + 3, 6, max(0, cw - 6), H
        if tall:
            x, y, cwid, ch = x + 6, y + 8, max(0, cwid - 12), max(0, H - 16)
        y, ch = title_row(p, x, y, cwid, ch, ids[0])
        rotaries, y, ch = toggles_and_choices(p, ids[1:], x, y, cwid, ch)
        area = (x, y, cwid, ch) if not tall else (x, y + 6, cwid, max(0, ch - 6))
        knob_grid(p, rotaries, area, 64 if tall else 48, 4 if tall else 2, True)


def lofi_card(p, w, h):
    band = min(h, 34)
    p.place("lofi.enable", (24, 6, min(max(0, w - 58), 36), max(0, band - 12)))
    row = (24, 6, max(0, w - 58), max(0, band - 12))
    for name, gap in (("@resetLoFi", 8), ("@snapshots", 8), ("lofi.routing", 0)):
        part, row = cut_right(row, 110)
        p.place(name, part)
        _, row = cut_right(row, gap)
    B = h - band
    r = min(B, min(max(B // 4, 96), 136))
    inner = max(0, r - 4)
    m = int(math.floor(inner * 1.7 + 0.5))  # rounded half up, as the editor rounds
    W = max(0, w - 24)
    vin = min(W, m)
    vout = min(W - vin, m)
    p.place("@inputVu", (12, band + 2, vin, inner))
    p.place("@outputVu", (12 + W - vout, band + 2, vout, inner))
    p.place("@signalChain", (vin + 22, band + 2, max(0, W - vin - vout - 20), inner))
    y = band + r
    left = B - r
    g = min(left, 8)
    y, left = y + g, left - g
    W2 = max(0, w - 16)
    H2 = max(0, left - 6)
    S = W2 - min(W2 // 7, 130)
    n = min(W2, S // 7, 130)
    th = min(H2, 22)
    p.place("@noise", (8 + W2 - n + 4, y + th + 2, max(0, n - 8), max(0, min(H2 - th, 28) - 4)))
    total = f32(0.0)
    for module in LOFI_MODULES:
        total = f32(total + f32(module[3]))
    running = 0
    for title, ids, has_on, weight in LOFI_MODULES:
        exact = f32(f32(float(S) * f32(weight)) / total)
        share = min(round(exact), W2 - n - running)
        lofi_module(p, (8 + running + 4, y, max(0, share - 8), H2), ids, has_on)
        running += share


def noise_card(p, w, h):
    band = min(h, 34)
    rw = max(0, w - 58)
    sw = min(rw, 80)
    p.place("lofi.noiseSolo", (24 + rw - sw, 6, sw, max(0, band - 12)))
    W, H = max(0, w - 16), max(0, h - band - 6)
    cw = W // 10
    for i, key in enumerate(NOISE_KEYS):
        ids = ["lofi.%s.%s" % (key, name)
               for name in ("on", "level", "tone", "filter", "density", "intensity", "random", "stereo")]
        lofi_module(p, (8 + i * cw + 3, band, max(0, cw - 6), H), ids, True)


# ---------------------------------------------------------------------------------------------------
# Pages and the sound page

CARDS = {  # key: (preferred width, layout)
    "voice": (520, voice_card), "lofi": (560, lofi_card), "wavetable": (640, wavetable_card),
    "filter2": (480, filter2_card), "dna": (300, dna_card), "lfo": (620, None), "modenv": (600, modenv_card),
    "matrix": (560, None), "macros": (520, macros_card), "arp": (480, arp_card), "seq": (640, seq_card),
    "morph": (420, morph_card), "fx": (680, effects_card), "noise": (900, noise_card),
}

PAGES = [
    ("sound", ["wavetable", "filter2", "dna"], False), ("voice", ["voice", "macros", "morph"], False),
    ("motion", ["lfo", "modenv"], False), ("matrix", ["matrix"], False), ("play", ["arp", "seq"], False),
    ("fx", ["fx"], False), ("lofi", ["lofi"], True), ("noise", ["noise"], True),
]


def card_rects(page_w, page_h, cards):
    n = len(PAGES)
    two = n * 30 > page_h - 36
    c = min(page_w, 210 if two else 120)
    g = min(page_w - c, 8)
    ax, aw = c + g, page_w - c - g
    k = len(cards)
    space = aw - 8 * (k - 1)
    total = max(1, sum(CARDS[key][0] for key in cards))
    left, x = aw, ax
    rects = []
    for i, key in enumerate(cards):
        width = left if i == k - 1 else min(left, round(CARDS[key][0] * space / total))
        rects.append((key, (x, 0, max(0, width), page_h)))
        left -= width
        gap = min(8, max(0, left))
        x += width + gap
        left -= gap
    return rects


def sound_page(p, P, S, F):
    L = 266 if P else 24
    W = 1416 - L
    M = min(W // 4, 330)
    D = 662 if S else 720
    K = 676 if S else 734
    T = 92 if F else 486
    f = (W - 32) * 3 // 10
    e = (4 * W - 128) // 10
    xe = L + 16 + f
    xu = xe + e + 16
    u = L + W - xu

    # Oscillators (L, 92, W - M - 16, 196)
    x, y, w, h = L, 92, W - M - 16, 196
    colw = max(0, w - 28) // 4
    H = max(0, h - 48)
    l = min(H, 16)
    for col in range(4):
        cx = x + 14 + col * colw
        osc = col + 1
        iw = max(0, colw - 10)
        t = min(H - l, 26)
        v = min(iw, iw * 3 // 5)
        p.place("syn.osc%d.wave" % osc, (cx + 5, y + 38 + l, max(0, v - 3), t))
        p.place("syn.osc%d.octave" % osc, (cx + v + 8, y + 38 + l, max(0, iw - v - 3), t))
        ky = y + 38 + l + t + min(H - l - t, 8)
        q = iw // 4
        start = cx + (iw - 4 * q) // 2 + 5
        names = ["coarse", "fine", "pw" if col < 3 else "phase", "pan"]
        for i, name in enumerate(names):
            p.place("syn.osc%d.%s" % (osc, name), (start + i * q + 2, ky, max(0, q - 4), y + 38 + H - ky), 38)

    # Mixer (L + W - M, 92, M, 196)
    Wm = max(0, M - 20)
    x0 = L + W - M + 10
    c = Wm // 5
    for i, name in enumerate(["osc1", "osc2", "osc3", "osc4", "wt"]):
        p.place("syn.mix." + name, (x0 + (Wm - 5 * c) // 2 + i * c + 2, 130, max(0, c - 4), 75), 36)
    q = Wm // 4
    p.place("syn.mix.sub", (x0 + 2, 205, max(0, q - 4), 75), 36)
    c2 = min(Wm - q, q)
    cx = x0 + q + tdiv(c2 - (q - 4), 2)
    p.place("syn.sub.octave", (cx, 214, q - 4, 26))
    p.place("syn.sub.wave", (cx, 244, q - 4, 26))
    R = Wm - q - c2
    c3 = R // 2
    for i, name in enumerate(["ring", "noise"]):
        p.place("syn.mix." + name, (x0 + q + c2 + (R - 2 * c3) // 2 + i * c3 + 2, 205, max(0, c3 - 4), 75), 36)

    # Filter (L, 302, f, 170)
    p.place("syn.flt.mode", (L + f - 146, 310, 130, 26))
    fw = max(0, f - 24)
    fifth = fw // 5
    for i, name in enumerate(["cutoff", "reso", "drive", "keytrack", "envAmount"]):
        p.place("syn.flt." + name, (L + 12 + (fw % 5) // 2 + i * fifth + 2, 342, max(0, fifth - 4), 120),
                56 if name == "cutoff" else 46)

    # Envelopes (xe, 302, e, 170)
    We = max(0, e - 24)
    ex = xe + 12
    curve = min(We, We // 9)
    half_a = (We - curve) // 2
    half_f = (We - curve) - half_a
    He = max(0, 170 - 50)
    le = min(He, 14)
    p.place("syn.env.curve", (ex + half_a + half_f + 2, 342 + le, max(0, curve - 4), He - le), 42)
    for hx, hw, prefix in ((ex, half_a, "syn.amp."), (ex + half_a, half_f, "syn.fenv.")):
        q = hw // 4
        for i, name in enumerate(["attack", "decay", "sustain", "release"]):
            p.place(prefix + name, (hx + (hw % 4) // 2 + i * q + 2, 342 + le, max(0, q - 4), He - le), 42)

    # Unison & Mod (xu, 302, u, 170)
    Wu = max(0, u - 20)
    x1 = xu + 10
    c = Wu // 3
    for i, name in enumerate(["voices", "detune", "spread"]):
        p.place("syn.uni." + name, (x1 + (Wu - 3 * c) // 2 + i * c + 2, 340, max(0, c - 4), 38), 30)
    m = min(Wu, Wu * 45 // 100)
    p.place("syn.uni.mode", (x1, 378, m, 24))
    g = min(Wu - m, 4)
    p.place("syn.uni.chord", (x1 + m + g, 378, Wu - m - g, 24))
    s = min(Wu, Wu // 3)
    p.place("syn.mod.sync", (x1 + Wu - s + (s - 70) // 2, 420, 70, 26))
    A = Wu - s
    c = A // 2
    for i, name in enumerate(["fm", "cross"]):
        p.place("syn.mod." + name, (x1 + (A - 2 * c) // 2 + i * c + 2, 402, max(0, c - 4), 62), 30)

    p.place("@keyboard", (40, K + 36, 1016, 100))
    p.place("main.guard", (1232, K + 70, 64, 26))
    p.place("main.quality", (1190, K + 8, 84, 24))
    p.place("syn.extLevel", (1102, K + 30, 62, 110), 48)  # the knobs' own largest size
    p.place("main.output", (1168, K + 30, 62, 110), 48)
    p.place("@inputMeter", (1086 + 220, K + 10, 36, 130))
    p.place("@outputMeter", (1086 + 258, K + 10, 58, 130))
    if S:
        p.place("@sourceBar", (24, 840, 1392, 44))  # built in every instance, shown only with a file player

    if F:
        hide = (L, 92, W, 380)
        for name, (bx, by, bw, bh) in p.bounds.items():
            if hide[0] <= bx and hide[1] <= by and bx + bw <= hide[0] + hide[2] and by + bh <= hide[1] + hide[3]:
                p.hide(name)

    return (L + 8, T + 8, max(0, W - 16), D - T - 16)


def state_rows(P, S, page, full, lfo=0, matrix_page=0):
    keys = [pg for pg in PAGES if pg[0] == page][0]
    F = full or keys[2]
    canvas = Placer()
    pages = sound_page(canvas, P, S, F)
    rows = [(name, rect, canvas.sizes.get(name)) for name, rect in canvas.bounds.items() if name not in canvas.hidden]
    for key, (cx, cy, cw, ch) in card_rects(pages[2], pages[3], keys[1]):
        p = Placer()
        if key == "lfo":
            lfo_card(p, cw, ch, lfo)
        elif key == "matrix":
            matrix_card(p, cw, ch, matrix_page)
        else:
            CARDS[key][1](p, cw, ch)
        ox, oy = pages[0] + cx, pages[1] + cy
        for name, (x, y, w, h) in p.bounds.items():
            if name not in p.hidden:
                rows.append((name, (ox + x, oy + y, w, h), p.sizes.get(name)))
    return rows


def table():
    lines = ["# Generated by scripts/compute_layout_bounds.py from the layout rules: do not edit by hand.",
             "# panel\tsource bar\tpage\tfull screen\tcontrol\tx\ty\tw\th (canvas units)\tlargest knob (- when none)"]
    for P in (1, 0):
        for S in (1, 0):
            for page, _, full_by_default in PAGES:
                for full in ((1,) if full_by_default else (0, 1)):
                    for name, (x, y, w, h), size in sorted(state_rows(P, S, page, full), key=lambda r: r[0]):
                        knob = "-" if size is None else size
                        lines.append("\t".join(str(v) for v in (P, S, page, full, name, x, y, w, h, knob)))
    return "\n".join(lines) + "\n"


def main():
    target = os.path.join(DATA, "layout_bounds.txt")
    text = table()
    if "--check" in sys.argv:
        with open(target, encoding="utf-8") as f:
            if f.read() != text:
                print("layout_bounds.txt is not what the rules give: run scripts/compute_layout_bounds.py")
                return 1
        return 0
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
