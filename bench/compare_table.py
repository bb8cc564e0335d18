#!/usr/bin/env python3
"""Prints the table of scripts/bench from bench_compare's JSON output.

Every figure is the median of its repetitions in the one run; each stands
beside its anchor (a peer library, an ideal pass, the same walk on the
smallest chain) with the ratio and the target it is held to.
"""
import json
import platform
import re
import subprocess
import sys


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        key = re.split(r"/(?:iterations|min_time|repeats|manual_time)", b["run_name"])[0]
        if b.get("error_occurred"):
            runs[key] = {"error": b.get("error_message", "failed")}
            continue
        if b["run_type"] == "aggregate":
            if b["aggregate_name"] == "median":
                runs[key] = b
        elif b.get("repetitions", 1) <= 1:
            runs[key] = b
    return data["context"], runs


def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def fmt_time(v_ms):
    if v_ms >= 1000:
        return f"{v_ms / 1000:.2f} s"
    if v_ms >= 1:
        return f"{v_ms:.1f} ms"
    return f"{v_ms * 1000:.0f} us"


def fmt_ns(seconds):
    return f"{seconds * 1e9:.0f} ns"


def machine():
    cpu = "unknown CPU"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    try:
        cxx = subprocess.run(["c++", "--version"], capture_output=True,
                             text=True).stdout.splitlines()[0]
    except (OSError, IndexError):
        cxx = "unknown compiler"
    return cpu, cxx


def main():
    context, runs = load(sys.argv[1])
    rows = []  # (figure, divpoint, anchor, ratio, target, verdict)

    def get(key):
        b = runs.get(key)
        if b is None:
            return None
        if "error" in b:
            rows.append((key, "error: " + b["error"], "", "", "", ""))
            return None
        return b

    def verdict(ok):
        return "met" if ok else "MISSED"

    # Walk cost per segment at each size, against the smallest chain.
    for kind in ("lines", "arcs", "tenth_elliptic"):
        for d in ("d1", "d10"):
            base = get(f"walk/{kind}/1000/{d}")
            if base is None:
                continue
            b0 = base["per_segment"]
            rows.append((f"walk {kind} {d}, per segment, 1e3", fmt_ns(b0),
                         "", "", "", ""))
            for n, label in ((10000, "1e4"), (100000, "1e5"), (1000000, "1e6")):
                b = get(f"walk/{kind}/{n}/{d}")
                if b is None:
                    continue
                r = b["per_segment"] / b0
                target = "<= 1.5x (at 1e6)" if n == 1000000 else ""
                rows.append((f"walk {kind} {d}, per segment, {label}",
                             fmt_ns(b["per_segment"]), "1e3: " + fmt_ns(b0),
                             f"{r:.2f}x", target,
                             verdict(r <= 1.5) if n == 1000000 else ""))

    # The 1e6-segment line chain against the peers and the ideal pass.
    for d in ("d1", "d10"):
        walk = get(f"walk/lines/1000000/{d}")
        if walk is None:
            continue
        w = ms(walk)
        pts = int(walk.get("points", 0))
        rows.append((f"walk 1e6 lines {d} ({pts} points)", fmt_time(w), "", "",
                     "", ""))
        for peer, label, target, limit in (
                ("boost/points", "Boost line_interpolate", "<= 1x", 1.0),
                ("boost/commands", "Boost + point commands", "<= 1x", 1.0),
                ("ideal/points", "ideal pass", "<= 2x", 2.0),
                ("ideal/commands", "ideal pass + point commands", "<= 2x", 2.0)):
            b = get(f"{peer}/{d}")
            if b is None:
                continue
            r = w / ms(b)
            rows.append((f"  walk vs {label}", fmt_time(w),
                         fmt_time(ms(b)), f"{r:.2f}x", target,
                         verdict(r <= limit)))
        ordered = get(f"walk/lines_in_order/1000000/{d}")
        if ordered is not None:
            o = ms(ordered)
            for peer, label, target, limit in (
                    ("boost/points", "Boost line_interpolate", "", None),
                    ("ideal/points", "ideal pass", "", None)):
                b = get(f"{peer}/{d}")
                if b is None:
                    continue
                rows.append((f"  same chain listed in order vs {label}",
                             fmt_time(o), fmt_time(ms(b)),
                             f"{o / ms(b):.2f}x", "(for reference)", ""))
        g = get(f"geos/points/{d}")
        if g is not None:
            est = "estimated from %d of %d points, capped at 2 s" % (
                int(g["placed"]), int(g["points"])) if g.get("estimated") else ""
            rows.append((f"  walk vs GEOS interpolate per point", fmt_time(w),
                         fmt_time(ms(g)), f"{w / ms(g):.5f}x", est, ""))

    # Reader and writer throughput against their ideal passes.
    for part, label in (("read", "reader"), ("write", "writer")):
        mine = get(f"{part}/{'reader' if part == 'read' else 'writer'}")
        ideal = get(f"{part}/ideal")
        if mine is None or ideal is None:
            continue
        a = mine["bytes_per_second"] / 1e6
        b = ideal["bytes_per_second"] / 1e6
        anchor = ("split + from_chars" if part == "read"
                  else "to_chars, one buffer")
        rows.append((f"{label} throughput", f"{a:.0f} MB/s",
                     f"{anchor}: {b:.0f} MB/s", f"{a / b:.2f}x",
                     ">= 0.5x", verdict(a / b >= 0.5)))

    # The whole program against the sum of its parts, and its memory.
    prog = get("program/d1")
    parts = [get(k) for k in ("read/reader", "part/table", "walk/lines/1000000/d1",
                              "part/save/d1")]
    if prog is not None and all(p is not None for p in parts):
        total = sum(ms(p) for p in parts)
        rows.append(("program on 1e6 lines d1, start to exit", fmt_time(ms(prog)),
                     "parts alone: " + fmt_time(total),
                     f"{ms(prog) / total:.2f}x", "", ""))
        rows.append(("  parts: read / table / walk / save", "",
                     " / ".join(fmt_time(ms(p)) for p in parts), "", "", ""))
    if prog is not None:
        rss = prog["peak_rss_bytes"] / 1e6
        size = prog["file_bytes"] / 1e6
        rows.append(("program peak memory", f"{rss:.0f} MB",
                     f"file: {size:.0f} MB", f"{rss / size:.2f}x", "<= 4x",
                     verdict(rss / size <= 4.0)))

    cpu, cxx = machine()
    print(f"divpoint side by side: {context.get('date', '')}")
    print(f"machine: {cpu}, {context.get('num_cpus')} CPUs, "
          f"{platform.system()} {platform.release()}; {cxx}")
    load_avg = context.get("load_avg")
    if load_avg:
        print("load average at start: " + " ".join(f"{x:.2f}" for x in load_avg))
    print("medians of repeated runs; wall-clock times; ratios are divpoint / anchor")
    print()
    headers = ("figure", "divpoint", "anchor", "ratio", "target", "")
    widths = [max(len(str(r[i])) for r in rows + [headers]) for i in range(6)]
    line = lambda r: "  ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)).rstrip()
    print(line(headers))
    print(line(tuple("-" * w for w in widths)))
    for r in rows:
        print(line(r))


if __name__ == "__main__":
    main()
