#!/usr/bin/env python3
"""The whole-run table of scripts/bench: divpoint and divchain from start to
exit beside the single-pass divider (bench/onepass.cpp) on generated chains.

    whole_run.py BUILD [--baseline OTHER-BUILD] [--sizes 100000,1000000]
                 [--runs 5] [--distance 1] [--json FILE] [--stages]

BUILD holds divpoint and divchain at its top and bench/make_chain and
bench/onepass (a native build with the benchmarks). The chains are lines of
about 1 mm (so a distance of 1 mm places about one point per segment), in
shuffled order, about half reversed, coordinates of up to 17 digits; each size
is generated once into a scratch folder.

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
import time

TIME = "/usr/bin/time"


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("build")
    p.add_argument("--baseline")
    p.add_argument("--sizes", default="100000,1000000")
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


def stage_table(args, build, sizes, chains, scratch):
    tools = [("", stage_tool(build))]
    if args.baseline:
        tools.append((" (before)", stage_tool(os.path.abspath(args.baseline))))
    runs = [(mode + label, exe, mode) for label, exe in tools
            for mode in ("divpoint", "divchain")]
    results = {}
    for rep in range(args.runs):
        order = [(r, n) for r in runs for n in sizes]
        random.shuffle(order)
        for (name, exe, mode), n in order:
            results.setdefault((name, n), []).append(
                stage_once(exe, mode, chains[n], args.distance, scratch))
        print(f"whole_run: repetition {rep + 1} of {args.runs} done", file=sys.stderr)
    print(f"stages, distance {args.distance} mm, median of {args.runs} interleaved "
          f"runs: milliseconds (page faults)")
    for n in sizes:
        for name, _, _ in runs:
            rs = results[(name, n)]
            cells = []
            for stage in rs[0]:
                if stage == "peak_kb":
                    continue
                ms = statistics.median(r[stage][0] for r in rs)
                faults = statistics.median(r[stage][1] for r in rs)
                cells.append(f"{stage} {ms:.0f} ({faults:.0f})")
            total = statistics.median(
                sum(v[0] for k, v in r.items() if k != "peak_kb") for r in rs)
            peak = max(r["peak_kb"][0] for r in rs) / 1024
            print(f"{name:<20} {n:>8}: " + ", ".join(cells) +
                  f"; sum {total:.0f} ms, peak {peak:.0f} MB")


def fmt_s(v):
    return f"{v * 1000:.0f} ms" if v < 10 else f"{v:.1f} s"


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
        chains = {}
        for n in sizes:
            chains[n] = os.path.join(scratch, f"chain_{n}.txt")
            subprocess.run([os.path.join(build, "bench", "make_chain"), str(n),
                            chains[n]], check=True)
        if args.stages:
            stage_table(args, build, sizes, chains, scratch)
            return
        results = {}
        for rep in range(args.runs):
            order = [(p, n) for p in progs for n in sizes]
            random.shuffle(order)
            for (name, exe, how), n in order:
                r = run_once(name, exe, how, chains[n], args.distance, scratch)
                results.setdefault((name, n), []).append(r)
            print(f"whole_run: repetition {rep + 1} of {args.runs} done",
                  file=sys.stderr)
        file_size = {n: os.path.getsize(chains[n]) for n in sizes}
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    rows = []
    print(f"whole run, distance {args.distance} mm, {args.runs} interleaved runs "
          f"each (load average {os.getloadavg()[0]:.1f} at the end)")
    header = (f"{'program':<22} {'segments':>9} {'median':>9} {'min':>9} {'max':>9} "
              f"{'ratio':>7} {'cpu':>9} {'peak':>8} {'/file':>6} {'faults':>8} "
              f"{'points':>8}")
    print(header)
    print("-" * len(header))
    for n in sizes:
        anchor = statistics.median(r["wall"] for r in results[("single-pass divider", n)])
        for name, _, _ in progs:
            rs = results[(name, n)]
            walls = [r["wall"] for r in rs]
            med = statistics.median(walls)
            peak = max(r["peak"] for r in rs)
            row = {
                "program": name, "segments": n, "file_bytes": file_size[n],
                "median_s": med, "min_s": min(walls), "max_s": max(walls),
                "ratio": med / anchor,
                "cpu_s": statistics.median(r["cpu"] for r in rs),
                "peak_bytes": peak,
                "faults": int(statistics.median(r["faults"] for r in rs)),
                "points": rs[0]["points"],
            }
            rows.append(row)
            print(f"{name:<22} {n:>9} {fmt_s(med):>9} {fmt_s(min(walls)):>9} "
                  f"{fmt_s(max(walls)):>9} {row['ratio']:>6.2f}x "
                  f"{fmt_s(row['cpu_s']):>9} {peak / 2**20:>6.0f}MB "
                  f"{peak / file_size[n]:>5.2f}x {row['faults']:>8} "
                  f"{row['points']:>8}")
        print(f"{'(file)':<22} {n:>9} {'':>9} {'':>9} {'':>9} {'':>7} {'':>9} "
              f"{file_size[n] / 2**20:>6.0f}MB")
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(rows, f, indent=1)


if __name__ == "__main__":
    main()
