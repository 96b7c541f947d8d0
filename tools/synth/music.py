"""The free-spin music: a sixteen-bar jig in D minor for concertina, cittern, bass and
bodhran, written as a seamless loop.

Every note is placed on one grid of eighth notes that spans the loop exactly, and a note
that rings past the end is wrapped round to the start. The last sample therefore runs
straight on into the first, with no fade at the joint.
"""

import synth as s

RATE = 44100
EIGHTH = 7180                 # samples: six to a bar, about 123 dotted crotchets a minute
BARS = 16
LENGTH = EIGHTH * 6 * BARS    # 689,280 samples, 15.63 s

# Melody, bar by bar, as (note, eighths). Repeated A strain, then a higher B strain whose
# last bar climbs through the leading note back to the first bar's D.
MELODY = [
    [("D5", 2), ("A4", 1), ("D5", 1), ("E5", 1), ("F5", 1)],
    [("E5", 2), ("C5", 1), ("C5", 1), ("D5", 1), ("E5", 1)],
    [("F5", 2), ("E5", 1), ("D5", 1), ("C5", 1), ("A4", 1)],
    [("G4", 1), ("A4", 1), ("C5", 1), ("A4", 3)],
    [("D5", 2), ("A4", 1), ("D5", 1), ("E5", 1), ("F5", 1)],
    [("G5", 2), ("F5", 1), ("E5", 1), ("D5", 1), ("C5", 1)],
    [("A4", 1), ("C5", 1), ("E5", 1), ("D5", 1), ("C5", 1), ("A4", 1)],
    [("D5", 3), ("F5", 1), ("E5", 1), ("C5", 1)],
    [("A5", 2), ("F5", 1), ("A5", 1), ("G5", 1), ("F5", 1)],
    [("G5", 2), ("E5", 1), ("C5", 1), ("D5", 1), ("E5", 1)],
    [("F5", 2), ("D5", 1), ("A5", 1), ("F5", 1), ("D5", 1)],
    [("E5", 1), ("D5", 1), ("C5", 1), ("A4", 3)],
    [("A5", 2), ("F5", 1), ("A5", 1), ("G5", 1), ("F5", 1)],
    [("G5", 2), ("A5", 1), ("G5", 1), ("E5", 1), ("C5", 1)],
    [("D5", 1), ("F5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("C#5", 1)],
    [("D5", 3), ("A4", 2), ("C#5", 1)],
]

# One chord per half bar (dotted crotchet).
CHORDS = [
    ("Dm", "Dm"), ("C", "C"), ("Dm", "F"), ("C", "Am"),
    ("Dm", "Dm"), ("Gm", "C"), ("Am", "Dm"), ("Dm", "C"),
    ("Dm", "F"), ("C", "C"), ("Dm", "Dm"), ("C", "Am"),
    ("Dm", "F"), ("C", "C"), ("Dm", "A"), ("Dm", "A"),
]

# Voicing (kept below the tune) and the bass's root and fifth.
VOICING = {
    "Dm": (["A3", "D4", "F4"], "D2", "A2"),
    "C": (["G3", "C4", "E4"], "C2", "G2"),
    "F": (["A3", "C4", "F4"], "F2", "C2"),
    "Am": (["A3", "C4", "E4"], "A2", "E2"),
    "Gm": (["G3", "Bb3", "D4"], "G2", "D2"),
    "A": (["A3", "C#4", "E4"], "A2", "E2"),
}

CONCERTINA = [1.0, 0.75, 0.55, 0.42, 0.33, 0.24, 0.17, 0.12, 0.09, 0.06, 0.04]
FLUTE = [1.0, 0.18, 0.06]


def _humanise(rng, at, spread=90):
    """A player is never exactly on the grid; a few milliseconds either way keeps it alive."""
    return at + int(rng.uniform(-spread, spread))


def _reed_note(tables, freq, seconds, level, vibrato):
    n = s.samples(RATE, seconds)
    out = [0.0] * n
    # Two reeds a few cents apart give the concertina its beating shimmer.
    for table, detune in tables:
        phase = s.phase_track(RATE, n, freq * detune, vibrato=vibrato)
        wave = table.render(phase)
        for i in range(n):
            out[i] += wave[i]
    env = s.envelope(RATE, n, attack=0.014, tau=0.6, sustain=0.75, release=0.035)
    return [v * e * level * 0.5 for v, e in zip(out, env)]


def render(rng):
    mix = [0.0] * LENGTH
    top = s.note("A5") * 1.01
    reeds = [(s.Wavetable(CONCERTINA, RATE, top), 0.9985), (s.Wavetable(CONCERTINA, RATE, top), 1.0015)]
    flute = s.Wavetable(FLUTE, RATE, top * 2)

    # Tune.
    at = 0
    for bar, notes in enumerate(MELODY):
        for name, eighths in notes:
            freq = s.note(name)
            seconds = (eighths * EIGHTH - 500) / RATE
            vibrato = (5.5, 9.0, 0.12) if eighths >= 2 else None
            accent = 1.0 if at % (3 * EIGHTH) == 0 else 0.82
            level = accent * rng.uniform(0.92, 1.0)
            start = _humanise(rng, at, 60)
            s.mix_into(mix, _reed_note(reeds, freq, seconds, 0.34 * level, vibrato), start, wrap=True)
            if bar >= 8:
                # The B strain lifts: a soft flute doubles the tune an octave up.
                n = s.samples(RATE, seconds)
                phase = s.phase_track(RATE, n, freq * 2, vibrato=(5.0, 7.0, 0.05))
                env = s.envelope(RATE, n, attack=0.02, release=0.04)
                s.mix_into(mix, s.multiply(flute.render(phase), env), start, 0.08 * level, wrap=True)
            at += eighths * EIGHTH

    # Accompaniment: bass on the beats, cittern strums between them, bodhran and shaker.
    for bar in range(BARS):
        for half in range(2):
            chord = CHORDS[bar][half]
            voices, root, fifth = VOICING[chord]
            beat = (bar * 6 + half * 3) * EIGHTH
            bass_note = root if half == 0 or CHORDS[bar][0] != chord else fifth
            bass = s.pluck_bass(RATE, 2.4 * EIGHTH / RATE, s.note(bass_note), tau=0.3)
            s.mix_into(mix, bass, _humanise(rng, beat, 40), 0.42, wrap=True)
            for step, level in ((1, 0.55), (2, 0.8)):
                strum_at = _humanise(rng, beat + step * EIGHTH, 60)
                for k, name in enumerate(voices):
                    tone = s.pluck_bass(RATE, 1.2 * EIGHTH / RATE, s.note(name), tau=0.09)
                    s.mix_into(mix, tone, strum_at + k * 130, 0.085 * level, wrap=True)
            thump = s.drum(RATE, 0.22, 150.0, 78.0, tau=0.085, click=0.35, rng=rng)
            s.mix_into(mix, thump, _humanise(rng, beat, 40), 0.5 if half == 0 else 0.38, wrap=True)
            tap = s.drum(RATE, 0.09, 260.0, 190.0, tau=0.03, click=0.5, rng=rng)
            s.mix_into(mix, tap, _humanise(rng, beat + 2 * EIGHTH, 50), 0.16, wrap=True)
            for step in range(3):
                shake = s.shaker(RATE, 0.08, rng=rng)
                level = 0.07 if step == 0 else 0.045
                s.mix_into(mix, shake, _humanise(rng, beat + step * EIGHTH, 70), level, wrap=True)

    return s.looped(lambda x: s.reverb(x, RATE, room=0.45, wet=0.18), mix)
