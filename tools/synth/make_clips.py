#!/usr/bin/env python3
"""Makes every wave clip of the game from nothing.

    python3 tools/synth/make_clips.py           remake all 32 clips into assets/sounds/
    python3 tools/synth/make_clips.py 113 127   remake only those clips
    python3 tools/synth/make_clips.py --check   measure the clips on disk, change nothing

Each clip has a random generator of its own with a fixed seed, so a run gives the same
bytes every time and remaking one clip leaves the others untouched.

The clips are 16-bit. The two that must be bright and the music keep 44,100 Hz; the rest
use 22,050 Hz, which holds everything these sounds have and keeps the bank near 3 MB.
Eight-bit samples would be smaller, but their hiss (about 48 dB down) would be heard
under the long bell and fanfare tails.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import music  # noqa: E402
import synth as s  # noqa: E402

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")

LO = 22050
HI = 44100


class Clip:
    def __init__(self, number, name, seconds, rate, peak, build, loop=False, fade_out=0.01):
        self.number = number
        self.name = name
        self.seconds = seconds
        self.rate = rate
        self.peak = peak
        self.build = build
        self.loop = loop
        self.fade_out = fade_out

    @property
    def path(self):
        return os.path.join(OUT_DIR, "RESOURCE_ID_%d.wav" % self.number)

    def make(self):
        rng = s.rng_for(self.name)
        x = self.build(self.rate, self.seconds, rng)
        n = s.samples(self.rate, self.seconds)
        x = (x + [0.0] * n)[:n]
        if self.loop:
            x = s.looped(lambda y: s.dc_block(y, self.rate), x)
        else:
            x = s.dc_block(x, self.rate)
            x = s.fade(x, self.rate, fade_in=0.002, fade_out=self.fade_out)
        return s.normalise(x, self.peak)


def at(out, rate, seconds, voice, gain=1.0):
    s.mix_into(out, voice, s.samples(rate, seconds), gain)


def soft_tail(x, rate, room=0.35, wet=0.22):
    return s.reverb(x, rate, room=room, wet=wet)


# ---------------------------------------------------------------- interface sounds


def clicksound(rate, seconds, rng):
    out = s.silence(rate, seconds)
    n = s.samples(rate, 0.004)
    tick = s.highpass(s.noise(n, rng), rate, 3000)
    at(out, rate, 0, s.multiply(tick, s.envelope(rate, n, attack=0.0002, tau=0.0012, sustain=0.0)), 0.7)
    at(out, rate, 0, s.struck(rate, 0.05, 1850.0, [(1.0, 1.0, 0.007), (2.31, 0.35, 0.003)]), 0.6)
    at(out, rate, 0, s.struck(rate, 0.07, 430.0, [(1.0, 1.0, 0.012)], release=0.03), 0.45)
    return out


def menuclicksound(rate, seconds, rng):
    # A wooden "tick-tock": softer than the button click, as befits a menu.
    out = s.silence(rate, seconds)
    for when, freq, gain in ((0.0, 1250.0, 1.0), (0.055, 880.0, 0.7)):
        tok = s.struck(rate, 0.07, freq, [(1.0, 1.0, 0.014), (1.52, 0.45, 0.008), (2.7, 0.2, 0.004)])
        at(out, rate, when, tok, gain)
        n = s.samples(rate, 0.003)
        tick = s.bandpass(s.noise(n, rng), rate, 3000.0, q=1.2)
        at(out, rate, when, s.multiply(tick, s.envelope(rate, n, attack=0.0002, tau=0.001, sustain=0.0)), 0.5 * gain)
    return out


def steptone(index):
    # Pentatonic steps, so any two heard one after the other sit well together.
    freq = s.note(["C5", "D5", "E5", "G5", "A5", "C6"][index])

    def build(rate, seconds, rng):
        tone = s.partials(rate, seconds, freq, [(1.0, 1.0, 0.06), (2.0, 0.18, 0.03), (3.93, 0.12, 0.012)])
        env = s.envelope(rate, len(tone), attack=0.003, release=0.02)
        return s.multiply(tone, env)

    return build


def nomoneysound(rate, seconds, rng):
    # Two short, low buzzes a semitone apart: clearly "no", without a harsh edge.
    out = s.silence(rate, seconds)
    harmonics = [(k, 1.0 / k, None) for k in range(1, 16)]
    for when, length in ((0.0, 0.24), (0.32, 0.28)):
        buzz = [a + b for a, b in zip(s.partials(rate, length, 123.5, harmonics),
                                      s.partials(rate, length, 130.8, harmonics))]
        buzz = s.lowpass(s.lowpass(buzz, rate, 1800.0), rate, 2400.0)
        at(out, rate, when, s.multiply(buzz, s.envelope(rate, len(buzz), attack=0.008, release=0.03)))
    return out


# ---------------------------------------------------------------- reels


def reelstopsound(rate, seconds, rng):
    # The reel's brake catching: a low thud, the wooden clack of the stop and a metal tick.
    out = s.silence(rate, seconds)
    at(out, rate, 0, s.drum(rate, seconds, 170.0, 62.0, tau=0.03, click=0.0), 0.9)
    at(out, rate, 0.002, s.struck(rate, 0.06, 540.0, [(1.0, 1.0, 0.012), (2.41, 0.5, 0.006)], release=0.025), 0.45)
    n = s.samples(rate, 0.006)
    tick = s.highpass(s.noise(n, rng), rate, 2500)
    at(out, rate, 0, s.multiply(tick, s.envelope(rate, n, attack=0.0002, tau=0.0015, sustain=0.0)), 0.5)
    return out


def spinsound(rate, seconds, rng):
    out = s.silence(rate, seconds)
    n = len(out)
    # A whoosh whose band climbs as the reels gather speed.
    centre = [350.0 * (7.0 ** min(1.0, i / (0.55 * rate))) for i in range(n)]
    whoosh = s.bandpass(s.noise(n, rng), rate, centre, q=1.6)
    swell = s.envelope(rate, n, attack=0.35, tau=0.25, sustain=0.55, release=0.25)
    at(out, rate, 0, s.multiply(whoosh, swell), 0.55)
    # A soft motor hum rising under it.
    hum = s.partials(rate, seconds, 85.0, [(1.0, 1.0, None), (2.0, 0.4, None), (3.0, 0.15, None)],
                     glide_to=190.0, glide_time=0.5)
    at(out, rate, 0, s.multiply(hum, s.envelope(rate, n, attack=0.15, release=0.3)), 0.22)
    # The ratchet: clicks that come faster and faster.
    t, gap = 0.0, 0.075
    while t < seconds - 0.12:
        m = s.samples(rate, 0.012)
        click = s.bandpass(s.noise(m, rng), rate, 2200.0, q=3.0)
        click = s.multiply(click, s.envelope(rate, m, attack=0.0003, tau=0.002, sustain=0.0))
        pawl = s.struck(rate, 0.02, 1150.0, [(1.0, 1.0, 0.004)])
        level = 0.35 + 0.65 * min(1.0, t / 0.4)
        at(out, rate, t, click, 0.9 * level)
        at(out, rate, t, pawl, 0.35 * level)
        t += gap
        gap = max(0.028, gap * 0.86)
    return soft_tail(out, rate, room=0.2, wet=0.12)


def scattersound(reel):
    # Rising from reel to reel: each chest opens a little higher than the one before.
    chords = [["E5", "G5", "C6"], ["G5", "C6", "E6"], ["C6", "E6", "G6"], ["E6", "G6", "C7"], ["G6", "C7", "E7"]]
    spacing = 0.045 if reel == 5 else 0.065

    def build(rate, seconds, rng):
        out = s.silence(rate, seconds)
        for k, name in enumerate(chords[reel - 1]):
            at(out, rate, k * spacing, s.chime(rate, seconds - k * spacing, s.note(name), tau=0.22), 0.8)
        # Glints of gold above the arpeggio.
        for _ in range(7):
            when = rng.uniform(0.02, seconds * 0.6)
            freq = rng.uniform(3000.0, 6000.0)
            glint = s.chime(rate, 0.12, freq, tau=0.03)
            at(out, rate, when, glint, rng.uniform(0.08, 0.16))
        return soft_tail(out, rate)

    return build


# ---------------------------------------------------------------- win tiers


def winsound1(rate, seconds, rng):
    # The smallest win: three bright notes and a coin.
    out = s.silence(rate, seconds)
    for k, name in enumerate(["G5", "C6", "E6"]):
        at(out, rate, k * 0.09, s.chime(rate, seconds - k * 0.09, s.note(name), tau=0.28), 0.7)
    at(out, rate, 0.3, s.coin(rate, 0.4, 3300.0, rng=rng), 0.5)
    return soft_tail(out, rate)


def winsound2(rate, seconds, rng):
    out = s.silence(rate, seconds)
    at(out, rate, 0.0, s.coin(rate, 0.3, 2900.0, rng=rng), 0.7)
    at(out, rate, 0.06, s.coin(rate, 0.27, 3850.0, rng=rng), 0.7)
    at(out, rate, 0.06, s.chime(rate, 0.27, s.note("E6"), tau=0.1), 0.5)
    return soft_tail(out, rate, room=0.2, wet=0.15)


def winsound3(rate, seconds, rng):
    # Also the greeting at start-up: a friendly flourish, not a jackpot.
    out = s.silence(rate, seconds)
    for k, name in enumerate(["C5", "E5", "G5", "C6", "E6"]):
        at(out, rate, k * 0.065, s.marimba(rate, 0.5, s.note(name), tau=0.2), 0.55)
    for name in ["C6", "E6", "G6"]:
        at(out, rate, 0.36, s.chime(rate, seconds - 0.36, s.note(name), tau=0.45), 0.35)
    for name in ["C4", "G4", "E5"]:
        at(out, rate, 0.33, s.brass(rate, 0.9, s.note(name), attack=0.06, release=0.4, bright=1.6), 0.18)
    return soft_tail(out, rate)


def winsound4(rate, seconds, rng):
    # "Ta-daa".
    out = s.silence(rate, seconds)
    at(out, rate, 0.0, s.brass(rate, 0.12, s.note("G4"), attack=0.015, release=0.03), 0.45)
    for name, gain in (("C5", 0.45), ("G4", 0.25), ("E4", 0.25)):
        at(out, rate, 0.14, s.brass(rate, 0.55, s.note(name), attack=0.02, release=0.25), gain)
    at(out, rate, 0.14, s.snare(rate, 0.2, rng=rng), 0.25)
    return soft_tail(out, rate)


def winsound5(rate, seconds, rng):
    # Coins pouring into the hand, then a bright chord: the gamble won and collected.
    out = s.silence(rate, seconds)
    t = 0.0
    for k in range(12):
        at(out, rate, t, s.coin(rate, 0.3, rng.uniform(2600.0, 4400.0), rng=rng), 0.55 * (1.0 - k / 20))
        t += rng.uniform(0.035, 0.07)
    for k, name in enumerate(["D6", "F#6", "A6"]):
        at(out, rate, 0.55 + k * 0.05, s.chime(rate, seconds - 0.6, s.note(name), tau=0.35), 0.45)
    for name in ["D4", "A4", "F#5"]:
        at(out, rate, 0.6, s.brass(rate, 0.75, s.note(name), attack=0.05, release=0.35, bright=1.8), 0.15)
    return soft_tail(out, rate)


def fanfare(rate, out, notes, gain, bright=3.2):
    """Brass notes as (start s, length s, note names)."""
    for start, length, names in notes:
        for name in names:
            at(out, rate, start, s.brass(rate, length, s.note(name), release=min(0.3, length / 3), bright=bright),
               gain)


def winsound6(rate, seconds, rng):
    out = s.silence(rate, seconds)
    fanfare(rate, out, [
        (0.0, 0.1, ["G4"]), (0.11, 0.1, ["G4"]), (0.22, 0.1, ["G4"]),
        (0.33, 0.28, ["C5"]), (0.62, 0.28, ["E5"]),
        (0.91, 1.45, ["G5", "E5", "C5"]),
    ], 0.32)
    fanfare(rate, out, [(0.91, 1.45, ["C3", "G3"])], 0.18, bright=2.0)
    at(out, rate, 0.33, s.timpani(rate, 0.8, s.note("G2"), rng=rng), 0.5)
    at(out, rate, 0.91, s.timpani(rate, 1.5, s.note("C3"), rng=rng), 0.6)
    return soft_tail(out, rate)


def winsound7(rate, seconds, rng):
    # Also heard when the free-spin winnings are taken: "ta-ta-ta-taaa" in F.
    out = s.silence(rate, seconds)
    fanfare(rate, out, [
        (0.0, 0.16, ["C5", "A4"]), (0.2, 0.16, ["C5", "A4"]), (0.4, 0.16, ["C5", "A4"]),
        (0.6, 1.7, ["F5", "C5", "A4"]),
    ], 0.3)
    fanfare(rate, out, [(0.6, 1.7, ["F3", "C4"])], 0.2, bright=2.0)
    for k in range(15):
        at(out, rate, k * 0.04, s.snare(rate, 0.08, tau=0.03, rng=rng), 0.08 + 0.012 * k)
    at(out, rate, 0.6, s.cymbal(rate, 1.9, tau=0.6, rng=rng), 0.25)
    at(out, rate, 0.6, s.timpani(rate, 1.8, s.note("F2"), rng=rng), 0.6)
    return soft_tail(out, rate)


def winsound8(rate, seconds, rng):
    # Diamonds: a glittering run over two octaves, a held chord and a shower of glints.
    out = s.silence(rate, seconds)
    run = ["D5", "F#5", "A5", "D6", "F#6", "A6", "D7"]
    for k, name in enumerate(run):
        at(out, rate, k * 0.06, s.chime(rate, 1.2, s.note(name), tau=0.4), 0.5)
    for name in ["D6", "F#6", "A6"]:
        at(out, rate, 0.45, s.bell(rate, seconds - 0.45, s.note(name) / 2, tau=0.9, rng=rng), 0.35)
    fanfare(rate, out, [(0.42, 1.9, ["D4", "A4", "F#5"])], 0.13, bright=1.6)
    for _ in range(18):
        when = rng.uniform(0.45, seconds - 0.6)
        at(out, rate, when, s.chime(rate, 0.2, rng.uniform(2500.0, 5500.0), tau=0.05), rng.uniform(0.05, 0.12))
    return soft_tail(out, rate, room=0.5)


def winsound9(rate, seconds, rng):
    out = s.silence(rate, seconds)
    fanfare(rate, out, [
        (0.0, 0.16, ["G3", "D4", "G4", "B4"]), (0.22, 0.16, ["G3", "D4", "G4", "B4"]),
        (0.45, 1.7, ["C4", "G4", "C5", "E5"]),
    ], 0.24)
    at(out, rate, 0.0, s.timpani(rate, 0.3, s.note("G2"), rng=rng), 0.55)
    at(out, rate, 0.22, s.timpani(rate, 0.3, s.note("G2"), rng=rng), 0.55)
    at(out, rate, 0.45, s.timpani(rate, 1.8, s.note("C3"), rng=rng), 0.75)
    at(out, rate, 0.45, s.cymbal(rate, 1.9, tau=0.7, rng=rng), 0.28)
    for k, name in enumerate(["C6", "E6", "G6", "C7"]):
        at(out, rate, 0.5 + k * 0.07, s.chime(rate, 1.3, s.note(name), tau=0.5), 0.3)
    return soft_tail(out, rate)


def winsound10(rate, seconds, rng):
    # The jackpot ball's run: a driving two-bar ostinato. It loops, and the run restarts
    # it at every field, so the downbeat is a clean accent of its own, and every note is
    # cut to its slot so nothing is still sounding when the loop comes round.
    slot = seconds / 16
    out = s.silence(rate, seconds)
    tune = ["D5", "A5", "F5", "A5", "D6", "A5", "F5", "A5",
            "Bb4", "F5", "D5", "F5", "A4", "E5", "C#5", None]
    bass = ["D2", "D2", "D2", "D2", "Bb1", "Bb1", "A1", "A1"]
    for k, name in enumerate(tune):
        if name:
            accent = 1.0 if k % 4 == 0 else 0.72
            at(out, rate, k * slot, s.marimba(rate, slot, s.note(name), tau=0.12), 0.5 * accent)
    at(out, rate, 0.0, s.chime(rate, slot, s.note("D6"), tau=0.1), 0.35)
    at(out, rate, 8 * slot, s.chime(rate, slot, s.note("Bb5"), tau=0.1), 0.25)
    for k, name in enumerate(bass):
        at(out, rate, 2 * k * slot, s.pluck_bass(rate, 2 * slot, s.note(name), tau=0.2), 0.6)
        at(out, rate, 2 * k * slot, s.drum(rate, slot, 160.0, 90.0, tau=0.05, click=0.3, rng=rng),
           0.45 if k % 2 == 0 else 0.3)
    for k in range(15):
        at(out, rate, k * slot + slot / 2, s.shaker(rate, slot / 2, rng=rng), 0.06)
    return s.fade(out, rate, fade_in=0.001, fade_out=0.003)


def winsound11(rate, seconds, rng):
    # The top tier: full brass, timpani roll, cymbal and a spray of gold.
    out = s.silence(rate, seconds)
    fanfare(rate, out, [
        (0.0, 0.12, ["D4", "A4", "D5"]), (0.13, 0.12, ["D4", "A4", "D5"]), (0.26, 0.12, ["D4", "A4", "D5"]),
        (0.39, 0.25, ["E4", "B4", "G5"]), (0.65, 0.25, ["F#4", "C#5", "A5"]),
        (0.91, 1.45, ["D4", "A4", "D5", "F#5", "D6"]),
    ], 0.2)
    fanfare(rate, out, [(0.91, 1.45, ["D2", "D3", "A3"])], 0.16, bright=2.2)
    for k in range(22):
        at(out, rate, k * 0.04, s.timpani(rate, 0.15, s.note("A2"), tau=0.2, rng=rng), 0.15 + 0.015 * k)
    at(out, rate, 0.91, s.timpani(rate, 1.5, s.note("D3"), rng=rng), 0.8)
    at(out, rate, 0.91, s.cymbal(rate, 1.6, tau=0.8, rng=rng), 0.35)
    for _ in range(16):
        when = rng.uniform(0.95, 2.0)
        at(out, rate, when, s.coin(rate, 0.3, rng.uniform(2600.0, 4600.0), rng=rng), rng.uniform(0.12, 0.22))
    return soft_tail(out, rate, room=0.5)


# ---------------------------------------------------------------- features


def bellsound(rate, seconds, rng):
    # The ship's bell, struck twice as on a watch; the flag phase rings it every 0.9 s.
    out = s.silence(rate, seconds)
    at(out, rate, 0.0, s.bell(rate, seconds, 523.0, tau=0.85, rng=rng), 0.8)
    at(out, rate, 0.34, s.bell(rate, seconds - 0.34, 523.0, tau=0.85, rng=rng), 0.7)
    return soft_tail(out, rate, room=0.55, wet=0.25)


def freespinsound(rate, seconds, rng):
    # Played, played again from the start and soon cut off by the music, so the
    # announcement comes at once and the rest is ring.
    out = s.silence(rate, seconds)
    for k in range(6):
        at(out, rate, k * 0.035, s.snare(rate, 0.07, tau=0.025, rng=rng), 0.1 + 0.03 * k)
    fanfare(rate, out, [
        (0.2, 0.13, ["D4", "A4"]), (0.35, 0.13, ["F#4", "D5"]),
        (0.5, 1.9, ["A4", "D5", "F#5", "A5"]),
    ], 0.26)
    fanfare(rate, out, [(0.5, 1.9, ["D3", "A3"])], 0.16, bright=2.0)
    at(out, rate, 0.5, s.cymbal(rate, 2.2, tau=0.7, rng=rng), 0.3)
    at(out, rate, 0.5, s.timpani(rate, 1.4, s.note("D3"), rng=rng), 0.6)
    run = ["D6", "F#6", "A6", "D7", "F#7", "A7"]
    for k, name in enumerate(run):
        at(out, rate, 0.55 + k * 0.05, s.chime(rate, 1.0, s.note(name) / 2, tau=0.45), 0.3)
    return soft_tail(out, rate, room=0.5)


def prizesound(rate, seconds, rng):
    # The end of the free spins or a jackpot paid: a full triumphant phrase in D major.
    q = 0.32
    out = s.silence(rate, seconds)
    t3 = q / 3
    tune = [
        (0.0, t3, "A4"), (t3, t3, "A4"), (2 * t3, t3, "A4"), (q, 2 * q, "D5"),
        (3 * q, q, "F#5"), (4 * q, q / 2, "E5"), (4.5 * q, q / 2, "D5"), (5 * q, 2 * q, "E5"),
        (7 * q, q, "F#5"), (8 * q, q, "G5"), (9 * q, 3 * q, "A5"),
    ]
    for start, length, name in tune:
        at(out, rate, start, s.brass(rate, length, s.note(name), release=min(0.25, length / 3)), 0.3)
    harmony = [
        (0.0, 3 * q, ["D3", "A3", "F#4"]),
        (3 * q, 2 * q, ["D3", "A3", "D4"]), (5 * q, 2 * q, ["A2", "E3", "C#4"]),
        (7 * q, 2 * q, ["D3", "B3", "G4"]), (9 * q, 3 * q, ["A2", "E3", "C#4", "G4"]),
    ]
    for start, length, names in harmony:
        for name in names:
            at(out, rate, start, s.brass(rate, length, s.note(name), release=0.15, bright=1.8), 0.12)
    end = 12 * q
    for name in ["D4", "A4", "D5", "F#5", "A5", "D6"]:
        at(out, rate, end, s.brass(rate, 1.9, s.note(name), release=0.5, bright=3.0), 0.16)
    fanfare(rate, out, [(end, 1.9, ["D2", "D3"])], 0.2, bright=2.0)
    for start, freq in ((0.0, "D3"), (q, "D3"), (5 * q, "A2"), (9 * q, "A2")):
        at(out, rate, start, s.timpani(rate, 0.8, s.note(freq), rng=rng), 0.5)
    for k in range(12):
        at(out, rate, end - 0.5 + k * 0.04, s.timpani(rate, 0.15, s.note("A2"), tau=0.2, rng=rng), 0.15 + 0.02 * k)
    at(out, rate, end, s.timpani(rate, 1.8, s.note("D3"), rng=rng), 0.8)
    at(out, rate, end, s.cymbal(rate, seconds - end, tau=0.9, rng=rng), 0.35)
    for _ in range(22):
        when = rng.uniform(end, end + 1.3)
        at(out, rate, when, s.coin(rate, 0.3, rng.uniform(2600.0, 4600.0), rng=rng), rng.uniform(0.1, 0.2))
    for k, name in enumerate(["D6", "F#6", "A6", "D7"]):
        at(out, rate, end + 0.05 + k * 0.06, s.chime(rate, 1.5, s.note(name), tau=0.6), 0.25)
    return soft_tail(out, rate, room=0.55)


def wah(x, rate):
    """A wah that opens and closes once over the note."""
    n = len(x)
    centre = [500.0 + 1100.0 * (0.5 - 0.5 * math.cos(2.0 * math.pi * i / n)) for i in range(n)]
    swept = s.bandpass(x, rate, centre, q=2.5)
    return [0.45 * a + 0.9 * b for a, b in zip(x, swept)]


def gamblelosesound(rate, seconds, rng):
    # The sad trombone: three falling steps and a long, drooping, wobbling last note,
    # each pushed through a wah that opens and closes.
    out = s.silence(rate, seconds)
    steps = [(0.0, 0.22, "Bb3"), (0.24, 0.22, "A3"), (0.48, 0.22, "Ab3")]
    for start, length, name in steps:
        note = s.brass(rate, length, s.note(name), attack=0.04, release=0.05, bright=2.6)
        at(out, rate, start, wah(note, rate), 1.0)
    last = s.brass(rate, 0.66, s.note("G3"), attack=0.04, release=0.2, bright=2.6,
                   glide_to=s.note("G3") * 0.96, glide_time=0.6, vibrato=(5.0, 35.0, 0.15))
    at(out, rate, 0.72, wah(last, rate), 1.0)
    return soft_tail(out, rate, room=0.3, wet=0.15)


def freespinmusic(rate, seconds, rng):
    return music.render(rng)


# ---------------------------------------------------------------- the bank


CLIPS = [
    Clip(103, "nomoneysound", 0.62, LO, 0.55, nomoneysound),
    Clip(104, "reelstopsound", 0.114, LO, 0.6, reelstopsound),
    Clip(105, "winsound1", 1.14, LO, 0.75, winsound1, fade_out=0.1),
    Clip(106, "gamblelosesound", 1.16, LO, 0.7, gamblelosesound, fade_out=0.08),
    Clip(107, "scattersound1", 0.50, LO, 0.6, scattersound(1), fade_out=0.08),
    Clip(108, "scattersound2", 0.50, LO, 0.6, scattersound(2), fade_out=0.08),
    Clip(109, "scattersound3", 0.50, LO, 0.6, scattersound(3), fade_out=0.08),
    Clip(110, "scattersound4", 0.50, LO, 0.6, scattersound(4), fade_out=0.08),
    Clip(111, "scattersound5", 0.34, LO, 0.6, scattersound(5), fade_out=0.06),
    Clip(112, "winsound2", 0.33, LO, 0.7, winsound2, fade_out=0.05),
    Clip(113, "spinsound", 0.80, LO, 0.7, spinsound, fade_out=0.12),
    Clip(114, "winsound4", 0.72, LO, 0.8, winsound4, fade_out=0.1),
    Clip(115, "winsound5", 1.45, LO, 0.8, winsound5, fade_out=0.15),
    Clip(117, "winsound3", 1.49, LO, 0.8, winsound3, fade_out=0.15),
    Clip(118, "winsound6", 2.53, LO, 0.85, winsound6, fade_out=0.2),
    Clip(119, "winsound7", 2.52, LO, 0.85, winsound7, fade_out=0.2),
    Clip(120, "winsound8", 2.84, LO, 0.85, winsound8, fade_out=0.25),
    Clip(121, "freespinsound", 3.02, LO, 0.87, freespinsound, fade_out=0.25),
    Clip(122, "winsound9", 2.40, LO, 0.87, winsound9, fade_out=0.2),
    Clip(123, "winsound10", 2.56, LO, 0.8, winsound10, loop=True),
    Clip(125, "prizesound", 5.87, LO, 0.89, prizesound, fade_out=0.3),
    Clip(126, "winsound11", 2.53, LO, 0.89, winsound11, fade_out=0.2),
    Clip(127, "freespinmusic", music.LENGTH / music.RATE, HI, 0.7, freespinmusic, loop=True),
    Clip(128, "menuclicksound", 0.14, LO, 0.45, menuclicksound),
    Clip(130, "clicksound", 0.10, LO, 0.5, clicksound),
    Clip(131, "bellsound", 2.30, LO, 0.75, bellsound, fade_out=0.25),
] + [
    Clip(132 + k, "steptone%d" % (k + 1), seconds, HI, 0.35, steptone(k))
    for k, seconds in enumerate([0.099, 0.108, 0.118, 0.110, 0.090, 0.090])
]


# ---------------------------------------------------------------- measuring


def seam_report(x):
    """The jump from the last sample back to the first, against the clip's own steps."""
    jump = abs(x[0] - x[-1])
    ordered = s.steps(x)
    return jump, ordered[len(ordered) // 2], ordered[int(len(ordered) * 0.9)]


def check(clips):
    problems = []
    total = 0
    print("%-4s %-16s %6s %7s %7s %8s %9s %11s" % ("id", "clip", "Hz", "s", "peak", "rms dB", "dc", "edges"))
    for clip in clips:
        if not os.path.exists(clip.path):
            problems.append("%d missing" % clip.number)
            continue
        x, rate = s.read_wav(clip.path)
        total += os.path.getsize(clip.path)
        m = s.measure(x)
        seconds = len(x) / rate
        print("%-4d %-16s %6d %7.3f %7.3f %8.1f %9.5f %5.3f/%5.3f" % (
            clip.number, clip.name, rate, seconds, m["peak"], 20 * math.log10(m["rms"] or 1e-9), m["dc"],
            abs(x[0]), abs(x[-1])))
        if abs(seconds - clip.seconds) > 0.1 * clip.seconds:
            problems.append("%s: %.3f s, wanted %.3f s" % (clip.name, seconds, clip.seconds))
        if m["peak"] >= 0.99:
            problems.append("%s: peak %.3f" % (clip.name, m["peak"]))
        if abs(m["dc"]) > 0.005:
            problems.append("%s: DC offset %.4f" % (clip.name, m["dc"]))
        if clip.loop:
            jump, median, p90 = seam_report(x)
            print("     seam jump %.5f, median step %.5f, 90th percentile %.5f" % (jump, median, p90))
            if jump > p90:
                problems.append("%s: seam jump %.5f above its 90th-percentile step" % (clip.name, jump))
        elif max(abs(x[0]), abs(x[-1])) > 0.01:
            problems.append("%s: starts or ends away from silence" % clip.name)
    print("total %d bytes in %d clips" % (total, len(clips)))
    for p in problems:
        print("PROBLEM:", p)
    return not problems


def main(argv):
    if "--check" in argv:
        return 0 if check(CLIPS) else 1
    wanted = {int(a) for a in argv if a.isdigit()}
    chosen = [c for c in CLIPS if not wanted or c.number in wanted]
    os.makedirs(OUT_DIR, exist_ok=True)
    for clip in chosen:
        s.write_wav(clip.path, clip.make(), clip.rate)
        print("made", os.path.relpath(clip.path), clip.name)
    return 0 if check(chosen) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
