#!/usr/bin/env python3
"""Checks the documents against the built program.

    check_docs.py CHECK PROGRAM SOURCE_DIR [BUILT_DOCS]

    examples  every command in a ```sh block of README.md, HACKING.md and docs/*.md and in the
              man page's EXAMPLES runs from a scratch folder and exits 0; ```bash blocks (set-up
              commands a test cannot run) name scripts, options and build settings that exist
    claims    every "<!-- check ... -->" note of a guide holds for the program's --export-csv
              data (or, for what is heard, its --export-wav sound), and the numbers it checks
              are the ones the text beside it states
    pictures  every picture a guide shows is listed in docs/pictures.txt, every listed picture
              renders (the main window, or the Experiment window for a line that names
              --render-experiment), and the README's copy of a listed picture is the current
              window; with BUILT_DOCS (the build's documents folder) the build drew every
              picture the same.
              A guide in another language (user-guide.LANG.md) shows pictures of its own,
              NAME.LANG.png drawn with --language LANG; the English guide shows none of them
    sources   the Markdown sources hold no escapes that a converter may leave in the page, every
              code block is marked, and the guides and the man page name no build-tree path; a
              guide in a language that writes a decimal comma writes its numbers so, apart from
              code and the program's own texts it quotes
"""

import csv
import math
import os
import re
import shlex
import shutil
import stat
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

PROGRAM_NAME = "sampling-theorem"
# Languages whose guides write a decimal comma (0,25). The program's read-outs, its CSV files and
# its command line keep the decimal point in every language.
DECIMAL_COMMA = {"de"}
# Options after which the program ends without opening its window.
SCRIPTED_OPTIONS = {"--render", "--render-about", "--render-experiment", "--export-csv",
                    "--export-wav", "--help", "--help-all", "-h", "--version", "-v"}
# The options a line of docs/pictures.txt may name without a file, to draw that window instead of
# the main window.
PICTURE_RENDER_OPTIONS = {"--render-experiment"}

failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")


# ---------------------------------------------------------------- the documents

class Documents:
    def __init__(self, source, built=None):
        self.source = Path(source)
        self.built = Path(built) if built else None
        self.readme = self.source / "README.md"
        self.guides = sorted((self.source / "docs").glob("user-guide*.md"))
        self.markdown = [p for p in [self.readme, self.source / "HACKING.md"] if p.exists()]
        self.markdown += self.guides
        self.man_pages = [p for p in (self.source / "app/data").glob("sampling-theorem.*.in")
                          if p.name.endswith((".1.in", ".h2m.in"))]
        self.pictures = self.source / "docs/pictures.txt"

    def rel(self, path):
        return str(Path(path).relative_to(self.source))

    @staticmethod
    def language(guide):
        """The language of a guide: "en" for user-guide.md, LANG for user-guide.LANG.md."""
        m = re.fullmatch(r"user-guide\.([a-z]{2})\.md", Path(guide).name)
        return m.group(1) if m else "en"


def fenced_blocks(path):
    """(line number of the fence, info string, [(line number, text)]) of every fenced block."""
    blocks = []
    lines = Path(path).read_text(encoding="utf-8").splitlines()
    i = 0
    while i < len(lines):
        m = re.match(r"^( {0,3})(```+|~~~+)\s*(\S*)", lines[i])
        if not m:
            i += 1
            continue
        fence, info, start = m.group(2), m.group(3), i + 1
        body = []
        i += 1
        while i < len(lines) and not lines[i].lstrip().startswith(fence[:3]):
            body.append((i + 1, lines[i]))
            i += 1
        blocks.append((start, info, body))
        i += 1
    return blocks


def commands_of(body):
    """Commands of a shell block: continuation lines joined, blank and comment lines left out."""
    out = []
    pending, first = "", None
    for number, text in body:
        if first is None:
            first = number
        if text.rstrip().endswith("\\"):
            pending += text.rstrip()[:-1] + " "
            continue
        command = (pending + text).strip()
        pending = ""
        if command and not command.startswith("#"):
            out.append((first, command))
        first = None
    return out


def man_examples(path):
    """The commands of the man page's EXAMPLES section: its .nf ... .fi lines, unescaped."""
    text = Path(path).read_text(encoding="utf-8").splitlines()
    out, inside, literal = [], False, False
    for number, line in enumerate(text, 1):
        if re.match(r'^(\.SH\s+"?EXAMPLES"?|\[EXAMPLES\])\s*$', line):
            inside = True
            continue
        if inside and (line.startswith(".SH") or re.match(r"^\[[A-Z =]+\]\s*$", line)):
            break
        if not inside:
            continue
        if line.startswith(".nf"):
            literal = True
        elif line.startswith(".fi"):
            literal = False
        elif literal and not line.startswith("."):
            command = line.replace("\\-", "-").replace("\\(dq", '"').replace("\\e", "\\")
            out.append((number, command.replace("\\\\", "\\")))
    return out


# ---------------------------------------------------------------- running the program

class Runner:
    """Runs commands the way a reader would, with the built program first on PATH and in a
    world of its own: scratch home, settings and per-user folders, no display, English."""

    def __init__(self, program):
        self.program = Path(program).resolve()
        self.root = Path(tempfile.mkdtemp(prefix="docs-check-"))
        bindir = self.root / "bin"
        bindir.mkdir()
        (bindir / PROGRAM_NAME).symlink_to(self.program)
        run = self.root / "run"
        run.mkdir(mode=0o700)
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LANG", "LC_MESSAGES"):
            env.pop(name, None)
        env.update({
            "PATH": f"{bindir}:{env.get('PATH', '/usr/bin:/bin')}",
            "HOME": str(self.root / "home"),
            "XDG_CONFIG_HOME": str(self.root / "config"),
            "XDG_RUNTIME_DIR": str(run),
            "QT_QPA_PLATFORM": "offscreen",
            "LC_ALL": "C.UTF-8",
        })
        (self.root / "home").mkdir()
        self.env = env
        self.count = 0

    def scratch(self):
        self.count += 1
        d = self.root / f"work-{self.count}"
        d.mkdir()
        return d

    def shell(self, command, cwd, timeout=180):
        try:
            p = subprocess.run(["bash", "-c", command], cwd=cwd, env=self.env, timeout=timeout,
                               stdin=subprocess.DEVNULL, capture_output=True, text=True)
            return p.returncode, p.stderr.strip()
        except subprocess.TimeoutExpired:
            return None, f"no end after {timeout} s"

    def program_run(self, args, cwd):
        return self.shell(shlex.join([PROGRAM_NAME] + list(args)), cwd)

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def opens_window(command):
    """True for a command of the program that would open its window."""
    try:
        words = shlex.split(command, comments=True)
    except ValueError:
        return False
    while words and re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", words[0]):
        words.pop(0)
    if not words or words[0] != PROGRAM_NAME:
        return False
    return not any(w.split("=", 1)[0] in SCRIPTED_OPTIONS for w in words[1:])


# ---------------------------------------------------------------- examples

def check_examples(docs, runner):
    runnable = {}
    for path in docs.markdown:
        for fence_line, info, body in fenced_blocks(path):
            if info == "sh":
                runnable.setdefault(docs.rel(path), []).append(
                    [(f"{docs.rel(path)}:{n}", c) for n, c in commands_of(body)])
            elif info == "bash":
                for n, command in commands_of(body):
                    lint_setup_command(docs, f"{docs.rel(path)}:{n}", command)
    for page in docs.man_pages:
        examples = [(f"{docs.rel(page)}:{n}", c) for n, c in man_examples(page)]
        if examples:
            runnable.setdefault(docs.rel(page), []).append(examples)
    # A document that stops showing commands is more likely a changed marking than a choice.
    for must in [docs.readme] + docs.guides + docs.man_pages:
        if not runnable.get(docs.rel(must)):
            fail(docs.rel(must), "no command to run: commands go into ```sh blocks "
                 "(man page: .nf lines of EXAMPLES)")
    for blocks in runnable.values():
        for block in blocks:
            cwd = runner.scratch()
            for where, command in block:
                shown = command
                if opens_window(command):
                    # The window's options are checked by drawing it instead of opening it.
                    command += " --render _window.png"
                status, err = runner.shell(command, cwd)
                if status != 0:
                    fail(where, f"`{shown}` ended with {status}: {err}")


def project_version(docs):
    m = re.search(r"project\([^)]*VERSION\s+([0-9.]+)",
                  (docs.source / "CMakeLists.txt").read_text(encoding="utf-8"))
    return m.group(1) if m else None


def cmake_settings(docs):
    names = set()
    for f in list(docs.source.rglob("CMakeLists.txt")) + list(docs.source.rglob("*.cmake")):
        if "build" in f.relative_to(docs.source).parts[0]:
            continue
        text = f.read_text(encoding="utf-8", errors="replace")
        names.update(re.findall(r"option\(\s*([A-Z0-9_]+)", text))
        names.update(re.findall(r"set\(\s*([A-Z0-9_]+)\s[^)]*CACHE", text))
    return names


def lint_setup_command(docs, where, command):
    """A set-up command cannot run in a test: its program, script, options and build settings
    must at least exist."""
    try:
        words = shlex.split(command, comments=True)
    except ValueError as e:
        fail(where, f"`{command}` is no shell command: {e}")
        return
    while words and re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", words[0]):
        words.pop(0)
    if not words:
        return
    if words[0] == "bash" and len(words) > 1:
        script = docs.source / words[1]
        if not script.is_file():
            fail(where, f"`{command}`: there is no {words[1]}")
            return
        if subprocess.run(["bash", "-n", str(script)], capture_output=True).returncode != 0:
            fail(where, f"{words[1]} does not parse")
        text = script.read_text(encoding="utf-8")
        for w in words[2:]:
            if w.startswith("--") and w.split("=", 1)[0] not in text:
                fail(where, f"{words[1]} knows no option {w}")
    elif shutil.which(words[0]) is None and words[0] not in ("apt-get", "dpkg"):
        fail(where, f"`{command}`: no program {words[0]}")
    if words[0] == "cmake":
        known = cmake_settings(docs)
        for w in words[1:]:
            m = re.match(r"^-D([A-Za-z0-9_]+)=", w)
            if m and not m.group(1).startswith("CMAKE_") and m.group(1) not in known:
                fail(where, f"the build has no setting {m.group(1)}")
    version = project_version(docs)
    for named in re.findall(rf"{PROGRAM_NAME}_([0-9][0-9.]*)-", command):
        if named != version:
            fail(where, f"names version {named}, the project is at {version}")


# ---------------------------------------------------------------- claims

# <!-- check SIGNAL PERIOD [OPTIONS]: ITEMS -->, e.g. "check Sine 100: sampled top=4,6" or
# "check Sine 100 --frequency 6: sampled top=4". OPTIONS are more options of the run, quoted as on
# a shell command line; the signal "Formula" stands for the run of --expression.
CHECK_NOTE = re.compile(r"<!--\s*check\s+(.+?)\s*:\s+(.*?)\s*-->")
# Selectors of what is heard: the run's --export-wav sound of that kind.
SOUND_SELECTORS = {"original-sound": "original", "sampled-sound": "sampled",
                   "reconstructed-sound": "reconstructed"}


def note_run(head):
    """(signal, period, [more options]) of a note's head; None when it names no period."""
    try:
        words = shlex.split(head)
    except ValueError:
        return None
    for i, w in enumerate(words):
        if w.isdigit() and i > 0:
            return " ".join(words[:i]), int(w), words[i + 1:]
    return None


def run_options(signal, period, options):
    chosen = [] if signal.lower() == "formula" else ["--signal", signal]
    return chosen + ["--period", str(period)] + list(options)


class Run:
    """The four exports of one run."""

    def __init__(self, folder, period, options=()):
        self.period = period
        self.options = list(options)
        self.fs = 1000.0 / period
        self.spectra = {name: self.spectrum(folder / f"{file}.csv")
                        for name, file in (("original", "spectrum"),
                                           ("sampled", "sampled-spectrum"))}
        self.curves = {name: self.curve(folder / f"{file}.csv")
                       for name, file in (("signal", "signal"), ("held", "sampled"))}
        self.folder = folder

    @staticmethod
    def spectrum(path):
        with open(path, newline="") as f:
            return {int(r["line"]): float(r["power"]) for r in csv.DictReader(f)}

    @staticmethod
    def curve(path):
        with open(path, newline="") as f:
            return [(float(r["t_ns"]), float(r["volts"])) for r in csv.DictReader(f)]


def tolerance(text):
    """Half a unit of the last digit written: 0.45 stands for 0.445 to 0.455."""
    decimals = len(text.split(".", 1)[1]) if "." in text else 0
    return 0.5 * 10 ** -decimals + 1e-12


def sinc2(x):
    return 1.0 if x == 0 else (math.sin(math.pi * x) / (math.pi * x)) ** 2


def check_rule(where, run):
    """The sample-and-hold rule: a line of power P at f gives lines at |n*fs +- f| of power
    P * sinc^2(L/fs). Every line that only one original line reaches must match it, and no other
    line may stand out."""
    if 1000 % run.period:
        fail(where, f"rule: the period {run.period} ns does not divide 1000 ns")
        return
    fs = round(run.fs)
    original, sampled = run.spectra["original"], run.spectra["sampled"]
    strongest = max(original.values())
    sources = [f for f, p in original.items() if p >= 1e-6 * strongest]
    predicted = {}
    for f in sources:
        for n in range(0, 100 // fs + 2):
            for line in {abs(n * fs - f), n * fs + f}:
                if 1 <= line <= 100 and line % fs:
                    predicted.setdefault(line, []).append(original[f] * sinc2(line / fs))
    top = max(sampled[l] for l in range(1, 101))
    for line in range(1, 101):
        measured = sampled[line]
        ways = predicted.get(line, [])
        if len(ways) == 1 and ways[0] >= 1e-3 * top:
            # The held steps of the 4096-point grid differ by a point here and there, which moves
            # the weak far images by a few per cent.
            allowed = 0.02 if ways[0] >= 1e-2 * top else 0.05
            if abs(measured / ways[0] - 1) > allowed:
                fail(where, f"rule: {line} MHz has power {measured:.6g}, "
                     f"sinc² predicts {ways[0]:.6g}")
        elif not ways and measured >= 1e-4 * top:
            fail(where, f"rule: {line} MHz ({measured / top:.4f}) is no |n·fs ± f| of the signal")


def check_csv_format(where, run):
    step = 1000 / 4096
    for name, points in run.curves.items():
        times = [t for t, _ in points]
        if len(times) != 4096 or any(abs(t - (i + 1) * step) > 1e-9 for i, t in enumerate(times)):
            fail(where, f"csv: {name} does not hold the 4096 times k·1000/4096 ns")
    for name, file in (("original", "spectrum"), ("sampled", "sampled-spectrum")):
        with open(run.folder / f"{file}.csv", newline="") as f:
            rows = list(csv.reader(f))
        if rows[0] != ["line", "MHz", "power"]:
            fail(where, f"csv: {file}.csv starts with {rows[0]}")
        lines = [int(r[0]) for r in rows[1:]]
        if lines != list(range(1, 2049)) or any(abs(float(r[1]) - int(r[0])) > 1e-9
                                                   for r in rows[1:]):
            fail(where, f"csv: {file}.csv does not hold lines 1 to 2048 at 1 MHz each")
    for file in ("signal", "sampled"):
        with open(run.folder / f"{file}.csv", newline="") as f:
            header = f.readline().strip()
        if header != "t_ns,volts":
            fail(where, f"csv: {file}.csv starts with {header}")


# ---------------------------------------------------------------- what is heard

def fft(values):
    """The discrete Fourier transform of a power-of-two number of values (iterative radix 2)."""
    n = len(values)
    bits = n.bit_length() - 1
    out = [0j] * n
    for i, v in enumerate(values):
        out[int(f"{i:0{bits}b}"[::-1], 2)] = complex(v)
    size = 2
    while size <= n:
        step = -2j * math.pi / size
        twiddles = [complex(math.cos(step.imag * k), math.sin(step.imag * k))
                    for k in range(size // 2)]
        for start in range(0, n, size):
            for k in range(size // 2):
                a, b = out[start + k], out[start + k + size // 2] * twiddles[k]
                out[start + k], out[start + k + size // 2] = a + b, a - b
        size *= 2
    return out


class Sound:
    """The tones of a WAV file of the program: the power spectrum of 16384 samples from the
    middle (past the fade-in), through a Blackman-Harris window whose side lobes lie 92 dB down,
    so that every tone seen is one the sound has."""

    N = 16384

    def __init__(self, path):
        import wave
        with wave.open(str(path)) as w:
            self.format = (w.getnchannels(), w.getsampwidth() * 8, w.getframerate())
            frames = w.readframes(w.getnframes())
        self.rate = self.format[2]
        values = [int.from_bytes(frames[i:i + 2], "little", signed=True) / 32768
                  for i in range(0, len(frames), 2)]
        middle = values[(len(values) - self.N) // 2:][:self.N]
        self.rms = math.sqrt(sum(v * v for v in middle) / len(middle)) if middle else 0
        a = (0.35875, 0.48829, 0.14128, 0.01168)
        window = [a[0] - a[1] * math.cos(2 * math.pi * i / self.N)
                  + a[2] * math.cos(4 * math.pi * i / self.N)
                  - a[3] * math.cos(6 * math.pi * i / self.N) for i in range(self.N)]
        spectrum = fft([v * w for v, w in zip(middle, window)]) if len(middle) == self.N else []
        self.power = [abs(x) ** 2 for x in spectrum[:self.N // 2]]
        self.bin = self.rate / self.N

    def level(self, hz):
        """The power of the tone at hz: its main lobe added up, which does not depend on where
        the tone falls between two bins."""
        centre = round(hz / self.bin)
        return sum(self.power[max(centre - 4, 0):centre + 5])

    def tones(self, floor_db=-40):
        """Frequencies (Hz) of the tones down to floor_db below the strongest, strongest first."""
        top = max(self.power)
        peaks = [i for i in range(1, len(self.power) - 1)
                 if self.power[i] >= self.power[i - 1] and self.power[i] > self.power[i + 1]
                 and self.power[i] >= top * 10 ** (floor_db / 10)]
        return [i * self.bin for i in sorted(peaks, key=lambda i: -self.power[i])]

    def db(self, hz):
        """The level of the tone at hz against the strongest tone, in dB."""
        return 10 * math.log10(max(self.level(hz), 1e-300) / self.level(self.tones()[0]))


def check_sound_item(where, sound, item, stated):
    """One item about what is heard: silent, top=HZ[,HZ...] (the strongest tones, in order),
    multiples=HZ (every tone within 40 dB of the strongest lies at a multiple of HZ), and
    HZ=DB, HZ<DB, HZ>DB (the tone at HZ against the strongest, in dB)."""
    if sound.format != (1, 16, 48000):
        fail(where, f"sound: {sound.format} is not mono, 16-bit, 48 kHz")
        return
    if item == "silent":
        if sound.rms > 1e-4:
            fail(where, f"sound: not silent (rms {sound.rms:.4f})")
        return
    if sound.rms <= 1e-4:
        fail(where, f"sound: silent, so {item} cannot hold")
        return
    close = 1.5 * sound.bin
    if m := re.fullmatch(r"top=([0-9,]+)", item):
        want = [int(x) for x in m.group(1).split(",")]
        got = sound.tones()[:len(want)]
        if len(got) != len(want) or any(abs(g - w) > close for g, w in zip(got, want)):
            fail(where, f"sound: the strongest tones are {[round(g) for g in got]} Hz, "
                 f"not {want}")
        stated.extend(str(x) for x in want)
    elif m := re.fullmatch(r"multiples=(\d+)", item):
        base = int(m.group(1))
        stray = [round(f) for f in sound.tones() if abs(f - base * round(f / base)) > close]
        if stray:
            fail(where, f"sound: tones at {stray} Hz are no multiples of {base} Hz")
        stated.append(m.group(1))
    elif m := re.fullmatch(r"(\d+)([=<>])(-?[0-9.]+)", item):
        hz, op, text = int(m.group(1)), m.group(2), m.group(3)
        got, value = sound.db(hz), float(text)
        ok = {"=": abs(got - value) <= tolerance(text), "<": got < value, ">": got > value}[op]
        if not ok:
            fail(where, f"sound: the tone at {hz} Hz is {got:.1f} dB, not {op} {text} dB")
        stated.append(str(hz))
        stated.append(text.lstrip("-"))
    else:
        fail(where, f"unknown sound item {item}")


# ---------------------------------------------------------------- the chain around the sampler

# Options of the chain around the sampler; a run without them is the reference of its error.
CHAIN_OPTIONS = {"--filter", "--bits", "--window"}


class References:
    """Runs of the same signal and period without the chain's options, made once each."""

    runner = None

    def __init__(self):
        self.runs = {}

    def of(self, where, run):
        parameters = parameters_of(run)
        options, skip = [], False
        for word in run.options:
            if skip:
                skip = False
            elif word.split("=", 1)[0] in CHAIN_OPTIONS:
                skip = "=" not in word
            else:
                options.append(word)
        args = run_options(parameters.get("signal", ""), run.period, options)
        key = tuple(args)
        if key not in self.runs:
            folder = self.runner.scratch() / "csv"
            status, err = self.runner.program_run(args + ["--export-csv", str(folder)],
                                                  self.runner.root)
            if status != 0:
                fail(where, f"--export-csv for {shlex.join(args)} failed: {err}")
            self.runs[key] = Run(folder, run.period) if status == 0 else None
        return self.runs[key]


REFERENCES = References()


def parameters_of(run):
    """The rows of the run's parameters.csv, name to value."""
    if not hasattr(run, "parameters"):
        path = run.folder / "parameters.csv"
        with open(path, newline="") as f:
            run.parameters = {r["name"]: r["value"] for r in csv.DictReader(f)}
    return run.parameters


def solve(matrix, right):
    """The solution of a small system of linear equations (Gaussian elimination with the
    largest pivot)."""
    n = len(right)
    a = [list(row) + [r] for row, r in zip(matrix, right)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(a[r][col]))
        a[col], a[pivot] = a[pivot], a[col]
        for r in range(n):
            if r != col and a[col][col]:
                f = a[r][col] / a[col][col]
                a[r] = [x - f * y for x, y in zip(a[r], a[col])]
    return [a[i][n] / a[i][i] if a[i][i] else 0.0 for i in range(n)]


def fit_sine(points, mhz):
    """(amplitude, phase) of the sine of mhz closest to the points (t_ns, volts), with a
    constant: the least-squares fit a·sin(2πft) + b·cos(2πft) + c."""
    rows = [(math.sin(2 * math.pi * mhz * t / 1000), math.cos(2 * math.pi * mhz * t / 1000), 1.0)
            for t, _ in points]
    gram = [[sum(r[i] * r[j] for r in rows) for j in range(3)] for i in range(3)]
    right = [sum(r[i] * v for r, (_, v) in zip(rows, points)) for i in range(3)]
    a, b, _ = solve(gram, right)
    return math.hypot(a, b), math.atan2(b, a)


def samples_of(run):
    """(t_ns, volts) of every sample the held signal holds: its value at the first grid time at
    or after each sampling instant k·period below 1000 ns."""
    out, points, i = [], run.curves["held"], 0
    for k in range(math.ceil(1000 / run.period)):
        t = k * run.period
        while i < len(points) and points[i][0] < t - 1e-9:
            i += 1
        if i < len(points):
            out.append((t, points[i][1]))
    return out


def check_chain_item(where, run, selector, item, stated):
    """The items about the chain around the sampler; False for an item that is none of them.

    NAME=VALUE  (any selector) the row NAME of parameters.csv: a number within half a unit of its
                last digit (and stated), anything else as written (empty: no line)
    db(L)=X, db(L)<X, db(L)>X  (original, sampled) the line at L MHz in dB against the strongest
    levels=N    the curve takes N different values (the quantiser's levels the run uses)
    min(T1-T2)<V, max(T1-T2)>V ...  the smallest or largest value of the curve from T1 to T2 ns
    sine(F)=A   (held) every sample lies on A·sin(2π·F·t), within half a unit of A's last digit:
                the samples could have come from that sine
    error<=E    (held) no value differs by more than E from the run without the chain's options
    sqnr=D      (held) that run's power over the power of the difference, in dB
    delay(F)=D, gain(F)=G  (held) the sine of F MHz in the held signal against the one in the
                original, fitted from 500 to 1000 ns, after a filter has settled: its delay in ns
                less the hold's half period (within one period of F), and its amplitude ratio
    """
    parameters = parameters_of(run)
    m = re.fullmatch(r"([a-z_]+)=(.*)", item)
    if m and m.group(1) in parameters:
        name, want = m.group(1), m.group(2)
        got = parameters[name]
        try:
            ok = abs(float(got) - float(want)) <= tolerance(want)
            stated.append(want)
        except ValueError:
            ok = got == want
        if not ok:
            fail(where, f"parameters.csv: {name} is {got}, not {want}")
        return True
    if selector in ("original", "sampled"):
        m = re.fullmatch(r"db\((\d+)\)([=<>])(-?[0-9.]+)", item)
        if not m:
            return False
        spectrum = run.spectra[selector]
        power, text = spectrum[int(m.group(1))], m.group(3)
        got = 10 * math.log10(power / max(spectrum.values())) if power > 0 else -math.inf
        value, op = float(text), m.group(2)
        if not {"=": abs(got - value) <= tolerance(text), "<": got < value,
                ">": got > value}[op]:
            fail(where, f"{selector} {m.group(1)} MHz lies {got:.2f} dB below the strongest "
                 f"line, not {op} {text}")
        if op == "=":
            stated.append(text.lstrip("-"))
        return True
    if selector not in ("signal", "held"):
        return False
    points = run.curves[selector]
    if m := re.fullmatch(r"levels=(\d+)", item):
        got = len({v for _, v in points})
        if got != int(m.group(1)):
            fail(where, f"{selector} takes {got} values, not {m.group(1)}")
        stated.append(m.group(1))
    elif m := re.fullmatch(r"(min|max)\((\d+)-(\d+)\)([<>])(-?[0-9.]+)", item):
        values = [v for t, v in points if int(m.group(2)) <= t <= int(m.group(3))]
        got = min(values) if m.group(1) == "min" else max(values)
        bound = float(m.group(5))
        if not (got < bound if m.group(4) == "<" else got > bound):
            fail(where, f"{selector} {m.group(1)} from {m.group(2)} to {m.group(3)} ns is "
                 f"{got:.4f}, not {m.group(4)} {m.group(5)}")
    elif selector != "held":
        return False
    elif m := re.fullmatch(r"sine\(([0-9.]+)\)=(-?[0-9.]+)", item):
        mhz, amplitude = float(m.group(1)), float(m.group(2))
        worst = max(abs(v - amplitude * math.sin(2 * math.pi * mhz * t / 1000))
                    for t, v in samples_of(run))
        if worst > tolerance(m.group(2)):
            fail(where, f"the samples lie up to {worst:.4f} V off {amplitude} V·sin(2π·{mhz} MHz·t)")
        stated.extend([m.group(1), m.group(2).lstrip("-")])
    elif m := re.fullmatch(r"(error<=|sqnr=)([0-9.]+)", item):
        reference = REFERENCES.of(where, run)
        if reference is None:
            return True
        exact = [v for _, v in reference.curves["held"]]
        error = [v - e for (_, v), e in zip(points, exact)]
        if m.group(1) == "error<=":
            got = max(abs(e) for e in error)
            ok = got <= float(m.group(2)) + 1e-12
            what = f"the largest error is {got:.6g} V, not <= {m.group(2)}"
        else:
            noise = sum(e * e for e in error)
            got = 10 * math.log10(sum(e * e for e in exact) / noise) if noise else math.inf
            ok = abs(got - float(m.group(2))) <= tolerance(m.group(2))
            what = f"the SQNR is {got:.2f} dB, not {m.group(2)}"
        if not ok:
            fail(where, what)
        stated.append(m.group(2))
    elif m := re.fullmatch(r"(delay|gain)\(([0-9.]+)\)=([0-9.]+)", item):
        mhz = float(m.group(2))
        settled = [p for p in run.curves["signal"] if p[0] >= 500]
        a_in, phase_in = fit_sine(settled, mhz)
        a_out, phase_out = fit_sine([p for p in points if p[0] >= 500], mhz)
        if m.group(1) == "gain":
            got = a_out / a_in
        else:
            cycle = 1000 / mhz
            got = ((phase_in - phase_out) / (2 * math.pi) * cycle) % cycle - run.period / 2
        if abs(got - float(m.group(3))) > tolerance(m.group(3)):
            fail(where, f"the {mhz} MHz sine's {m.group(1)} is {got:.4f}, not {m.group(3)}")
        stated.append(m.group(3))
    else:
        return False
    return True


def check_item(where, run, selector, item, stated):
    """One item of a note; adds the numbers the text must state to `stated`."""
    if check_chain_item(where, run, selector, item, stated):
        return
    if selector in ("signal", "held"):
        m = re.fullmatch(r"(min|max)=(-?[0-9.]+)", item)
        if not m:
            fail(where, f"unknown item {item} for {selector}")
            return
        values = [v for _, v in run.curves[selector]]
        got = min(values) if m.group(1) == "min" else max(values)
        if abs(got - float(m.group(2))) > tolerance(m.group(2)):
            fail(where, f"{selector} {m.group(1)} is {got:.4f}, not {m.group(2)}")
        return
    spectrum = run.spectra[selector]
    strongest = max(spectrum.values())
    ratio = {line: p / strongest for line, p in spectrum.items()}
    if item == "empty":
        if strongest > 1e-20 * max(run.spectra["original"].values()):
            fail(where, f"{selector} spectrum is not empty: strongest power {strongest:.3g}")
    elif item == "rule":
        check_rule(where, run)
    elif item == "csv":
        check_csv_format(where, run)
    elif m := re.fullmatch(r"top=([0-9,]+)", item):
        want = [int(x) for x in m.group(1).split(",")]
        got = sorted(range(1, 101), key=lambda l: -spectrum[l])[:len(want)]
        if got != want:
            fail(where, f"{selector} strongest lines are {got}, not {want}")
        stated.extend(str(x) for x in want)
    elif m := re.fullmatch(r"power\((\d+)\)=([0-9.]+)", item):
        got = spectrum[int(m.group(1))]
        if abs(got - float(m.group(2))) > tolerance(m.group(2)):
            fail(where, f"{selector} power at {m.group(1)} MHz is {got:.6g}, not {m.group(2)}")
        stated.append(m.group(2))
    elif m := re.fullmatch(r"(min|max)\((\d+)-(\d+)\)([<>])([0-9.]+)", item):
        values = [ratio[l] for l in range(int(m.group(2)), int(m.group(3)) + 1)]
        got = min(values) if m.group(1) == "min" else max(values)
        bound = float(m.group(5))
        if not (got < bound if m.group(4) == "<" else got > bound):
            fail(where, f"{selector} {m.group(1)} of {m.group(2)}-{m.group(3)} MHz is "
                 f"{got:.4f}, not {m.group(4)} {m.group(5)}")
    elif m := re.fullmatch(r"(\d+)([=<>])([0-9.]+)", item):
        line, op, text = int(m.group(1)), m.group(2), m.group(3)
        got, value = ratio[line], float(text)
        ok = {"=": abs(got - value) <= tolerance(text), "<": got < value, ">": got > value}[op]
        if not ok:
            fail(where, f"{selector} {line} MHz has {got:.4f} of the strongest line, "
                 f"not {op} {text}")
        if op == "=" and value != 1:
            stated.append(text)
    else:
        fail(where, f"unknown item {item}")


def check_claims(docs, runner):
    runs = {}
    sounds = {}
    REFERENCES.runner = runner
    for guide in docs.guides:
        text = guide.read_text(encoding="utf-8")
        notes = list(CHECK_NOTE.finditer(text))
        if not notes:
            fail(docs.rel(guide), "no check notes: the experiments' numbers go unchecked")
        # The text a note backs: from the note to the next note or heading.
        bounds = [m.start() for m in notes] + [m.start() for m in
                                               re.finditer(r"^#", text, re.M)] + [len(text)]
        for note in notes:
            where = f"{docs.rel(guide)}:{text.count(chr(10), 0, note.start()) + 1}"
            parsed = note_run(note.group(1))
            if parsed is None:
                fail(where, f"a note names SIGNAL PERIOD [OPTIONS], not {note.group(1)}")
                continue
            signal, period, options = parsed
            args = run_options(signal, period, options)
            key = (signal.lower(), period, tuple(options))
            if key not in runs:
                folder = runner.scratch() / "csv"
                status, err = runner.program_run(args + ["--export-csv", str(folder)],
                                                 runner.root)
                if status != 0:
                    fail(where, f"--export-csv for {shlex.join(args)} failed: {err}")
                    runs[key] = None
                    continue
                runs[key] = Run(folder, period, options)
            run = runs[key]
            if run is None:
                continue
            selector, stated = "sampled", []
            for item in note.group(2).split():
                if item in ("original", "sampled", "signal", "held") or item in SOUND_SELECTORS:
                    selector = item
                elif selector in SOUND_SELECTORS:
                    sound_key = key + (selector,)
                    if sound_key not in sounds:
                        wav = runner.scratch() / "sound.wav"
                        status, err = runner.program_run(
                            args + ["--sound", SOUND_SELECTORS[selector], "--seconds", "1",
                                    "--export-wav", str(wav)], runner.root)
                        if status != 0:
                            fail(where, f"--export-wav for {shlex.join(args)} failed: {err}")
                        sounds[sound_key] = Sound(wav) if status == 0 else None
                    if sounds[sound_key] is not None:
                        check_sound_item(where, sounds[sound_key], item, stated)
                else:
                    check_item(where, run, selector, item, stated)
            # Notes stacked one under the other back the same text, after the last of them.
            start = note.end()
            while m := CHECK_NOTE.match(text, start + len(text[start:]) - len(text[start:].lstrip())):
                start = m.end()
            end = min(b for b in bounds if b > start)
            prose = re.sub(r"(\d),(\d)", r"\1.\2", text[start:end])
            for number in stated:
                if not re.search(rf"(?<![\d.]){re.escape(number)}(?![\d])", prose):
                    fail(where, f"the text after the note does not state {number}")


# ---------------------------------------------------------------- pictures

def read_png(path):
    """(width, height, rows of pixel bytes) of an 8-bit, non-interlaced PNG file."""
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG file")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour})")
    raw, bpp, stride = zlib.decompress(bytes(idat)), channels, width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, prev))
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(row))
        prev = row
    return width, height, channels, rows


def same_pixels(a, b):
    """True when two PNG files show the same picture (an alpha channel that is opaque
    throughout counts as none)."""
    if Path(a).read_bytes() == Path(b).read_bytes():
        return True
    wa, ha, ca, ra = read_png(a)
    wb, hb, cb, rb = read_png(b)
    if (wa, ha) != (wb, hb):
        return False

    def rgb(channels, rows):
        if channels == 3:
            return rows
        return [bytes(v for i, v in enumerate(r) if i % 4 != 3) if all(
            r[i] == 255 for i in range(3, len(r), 4)) else r for r in rows]
    return rgb(ca, ra) == rgb(cb, rb)


def read_picture_list(docs):
    pictures = {}
    for number, line in enumerate(docs.pictures.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        where = f"{docs.rel(docs.pictures)}:{number}"
        words = shlex.split(line)
        name, args = words[0], words[1:]
        if not re.fullmatch(r"[a-z0-9-]+(\.[a-z]{2})?\.png", name):
            fail(where, f"{name}: a picture is a plain name such as sine-100ns.png")
        if name in pictures:
            fail(where, f"{name} is listed twice")
        render = "--render"
        for option in PICTURE_RENDER_OPTIONS:
            if option in args:
                render = option
                args = [a for a in args if a != option]
        if any(a.split("=", 1)[0] in SCRIPTED_OPTIONS for a in args):
            fail(where, f"{name}: the build adds --render (or the window's option) and the file "
                 "itself")
        pictures[name] = (where, args, render)
    return pictures


def language_option(args):
    """The language a run's options ask for, in lower case; "en" without --language."""
    for i, a in enumerate(args):
        if a == "--language" and i + 1 < len(args):
            return args[i + 1].lower()
        if a.startswith("--language="):
            return a.split("=", 1)[1].lower()
    return "en"


def check_pictures(docs, runner):
    pictures = read_picture_list(docs)
    shown = set()
    for guide in docs.guides:
        language = docs.language(guide)
        for target in re.findall(r"!\[[^\]]*\]\(([^)\s]+)", guide.read_text(encoding="utf-8")):
            shown.add(target)
            if target not in pictures:
                fail(docs.rel(guide), f"shows {target}, which docs/pictures.txt does not list")
                continue
            # A guide shows the window in its own language.
            m = re.fullmatch(r"[a-z0-9-]+\.([a-z]{2})\.png", target)
            named = m.group(1) if m else "en"
            drawn = language_option(pictures[target][1])
            if named != language or drawn != language:
                fail(docs.rel(guide), f"shows {target}, a picture in '{drawn}' named for "
                     f"'{named}': a guide in '{language}' shows pictures named "
                     + ("NAME.png" if language == "en" else f"NAME.{language}.png")
                     + (" drawn without --language" if language == "en"
                        else f" drawn with --language {language}"))
    for name, (where, _, _) in pictures.items():
        if name not in shown:
            fail(where, f"{name} is shown by no guide")
    rendered = runner.scratch()
    for name, (where, args, render) in pictures.items():
        status, err = runner.program_run(args + [render, str(rendered / name)], rendered)
        if status != 0:
            fail(where, f"{name} does not render: {err}")
    # The build reads the list itself: a line it splits otherwise than a shell draws another run.
    if docs.built:
        for name, (where, args, render) in pictures.items():
            built = docs.built / name
            if not built.is_file():
                fail(where, f"the build made no {name} in {docs.built}")
            elif (rendered / name).exists() and not same_pixels(built, rendered / name):
                fail(where, f"the build's {name} is not the run `sampling-theorem "
                     f"{shlex.join(args + [render, name])}`")
    # The README is read where the build's pictures are not: it shows committed copies, which
    # must still be the program's current window.
    for target in re.findall(r"!\[[^\]]*\]\(([^)\s]+)", docs.readme.read_text(encoding="utf-8")):
        copy = docs.source / target
        if not copy.is_file():
            fail("README.md", f"shows {target}, which does not exist")
        elif copy.name in pictures and (rendered / copy.name).exists():
            if not same_pixels(copy, rendered / copy.name):
                _, args, render = pictures[copy.name]
                fail("README.md", f"{target} is not the current window; renew it with: "
                     f"sampling-theorem {shlex.join(args + [render, target])}")


# ---------------------------------------------------------------- sources

def strip_code(text):
    """Markdown text without fenced blocks and code spans."""
    out, inside = [], False
    for line in text.splitlines():
        if re.match(r"^ {0,3}(```|~~~)", line):
            inside = not inside
            out.append("")
            continue
        out.append("" if inside else re.sub(r"(`+)(.+?)\1", "", line))
    return out


def check_sources(docs, runner):
    for path in docs.markdown:
        text = path.read_text(encoding="utf-8")
        for number, line in enumerate(strip_code(text), 1):
            if m := re.search(r"\\[!-/:-@\[-`{-~]", line):
                fail(f"{docs.rel(path)}:{number}", f"Markdown escape {m.group(0)}: write the "
                     "text so that it needs none")
        for number, line in enumerate(text.splitlines(), 1):
            if line.lstrip().startswith("|"):
                for span in re.findall(r"(`+)(.+?)\1", line):
                    if "|" in span[1]:
                        fail(f"{docs.rel(path)}:{number}", "a | inside code in a table")
        for fence_line, info, _ in fenced_blocks(path):
            if not info:
                fail(f"{docs.rel(path)}:{fence_line}", "a code block without a mark "
                     "(sh: run by the docs test; bash: set-up commands; text: anything else)")
    # A guide that writes a decimal comma writes no decimal point in its text; code, the notes
    # for the claims check, picture addresses and the program's texts it quotes („...“, with
    # their decimal point) are left out.
    for guide in docs.guides:
        if docs.language(guide) not in DECIMAL_COMMA:
            continue
        text = guide.read_text(encoding="utf-8")
        for skipped in (r"<!--.*?-->", r"„[^“]*“"):
            text = re.sub(skipped, lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
        for number, line in enumerate(strip_code(text), 1):
            line = re.sub(r"\]\([^)]*\)", "]()", line)
            for m in re.finditer(r"(?<![\w.])\d+\.\d+(?![\w.])", line):
                fail(f"{docs.rel(guide)}:{number}", f"{m.group(0)}: this guide writes a decimal "
                     "comma (" + m.group(0).replace(".", ",") + ")")
    # The guides and the man page are installed: nothing in them may point into a build tree.
    for path in docs.guides + docs.man_pages:
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if re.search(r"(^|[\s(`'\"/])build(-[a-z]+)?/", line):
                fail(f"{docs.rel(path)}:{number}", "names a build-tree path")


CHECKS = {"examples": check_examples, "claims": check_claims, "pictures": check_pictures,
          "sources": check_sources}


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[1] not in CHECKS:
        print(__doc__, file=sys.stderr)
        return 2
    docs = Documents(sys.argv[3], sys.argv[4] if len(sys.argv) == 5 else None)
    runner = Runner(sys.argv[2])
    try:
        CHECKS[sys.argv[1]](docs, runner)
    finally:
        runner.close()
    for f in failures:
        print(f"FAIL {f}")
    print(f"docs.{sys.argv[1]}: {'OK' if not failures else f'{len(failures)} problems'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
