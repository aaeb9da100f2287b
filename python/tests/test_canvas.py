import gc
import random
import weakref

import pytest

import veltosdk
from veltosdk import Canvas, Color, VeltoError

from conftest import HAVE_PNG, needs_png

RED = Color(255, 0, 0)
BLUE = "#0000ff"


def test_colours_from_tuples_strings_and_bytes():
    assert veltosdk.color("#102030") == (16, 32, 48, 255)
    assert veltosdk.color("#10203040") == (16, 32, 48, 64)
    assert veltosdk.color((1, 2, 3)) == Color(1, 2, 3, 255)
    assert Color("#ff0000") is not None and Color("#ff0000").r == 255
    assert Color(1, 2, 3, 4).hex() == "#01020304"
    for bad in ("#12345", "#gg0000", (1, 2), (256, 0, 0)):
        with pytest.raises(ValueError):
            veltosdk.color(bad)


def test_library_calls():
    assert veltosdk.version() == "0.1.0"
    assert veltosdk.init() == 0
    veltosdk.shutdown()
    assert veltosdk.text_width("ab") == 11 and veltosdk.text_width("ab", 3) == 33 and Canvas.text_width("") == 0
    names = veltosdk.icon_names()
    assert len(names) == 68 and veltosdk.icon_exists(names[0]) and not veltosdk.icon_exists("no such icon")


def test_create_pixels_and_sizes():
    with Canvas(7, 3) as c:
        assert (c.width, c.height, c.stride, c.size) == (7, 3, 7, 7 and (7, 3))
        assert c.pixel_get(0, 0) == (0, 0, 0, 255)
        c.set_pixel(2, 1, RED)
        assert c.pixel(2, 1) == RED and c.get_pixel(99, 0) == (0, 0, 0, 0)
        c.clear((1, 2, 3, 4))
        assert c.tobytes() == bytes([1, 2, 3, 4]) * 21
    assert repr(c) == "<veltosdk.Canvas closed>"
    with pytest.raises(ValueError):
        c.width


def test_failures_raise_with_the_kits_reason(tmp_path):
    with pytest.raises(VeltoError, match="velto_canvas_create"):
        Canvas(0, 5)
    missing = tmp_path / "none.png"
    with pytest.raises(VeltoError, match="cannot open '.*none.png'"):
        Canvas.load(missing)
    with pytest.raises(VeltoError, match="not a BMP or PNG"):
        Canvas.load_memory(b"hello")
    if HAVE_PNG:  # without PNG files every PNG save fails for that reason alone
        with pytest.raises(VeltoError) as caught:
            Canvas(2, 2).save_png(tmp_path / "no folder" / "x.png")
        assert str(caught.value) == veltosdk.last_error() and "x.png" in str(caught.value)
    with pytest.raises(VeltoError, match="different sizes"):
        Canvas(2, 2).compare(Canvas(3, 2))


def test_every_shape_matches_the_same_calls_on_a_copy():
    # Each method draws what its C function draws: compare with pixels set through a plain reference.
    c = Canvas(40, 30)
    c.fill_rect(2, 3, 4, 2, RED)
    assert [(x, y) for y in range(30) for x in range(40) if c.pixel_get(x, y) == RED] == \
        [(x, y) for y in (3, 4) for x in range(2, 6)]
    c.clear((0, 0, 0))
    c.rect(1, 1, 3, 3, RED)
    assert c.pixel_get(1, 1) == RED and c.pixel_get(2, 2) == (0, 0, 0, 255) and c.pixel_get(3, 3) == RED
    c.clear((0, 0, 0))
    c.line(0, 0, 5, 0, RED)
    assert [x for x in range(40) if c.pixel_get(x, 0) == RED] == list(range(6))
    c.clear((0, 0, 0))
    c.thick_line(10, 10, 10, 10, 3, RED)
    assert sum(c.pixel_get(x, y) == RED for y in range(30) for x in range(40)) == 9
    c.clear((0, 0, 0))
    c.fill_circle(20, 15, 2, RED)
    assert c.pixel_get(20, 15) == RED and c.pixel_get(22, 15) == RED and c.pixel_get(22, 17) != RED
    c.circle(20, 15, 5, BLUE)
    assert c.pixel_get(25, 15) == veltosdk.color(BLUE)
    c.fill_triangle(0, 29, 4, 29, 0, 25, BLUE)
    assert c.pixel_get(1, 28) == veltosdk.color(BLUE)
    c.clear((0, 0, 0))
    c.fill_rounded_rect(0, 0, 10, 10, 3, RED)
    assert c.pixel_get(0, 0) != RED and c.pixel_get(5, 5) == RED and c.pixel_get(0, 5) == RED


def test_text_icons_and_bitmaps(resources):
    c = Canvas(60, 40)
    c.text("Hi", 1, 1, RED)
    drawn = {(x, y) for y in range(40) for x in range(60) if c.pixel_get(x, y) == RED}
    assert drawn and all(1 <= x < 12 and 1 <= y < 8 for x, y in drawn)
    c.clear((0, 0, 0))
    c.text_scaled("Hi", 0, 0, 2, RED)
    assert {(x, y) for y in range(40) for x in range(60) if c.pixel_get(x, y) == RED} == \
        {(x + dx, y + dy) for x, y in {(x - 1, y - 1) for x, y in drawn} for x, y in [(2 * x, 2 * y)]
         for dx in (0, 1) for dy in (0, 1)}
    c.clear((0, 0, 0))
    c.draw_icon("heart", 0, 0, 32, RED)
    one = c.hash()
    c.clear((0, 0, 0))
    c.draw_icon_ex("heart", 0, 0, 32, RED, RED, (0, 0, 0))
    assert c.hash() == one and c.hash() != Canvas(60, 40).hash()
    with pytest.raises(VeltoError):
        c.draw_icon("heart", 0, 0, 0, RED)
    picture = Canvas(3, 2)
    picture.clear((9, 8, 7))
    picture.save_bmp_rgba(resources / "Icons" / "p.bmp")
    c.bitmap("p.bmp", 50, 30)
    assert c.pixel_get(52, 31) == (9, 8, 7, 255) and c.pixel_get(53, 31) != (9, 8, 7, 255)
    with pytest.raises(VeltoError, match="missing.bmp"):
        c.bitmap("missing.bmp", 0, 0)


def test_views_copies_blits_and_compare():
    parent = Canvas(10, 10)
    view = parent.view(2, 3, 4, 4)
    assert (view.width, view.height, view.stride) == (4, 4, 10)
    view.fill_rect(0, 0, 1, 1, RED)
    assert parent.pixel_get(2, 3) == RED
    ref = weakref.ref(parent)
    del parent
    gc.collect()
    assert ref() is not None  # the view keeps its parent
    copy = view.copy()
    assert copy.stride == 4 and copy.compare(view) == 0 and copy.hash() == view.hash()
    with pytest.raises(VeltoError):
        Canvas(1, 1).view(5, 5, 1, 1)
    src = Canvas(2, 2)
    src.clear((0, 0, 0, 0))
    src.set_pixel(1, 1, BLUE)
    dst = Canvas(4, 4)
    dst.blit_keyed(src, 1, 1)
    assert dst.pixel_get(1, 1) == (0, 0, 0, 255) and dst.pixel_get(2, 2) == veltosdk.color(BLUE)
    dst.blit(src, 1, 1)
    assert dst.pixel_get(1, 1) == (0, 0, 0, 0)
    a, b = Canvas(3, 3), Canvas(3, 3)
    a.clear((40, 80, 120))
    b.clear((40, 80, 120))
    b.set_pixel(1, 1, RED)
    diff = Canvas(3, 3)
    assert a.compare(b, diff) == 1
    assert diff.pixel_get(1, 1) == (255, 0, 0, 255) and diff.pixel_get(0, 0) == (10, 20, 30, 255)


def test_compare_ex_facts_masks_and_picture():
    a, b = Canvas(8, 6), Canvas(8, 6)
    a.clear((40, 40, 40))
    b.clear((40, 40, 40))
    a.fill_rect(1, 1, 2, 2, (250, 250, 250))  # a light square that moved from (1, 1) in a to (4, 2) in b
    b.fill_rect(4, 2, 2, 2, (250, 250, 250))
    diff = Canvas(8, 6)
    result = a.compare_ex(b, diff=diff)
    assert result == (8, veltosdk.Rect(1, 1, 5, 3), 210)
    assert isinstance(result.box, veltosdk.Rect) and result.pixels == a.compare(b)
    assert diff.pixel_get(1, 1) == (0xff, 0x3b, 0x30, 255) and diff.pixel_get(4, 2) == (0x0a, 0x84, 0xff, 255)
    assert diff.pixel_get(0, 0) == (42, 42, 42, 255)
    masked = a.compare_ex(b, [veltosdk.Rect(1, 1, 2, 2), (-2 ** 31, 0, 2 ** 31 - 1, 1)], diff)
    assert masked == (4, veltosdk.Rect(4, 2, 2, 2), 210)
    assert diff.pixel_get(2, 2) == (128, 128, 128, 255) and diff.pixel_get(1, 1) == (94, 94, 94, 255)
    assert a.compare_ex(b, [(0, 0, 2 ** 31 - 1, 2 ** 31 - 1)]) == (0, veltosdk.Rect(0, 0, 0, 0), 0)
    with pytest.raises(VeltoError, match="different sizes"):
        a.compare_ex(Canvas(3, 3))


def test_wrap_draws_into_python_memory():
    buffer = bytearray(4 * 5 * 2)  # 2 rows of stride 5, 3 pixels wide
    c = Canvas.wrap(buffer, 3, 2, 5)
    c.clear((1, 1, 1, 1))
    assert buffer == (bytes([1] * 12) + bytes(8)) * 2
    with pytest.raises(ValueError):
        Canvas.wrap(bytearray(10), 3, 2)


@needs_png
def test_files_and_encoders_round_trip(tmp_path):
    rng = random.Random(7)
    c = Canvas(9, 5)
    for y in range(5):
        for x in range(9):
            c.set_pixel(x, y, tuple(rng.randrange(256) for _ in range(4)))
    for save, encode, alpha in ((c.save_png, c.encode_png, True),
                                (c.save_bmp_rgba, lambda: c.encode_bmp(True), True),
                                (c.save_bmp, c.encode_bmp, False)):
        path = tmp_path / "picture"
        save(path)
        data = encode()
        assert path.read_bytes() == data
        back = Canvas.load_memory(data)
        if alpha:
            assert back.compare(c) == 0
        else:
            assert all(back.pixel_get(x, y)[:3] == c.pixel_get(x, y)[:3] for y in range(5) for x in range(9))
        assert Canvas.load(path).hash() == back.hash()
