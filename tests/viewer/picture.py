#!/usr/bin/env python3
"""Compares what a window shows with a picture, for tests/viewer/run.sh.

  picture.py window WID PNG ZOOM SECONDS
      Takes screenshots of window WID (xwd -id) until its pixels are those of
      PNG with each pixel a ZOOM x ZOOM block (r, g and b; a window has no
      alpha), for up to SECONDS. 0 when they are; 1, with the first differing
      pixel and how many differ, when they never were.
  picture.py same A.png B.png
      0 when the two PNG files hold the same pixels (r, g, b and a), 1 when
      they do not.

Any other failure (a file that cannot be read, a failed xwd) exits with 3.

PNG files are read with Pillow (Debian: python3-pil); the XWD reader below
reads what xwd writes of a TrueColor window.
"""
import struct
import subprocess
import sys
import time

from PIL import Image


def read_png(path):
    """(width, height, rows), each row a list of (r, g, b, a)."""
    with Image.open(path) as image:
        rgba = image.convert("RGBA")
    width, height = rgba.size
    pixels = list(rgba.getdata())
    return width, height, [pixels[y * width:(y + 1) * width] for y in range(height)]


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift, mask


def read_xwd(data):
    """(width, height, rows) of an XWD screenshot, each row a list of (r, g, b)."""
    fields = struct.unpack(">25I", data[:100])
    header_size, _, _, _, width, height, _, byte_order = fields[:8]
    bits_per_pixel, bytes_per_line, visual_class = fields[11], fields[12], fields[13]
    masks = fields[14:17]
    ncolors = fields[19]
    if visual_class not in (4, 5) or bits_per_pixel not in (24, 32):
        raise ValueError(f"XWD visual class {visual_class}, {bits_per_pixel} bits a pixel: not a TrueColor screen")
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    channels = [shift_of(m) for m in masks]
    pos = header_size + 12 * ncolors
    rows = []
    for y in range(height):
        line = data[pos + y * bytes_per_line:pos + y * bytes_per_line + width * step]
        row = []
        for x in range(width):
            v = int.from_bytes(line[x * step:x * step + step], order)
            row.append(tuple(((v >> s) & m) * 255 // m for s, m in channels))
        rows.append(row)
    return width, height, rows


def compare_window(wid, png, zoom):
    """None when the window shows png at zoom, else what differs."""
    width, height, picture = read_png(png)
    shot = subprocess.run(["xwd", "-silent", "-id", wid], capture_output=True)
    if shot.returncode != 0:
        return f"xwd -id {wid} failed: {shot.stderr.decode(errors='replace').strip()}"
    ww, wh, window = read_xwd(shot.stdout)
    if (ww, wh) != (width * zoom, height * zoom):
        return f"the window is {ww} x {wh}, not {width * zoom} x {height * zoom}"
    first, count = None, 0
    for y in range(wh):
        expected_row, row = picture[y // zoom], window[y]
        for x in range(ww):
            if row[x] != expected_row[x // zoom][:3]:
                count += 1
                if first is None:
                    first = f"window pixel ({x}, {y}) is {row[x]}, picture pixel ({x // zoom}, {y // zoom}) " \
                            f"is {expected_row[x // zoom][:3]}"
    return None if count == 0 else f"{count} of {ww * wh} window pixels differ; the first: {first}"


def main(argv):
    if len(argv) == 6 and argv[1] == "window":
        wid, png, zoom, seconds = argv[2], argv[3], int(argv[4]), float(argv[5])
        deadline = time.monotonic() + seconds
        while True:
            why = compare_window(wid, png, zoom)
            if why is None:
                return 0
            if time.monotonic() >= deadline:
                print(why)
                return 1
            time.sleep(0.05)
    if len(argv) == 4 and argv[1] == "same":
        a, b = read_png(argv[2]), read_png(argv[3])
        if a == b:
            return 0
        print(f"{argv[2]} ({a[0]} x {a[1]}) and {argv[3]} ({b[0]} x {b[1]}) hold different pixels")
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, ValueError, struct.error) as e:
        print(f"picture.py: {e}")
        sys.exit(3)
