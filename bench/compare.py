#!/usr/bin/env python3
"""Counts, for each shape and text workload, the pixels in which each peer's
picture differs from this library's.

Reads the raw r, g, b, a dumps "<workload>__<implementation>.rgba" written
with $VELTO_BENCH_DUMP set (see bench/workloads.h): 1920 x 1080 pixels drawn
on opaque black. A pixel is "drawn" when it is not opaque black. For each
peer it prints how many pixels only this library drew, how many only the
peer drew, and how many both drew in different colours (a later shape
covering an earlier one differently), each also as a share of the pixels
this library drew.

Usage: compare.py DUMP_DIR [--markdown]

Whole pictures are handled as big integers (one bit per pixel after
folding), which keeps pure Python fast enough without extra modules.
"""
import os
import sys

WIDTH, HEIGHT = 1920, 1080
N = WIDTH * HEIGHT

BLACK = int.from_bytes(b"\0\0\0\xff" * N, "little")
LOW8 = int.from_bytes(b"\xff\0\0\0" * N, "little")
LOW4 = int.from_bytes(b"\x0f\0\0\0" * N, "little")
LOW2 = int.from_bytes(b"\x03\0\0\0" * N, "little")
LOW1 = int.from_bytes(b"\x01\0\0\0" * N, "little")


def fold(x):
    """One bit (bit 32 i) per pixel i: set when any of its four bytes is."""
    y = (x | (x >> 8) | (x >> 16) | (x >> 24)) & LOW8
    y = (y | (y >> 4)) & LOW4
    y = (y | (y >> 2)) & LOW2
    return (y | (y >> 1)) & LOW1


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != 4 * N:
        raise SystemExit(f"{path}: {len(data)} bytes, expected {4 * N}")
    return int.from_bytes(data, "little")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    markdown = "--markdown" in sys.argv
    if len(args) != 1:
        raise SystemExit(__doc__)
    folder = args[0]
    dumps = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".rgba") and "__" in name:
            workload, impl = name[: -len(".rgba")].split("__", 1)
            dumps.setdefault(workload, {})[impl] = os.path.join(folder, name)

    rows = []
    for workload, impls in dumps.items():
        if "velto" not in impls:
            continue
        ours = load(impls["velto"])
        ours_drawn = fold(ours ^ BLACK)
        count = ours_drawn.bit_count()
        for impl in sorted(impls):
            if impl == "velto":
                continue
            peer = load(impls[impl])
            peer_drawn = fold(peer ^ BLACK)
            only_ours = (ours_drawn & (peer_drawn ^ LOW1)).bit_count()
            only_peer = (peer_drawn & (ours_drawn ^ LOW1)).bit_count()
            recoloured = (fold(ours ^ peer) & ours_drawn & peer_drawn).bit_count()
            rows.append((workload, impl, count, only_ours, only_peer, recoloured))

    def pct(n, d):
        return f"{100.0 * n / d:.2f}%" if d else "-"

    header = ("workload", "peer", "ours drawn", "only ours", "only peer", "other colour")
    if markdown:
        print("| " + " | ".join(header) + " |")
        print("|" + "---|" * len(header))
        for w, p, c, a, b, r in rows:
            print(f"| {w} | {p} | {c} | {a} ({pct(a, c)}) | {b} ({pct(b, c)}) | {r} ({pct(r, c)}) |")
    else:
        print(f"{header[0]:<17}{header[1]:<10}{header[2]:>11}{header[3]:>20}{header[4]:>20}{header[5]:>20}")
        for w, p, c, a, b, r in rows:
            print(f"{w:<17}{p:<10}{c:>11}{f'{a} ({pct(a, c)})':>20}{f'{b} ({pct(b, c)})':>20}"
                  f"{f'{r} ({pct(r, c)})':>20}")


if __name__ == "__main__":
    main()
