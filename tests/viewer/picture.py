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

Standard library only: the XWD and PNG readers below read what xwd and the
kit write (a TrueColor image; 8-bit RGB or RGBA PNG, not interlaced).
"""
import struct
import subprocess
import sys
import time
import zlib


def read_png(path):
    """(width, height, rows), each row a list of (r, g, b, a)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}: not read here")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rows.append([tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
                     for x in range(width)])
    return width, height, rows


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
    except (OSError, ValueError, zlib.error, struct.error) as e:
        print(f"picture.py: {e}")
        sys.exit(3)
