"""An independent port of the randomizer's draw program, written from its rules rather than from the C++,
used to check that the C++ build takes every draw in the same order.

  python3 draw_program_port.py steps         prints the step counts and change sums that RandomizerDrawsTest pins
  python3 draw_program_port.py compare FILE  compares a dump of C++ results (JSON: "defaults", "groups" and
                                             "cases" with seed, character, mask, endSeed and values)

The port keeps juce::Random's 48-bit generator and rounds every step to single precision as the C++ does.
"""
import struct, math, json, sys

def f32(x): return struct.unpack('f', struct.pack('f', x))[0]
M48 = 0xffffffffffff
class Rnd:
    def __init__(s, seed): s.seed = seed
    def nextInt(s):
        s.seed = ((s.seed * 0x5deece66d) + 11) & M48
        v = (s.seed >> 16) & 0xffffffff
        return v
    def nextFloat(s):
        u = s.nextInt()
        r = f32(f32(float(u)) / 4294967296.0)
        return r if r != 1.0 else f32(1.0 - 1.1920929e-07)
    def nextIntMax(s, n):
        u = s.nextInt()
        return (u * n) >> 32

ANY,BASS,LEAD,PAD,PLUCK,KEYS,FX = range(7)

class Patch:
    def __init__(s, rnd, defaults, changeable):
        s.r = rnd; s.w = dict(defaults); s.ch = changeable; s.written = {}
    def set(s, k, v):
        if k in s.ch:
            s.w[k] = v; s.written[k] = v
    def get(s, k): return s.w.get(k, 0.0)
    def x(s): return s.r.nextFloat()
    def U(s, a, b):
        a=f32(a); b=f32(b); return f32(a + f32(f32(b - a) * s.x()))
    def L(s, a, b):
        a=f32(a); b=f32(b); x = s.x(); return f32(a * f32(math.pow(f32(b / a), x)))
    def P(s, p): return s.x() < f32(p)
    def pick(s, lst): return lst[s.r.nextIntMax(len(lst))]
    def maybe(s, p, a, b): return s.U(a, b) if s.P(p) else 0.0

FEET = {32:0, 16:1, 8:2, 4:3, 2:4}
def W(p): return p.pick([2,2,3,4,1,0])

def osc(p, c):
    for k in ['syn.mix.osc1','syn.mix.osc2','syn.mix.osc3','syn.mix.osc4']: p.set(k, 0.0)
    y = p.x()
    if c == BASS: F = p.pick([16,16,32])
    elif c in (PAD, LEAD): F = p.pick([8,8,4])
    elif c == FX: F = p.pick([32,16,8,4,2])
    else: F = 8
    if y < f32(0.6) or c == BASS:
        p.set('syn.osc1.wave', W(p)); p.set('syn.osc1.octave', FEET[F]); p.set('syn.mix.osc1', 100.0); p.set('syn.osc1.pw', p.U(20,50))
        if p.P(0.75):
            p.set('syn.osc2.wave', W(p))
            I = p.pick([0,0,0,7,12,-12,5])
            p.set('syn.osc2.octave', FEET[2*F] if (I == -12 and F < 32) else FEET[F])
            p.set('syn.osc2.coarse', 0 if I == -12 else I)
            sgn = 1.0 if p.P(0.5) else -1.0
            mag = p.U(3,14) if c == PAD else p.U(3,9)
            p.set('syn.osc2.fine', f32(sgn*mag))
            p.set('syn.mix.osc2', p.U(50,90)); p.set('syn.osc2.pw', p.U(20,50))
        if p.P(0.3):
            p.set('syn.osc3.wave', W(p)); p.set('syn.osc3.octave', FEET[32] if c == BASS else FEET[F])
            p.set('syn.osc3.fine', p.U(-6,6)); p.set('syn.mix.osc3', p.U(30,70))
        if c == LEAD:
            if p.P(0.2) and p.get('syn.mix.osc2') > 0:
                p.set('syn.mod.sync', 1.0); p.set('syn.osc2.coarse', p.pick([7,12,19])); p.set('syn.mix.osc1', 0.0); p.set('syn.mix.osc2', 100.0)
    elif y < f32(0.82):
        p.set('syn.wt.table', p.r.nextIntMax(8)); p.set('syn.wt.position', p.U(0,100)); p.set('syn.wt.posEnv', p.maybe(0.5,-50,60))
        p.set('syn.wt.octave', FEET[F]); p.set('syn.mix.wt', 100.0)
        if p.P(0.35):
            p.set('syn.osc1.wave', W(p)); p.set('syn.osc1.octave', FEET[32] if F == 32 else FEET[2*F]); p.set('syn.mix.osc1', p.U(30,60))
    elif y < f32(0.92):
        p.set('syn.osc1.wave', p.pick([0,1])); p.set('syn.osc1.octave', FEET[F]); p.set('syn.mix.osc1', 100.0)
        p.set('syn.osc3.wave', 0); p.set('syn.osc3.octave', FEET[p.pick([F, F//2 if F >= 4 else 2])])
        p.set('syn.osc3.coarse', p.pick([0,0,7,12,19])); p.set('syn.mix.osc3', 0.0)
        p.set('syn.mod.fm', p.U(10,60) if c == FX else p.U(10,40))
    else:
        p.set('syn.osc4.wave', p.pick([2,3,1])); p.set('syn.osc4.octave', FEET[F]); p.set('syn.mix.osc4', 100.0)
        p.set('syn.osc1.wave', W(p)); p.set('syn.osc1.octave', FEET[F]); p.set('syn.osc1.fine', p.U(4,9)); p.set('syn.mix.osc1', p.U(40,80))
    if p.P(0.6 if c == BASS else 0.15):
        p.set('syn.mix.sub', p.U(25,60)); p.set('syn.sub.wave', 1 if p.P(0.5) else 0)
    if p.P(0.5 if c == FX else (0.3 if c == PLUCK else 0.15)):
        p.set('syn.mix.noise', p.U(20,70) if c == FX else p.U(3,15))
    if c in (ANY, FX):
        if p.P(0.25) and p.get('syn.mix.osc2') > 0: p.set('syn.mix.ring', p.U(20,60))
        if p.P(0.2): p.set('syn.mod.cross', p.U(10,40))
    pu = {PAD:0.7, LEAD:0.4, BASS:0.15}.get(c, 0.2)
    if p.P(pu):
        p.set('syn.uni.voices', 2 if c == BASS else p.pick([2,3,3,4,5]))
        p.set('syn.uni.detune', p.U(8,30) if c == PAD else p.U(8,20)); p.set('syn.uni.spread', p.U(40,100))
    else:
        p.set('syn.uni.voices', 1)

FR = {ANY:(300,7000,60,-20,55), BASS:(180,1200,60,20,55), LEAD:(900,6000,55,10,40), PAD:(600,4500,45,-10,25),
      PLUCK:(350,2500,45,35,70), KEYS:(1200,7000,45,10,35), FX:(250,8000,70,-50,60)}
def flt(p, c):
    x = p.x()
    if x < f32(0.6): m = 0
    elif x < f32(0.8): m = 1
    elif x < f32(0.9): m = 2
    else:
        m = 4
        if x >= f32(0.95) and c in (ANY, FX): m = p.pick([6,7])
    if c == BASS and m == 4: m = 0
    p.set('syn.flt.mode', m)
    lo, hi, hr, el, eh = FR[c]
    if m in (4, 6): lo = max(lo, 500)
    p.set('syn.flt.cutoff', p.L(lo, hi))
    p.set('syn.flt.reso', p.U(40,75) if m == 7 else p.U(0, hr))
    p.set('syn.flt.envAmount', p.U(el, eh)); p.set('syn.flt.keytrack', p.U(30,80))
    p.set('syn.flt.drive', p.U(0,10) if p.get('syn.flt.reso') > 40 else p.U(0,30))
    p.set('syn.flt.routing', 0)
    x = p.x()
    if x < f32(0.12) and m != 7:
        p.set('syn.flt.routing', 1); p.set('syn.flt2.mode', 3)
        p.set('syn.flt2.cutoff', p.L(60,90) if c == BASS else p.L(60,350)); p.set('syn.flt2.reso', p.U(0,20))

AMP = {ANY:(1,800,150,2000,0,100,60,2000), BASS:(1,8,150,700,30,90,40,250), LEAD:(1,30,200,800,60,100,80,400),
       PAD:(300,2500,500,2000,60,100,800,4000), PLUCK:(1,5,150,900,0,8,150,800), KEYS:(1,10,400,2500,10,60,200,900),
       FX:(1,3000,200,3000,0,100,200,3000)}
FEN = {ANY:(1,800,100,2000,0,80,60,1500), BASS:(1,10,80,500,0,40,40,250), LEAD:(1,40,150,900,10,60,80,400),
       PAD:(200,3000,800,3000,30,80,800,3000), PLUCK:(1,5,80,600,0,15,100,600), KEYS:(1,10,200,1500,5,40,200,900),
       FX:(1,3000,200,3000,0,100,200,3000)}
E3 = (1,20,30,300,0,20,30,300); E4 = (1,1500,300,3000,0,60,300,3000)
def env(p, c):
    for pre, r in (('syn.amp.', AMP[c]), ('syn.fenv.', FEN[c]), ('syn.env3.', E3), ('syn.env4.', E4)):
        p.set(pre+'attack', p.L(max(r[0],0.5), max(r[1],0.6))); p.set(pre+'decay', p.L(r[2], r[3]))
        p.set(pre+'sustain', p.U(r[4], r[5])); p.set(pre+'release', p.L(r[6], r[7]))

def voice(p, c):
    mono = p.P(0.7) if c in (BASS, LEAD) else False
    if mono:
        y = p.x()
        leg = y < f32(0.3)
        p.set('syn.voice.mode', 2 if leg else 1)
        p.set('syn.voice.glide', p.maybe(0.5,10,80))
        if leg: p.set('syn.voice.glideMode', 1)
        else: p.set('syn.voice.glideMode', 1 if p.P(0.5) else 0)
    else:
        p.set('syn.voice.mode', 0); p.set('syn.voice.glide', 0.0)
    p.set('syn.voice.count', 6 if c == FX else 8)
    p.set('syn.voice.velocity', p.U(25,75)); p.set('syn.voice.bendRange', 2)
    p.set('syn.dna.drift', p.maybe(0.6,5,40)); p.set('syn.dna.spread', p.maybe(0.5,5,40)); p.set('syn.dna.warmth', p.maybe(0.4,5,40))

def lfostep(p, c, n, dest, amount, mode, slow):
    i = 'syn.lfo%d.' % n
    p.set(i+'shape', p.pick([0,0,1,6, 5 if c == FX else 0]))
    p.set(i+'sync', 1 if p.P(0.3) else 0)
    p.set(i+'division', p.pick([2,3,4,1,5]))
    p.set(i+'rate', p.L(0.05,1.5) if slow else p.L(0.2,6))
    p.set(i+'mode', mode); p.set(i+'fade', 0.0); p.set(i+'dest', dest); p.set(i+'amount', amount)

def mod(p, c):
    Wt = p.get('syn.mix.wt') > 0; FM = p.get('syn.mod.fm') > 0
    PW = p.get('syn.osc1.wave') == 4 or p.get('syn.osc2.wave') == 4
    p.set('syn.lfo1.rate', p.U(4.5,6.5))
    p.set('syn.lfo1.fade', p.U(0,600) if c == LEAD else 0.0)
    for k in ('syn.lfo2.amount','syn.lfo3.amount','syn.lfo4.amount'): p.set(k, 0.0)
    slow = c in (PAD, FX)
    if p.P(0.8 if slow else 0.5):
        a = p.U(5,30) if slow else p.U(5,20)
        lfostep(p, c, 2, 10, a, 1 if slow else 0, slow)
    if p.P(0.45):
        d = 8 if Wt else (7 if PW else (25 if FM else 16))
        a = p.U(10,50) if d == 16 else p.U(10,35)
        lfostep(p, c, 3, d, a, 0, slow)
    done = False
    if c == FX:
        if p.P(0.6):
            a = p.U(3,25); lfostep(p, c, 4, 1, a, 1, slow); done = True
    if not done:
        if p.P(0.15):
            a = p.U(5,15); lfostep(p, c, 4, 15, a, 0, slow)
    for k in ('syn.env3.amount','syn.env4.amount','syn.env3.dest','syn.env4.dest'): p.set(k, 0.0)
    done = False
    if c in (BASS, PLUCK):
        if p.P(0.35):
            p.set('syn.env3.dest', 1); p.set('syn.env3.amount', p.U(3,12)); done = True
    if not done:
        if FM and p.P(0.6):
            p.set('syn.env3.dest', 25); p.set('syn.env3.amount', p.U(10,30))
    if Wt and p.P(0.5):
        p.set('syn.env4.dest', 8); p.set('syn.env4.amount', p.U(-50,50))
    elif c == FX:
        if p.P(0.5):
            p.set('syn.env4.dest', 1); p.set('syn.env4.amount', p.U(-60,60))

def fx(p, c):
    for k in ['drive','dist','eq','chorus','phaser','flanger','delay','reverb','width']: p.set('syn.fx.%s.on' % k, 0)
    if p.P(0.4 if c == BASS else 0.25):
        p.set('syn.fx.drive.on', 1); p.set('syn.fx.drive.amount', p.U(10,45)); p.set('syn.fx.drive.tone', p.U(40,70)); p.set('syn.fx.drive.mix', 100.0)
    if p.P(0.2 if c in (ANY, FX) else 0.06):
        p.set('syn.fx.dist.on', 1); p.set('syn.fx.dist.type', p.pick([0,1,2])); p.set('syn.fx.dist.amount', p.U(10,45))
        p.set('syn.fx.dist.tone', p.U(40,70)); p.set('syn.fx.dist.mix', p.U(30,70))
    if p.P(0.2):
        p.set('syn.fx.eq.on', 1); p.set('syn.fx.eq.low', p.U(-3,3)); p.set('syn.fx.eq.midFreq', p.L(400,3000))
        p.set('syn.fx.eq.mid', p.U(-4,3)); p.set('syn.fx.eq.high', p.U(-3,3))
    y = p.x()
    ch, ph, fl = (0.6, 0.72, 0.78) if c == PAD else (0.35, 0.47, 0.53)
    if y < f32(ch):
        p.set('syn.fx.chorus.on', 1); p.set('syn.fx.chorus.rate', p.U(0.2,1.2)); p.set('syn.fx.chorus.depth', p.U(25,60)); p.set('syn.fx.chorus.mix', p.U(20,40))
    elif y < f32(ph):
        p.set('syn.fx.phaser.on', 1); p.set('syn.fx.phaser.rate', p.L(0.05,0.8)); p.set('syn.fx.phaser.depth', p.U(40,80))
        p.set('syn.fx.phaser.feedback', p.U(10,50)); p.set('syn.fx.phaser.mix', p.U(25,50))
    elif y < f32(fl):
        p.set('syn.fx.flanger.on', 1); p.set('syn.fx.flanger.rate', p.L(0.03,0.5)); p.set('syn.fx.flanger.depth', p.U(40,80))
        p.set('syn.fx.flanger.feedback', p.U(10,50)); p.set('syn.fx.flanger.mix', p.U(25,50))
    if p.P(0.15 if c == BASS else 0.4):
        p.set('syn.fx.delay.on', 1); p.set('syn.fx.delay.sync', 1); p.set('syn.fx.delay.division', p.pick([6,6,7,4,9,1]))
        p.set('syn.fx.delay.feedback', p.U(15,50)); p.set('syn.fx.delay.tone', p.U(40,65))
        p.set('syn.fx.delay.pingpong', 1 if p.P(0.6) else 0); p.set('syn.fx.delay.mix', p.U(8,25))
    if p.P(0.85 if c == PAD else (0.15 if c == BASS else 0.5)):
        p.set('syn.fx.reverb.on', 1); p.set('syn.fx.reverb.size', p.U(40,85)); p.set('syn.fx.reverb.damping', p.U(30,60))
        p.set('syn.fx.reverb.width', 100.0); p.set('syn.fx.reverb.mix', p.U(8,32) if c == PAD else p.U(8,22))
    if c != BASS:
        if p.P(0.15):
            p.set('syn.fx.width.on', 1); p.set('syn.fx.width.amount', p.U(110,150))

def generate(seed, character, mask, defaults, groups):
    r = Rnd(seed)
    changeable = set(k for k, g in groups.items() if g & mask)
    p = Patch(r, defaults, changeable)
    c = character
    if c == 0:
        if r.nextFloat() < f32(0.6): c = r.nextIntMax(6) + 1
    if mask & 1: osc(p, c)
    if mask & 2: flt(p, c)
    if mask & 4: env(p, c)
    if mask & 32: voice(p, c)
    if mask & 8: mod(p, c)
    if mask & 16: fx(p, c)
    s = sum(p.get(k) for k in ['syn.mix.sub','syn.mix.wt','syn.mix.noise','syn.mix.ring','syn.mix.osc1','syn.mix.osc2','syn.mix.osc3','syn.mix.osc4'])
    if s < 30:
        p.set('syn.mix.osc1', 100.0)
        if p.get('syn.mix.osc1') < 30 and 'syn.mix.osc1' not in changeable: p.set('syn.mix.wt', 100.0)
    return r.seed, p.written


def group_of(i):
    if i in ('syn.fx.trim', 'syn.volume', 'syn.extLevel'): return 0
    if i.startswith(('syn.osc', 'syn.mix.', 'syn.sub.', 'syn.mod.', 'syn.uni.', 'syn.wt.')): return 1
    if i.startswith('syn.flt'): return 2
    if i.startswith(('syn.amp.', 'syn.fenv.', 'syn.env.')): return 4
    if i.startswith(('syn.env3.', 'syn.env4.')): return 8 if i.endswith(('.dest', '.amount')) else 4
    if i.startswith('syn.lfo'): return 8
    if i.startswith('syn.fx.'): return 16
    if i.startswith(('syn.voice.', 'syn.dna.')): return 32
    return 0

# Every "syn." default of the layout, for the fingerprint of a fresh sound's changes.
DEFAULTS = {
    'syn.amp.attack': 3.0, 'syn.amp.decay': 299.9999389648438, 'syn.amp.release': 250.0,
    'syn.amp.sustain': 80.0, 'syn.arp.gate': 80.0, 'syn.arp.octaves': 2.0,
    'syn.arp.pattern': 0.0, 'syn.arp.rate': 3.0, 'syn.arp.swing': 0.0,
    'syn.dna.drift': 0.0, 'syn.dna.spread': 0.0, 'syn.dna.warmth': 0.0,
    'syn.env.curve': 0.0, 'syn.env3.amount': 25.0, 'syn.env3.attack': 3.0,
    'syn.env3.decay': 400.0000915527344, 'syn.env3.dest': 0.0, 'syn.env3.release': 299.9999389648438,
    'syn.env3.sustain': 0.0, 'syn.env4.amount': 25.0, 'syn.env4.attack': 3.0,
    'syn.env4.decay': 400.0000915527344, 'syn.env4.dest': 0.0, 'syn.env4.release': 299.9999389648438,
    'syn.env4.sustain': 0.0, 'syn.extLevel': 0.0, 'syn.fenv.attack': 3.0,
    'syn.fenv.decay': 400.0000915527344, 'syn.fenv.release': 299.9999389648438, 'syn.fenv.sustain': 0.0,
    'syn.flt.balance': 50.0, 'syn.flt.cutoff': 11999.9990234375, 'syn.flt.drive': 0.0,
    'syn.flt.envAmount': 0.0, 'syn.flt.keytrack': 50.0, 'syn.flt.mode': 0.0,
    'syn.flt.reso': 0.0, 'syn.flt.routing': 0.0, 'syn.flt2.cutoff': 199.9999694824219,
    'syn.flt2.envAmount': 0.0, 'syn.flt2.keytrack': 50.0, 'syn.flt2.mode': 3.0,
    'syn.flt2.reso': 0.0, 'syn.fx.chorus.depth': 50.0, 'syn.fx.chorus.mix': 50.0,
    'syn.fx.chorus.on': 0.0, 'syn.fx.chorus.rate': 0.6000000834465027, 'syn.fx.delay.division': 6.0,
    'syn.fx.delay.feedback': 35.0, 'syn.fx.delay.mix': 30.0, 'syn.fx.delay.on': 0.0,
    'syn.fx.delay.pingpong': 1.0, 'syn.fx.delay.sync': 1.0, 'syn.fx.delay.time': 375.0000305175781,
    'syn.fx.delay.tone': 60.0, 'syn.fx.dist.amount': 30.0, 'syn.fx.dist.mix': 100.0,
    'syn.fx.dist.on': 0.0, 'syn.fx.dist.tone': 60.0, 'syn.fx.dist.type': 0.0,
    'syn.fx.drive.amount': 30.0, 'syn.fx.drive.mix': 100.0, 'syn.fx.drive.on': 0.0,
    'syn.fx.drive.tone': 60.0, 'syn.fx.eq.high': 0.0, 'syn.fx.eq.low': 0.0,
    'syn.fx.eq.mid': 0.0, 'syn.fx.eq.midFreq': 1000.000061035156, 'syn.fx.eq.on': 0.0,
    'syn.fx.flanger.depth': 70.0, 'syn.fx.flanger.feedback': 30.0, 'syn.fx.flanger.mix': 50.0,
    'syn.fx.flanger.on': 0.0, 'syn.fx.flanger.rate': 0.199999988079071, 'syn.fx.phaser.depth': 70.0,
    'syn.fx.phaser.feedback': 40.0, 'syn.fx.phaser.mix': 50.0, 'syn.fx.phaser.on': 0.0,
    'syn.fx.phaser.rate': 0.300000011920929, 'syn.fx.reverb.damping': 50.0, 'syn.fx.reverb.mix': 25.0,
    'syn.fx.reverb.on': 0.0, 'syn.fx.reverb.size': 60.0, 'syn.fx.reverb.type': 0.0,
    'syn.fx.reverb.width': 100.0, 'syn.fx.trim': 0.0, 'syn.fx.width.amount': 100.0,
    'syn.fx.width.on': 0.0, 'syn.lfo1.amount': 25.0, 'syn.lfo1.dest': 0.0,
    'syn.lfo1.division': 4.0, 'syn.lfo1.fade': 0.0, 'syn.lfo1.mode': 0.0,
    'syn.lfo1.phase': 0.0, 'syn.lfo1.rate': 5.000000476837158, 'syn.lfo1.shape': 0.0,
    'syn.lfo1.sync': 0.0, 'syn.lfo2.amount': 25.0, 'syn.lfo2.dest': 0.0,
    'syn.lfo2.division': 4.0, 'syn.lfo2.fade': 0.0, 'syn.lfo2.mode': 0.0,
    'syn.lfo2.phase': 0.0, 'syn.lfo2.rate': 2.0, 'syn.lfo2.shape': 0.0,
    'syn.lfo2.sync': 0.0, 'syn.lfo3.amount': 25.0, 'syn.lfo3.dest': 0.0,
    'syn.lfo3.division': 4.0, 'syn.lfo3.fade': 0.0, 'syn.lfo3.mode': 0.0,
    'syn.lfo3.phase': 0.0, 'syn.lfo3.rate': 2.0, 'syn.lfo3.shape': 0.0,
    'syn.lfo3.sync': 0.0, 'syn.lfo4.amount': 25.0, 'syn.lfo4.dest': 0.0,
    'syn.lfo4.division': 4.0, 'syn.lfo4.fade': 0.0, 'syn.lfo4.mode': 0.0,
    'syn.lfo4.phase': 0.0, 'syn.lfo4.rate': 2.0, 'syn.lfo4.shape': 0.0,
    'syn.lfo4.sync': 0.0, 'syn.macro1': 0.0, 'syn.macro2': 0.0,
    'syn.macro3': 0.0, 'syn.macro4': 0.0, 'syn.macro5': 0.0,
    'syn.macro6': 0.0, 'syn.macro7': 0.0, 'syn.macro8': 0.0,
    'syn.mix.noise': 0.0, 'syn.mix.osc1': 100.0, 'syn.mix.osc2': 0.0,
    'syn.mix.osc3': 0.0, 'syn.mix.osc4': 0.0, 'syn.mix.ring': 0.0,
    'syn.mix.sub': 0.0, 'syn.mix.wt': 0.0, 'syn.mod.cross': 0.0,
    'syn.mod.fm': 0.0, 'syn.mod.sync': 0.0, 'syn.morph.on': 0.0,
    'syn.morph.x': 0.0, 'syn.morph.y': 0.0, 'syn.mtx1.amount': 2.0,
    'syn.mtx1.dest': 1.0, 'syn.mtx1.source': 1.0, 'syn.mtx1.via': 12.0,
    'syn.mtx10.amount': 0.0, 'syn.mtx10.dest': 0.0, 'syn.mtx10.source': 0.0,
    'syn.mtx10.via': 0.0, 'syn.mtx11.amount': 0.0, 'syn.mtx11.dest': 0.0,
    'syn.mtx11.source': 0.0, 'syn.mtx11.via': 0.0, 'syn.mtx12.amount': 0.0,
    'syn.mtx12.dest': 0.0, 'syn.mtx12.source': 0.0, 'syn.mtx12.via': 0.0,
    'syn.mtx13.amount': 0.0, 'syn.mtx13.dest': 0.0, 'syn.mtx13.source': 0.0,
    'syn.mtx13.via': 0.0, 'syn.mtx14.amount': 0.0, 'syn.mtx14.dest': 0.0,
    'syn.mtx14.source': 0.0, 'syn.mtx14.via': 0.0, 'syn.mtx15.amount': 0.0,
    'syn.mtx15.dest': 0.0, 'syn.mtx15.source': 0.0, 'syn.mtx15.via': 0.0,
    'syn.mtx16.amount': 0.0, 'syn.mtx16.dest': 0.0, 'syn.mtx16.source': 0.0,
    'syn.mtx16.via': 0.0, 'syn.mtx2.amount': 25.0, 'syn.mtx2.dest': 9.0,
    'syn.mtx2.source': 13.0, 'syn.mtx2.via': 0.0, 'syn.mtx3.amount': 0.0,
    'syn.mtx3.dest': 0.0, 'syn.mtx3.source': 0.0, 'syn.mtx3.via': 0.0,
    'syn.mtx4.amount': 0.0, 'syn.mtx4.dest': 0.0, 'syn.mtx4.source': 0.0,
    'syn.mtx4.via': 0.0, 'syn.mtx5.amount': 0.0, 'syn.mtx5.dest': 0.0,
    'syn.mtx5.source': 0.0, 'syn.mtx5.via': 0.0, 'syn.mtx6.amount': 0.0,
    'syn.mtx6.dest': 0.0, 'syn.mtx6.source': 0.0, 'syn.mtx6.via': 0.0,
    'syn.mtx7.amount': 0.0, 'syn.mtx7.dest': 0.0, 'syn.mtx7.source': 0.0,
    'syn.mtx7.via': 0.0, 'syn.mtx8.amount': 0.0, 'syn.mtx8.dest': 0.0,
    'syn.mtx8.source': 0.0, 'syn.mtx8.via': 0.0, 'syn.mtx9.amount': 0.0,
    'syn.mtx9.dest': 0.0, 'syn.mtx9.source': 0.0, 'syn.mtx9.via': 0.0,
    'syn.osc1.coarse': 0.0, 'syn.osc1.fine': 0.0, 'syn.osc1.octave': 2.0,
    'syn.osc1.pan': 0.0, 'syn.osc1.pw': 50.0, 'syn.osc1.wave': 2.0,
    'syn.osc2.coarse': 0.0, 'syn.osc2.fine': 0.0, 'syn.osc2.octave': 2.0,
    'syn.osc2.pan': 0.0, 'syn.osc2.pw': 50.0, 'syn.osc2.wave': 2.0,
    'syn.osc3.coarse': 0.0, 'syn.osc3.fine': 0.0, 'syn.osc3.octave': 2.0,
    'syn.osc3.pan': 0.0, 'syn.osc3.pw': 50.0, 'syn.osc3.wave': 2.0,
    'syn.osc4.coarse': 0.0, 'syn.osc4.fine': 0.0, 'syn.osc4.octave': 2.0,
    'syn.osc4.pan': 0.0, 'syn.osc4.phase': 0.0, 'syn.osc4.wave': 2.0,
    'syn.perf.latch': 0.0, 'syn.perf.mode': 0.0, 'syn.seq.length': 0.0,
    'syn.seq.rate': 3.0, 'syn.seq.swing': 0.0, 'syn.sub.octave': 0.0,
    'syn.sub.wave': 0.0, 'syn.uni.chord': 3.0, 'syn.uni.detune': 20.0,
    'syn.uni.mode': 0.0, 'syn.uni.spread': 50.0, 'syn.uni.voices': 1.0,
    'syn.voice.bendRange': 2.0, 'syn.voice.count': 16.0, 'syn.voice.glide': 0.0,
    'syn.voice.glideMode': 0.0, 'syn.voice.mode': 0.0, 'syn.voice.velocity': 70.0,
    'syn.volume': -6.0, 'syn.wt.coarse': 0.0, 'syn.wt.fine': 0.0,
    'syn.wt.octave': 2.0, 'syn.wt.pan': 0.0, 'syn.wt.phase': 0.0,
    'syn.wt.posEnv': 0.0, 'syn.wt.position': 0.0, 'syn.wt.table': 0.0,
}

def spread_seed(n):
    m = (1 << 64) - 1
    z = (n * 0x9e3779b97f4a7c15) & m
    z = ((z ^ (z >> 30)) * 0xbf58476d1ce4e5b9) & m
    z = ((z ^ (z >> 27)) * 0x94d049bb133111eb) & m
    return (z ^ (z >> 31)) & 0xffffffffffff

def run(seed, character, mask):
    """The number of steps taken and the sum of every change from the defaults (a fresh sound)."""
    class Changeable:
        def __contains__(self, k): return k in DEFAULTS and (group_of(k) & mask) != 0
    r = Rnd(seed)
    p = Patch(r, DEFAULTS, Changeable())
    c = character
    if c == 0 and r.nextFloat() < f32(0.6): c = r.nextIntMax(6) + 1
    for bit, gen in ((1, osc), (2, flt), (4, env), (32, voice), (8, mod), (16, fx)):
        if mask & bit: gen(p, c)
    if mask & 1:
        levels = ['syn.mix.sub', 'syn.mix.wt', 'syn.mix.noise', 'syn.mix.ring'] + ['syn.mix.osc%d' % i for i in range(1, 5)]
        if sum(p.get(k) for k in levels) < 30: p.set('syn.mix.osc1', 100.0)
    n, t = 0, Rnd(seed)
    while t.seed != r.seed:
        t.nextInt(); n += 1
    return n, sum(float(v) - DEFAULTS[k] for k, v in p.written.items())

if __name__ == '__main__':
    if sys.argv[1] == 'steps':
        for mask in (1, 2, 4, 8, 16, 32, 63):
            for n in range(1, 6):
                cells = [run(spread_seed(n), c, mask) for c in range(7)]
                print('{ %d, %d, { %s } },' % (mask, n, ', '.join('{ %d, %.3f }' % cell for cell in cells)))
        sys.exit(0)
    data = json.load(open(sys.argv[2]))
    defaults = data['defaults']; groups = data['groups']
    bad = 0; n = 0
    for case in data['cases']:
        seed, written = generate(case['seed'], case['character'], case['mask'], defaults, groups)
        n += 1
        res = case['values']
        msgs = []
        if seed != case['endSeed']: msgs.append('end seed differs')
        for k, v in written.items():
            if k not in res: msgs.append('%s missing' % k); continue
            if abs(res[k] - v) > 1e-4 * abs(v) + 1e-5: msgs.append('%s: c++ %r port %r' % (k, res[k], v))
        if msgs:
            bad += 1
            if bad < 15: print(case['seed'], case['character'], case['mask'], msgs[:4])
    print('cases', n, 'bad', bad)
