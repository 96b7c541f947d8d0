"""A small synthesizer for the game's wave clips, standard library only.

A signal is a plain list of floats, nominally within -1..1, at a sample rate the caller
keeps track of. Every voice here is deterministic; the only randomness comes from the
random.Random instance a caller passes in, so a fixed seed remakes a clip bit for bit.
"""

import math
import random
import struct
import wave

TWO_PI = 2.0 * math.pi

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """Frequency of a note name such as "A4", "C#5" or "Bb3" (equal temperament, A4 = 440)."""
    letter, rest = name[0], name[1:]
    semitone = NOTE_INDEX[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semitone
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def samples(rate, seconds):
    return int(round(rate * seconds))


def silence(rate, seconds):
    return [0.0] * samples(rate, seconds)


def mix_into(dest, src, start, gain=1.0, wrap=False):
    """Add src into dest from sample `start`. With wrap, whatever runs past the end comes
    back in at the start, so a loop sounds as if it had always been playing."""
    n = len(dest)
    if wrap:
        for i, v in enumerate(src):
            dest[(start + i) % n] += v * gain
        return
    first = max(0, -start)
    last = min(len(src), n - start)
    for i in range(first, last):
        dest[start + i] += src[i] * gain


def scale(signal, gain):
    return [v * gain for v in signal]


# ---------------------------------------------------------------- envelopes


def envelope(rate, n, attack=0.005, tau=None, release=0.01, sustain=1.0, hold=0.0):
    """Linear attack, optional hold, exponential fall with time constant `tau` towards
    `sustain` (tau None: flat), and a linear release over the last `release` seconds."""
    a = max(1, samples(rate, attack))
    h = samples(rate, hold)
    r = min(n, max(1, samples(rate, release)))
    out = [0.0] * n
    k = math.exp(-1.0 / (tau * rate)) if tau else 1.0
    level = 1.0
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + h or not tau:
            v = 1.0
        else:
            level *= k
            v = sustain + (1.0 - sustain) * level
        if i >= n - r:
            v *= (n - i) / r
        out[i] = v
    return out


def multiply(a, b):
    return [x * y for x, y in zip(a, b)]


# ---------------------------------------------------------------- oscillators


def phase_track(rate, n, freq, glide_to=None, glide_time=None, vibrato=None, glide_curve=1.0):
    """Running phase (radians) of an oscillator. The pitch may glide exponentially from
    `freq` to `glide_to` over `glide_time` seconds; vibrato is (rate Hz, depth in cents,
    delay s)."""
    out = [0.0] * n
    phase = 0.0
    gt = samples(rate, glide_time) if glide_to else 0
    vib_rate, vib_depth, vib_delay = vibrato if vibrato else (0.0, 0.0, 0.0)
    vib_start = samples(rate, vib_delay)
    for i in range(n):
        f = freq
        if gt and i < gt:
            x = (i / gt) ** glide_curve
            f = freq * (glide_to / freq) ** x
        elif gt:
            f = glide_to
        if vib_depth and i >= vib_start:
            ramp = min(1.0, (i - vib_start) / (0.15 * rate))
            f *= 2.0 ** (ramp * vib_depth / 1200.0 * math.sin(TWO_PI * vib_rate * i / rate))
        out[i] = phase
        phase += TWO_PI * f / rate
    return out


def partials(rate, seconds, freq, overtones, phases=None, **pitch):
    """Additive tone. `overtones` lists (ratio, amplitude, tau): each partial decays on its own
    time constant (None: steady). Partials at or above the Nyquist frequency are left out.
    Pitch options are passed to phase_track."""
    n = samples(rate, seconds)
    base = phase_track(rate, n, freq, **pitch)
    top = max(freq, pitch.get("glide_to") or freq)
    out = [0.0] * n
    for idx, (ratio, amp, tau) in enumerate(overtones):
        if ratio * top >= rate * 0.45:
            continue
        p0 = phases[idx] if phases else 0.0
        k = math.exp(-1.0 / (tau * rate)) if tau else 1.0
        level = amp
        sin = math.sin
        for i in range(n):
            out[i] += level * sin(ratio * base[i] + p0)
            level *= k
    return out


def struck(rate, seconds, freq, overtones, release=0.01):
    """Partials that speak at once and are let go smoothly at the end, for short knocks
    and ticks whose tails would otherwise stop dead."""
    tone = partials(rate, seconds, freq, overtones)
    return multiply(tone, envelope(rate, len(tone), attack=0.0002, release=release))


def fm(rate, seconds, freq, ratio, index_env, amp_env, feedback=0.0, **pitch):
    """Two-operator FM: the modulator's depth follows index_env, so brightness can move
    with loudness the way a brass note's does."""
    n = samples(rate, seconds)
    base = phase_track(rate, n, freq, **pitch)
    out = [0.0] * n
    sin = math.sin
    prev = 0.0
    for i in range(n):
        mod = sin(ratio * base[i] + feedback * prev)
        prev = mod
        out[i] = amp_env[i] * sin(base[i] + index_env[i] * mod)
    return out


class Wavetable:
    """One cycle of a harmonic waveform, band-limited for the highest pitch it plays, read
    with linear interpolation: much cheaper than summing partials sample by sample."""

    SIZE = 2048

    def __init__(self, harmonics, rate, top_freq):
        limit = max(1, int(rate * 0.45 / top_freq))
        self.table = [0.0] * (self.SIZE + 1)
        for h, amp in enumerate(harmonics[:limit], start=1):
            for i in range(self.SIZE):
                self.table[i] += amp * math.sin(TWO_PI * h * i / self.SIZE)
        peak = max(abs(v) for v in self.table) or 1.0
        self.table = [v / peak for v in self.table]
        self.table[self.SIZE] = self.table[0]

    def render(self, phase):
        t = self.table
        size = self.SIZE
        step = size / TWO_PI
        out = [0.0] * len(phase)
        for i, ph in enumerate(phase):
            x = (ph * step) % size
            j = int(x)
            f = x - j
            out[i] = t[j] + (t[j + 1] - t[j]) * f
        return out


# ---------------------------------------------------------------- noise and filters


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, rate, cutoff):
    """One-pole low-pass; `cutoff` is a frequency or a per-sample list of them."""
    out = [0.0] * len(x)
    y = 0.0
    varying = isinstance(cutoff, list)
    a = 1.0 - math.exp(-TWO_PI * (cutoff if not varying else cutoff[0]) / rate)
    for i, v in enumerate(x):
        if varying:
            a = 1.0 - math.exp(-TWO_PI * cutoff[i] / rate)
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, rate, cutoff):
    low = lowpass(x, rate, cutoff)
    return [v - l for v, l in zip(x, low)]


def bandpass(x, rate, centre, q=2.0):
    """State-variable band-pass; `centre` is a frequency or a per-sample list."""
    out = [0.0] * len(x)
    low = band = 0.0
    varying = isinstance(centre, list)
    damp = 1.0 / q
    f = 2.0 * math.sin(math.pi * min(centre if not varying else centre[0], rate / 6) / rate)
    for i, v in enumerate(x):
        if varying:
            f = 2.0 * math.sin(math.pi * min(centre[i], rate / 6) / rate)
        high = v - low - damp * band
        band += f * high
        low += f * band
        out[i] = band
    return out


def dc_block(x, rate, cutoff=15.0):
    return highpass(x, rate, cutoff)


def looped(process, x):
    """Run a stateful process over a loop as it will be heard: twice round, keeping the
    second lap, so the filter state at the end carries over into the start."""
    n = len(x)
    return process(x + x)[n:]


def reverb(x, rate, room=0.5, wet=0.2, damp=0.35):
    """A small Schroeder reverb: four damped combs in parallel, two all-passes in series."""
    scale_ = rate / 44100.0
    combs = [int(d * scale_) for d in (1116, 1188, 1277, 1356)]
    allpasses = [int(d * scale_) for d in (556, 441)]
    feedback = 0.7 + 0.28 * room
    n = len(x)
    acc = [0.0] * n
    for d in combs:
        buf = [0.0] * d
        pos = 0
        filt = 0.0
        for i in range(n):
            out = buf[pos]
            filt = out * (1.0 - damp) + filt * damp
            buf[pos] = x[i] + filt * feedback
            acc[i] += out
            pos += 1
            if pos == d:
                pos = 0
    for d in allpasses:
        buf = [0.0] * d
        pos = 0
        for i in range(n):
            bo = buf[pos]
            v = acc[i]
            buf[pos] = v + bo * 0.5
            acc[i] = bo - v
            pos += 1
            if pos == d:
                pos = 0
    return [dry + wet * 0.25 * w for dry, w in zip(x, acc)]


# ---------------------------------------------------------------- instruments


def brass(rate, seconds, freq, level=1.0, attack=0.03, release=0.08, bright=3.2, **pitch):
    """FM brass: the modulation index rises with the attack, so the note opens up."""
    n = samples(rate, seconds)
    amp = envelope(rate, n, attack=attack, tau=0.9, sustain=0.7, release=release)
    index = [bright * a for a in amp]
    tone = fm(rate, seconds, freq, 1.0, index, amp, feedback=0.2, **pitch)
    return scale(lowpass(tone, rate, min(rate * 0.4, freq * 7)), level)


def bell(rate, seconds, freq, level=1.0, tau=1.2, rng=None):
    """A struck metal bell: inharmonic partials, the upper ones dying first, with a pair
    of close partials for the slow beat of a real casting."""
    overtones = [
        (0.5, 0.35, tau * 1.4),
        (1.0, 0.9, tau),
        (1.003, 0.35, tau),
        (1.19, 0.45, tau * 0.7),
        (1.5, 0.3, tau * 0.6),
        (2.0, 0.55, tau * 0.5),
        (2.52, 0.25, tau * 0.35),
        (2.66, 0.2, tau * 0.3),
        (3.01, 0.15, tau * 0.25),
        (4.1, 0.1, tau * 0.15),
    ]
    phases = [rng.uniform(0, TWO_PI) for _ in overtones] if rng else None
    tone = partials(rate, seconds, freq, overtones, phases=phases)
    env = envelope(rate, len(tone), attack=0.001, release=min(0.2, seconds / 4))
    out = multiply(tone, env)
    if rng:
        n = samples(rate, 0.012)
        strike = highpass(noise(n, rng), rate, 2500)
        mix_into(out, multiply(strike, envelope(rate, n, attack=0.0005, tau=0.003)), 0, 0.4)
    return scale(out, level / 2.0)


def chime(rate, seconds, freq, level=1.0, tau=0.35):
    """Glockenspiel-like bar: bright, quick to speak, clean to stack in arpeggios."""
    overtones = [(1.0, 1.0, tau), (2.76, 0.35, tau * 0.35), (5.4, 0.15, tau * 0.15), (8.93, 0.06, tau * 0.08)]
    tone = partials(rate, seconds, freq, overtones)
    env = envelope(rate, len(tone), attack=0.0015, release=min(0.05, seconds / 4))
    return scale(multiply(tone, env), level)


def marimba(rate, seconds, freq, level=1.0, tau=0.25):
    overtones = [(1.0, 1.0, tau), (3.93, 0.28, tau * 0.25), (9.2, 0.06, tau * 0.08)]
    tone = partials(rate, seconds, freq, overtones)
    env = envelope(rate, len(tone), attack=0.002, release=min(0.04, seconds / 4))
    return scale(multiply(tone, env), level)


def coin(rate, seconds, freq, level=1.0, rng=None):
    """A gold coin's clink: a thin plate's bright inharmonic ring, gone in a blink."""
    overtones = [(1.0, 1.0, 0.09), (1.59, 0.7, 0.07), (2.14, 0.5, 0.05), (2.65, 0.35, 0.04), (3.16, 0.2, 0.03)]
    phases = [rng.uniform(0, TWO_PI) for _ in overtones] if rng else None
    tone = partials(rate, seconds, freq, overtones, phases=phases)
    env = envelope(rate, len(tone), attack=0.0008, release=min(0.03, seconds / 3))
    return scale(multiply(tone, env), level / 2.2)


def pluck_bass(rate, seconds, freq, level=1.0, tau=0.35):
    overtones = [(k, 1.0 / k, tau / (1 + 0.6 * (k - 1))) for k in range(1, 7)]
    tone = partials(rate, seconds, freq, overtones)
    env = envelope(rate, len(tone), attack=0.004, release=min(0.05, seconds / 3))
    return scale(multiply(tone, env), level / 1.6)


def drum(rate, seconds, f_start, f_end, level=1.0, tau=0.12, click=0.3, rng=None):
    """Skin drum: a sine whose pitch drops as the head settles, with a felt-beater thud."""
    n = samples(rate, seconds)
    body = partials(rate, seconds, f_start, [(1.0, 1.0, tau), (1.6, 0.25, tau * 0.5)],
                    glide_to=f_end, glide_time=min(seconds, 0.08), glide_curve=0.5)
    env = envelope(rate, n, attack=0.001, release=min(0.03, seconds / 4))
    out = multiply(body, env)
    if rng and click:
        m = samples(rate, 0.02)
        thud = lowpass(noise(m, rng), rate, 1800)
        mix_into(out, multiply(thud, envelope(rate, m, attack=0.0005, tau=0.006)), 0, click)
    return scale(out, level)


def snare(rate, seconds, level=1.0, tau=0.07, rng=None):
    n = samples(rate, seconds)
    hiss = bandpass(noise(n, rng), rate, 3500, q=0.8)
    tone = partials(rate, seconds, 190.0, [(1.0, 0.6, tau * 0.6), (1.5, 0.3, tau * 0.4)])
    env = envelope(rate, n, attack=0.0008, tau=tau, sustain=0.0, release=min(0.02, seconds / 4))
    return scale(multiply([h * 1.6 + t for h, t in zip(hiss, tone)], env), level)


def cymbal(rate, seconds, level=1.0, tau=0.8, rng=None):
    n = samples(rate, seconds)
    metal = partials(rate, seconds, 410.0, [(r, 0.15, tau) for r in (1.0, 1.48, 2.17, 2.93, 3.71, 4.53, 5.86, 7.3)],
                     phases=[rng.uniform(0, TWO_PI) for _ in range(8)])
    wash = highpass(noise(n, rng), rate, 4000)
    env = envelope(rate, n, attack=0.002, tau=tau, sustain=0.0, release=min(0.3, seconds / 3))
    return scale(multiply([w * 0.9 + m for w, m in zip(wash, metal)], env), level)


def shaker(rate, seconds, level=1.0, rng=None):
    n = samples(rate, seconds)
    hiss = highpass(noise(n, rng), rate, 6000)
    env = envelope(rate, n, attack=0.006, tau=0.025, sustain=0.0, release=min(0.02, seconds / 3))
    return scale(multiply(hiss, env), level)


def timpani(rate, seconds, freq, level=1.0, tau=0.7, rng=None):
    overtones = [(1.0, 1.0, tau), (1.5, 0.5, tau * 0.7), (1.98, 0.3, tau * 0.5), (2.44, 0.15, tau * 0.35)]
    tone = partials(rate, seconds, freq, overtones, glide_to=freq * 0.985, glide_time=0.3)
    n = len(tone)
    env = envelope(rate, n, attack=0.003, release=min(0.15, seconds / 4))
    out = multiply(tone, env)
    if rng:
        m = samples(rate, 0.03)
        thud = lowpass(noise(m, rng), rate, 900)
        mix_into(out, multiply(thud, envelope(rate, m, attack=0.001, tau=0.008)), 0, 0.5)
    return scale(out, level)


# ---------------------------------------------------------------- finishing and files


def fade(x, rate, fade_in=0.003, fade_out=0.01):
    """Raised-cosine fades so a clip neither starts nor stops with a click."""
    n = len(x)
    out = list(x)
    a = min(n, samples(rate, fade_in))
    for i in range(a):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    b = min(n, samples(rate, fade_out))
    for i in range(b):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


def normalise(x, peak):
    top = max(abs(v) for v in x) or 1.0
    return [v * peak / top for v in x]


def write_wav(path, x, rate):
    """A 16-bit mono PCM WAVE file."""
    values = [max(-32767, min(32767, int(round(v * 32767.0)))) for v in x]
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(values), *values))


def read_wav(path):
    """Samples of a 16-bit mono file as floats in -1..1, with its rate."""
    with wave.open(str(path), "rb") as w:
        rate, width, n = w.getframerate(), w.getsampwidth(), w.getnframes()
        if width != 2 or w.getnchannels() != 1:
            raise ValueError("%s: not 16-bit mono" % path)
        raw = w.readframes(n)
    return [v / 32767.0 for v in struct.unpack("<%dh" % n, raw)], rate


def measure(x):
    """Peak, DC offset and RMS of a signal."""
    n = len(x) or 1
    return {
        "peak": max(abs(v) for v in x) if x else 0.0,
        "dc": sum(x) / n,
        "rms": math.sqrt(sum(v * v for v in x) / n),
    }


def steps(x):
    return sorted(abs(b - a) for a, b in zip(x, x[1:]))


def rng_for(name, seed=20261213):
    """A generator of its own for each clip, so remaking one clip never shifts another."""
    return random.Random("%s/%d" % (name, seed))
