#!/usr/bin/env python3
"""The whole-run table of scripts/bench: divpoint and divchain from start to
exit beside the yardstick and the single-pass divider (bench/onepass.cpp) on
generated chains.

    whole_run.py BUILD [--baseline OTHER-BUILD] [--sizes 100000,1000000]
                 [--files own,make_chain] [--yardstick SOURCE]
                 [--runs 5] [--distance 1] [--json FILE] [--stages]

BUILD holds divpoint and divchain at its top and bench/make_chain and
bench/onepass (a native build with the benchmarks). The chains are lines of
about 1 mm (so a distance of 1 mm places about one point per segment), in
shuffled order, about half reversed; each size is generated once into a
scratch folder in two forms: "own", written here, with coordinates of up to
15 significant digits as the host writes them, and "make_chain", written by
bench/make_chain, with the shortest text of each double (up to 17 digits).

The yardstick is the fastest known divider of the same job on a chain of
lines (../shared/yardstick/limit.cpp beside the project, or --yardstick
SOURCE): when its source is there it is compiled into the scratch folder
(never into the project) and run as divpoint is run, and the ratio column is
each program's median against its median; without it the table says so and
the ratio is against the single-pass divider.

Every run starts the program in a folder of its own beside a fresh copy of
the chain's file, as the host starts it: divpoint gets the distance on
standard input, divchain --distance D, onepass FILE D. The runs of all
programs and sizes are interleaved in a random order, repetition by
repetition, so that a figure and its anchor meet the same load on a shared
machine. Time is the wall clock from start to exit; peak memory (maximum
resident set) and page faults are what GNU time reports for the program.
With --baseline the programs of a second build (the code before a change)
run in the same interleaving.

With --stages the table is of the stages of each program's run instead
(bench/stages.cpp: the library calls of the program's OK one after the other,
each timed, with its page faults), median milliseconds per stage; the
baseline's stage log is its build's bench/stages or stages.
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import math
import time

TIME = "/usr/bin/time"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
YARDSTICK = os.path.join(os.path.dirname(ROOT), "shared", "yardstick", "limit.cpp")
YARDSTICK_NAME = "yardstick"


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("build")
    p.add_argument("--baseline")
    p.add_argument("--sizes", default="100000,1000000")
    p.add_argument("--files", default="own,make_chain")
    p.add_argument("--yardstick", default=YARDSTICK)
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--distance", default="1")
    p.add_argument("--json")
    p.add_argument("--stages", action="store_true")
    return p.parse_args()


def programs(build, label):
    """(name, how to run it in a folder) of the two programs of a build."""
    build = os.path.abspath(build)
    return [
        (f"divpoint{label}", os.path.join(build, "divpoint"), "stdin"),
        (f"divchain{label}", os.path.join(build, "divchain"), "option"),
    ]


def run_once(name, exe, how, chain, distance, scratch):
    """One run from start to exit; returns its figures."""
    folder = tempfile.mkdtemp(prefix="run-", dir=scratch)
    try:
        temp = os.path.join(folder, "JWC_TEMP.TXT")
        shutil.copyfile(chain, temp)
        if how == "onepass":
            argv = [exe, temp, distance]
        else:
            # The programs read and write the file beside themselves.
            local = os.path.join(folder, os.path.basename(exe))
            shutil.copyfile(exe, local)
            os.chmod(local, 0o755)
            argv = [local] + (["--distance", distance] if how == "option" else [])
        stats = os.path.join(folder, "time.txt")
        stdin = (distance + "\n").encode() if how == "stdin" else b""
        env = {"LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"}
        start = time.perf_counter()
        done = subprocess.run([TIME, "-f", "%M %R %U %S", "-o", stats] + argv,
                              input=stdin, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, env=env, cwd=folder)
        wall = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit(f"whole_run: {name} failed: {done.stderr.decode(errors='replace')}")
        with open(stats, encoding="utf-8") as f:
            kb, faults, user, system = f.read().split()[-4:]
        points = 0
        with open(temp, "rb") as f:
            for line in f:
                points += line.startswith(b"pt ")
        return {"wall": wall, "peak": int(kb) * 1024, "faults": int(faults),
                "cpu": float(user) + float(system), "points": points,
                "output": os.path.getsize(temp)}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def stage_tool(build):
    for path in (os.path.join(build, "bench", "stages"), os.path.join(build, "stages")):
        if os.access(path, os.X_OK):
            return path
    sys.exit(f"whole_run: no stage log program in {build}")


def stage_once(exe, mode, chain, distance, scratch):
    """The stages of one run: {stage: (ms, faults)} and the peak in bytes."""
    folder = tempfile.mkdtemp(prefix="stages-", dir=scratch)
    try:
        temp = os.path.join(folder, "JWC_TEMP.TXT")
        shutil.copyfile(chain, temp)
        done = subprocess.run([exe, mode, temp, distance], capture_output=True,
                              env={"LC_ALL": "C.UTF-8"}, check=True)
        stages = {}
        for line in done.stdout.decode().splitlines():
            name, *values = line.split()
            stages[name] = tuple(float(v) for v in values)
        return stages
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def yardstick_phases(exe, chain, distance, scratch):
    """The yardstick's phases of one run (LIMIT_PHASES=1): {phase: (ms,)}."""
    folder = tempfile.mkdtemp(prefix="phases-", dir=scratch)
    try:
        temp = os.path.join(folder, "JWC_TEMP.TXT")
        shutil.copyfile(chain, temp)
        local = os.path.join(folder, "limit")
        shutil.copyfile(exe, local)
        os.chmod(local, 0o755)
        done = subprocess.run([local], input=(distance + "\n").encode(),
                              capture_output=True, cwd=folder, check=True,
                              env={"LC_ALL": "C.UTF-8", "LIMIT_PHASES": "1"})
        phases = {}
        for line in done.stderr.decode().splitlines():
            if line.startswith("phase ms:"):
                words = line.split()[2:]
                for name, value in zip(words[::2], words[1::2]):
                    phases[name] = (float(value),)
        return phases
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def stage_table(args, build, chains, scratch):
    tools = [("", stage_tool(build))]
    if args.baseline:
        tools.append((" (before)", stage_tool(os.path.abspath(args.baseline))))
    runs = [(mode + label, exe, mode) for label, exe in tools
            for mode in ("divpoint", "divchain")]
    yardstick = build_yardstick(args.yardstick, scratch)
    if yardstick:
        runs.append((YARDSTICK_NAME, yardstick, "phases"))
    results = {}
    for rep in range(args.runs):
        order = [(r, c) for r in runs for c in chains]
        random.shuffle(order)
        for (name, exe, mode), c in order:
            once = (yardstick_phases(exe, chains[c], args.distance, scratch)
                    if mode == "phases" else
                    stage_once(exe, mode, chains[c], args.distance, scratch))
            results.setdefault((name, c), []).append(once)
        print(f"whole_run: repetition {rep + 1} of {args.runs} done", file=sys.stderr)
    print(f"stages, distance {args.distance} mm, median of {args.runs} interleaved "
          f"runs: milliseconds (page faults); the yardstick's phases in "
          f"milliseconds, its pread and pwrite inside them")
    for c in chains:
        form, n = c
        for name, _, mode in runs:
            rs = results[(name, c)]
            cells = []
            for stage in rs[0]:
                if stage in ("peak_kb", "total"):
                    continue
                ms = statistics.median(r[stage][0] for r in rs)
                if mode == "phases":
                    cells.append(f"{stage} {ms:.0f}")
                    continue
                faults = statistics.median(r[stage][1] for r in rs)
                cells.append(f"{stage} {ms:.0f} ({faults:.0f})")
            if mode == "phases":
                total = statistics.median(r["total"][0] for r in rs)
                print(f"{name:<20} {form:<10} {n:>8}: " + ", ".join(cells) +
                      f"; total {total:.0f} ms")
                continue
            total = statistics.median(
                sum(v[0] for k, v in r.items() if k != "peak_kb") for r in rs)
            peak = max(r["peak_kb"][0] for r in rs) / 1024
            print(f"{name:<20} {form:<10} {n:>8}: " + ", ".join(cells) +
                  f"; sum {total:.0f} ms, peak {peak:.0f} MB")


def host_number(v):
    """A coordinate as the host writes it: up to 15 significant digits, no
    exponent, no trailing zeros."""
    text = f"{v:.15g}"
    if "e" in text:
        text = f"{v:.20f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def write_own_chain(n, path):
    """A random-walk chain of n lines from indicated point 1 at (0, 0):
    segments 0.5 to 1.5 mm, the heading turning by up to 30 degrees a step,
    shuffled, about half reversed, CR LF lines, numbers as the host writes
    them. Neighbouring ends are written from the same double, so they match
    exactly."""
    rng = random.Random(20261218)
    x = y = heading = 0.0
    ends = [host_number(0.0) + " " + host_number(0.0)]
    for _ in range(n):
        step = rng.uniform(0.5, 1.5)
        x += step * math.cos(heading)
        y += step * math.sin(heading)
        heading += math.radians(rng.uniform(-30.0, 30.0))
        ends.append(host_number(x) + " " + host_number(y))
    lines = []
    for k in range(n):
        a, b = ends[k], ends[k + 1]
        lines.append(f"{b} {a}" if rng.random() < 0.5 else f"{a} {b}")
    rng.shuffle(lines)
    head = ["file=C:\\drawings\\contour", "hk0",
            "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "hzs 420 297", "hp1 0 0",
            "lg0", "ly0", "lc2", "lt1", "lw1"]
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write("\r\n".join(head + lines) + "\r\n")


def build_yardstick(source, scratch):
    """The yardstick compiled into scratch, or None (with a note) when its
    source is not there or does not build."""
    if not os.path.isfile(source):
        print(f"whole_run: no yardstick ({source} is not there); ratios are "
              f"against the single-pass divider", file=sys.stderr)
        return None
    exe = os.path.join(scratch, "limit")
    done = subprocess.run(["g++", "-O2", "-std=c++20", "-o", exe, source],
                          capture_output=True)
    if done.returncode != 0:
        print(f"whole_run: the yardstick did not build; ratios are against "
              f"the single-pass divider\n{done.stderr.decode(errors='replace')}",
              file=sys.stderr)
        return None
    return exe


def fmt_s(v):
    return f"{v * 1000:.0f} ms" if v < 10 else f"{v:.1f} s"


def make_chains(args, build, sizes, scratch):
    """{(form, n): path} of every chain file the runs read."""
    chains = {}
    for form in args.files.split(","):
        for n in sizes:
            path = os.path.join(scratch, f"chain_{form}_{n}.txt")
            if form == "own":
                # In a process of its own: the generator's memory would
                # otherwise stay in this one, and Linux hands a process's
                # peak resident set on to the programs it starts, which
                # would then report it as theirs.
                subprocess.run([sys.executable, os.path.abspath(__file__),
                                "--write-own-chain", str(n), path], check=True)
            elif form == "make_chain":
                subprocess.run([os.path.join(build, "bench", "make_chain"),
                                str(n), path], check=True)
            else:
                sys.exit(f"whole_run: no chain form {form!r} (own, make_chain)")
            chains[(form, n)] = path
    return chains


def main():
    args = parse_args()
    build = os.path.abspath(args.build)
    sizes = [int(s) for s in args.sizes.split(",")]
    progs = programs(build, "")
    if args.baseline:
        progs += programs(args.baseline, " (before)")
    progs.append(("single-pass divider", os.path.join(build, "bench", "onepass"),
                  "onepass"))
    for _, exe, _ in progs:
        if not os.access(exe, os.X_OK):
            sys.exit(f"whole_run: {exe} is missing")

    scratch = tempfile.mkdtemp(prefix="divpoint_whole_run_")
    try:
        chains = make_chains(args, build, sizes, scratch)
        if args.stages:
            stage_table(args, build, chains, scratch)
            return
        yardstick = build_yardstick(args.yardstick, scratch)
        if yardstick:
            # Run as divpoint is: beside the file, the distance on its input.
            progs.append((YARDSTICK_NAME, yardstick, "stdin"))
        results = {}
        for rep in range(args.runs):
            order = [(p, c) for p in progs for c in chains]
            random.shuffle(order)
            for (name, exe, how), c in order:
                r = run_once(name, exe, how, chains[c], args.distance, scratch)
                results.setdefault((name, c), []).append(r)
            print(f"whole_run: repetition {rep + 1} of {args.runs} done",
                  file=sys.stderr)
        file_size = {c: os.path.getsize(chains[c]) for c in chains}
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    anchor_name = YARDSTICK_NAME if yardstick else "single-pass divider"
    rows = []
    print(f"whole run, distance {args.distance} mm, {args.runs} interleaved runs "
          f"each (load average {os.getloadavg()[0]:.1f} at the end); ratio: "
          f"median against the {anchor_name}'s")
    header = (f"{'program':<22} {'file':<10} {'segments':>9} {'median':>9} "
              f"{'min':>9} {'max':>9} {'ratio':>7} {'cpu':>9} {'peak':>8} "
              f"{'/file':>6} {'faults':>8} {'points':>8}")
    print(header)
    print("-" * len(header))
    for c in chains:
        form, n = c
        anchor = statistics.median(r["wall"] for r in results[(anchor_name, c)])
        for name, _, _ in progs:
            rs = results[(name, c)]
            walls = [r["wall"] for r in rs]
            med = statistics.median(walls)
            peak = max(r["peak"] for r in rs)
            row = {
                "program": name, "file": form, "segments": n,
                "file_bytes": file_size[c],
                "median_s": med, "min_s": min(walls), "max_s": max(walls),
                "ratio": med / anchor, "anchor": anchor_name,
                "cpu_s": statistics.median(r["cpu"] for r in rs),
                "peak_bytes": peak,
                "faults": int(statistics.median(r["faults"] for r in rs)),
                "points": rs[0]["points"],
            }
            rows.append(row)
            print(f"{name:<22} {form:<10} {n:>9} {fmt_s(med):>9} "
                  f"{fmt_s(min(walls)):>9} {fmt_s(max(walls)):>9} "
                  f"{row['ratio']:>6.2f}x {fmt_s(row['cpu_s']):>9} "
                  f"{peak / 2**20:>6.0f}MB {peak / file_size[c]:>5.2f}x "
                  f"{row['faults']:>8} {row['points']:>8}")
        print(f"{'(file)':<22} {form:<10} {n:>9} {'':>9} {'':>9} {'':>9} "
              f"{'':>7} {'':>9} {file_size[c] / 2**20:>6.0f}MB")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(rows, f, indent=1)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--write-own-chain":
        write_own_chain(int(sys.argv[2]), sys.argv[3])
    else:
        main()
