#!/usr/bin/env python3
"""The bundled examples against their golden outputs, and the documents
against the same goldens.

Every example folder examples/NAME/ holds, beside its JWC_TEMP.TXT, one or
more golden transcripts, expected-RUN.txt: a shell session in a fresh folder
that holds a copy of the program and of the example's JWC_TEMP.TXT, written
as a terminal shows it (UTF-8, LF). A line "$ COMMAND" starts a command; the
lines after it, up to the next "$ " line, are what it printed. The commands:

  ./PROG ARGS...                   divpoint or divchain with no input
  printf 'TEXT' | ./PROG ARGS...   the same with TEXT on standard input
      prints: its standard output, then its standard error; it must exit 0
  iconv -f CP932 -t UTF-8 FILE     FILE in code page 932 with CR LF line ends
  cat FILE                         FILE in UTF-8 with a byte-order mark and
                                   CR LF line ends (the terminal shows
                                   neither)

The transcripts are text so that they read and diff as text and are the very
lines the documents print; the files are still compared byte for byte: the
lines shown, encoded as the command says and each ended by CR LF, must be
the file's exact bytes.

  check_examples.py run BUILD    runs every transcript with BUILD's programs
  check_examples.py docs         every session printed in README.md,
                                 examples/README.md and docs/ja/guide.md is
                                 one of a transcript, every divchain command
                                 shown has a transcript, and the guide's and
                                 README's sentences on a result (of divpoint
                                 or of divchain) agree with it
  check_examples.py update BUILD rewrites every transcript's outputs from a
                                 run (after a deliberate change of output;
                                 then bring the documents in line)
"""
import difflib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLES = os.path.join(ROOT, "examples")
DOCUMENTS = ["README.md", "examples/README.md", "docs/ja/guide.md"]
PROGRAMS = ("divpoint", "divchain")
BOM = b"\xef\xbb\xbf"


class Failure(Exception):
    pass


def parse_sessions(lines):
    """[(command, [output lines])] of a transcript's lines."""
    sessions = []
    for line in lines:
        if line.startswith("$ "):
            sessions.append((line[2:].strip(), []))
        elif sessions:
            sessions[-1][1].append(line)
        elif line.strip():
            raise Failure(f"output before the first command: {line!r}")
    return sessions


def read_transcript(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    if "\r" in text:
        raise Failure(f"{rel(path)}: CR in a transcript (LF only)")
    return parse_sessions(text.split("\n")[:-1] if text.endswith("\n")
                          else text.split("\n"))


def write_transcript(path, sessions):
    out = []
    for command, output in sessions:
        out.append("$ " + command)
        out += output
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(out) + "\n")


def rel(path):
    return os.path.relpath(path, ROOT)


def transcripts():
    """{example name: [transcript paths]} for every example folder."""
    found = {}
    for name in sorted(os.listdir(EXAMPLES)):
        folder = os.path.join(EXAMPLES, name)
        if not os.path.isdir(folder):
            continue
        found[name] = sorted(
            os.path.join(folder, f) for f in os.listdir(folder)
            if re.fullmatch(r"expected-.+\.txt", f))
    return found


def program_command(command):
    """(program, arguments, standard input bytes) of a program command, or
    None for another command."""
    words = shlex.split(command)
    stdin = b""
    if words[:1] == ["printf"] and len(words) >= 4 and words[2] == "|":
        stdin = words[1].replace("\\n", "\n").encode("utf-8")
        words = words[3:]
    if not words or not words[0].startswith("./"):
        return None
    program = words[0][2:]
    if program not in PROGRAMS:
        raise Failure(f"unknown program in {command!r}")
    return program, words[1:], stdin


def shown_file(command, work):
    """(kind, path) of a command that shows a file, or None."""
    words = shlex.split(command)
    if words[:5] == ["iconv", "-f", "CP932", "-t", "UTF-8"] and len(words) == 6:
        return "cp932", os.path.join(work, words[5])
    if words[:1] == ["cat"] and len(words) == 2:
        return "utf8-bom", os.path.join(work, words[1])
    return None


def file_bytes(kind, lines):
    text = "".join(line + "\r\n" for line in lines)
    if kind == "cp932":
        return text.encode("cp932")
    return BOM + text.encode("utf-8")


def file_lines(kind, data):
    """The lines the terminal would show for data (for the report of a
    difference): what cannot be shown as the command says is marked."""
    if kind == "utf8-bom":
        if data.startswith(BOM):
            data = data[len(BOM):]
        else:
            data = b"[no byte-order mark]" + data
        text = data.decode("utf-8", errors="replace")
    else:
        text = data.decode("cp932", errors="replace")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    else:
        lines[-1:] = [lines[-1] + "[no line end]"] if lines else []
    return [l[:-1] if l.endswith("\r") else l + "[LF without CR]"
            for l in lines]


def run_transcript(path, build):
    """The transcript's commands run anew: [(command, output lines)], and the
    list of byte-level differences that the text cannot show."""
    example = os.path.dirname(path)
    notes = []
    actual = []
    with tempfile.TemporaryDirectory(prefix="divpoint-example-") as work:
        shutil.copyfile(os.path.join(example, "JWC_TEMP.TXT"),
                        os.path.join(work, "JWC_TEMP.TXT"))
        copied = set()
        for command, expected in read_transcript(path):
            run = program_command(command)
            if run:
                program, args, stdin = run
                if program not in copied:
                    shutil.copy2(os.path.join(build, program), work)
                    copied.add(program)
                env = dict(os.environ, LC_ALL="C.UTF-8")
                p = subprocess.run(["./" + program] + args, cwd=work,
                                   input=stdin, capture_output=True, env=env,
                                   timeout=120)
                if p.returncode != 0:
                    notes.append(f"{command!r} exited with {p.returncode}")
                text = (p.stdout + p.stderr).decode("utf-8", errors="replace")
                output = text.split("\n")
                if output[-1] == "":
                    output.pop()
                actual.append((command, output))
                continue
            shown = shown_file(command, work)
            if not shown:
                raise Failure(f"{rel(path)}: unknown command {command!r}")
            kind, file = shown
            if not os.path.isfile(file):
                notes.append(f"{command!r}: the file was not written")
                actual.append((command, []))
                continue
            with open(file, "rb") as f:
                data = f.read()
            lines = file_lines(kind, data)
            if lines == expected and data != file_bytes(kind, expected):
                notes.append(f"{command!r}: the text as expected, but not "
                             "its bytes (encoding or line ends)")
            actual.append((command, lines))
    return actual, notes


def transcript_lines(sessions):
    out = []
    for command, output in sessions:
        out.append("$ " + command)
        out += output
    return out


def diff(expected, actual, a, b):
    return "\n".join(difflib.unified_diff(expected, actual, a, b, lineterm=""))


def check_runs(build):
    failures = []
    count = 0
    for name, paths in transcripts().items():
        if not paths:
            failures.append(f"examples/{name}: no expected-*.txt transcript")
        for path in paths:
            count += 1
            expected = read_transcript(path)
            actual, notes = run_transcript(path, build)
            if actual != expected or notes:
                failures.append(
                    f"{rel(path)}: the run differs\n" +
                    "".join(f"  {n}\n" for n in notes) +
                    diff(transcript_lines(expected), transcript_lines(actual),
                         rel(path), "this run"))
    return count, failures


def update(build):
    for paths in transcripts().values():
        for path in paths:
            actual, notes = run_transcript(path, build)
            for n in notes:
                print(f"{rel(path)}: {n}", file=sys.stderr)
            if actual != read_transcript(path):
                write_transcript(path, actual)
                print(f"rewrote {rel(path)}")


def code_blocks(text):
    """[(first line number, [lines])] of the fenced code blocks."""
    blocks = []
    block = None
    for n, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            if block is None:
                block = (n + 1, [])
            else:
                blocks.append(block)
                block = None
        elif block is not None:
            block[1].append(line)
    return blocks


def divchain_arguments(command):
    """divchain's arguments in a command shown in a document ("divchain" or
    "./divchain" with options; a synopsis with placeholders is none)."""
    if re.search(r"[(\[|]", command):
        return None
    words = shlex.split(command)
    if words[:1] not in (["divchain"], ["./divchain"]) or len(words) < 2:
        return None
    return words[1:]


def check_docs():
    all_transcripts = {}
    commands = []
    for paths in transcripts().values():
        for path in paths:
            sessions = read_transcript(path)
            all_transcripts[path] = sessions
            for command, _ in sessions:
                run = program_command(command)
                if run and run[0] == "divchain":
                    commands.append(run[1])

    failures = []
    shown = 0
    for document in DOCUMENTS:
        with open(os.path.join(ROOT, document), encoding="utf-8") as f:
            text = f.read()
        for first, lines in code_blocks(text):
            where = f"{document}:{first}"
            if any(l.startswith("$ ") for l in lines):
                shown += 1
                sessions = parse_sessions(lines)
                if not any(is_part_of(sessions, t)
                           for t in all_transcripts.values()):
                    failures.append(
                        f"{where}: the printed session is no golden "
                        "transcript's\n" + closest_diff(sessions,
                                                        all_transcripts))
                continue
            # A command shown without its output, continued by "\".
            joined = "\n".join(lines).replace("\\\n", " ")
            for line in joined.split("\n"):
                args = divchain_arguments(line.strip())
                if args is not None:
                    shown += 1
                    if args not in commands:
                        failures.append(f"{where}: {line.strip()!r} has no "
                                        "golden transcript")
        for m in re.finditer(r"`(\.?/?divchain [^`]*)`", text):
            args = divchain_arguments(m.group(1))
            if args is not None:
                shown += 1
                if args not in commands:
                    line = text.count("\n", 0, m.start()) + 1
                    failures.append(f"{document}:{line}: {m.group(1)!r} has "
                                    "no golden transcript")
    sentences, more = check_result_sentences()
    chain_sentences, chain_failures = check_divchain_sentences()
    return (shown + sentences + chain_sentences,
            failures + more + chain_failures)


def is_part_of(sessions, transcript):
    """Every session printed is one of transcript's, in the same order."""
    i = 0
    for session in sessions:
        while i < len(transcript) and transcript[i] != session:
            i += 1
        if i == len(transcript):
            return False
        i += 1
    return True


def closest_diff(sessions, all_transcripts):
    first = sessions[0][0]
    for path, transcript in all_transcripts.items():
        if any(command == first for command, _ in transcript):
            chosen = [s for s in transcript
                      if s[0] in {c for c, _ in sessions}]
            return diff(transcript_lines(chosen), transcript_lines(sessions),
                        rel(path), "printed")
    return f"  no transcript runs {first!r}"


# Sentences of the documents that state a result of an example divided by
# divpoint: (document, pattern with the groups example, distance, points and
# comment (None when the sentence gives no comment)).
RESULT_SENTENCES = [
    ("README.md",
     r"The (?P<example>[\w-]+) example divided every (?P<distance>[\d.]+) mm"
     r"[^)\]]*?with (?P<points>\d+) points"),
    ("docs/ja/guide.md",
     r"サンプル (?P<example>[\w-]+)（[^）]*）を、divpoint で "
     r"(?P<distance>[\d.]+)mm ごとに分割した結果.*?分割点は (?P<points>\d+) 点、"
     r"コメントは「(?P<comment>[^」]+)」"),
]


def check_result_sentences():
    failures = []
    count = 0
    for document, pattern in RESULT_SENTENCES:
        with open(os.path.join(ROOT, document), encoding="utf-8") as f:
            text = f.read()
        matches = list(re.finditer(pattern, text, re.S))
        if not matches:
            failures.append(f"{document}: the sentence on the result of an "
                            "example is gone or reworded; update "
                            "RESULT_SENTENCES in tests/check_examples.py")
        for m in matches:
            count += 1
            where = f"{document}:{text.count(chr(10), 0, m.start()) + 1}"
            example, distance = m.group("example"), m.group("distance")
            path = os.path.join(EXAMPLES, example, f"expected-{distance}.txt")
            if not os.path.isfile(path):
                failures.append(f"{where}: no golden {rel(path)}")
                continue
            written = [out for command, out in read_transcript(path)
                       if shown_file(command, "") is not None]
            lines = written[0] if written else []
            points = sum(1 for l in lines if l.startswith("pt "))
            if points != int(m.group("points")):
                failures.append(f"{where}: says {m.group('points')} points, "
                                f"{rel(path)} has {points}")
            comment = m.groupdict().get("comment")
            if comment and "h#" + comment not in lines:
                failures.append(f"{where}: says {comment}, {rel(path)} "
                                "has no such comment")
    return count, failures


# Sentences of the documents that state a result of a divchain run of an
# example: (document, the run's transcript expected-RUN.txt, pattern with the
# group example and any of the figures of REPORT_FIGURES, and length_m, the
# length in metres to three decimals). Each is checked against the report
# line of the transcript's divchain run.
DIVCHAIN_SENTENCES = [
    ("docs/ja/guide.md", "stakes",
     r"同梱のサンプル (?P<example>[\w-]+)）.*?（全長 (?P<length_m>[\d.]+)m）"
     r".*?点は全部で (?P<points>\d+) 点"),
    ("docs/ja/guide.md", "all",
     r"同梱のサンプル (?P<example>[\w-]+)（[^）]*）では次のとおりです.*?"
     r"連続線は (?P<chains>\d+) 本（分岐 (?P<branches>\d+) か所）、"
     r"全長は (?P<length>[\d.]+)mm、点は (?P<points>\d+) 点"),
    ("docs/ja/guide.md", "each",
     r"同梱のサンプル (?P<example>[\w-]+)（[^）]*）では次のとおりです.*?"
     r"`divchain --chains each[^`]*`）と、連続線は (?P<chains>\d+) 本、"
     r"点は (?P<points>\d+) 点"),
    ("README.md", "all",
     r"`examples/(?P<example>[\w-]+)/JWC_TEMP.TXT` holds[^`]*?every chain"
     r".*?(?P<chains>\d+) chains \((?P<branches>\d+) branch(?:es)?\), "
     r"(?P<length>[\d.]+) mm in all, (?P<points>\d+) points"),
]

# The figures of divchain's report line ("divchain: 連続線 7本　全長 545.304mm
# 33点　分岐 1か所"; branches 0 when it names none).
REPORT_FIGURES = {
    "chains": r"連続線 (\d+)(?:/\d+)?本",
    "length": r"全長 ([\d.]+)mm",
    "points": r"　(\d+)点",
    "branches": r"分岐 (\d+)か所",
}


def report_figures(path):
    """{figure: text} of the report line of the transcript's divchain run."""
    for command, output in read_transcript(path):
        run = program_command(command)
        if not run or run[0] != "divchain":
            continue
        line = next((l for l in output if l.startswith("divchain: ")), "")
        figures = {}
        for name, pattern in REPORT_FIGURES.items():
            m = re.search(pattern, line)
            figures[name] = m.group(1) if m else None
        if figures["branches"] is None:
            figures["branches"] = "0"
        if figures["length"] is not None:
            figures["length_m"] = f"{float(figures['length']) / 1000:.3f}"
        return figures
    return {}


def check_divchain_sentences():
    failures = []
    count = 0
    for document, run, pattern in DIVCHAIN_SENTENCES:
        with open(os.path.join(ROOT, document), encoding="utf-8") as f:
            text = f.read()
        matches = list(re.finditer(pattern, text, re.S))
        if not matches:
            failures.append(f"{document}: the sentence on the result of "
                            f"divchain's run {run!r} is gone or reworded; "
                            "update DIVCHAIN_SENTENCES in "
                            "tests/check_examples.py")
        for m in matches:
            count += 1
            where = f"{document}:{text.count(chr(10), 0, m.start()) + 1}"
            path = os.path.join(EXAMPLES, m.group("example"),
                                f"expected-{run}.txt")
            if not os.path.isfile(path):
                failures.append(f"{where}: no golden {rel(path)}")
                continue
            figures = report_figures(path)
            for name, said in m.groupdict().items():
                if name != "example" and figures.get(name) != said:
                    failures.append(f"{where}: says {name} {said}, "
                                    f"{rel(path)} reports "
                                    f"{figures.get(name)}")
    return count, failures


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "run":
            count, failures = check_runs(argv[2])
            what = "transcripts run"
        elif len(argv) == 2 and argv[1] == "docs":
            count, failures = check_docs()
            what = "printed outputs and commands checked"
        elif len(argv) == 3 and argv[1] == "update":
            update(argv[2])
            return 0
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except Failure as e:
        print(f"check_examples: {e}", file=sys.stderr)
        return 1
    for f in failures:
        print(f, file=sys.stderr)
    print(f"check_examples: {count} {what}, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
