"""Canvas.pack and pack_size: the kit's bytes against each format's formula worked in Python, areas, strides
taken from the output array, and the refusals."""

import random

import pytest

import veltosdk
from veltosdk import Canvas, Rect


def _gray(r, g, b):
    return (77 * r + 150 * g + 29 * b + 128) >> 8


def _w565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3


# Each format's bytes of one row of (r, g, b, a) pixels, from its formula; the one-bit formats below.
ROW = {
    veltosdk.FORMAT_RGB565: lambda px: b"".join(_w565(r, g, b).to_bytes(2, "little") for r, g, b, a in px),
    veltosdk.FORMAT_RGB565_BE: lambda px: b"".join(_w565(r, g, b).to_bytes(2, "big") for r, g, b, a in px),
    veltosdk.FORMAT_BGR565: lambda px: b"".join(_w565(b, g, r).to_bytes(2, "little") for r, g, b, a in px),
    veltosdk.FORMAT_RGB888: lambda px: bytes(v for r, g, b, a in px for v in (r, g, b)),
    veltosdk.FORMAT_BGR888: lambda px: bytes(v for r, g, b, a in px for v in (b, g, r)),
    veltosdk.FORMAT_XRGB8888: lambda px: bytes(v for r, g, b, a in px for v in (b, g, r, 255)),
    veltosdk.FORMAT_ARGB8888: lambda px: bytes(v for r, g, b, a in px for v in (b, g, r, a)),
    veltosdk.FORMAT_RGB332: lambda px: bytes((r >> 5) << 5 | (g >> 5) << 2 | b >> 6 for r, g, b, a in px),
    veltosdk.FORMAT_GRAY8: lambda px: bytes(_gray(r, g, b) for r, g, b, a in px),
    veltosdk.FORMAT_MONO1: lambda px: bytes(
        sum(0x80 >> k for k, (r, g, b, a) in enumerate(px[i:i + 8]) if _gray(r, g, b) >= 128)
        for i in range(0, len(px), 8)),
}


def _pages(rows):
    """MONO1_PAGES of rows of pixels (a multiple of 8 of them): page rows of one byte a column."""
    return b"".join(bytes(sum(1 << k for k in range(8) if _gray(*rows[p + k][x][:3]) >= 128)
                          for x in range(len(rows[0])))
                    for p in range(0, len(rows), 8))


def _expected(canvas, format, x, y, w, h):
    rows = [[canvas.pixel_get(x + i, y + j) for i in range(w)] for j in range(h)]
    if format == veltosdk.FORMAT_MONO1_PAGES:
        return _pages(rows)
    return b"".join(ROW[format](row) for row in rows)


FORMATS = sorted(ROW) + [veltosdk.FORMAT_MONO1_PAGES]


@pytest.fixture
def picture():
    rng = random.Random(7)
    canvas = Canvas(13, 16)
    for y in range(16):
        for x in range(13):
            canvas.set_pixel(x, y, tuple(rng.randrange(256) for _ in range(4)))
    return canvas


@pytest.mark.parametrize("format", FORMATS)
def test_each_format_is_its_formula_on_the_whole_canvas_and_an_area(picture, format):
    assert picture.pack(format) == _expected(picture, format, 0, 0, 13, 16)
    assert len(picture.pack(format)) == veltosdk.pack_size(format, 13, 16)
    x, y, w, h = (3, 8, 9, 8)
    part = _expected(picture, format, x, y, w, h)
    assert picture.pack(format, (x, y, w, h)) == part
    assert picture.pack(format, area=Rect(x, y, w, h)) == part
    view = picture.view(x, y, w, h)  # a view's rows are its parent's stride apart
    assert view.pack(format) == part


def test_hand_worked_pixels():
    c = Canvas(1, 1)
    c.clear((255, 0, 0))
    assert c.pack(veltosdk.FORMAT_RGB565) == b"\x00\xf8"  # 0xF800
    assert c.pack(veltosdk.FORMAT_RGB565_BE) == b"\xf8\x00"
    assert c.pack(veltosdk.FORMAT_BGR565) == b"\x1f\x00"
    assert c.pack(veltosdk.FORMAT_XRGB8888) == b"\x00\x00\xff\xff"
    assert c.pack(veltosdk.FORMAT_GRAY8) == bytes([77])
    c.clear((128, 128, 128))
    assert c.pack(veltosdk.FORMAT_MONO1) == b"\x80"
    c.clear((127, 127, 127))
    assert c.pack(veltosdk.FORMAT_MONO1) == b"\x00"


def test_into_a_buffer_rows_a_tight_stride_apart(picture):
    out = bytearray(veltosdk.pack_size(veltosdk.FORMAT_RGB888, 13, 16))
    assert picture.pack(veltosdk.FORMAT_RGB888, out=out) is out
    assert bytes(out) == picture.pack(veltosdk.FORMAT_RGB888)


def test_into_a_padded_array_its_row_stride_and_the_padding_kept(picture):
    numpy = pytest.importorskip("numpy")
    # RGB565 words in a 16 x 16 array: rows 32 bytes apart for 26 bytes of pixels.
    words = numpy.full((16, 16), 0xA5A5, dtype=numpy.uint16)
    assert picture.pack(veltosdk.FORMAT_RGB565, out=words) is words
    want = numpy.frombuffer(picture.pack(veltosdk.FORMAT_RGB565), dtype="<u2").reshape(16, 13)
    assert (words[:, :13] == want).all() and (words[:, 13:] == 0xA5A5).all()
    # Two page rows of an 8-row area into a 1 x 20 array, its single row 20 bytes long.
    pages = numpy.zeros((1, 20), dtype=numpy.uint8)
    picture.pack(veltosdk.FORMAT_MONO1_PAGES, (0, 8, 13, 8), out=pages)
    assert bytes(pages[0, :13]) == picture.pack(veltosdk.FORMAT_MONO1_PAGES, (0, 8, 13, 8))


def test_pack_size():
    assert veltosdk.pack_size(veltosdk.FORMAT_RGB565, 480, 272) == 261120
    assert veltosdk.pack_size(veltosdk.FORMAT_MONO1, 9, 2) == 4
    assert veltosdk.pack_size(veltosdk.FORMAT_MONO1_PAGES, 128, 60) == 1024
    assert veltosdk.pack_size(0, 4, 4) == veltosdk.pack_size(veltosdk.FORMAT_GRAY8, 0, 4) == 0


# (call on a 10 x 16 canvas, exception, the start of its message)
REFUSALS = [
    (lambda c: c.pack(0), ValueError, "velto_canvas_pack: format 0 is not a display format"),
    (lambda c: c.pack(veltosdk.FORMAT_GRAY8, (8, 0, 3, 1)), ValueError,
     "velto_canvas_pack: the area 3 x 1 at (8, 0) leaves the 10 x 16 canvas"),
    (lambda c: c.pack(veltosdk.FORMAT_GRAY8, Rect(0, 0, 0, 1)), ValueError, "velto_canvas_pack: the area 0 x 1 is"),
    (lambda c: c.pack(veltosdk.FORMAT_MONO1_PAGES, (0, 4, 10, 8)), ValueError,
     "velto_canvas_pack: a MONO1_PAGES area is whole pages"),
    (lambda c: c.pack(veltosdk.FORMAT_GRAY8, (0, 0, 1)), ValueError, "Canvas.pack: area needs four values"),
    (lambda c: c.pack(veltosdk.FORMAT_GRAY8, "0001"), TypeError, "Canvas.pack: area must be a Rect"),
    (lambda c: c.pack(veltosdk.FORMAT_GRAY8, (0, 0, 1.5, 1)), TypeError, "Canvas.pack: area[2] must be an integer"),
    (lambda c: c.pack(1.0), TypeError, "Canvas.pack: format must be an integer"),
    (lambda c: c.pack(veltosdk.FORMAT_GRAY8, out=bytearray(159)), ValueError,
     "Canvas.pack: out holds 159 bytes, 160 needed"),
    (lambda c: c.pack(veltosdk.FORMAT_GRAY8, out=bytes(160)), ValueError, "Canvas.pack: out must be writable"),
    (lambda c: c.pack(veltosdk.FORMAT_GRAY8, out=memoryview(bytearray(400))[::2]), ValueError,
     "Canvas.pack: out must be C-contiguous"),
    (lambda c: c.pack(veltosdk.FORMAT_GRAY8, out=[0] * 160), TypeError, "Canvas.pack: out must be a writable buffer"),
]


@pytest.mark.parametrize("call, error, message", REFUSALS, ids=[m for _, _, m in REFUSALS])
def test_refusals_name_the_fault_and_write_nothing(call, error, message):
    c = Canvas(10, 16)
    with pytest.raises(error) as caught:
        call(c)
    assert str(caught.value).startswith(message)


def test_a_refused_stride_writes_nothing():
    numpy = pytest.importorskip("numpy")
    out = numpy.full((17, 19), 0xA5, dtype=numpy.uint8)  # rows of 19 bytes for 20 bytes of RGB565
    with pytest.raises(ValueError, match="the stride 19 is below the 20 bytes of a row"):
        Canvas(10, 16).pack(veltosdk.FORMAT_RGB565, out=out)
    assert (out == 0xA5).all()
