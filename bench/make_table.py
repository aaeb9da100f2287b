#!/usr/bin/env python3
"""Makes the one results table from the JSON output of bench_velto and
bench_peers (--benchmark_out=FILE --benchmark_out_format=json).

Benchmarks are named "<workload>/<implementation>"; "velto" is this library,
"limit" the memory or file limit. Times are the medians of all repetitions
found in the files, in milliseconds. Each peer cell and the
limit cell hold the time and, in brackets, ours / theirs: below 1 we are
faster. The last columns compare with the fastest peer and state the
target of each row and whether it is met; the threads8 row gives the
speed-up of eight threads over one (8 x threads1 / threads8).

A second table gives the sizes of the files the encoders made (their
"file_bytes" counter), in bytes, with ours / theirs in brackets.

Usage: make_table.py FILE.json [FILE.json ...]
"""
import json
import sys

PEERS = ["gd", "cairo", "pixman", "agg", "sdl2", "sdl2_gfx", "sdl2_ttf", "stb", "libpng", "spng", "sdl2_image"]

# Table order; the rows after the first block are the scaling checks.
WORKLOADS = [
    "clear", "fill", "rects_filled", "rects_outline", "lines", "discs", "circles",
    "triangles_small", "triangles_large", "text", "font_text", "bmp_save24", "bmp_save32", "bmp_load24",
    "icons24", "icons64", "widgets",
    "triangles_w64", "triangles_w8192", "line_across", "line_far", "line_across_slanted", "line_far_slanted",
    "circle_far", "disc_far",
    "blit_full", "blit_sprites", "compare", "compare_diff",
    "png_load_photo", "png_load_ui", "png_encode_photo", "png_encode_ui",
    "threads1", "threads8",
]
THREADS = 8
PRIMITIVES = {"rects_filled", "rects_outline", "lines", "discs", "circles",
              "triangles_small", "triangles_large", "text", "font_text"}
FAR = {"line_far", "line_far_slanted", "circle_far", "disc_far"}
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(paths):
    """Medians over every repetition in all the files (a program run
    several times in turns pools its repetitions), and the median relative
    spread (standard deviation over mean) of the cells."""
    samples, sizes = {}, {}
    for path in paths:
        with open(path) as f:
            text = f.read()
        if not text.strip():
            continue  # a program whose filter matched nothing writes an empty file
        data = json.loads(text)
        for b in data.get("benchmarks", []):
            if b.get("error_occurred") or b.get("run_type") == "aggregate":
                continue
            parts = b.get("run_name", b["name"]).split("/")
            if len(parts) < 2:
                continue
            ms = b["real_time"] * TO_MS[b.get("time_unit", "ns")]
            samples.setdefault((parts[0], parts[1]), []).append(ms)
            if "file_bytes" in b:
                sizes[(parts[0], parts[1])] = int(b["file_bytes"])
    times, spreads = {}, []
    for key, v in samples.items():
        v.sort()
        n = len(v)
        times[key] = v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2
        if n > 1:
            mean = sum(v) / n
            sd = (sum((x - mean) ** 2 for x in v) / (n - 1)) ** 0.5
            spreads.append(sd / mean)
    spreads.sort()
    spread = spreads[len(spreads) // 2] if spreads else 0.0
    count = max((len(v) for v in samples.values()), default=0)
    return times, spread, count, sizes


def fmt(ms):
    if ms >= 100:
        return f"{ms:.0f}"
    if ms >= 10:
        return f"{ms:.1f}"
    if ms >= 1:
        return f"{ms:.2f}"
    return f"{ms:.3f}"


# The target of each row: (against, bound) with ours / against <= bound.
# "peer" is the fastest peer of the row, "limit" its limit row, any other
# name that peer. Rows marked hold are to stay ahead of every peer.
TARGETS = {
    "clear": ("limit", 1.11), "fill": ("limit", 1.11),
    "rects_filled": ("peer", 1.0),  # hold
    "rects_outline": ("peer", 0.5), "lines": ("peer", 0.5),
    "discs": ("limit", 1.2), "circles": ("peer", 1.0),
    "triangles_small": ("limit", 1.2),
    "triangles_large": ("peer", 1.0), "text": ("peer", 1.0),  # hold
    "font_text": ("peer", 0.5),
    "bmp_save24": ("limit", 1.05), "bmp_save32": ("limit", 1.05), "bmp_load24": ("peer", 1.0),
    "blit_full": ("limit", 1.1), "blit_sprites": ("limit", 1.1), "compare": ("limit", 1.2),
    "png_load_photo": ("peer", 1.0), "png_load_ui": ("peer", 1.0),
    "png_encode_photo": ("libpng", 1.0), "png_encode_ui": ("libpng", 1.0),
}


def target(w, t, sizes=None):
    """(the target, whether it is met) for workload w, or ("", None)."""
    ours = t.get((w, "velto"))
    if ours is None:
        return "", None
    peers = [t[(w, p)] for p in PEERS if (w, p) in t]
    if w in TARGETS:
        against, bound = TARGETS[w]
        if against == "peer":
            base = min(peers) if peers else None
            what = "fastest peer"
        else:
            base = t.get((w, against))
            what = against
        if base is not None:
            r = ours / base
            goal, met = f"{r:.2f} x {what} <= {bound}", r <= bound
            # An encoder is also to make a flat picture smaller than stb's.
            if w == "png_encode_ui" and sizes and (w, "velto") in sizes and (w, "stb") in sizes:
                s = sizes[(w, "velto")] / sizes[(w, "stb")]
                goal += f"; size {s:.2f} x stb < 1"
                met = met and s < 1
            return goal, met
    if w == "triangles_w8192" and ("triangles_w64", "velto") in t:
        r = ours / t[("triangles_w64", "velto")]
        return f"{r:.2f} x the 64-wide canvas < 2", r < 2
    # The slanted far line (not a target of its own) is held against the
    # slanted line across: the same visible pixels, drawn step by step.
    if w == "line_far_slanted" and ("line_across_slanted", "velto") in t:
        r = ours / t[("line_across_slanted", "velto")]
        h = ours / t[("line_across", "velto")] if ("line_across", "velto") in t else float("nan")
        return f"{r:.1f} x slanted line across < 10 ({h:.1f} x line across)", r < 10
    if w == "threads8" and ("threads1", "velto") in t:
        s = THREADS * t[("threads1", "velto")] / ours
        goal = f"speed-up {s:.2f} of {THREADS} >= 6"
        if ("threads1", "limit") in t and ("threads8", "limit") in t:
            goal += f" (plain stores: {THREADS * t[('threads1', 'limit')] / t[('threads8', 'limit')]:.2f})"
        return goal, s >= 6
    if w in FAR and ("line_across", "velto") in t:
        r = ours / t[("line_across", "velto")]
        return f"{r:.1f} x line across < 10", r < 10
    return "", None


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    t, spread, count, sizes = load(sys.argv[1:])
    print(f"{count} samples per cell; median relative spread (sd / mean) {100 * spread:.1f} %")
    print()
    peers = [p for p in PEERS if any((w, p) in t for w in WORKLOADS)]
    has_limit = any((w, "limit") in t for w in WORKLOADS)
    cols = ["workload", "ours"] + peers + (["limit"] if has_limit else []) + ["ours/fastest peer", "target", "met"]
    print("| " + " | ".join(cols) + " |")
    print("|" + "|".join(["---"] + ["---:"] * (len(cols) - 4) + ["---:", "---", "---"]) + "|")
    known = set(WORKLOADS)
    extra = sorted({w for (w, _) in t if w not in known})
    for w in WORKLOADS + extra:
        ours = t.get((w, "velto"))
        if ours is None and not any((w, p) in t for p in peers):
            continue
        row = [w, fmt(ours) if ours is not None else ""]
        for p in peers + (["limit"] if has_limit else []):
            v = t.get((w, p))
            if v is None:
                row.append("")
            elif ours is None:
                row.append(fmt(v))
            else:
                row.append(f"{fmt(v)} ({ours / v:.2f})")
        ps = [t[(w, p)] for p in peers if (w, p) in t]
        row.append(f"{ours / min(ps):.2f}" if ps and ours is not None else "")
        goal, met = target(w, t, sizes)
        row.append(goal)
        row.append("" if met is None else ("yes" if met else "**no**"))
        print("| " + " | ".join(row) + " |")
    print_sizes(sizes)


def print_sizes(sizes):
    """The encoders' file sizes, one row per workload that has them."""
    if not sizes:
        return
    works = [w for w in WORKLOADS if any(k[0] == w for k in sizes)]
    works += sorted({w for (w, _) in sizes if w not in works})
    impls = [p for p in PEERS if any((w, p) in sizes for w in works)]
    print()
    print("File sizes in bytes (ours / theirs)")
    print()
    print("| " + " | ".join(["workload", "ours"] + impls) + " |")
    print("|" + "|".join(["---"] + ["---:"] * (len(impls) + 1)) + "|")
    for w in works:
        ours = sizes.get((w, "velto"))
        row = [w, str(ours) if ours is not None else ""]
        for p in impls:
            v = sizes.get((w, p))
            if v is None:
                row.append("")
            elif ours is None:
                row.append(str(v))
            else:
                row.append(f"{v} ({ours / v:.2f})")
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
