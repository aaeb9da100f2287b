import gc
import weakref

import pytest

from veltosdk import Canvas, Color

from conftest import needs_png

numpy = pytest.importorskip("numpy")


def test_array_is_a_view_both_ways():
    c = Canvas(6, 4)
    a = c.array
    assert a.shape == (4, 6, 4) and a.dtype == numpy.uint8 and a.strides == (24, 4, 1)
    a[2, 3] = (10, 20, 30, 40)  # written in Python, read by C
    assert c.pixel_get(3, 2) == (10, 20, 30, 40)
    c.fill_rect(0, 0, 2, 1, (200, 100, 50))  # drawn in C, seen in the array
    assert a[0, :2].tolist() == [[200, 100, 50, 255]] * 2 and a[0, 2].tolist() == [0, 0, 0, 255]


def test_a_views_array_honours_the_parents_stride():
    parent = Canvas(8, 5)
    view = parent.view(3, 1, 4, 3)
    a = view.array
    assert a.shape == (3, 4, 4) and a.strides == (32, 4, 1)
    a[:, :] = (1, 2, 3, 4)
    assert [(x, y) for y in range(5) for x in range(8) if parent.pixel_get(x, y) == (1, 2, 3, 4)] == \
        [(x, y) for y in range(1, 4) for x in range(3, 7)]
    view.clear((9, 9, 9, 9))
    assert (parent.array[1:4, 3:7] == 9).all() and parent.array[0, 0].tolist() == [0, 0, 0, 255]


def test_the_array_keeps_the_canvas_alive():
    c = Canvas(3, 3)
    ref = weakref.ref(c)
    a = c.array
    del c
    gc.collect()
    assert ref() is not None
    a[1, 1] = 7
    assert ref().pixel_get(1, 1) == (7, 7, 7, 7)


@needs_png
def test_pillow_round_trip(tmp_path):
    Image = pytest.importorskip("PIL.Image")
    c = Canvas(5, 3)
    c.clear((0, 0, 0, 0))
    c.fill_rect(1, 1, 3, 1, (255, 128, 0, 200))
    c.save_png(tmp_path / "a.png")
    with Image.open(tmp_path / "a.png") as image:  # Pillow reads the kit's PNG
        assert image.mode == "RGBA" and image.size == (5, 3)
        assert image.getpixel((2, 1)) == (255, 128, 0, 200) and image.getpixel((0, 0)) == (0, 0, 0, 0)
        back = Canvas.from_pil(image)
    assert back.compare(c) == 0
    image = c.to_pil()
    image.save(tmp_path / "b.png")  # the kit reads Pillow's PNG
    assert Canvas.load(tmp_path / "b.png").compare(c) == 0
    rgb = Canvas.from_pil(Image.new("RGB", (2, 2), (1, 2, 3)))
    assert rgb.pixel_get(1, 1) == Color(1, 2, 3, 255)
    view = c.view(1, 1, 3, 1)
    assert view.to_pil().tobytes() == bytes([255, 128, 0, 200]) * 3


def test_an_array_outlives_close():
    c = Canvas(2, 2)
    a = c.array
    c.close()
    a[0, 0] = 5
    assert int(a.sum()) == 4 * 5 + 3 * 255
