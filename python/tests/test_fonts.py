import gc
import os

import pytest

from conftest import HAVE_FONTS, needs_fonts
from veltosdk import Canvas, Font, VeltoError

FIXED = "/usr/share/fonts/X11/misc/6x13.pcf.gz"


def test_the_builtin_font_draws_as_the_canvas_text():
    builtin = Font.builtin()
    assert builtin.metrics == {"ascent": 7, "descent": 1, "line_height": 8, "max_advance": 6, "glyph_count": 95}
    assert builtin.width("hello") == 30 and builtin.width("hello", 3) == 90
    a, b = Canvas(80, 30), Canvas(80, 30)
    assert builtin.draw(a, "Hi ~!", 2, 3, (9, 8, 7), scale=2) == builtin.width("Hi ~!", 2)
    b.text_scaled("Hi ~!", 2, 3, 2, (9, 8, 7))
    assert a.hash() == b.hash()
    assert builtin.has_glyph("A") and not builtin.has_glyph("é") and not builtin.has_glyph(2 ** 40)


@needs_fonts
@pytest.mark.skipif(not os.path.exists(FIXED), reason="xfonts-base is not installed")
def test_a_fallback_lives_as_long_as_the_font_that_uses_it():
    fixed = Font.load(FIXED)
    assert fixed.metrics["line_height"] == 13 and "13" in fixed.info
    fallback = Font.load(FIXED)
    plain = Font.builtin()
    fixed.set_fallback(fallback)
    with pytest.raises(VeltoError):
        fallback.set_fallback(fixed)  # a cycle
    fallback.close()  # closed for Python; fixed still draws through it
    del fallback
    gc.collect()
    canvas = Canvas(120, 20)
    assert fixed.draw(canvas, "Zoë Ωμέγα \u4e00", 0, 0, (255, 255, 255)) == fixed.width("Zoë Ωμέγα \u4e00")
    fixed.set_fallback(None)
    fixed.set_fallback(plain)


def test_bad_fonts_and_closed_fonts_raise():
    with pytest.raises(VeltoError):
        Font.load("/nonexistent/font.bdf")
    with pytest.raises(VeltoError):
        Font.load_memory(b"STARTFONT nonsense")
    with pytest.raises(TypeError, match="Font.load_memory: data"):
        Font.load_memory(12)
    with pytest.raises(ValueError, match="NUL"):
        Font.load("a\x00b")
    with pytest.raises(TypeError):
        Font(0x10, "x")
    font = Font.builtin()
    font.close()
    with pytest.raises(ValueError, match="closed"):
        font.width("x")
    with pytest.raises(TypeError, match="Font.draw: canvas"):
        Font.builtin().draw(Font.builtin(), "x", 0, 0, (1, 2, 3))


def test_text_in_a_box_wraps_and_measures():
    builtin = Font.builtin()
    assert builtin.measure_box("one two three", 30) == (3, 24)
    canvas = Canvas(40, 40)
    canvas.clear((0, 0, 0))
    assert builtin.draw_box(canvas, "one two three four", 2, 2, 30, 17, (255, 255, 255), align="center",
                            ellipsis=True) == 2
    assert canvas.pixel_get(39, 39) == (0, 0, 0, 255)  # nothing outside the box
    with pytest.raises(ValueError, match="align"):
        builtin.draw_box(canvas, "x", 0, 0, 9, 9, (1, 2, 3), align="middle")


def test_a_widget_holds_the_font_it_draws_in():
    from veltosdk import Theme, Widget
    canvas, theme = Canvas(60, 30), Theme.dark()
    label = Widget.label(canvas, theme, "ab", 2, 3)
    label.set_font(Font.builtin())
    assert label.bounds == (2, 3, 11, 7)
    if HAVE_FONTS and os.path.exists(FIXED):
        font = Font.load(FIXED)
        width = font.width("ab")
        label.set_font(font)
        del font
        gc.collect()  # the label keeps it
        assert label.bounds == (2, 3, width, 13)
        label.draw()
    label.set_font(None)
    assert label.bounds == (2, 3, 11, 7)
    with pytest.raises(TypeError):
        label.set_font("6x13")


BDF = """STARTFONT 2.1
FONT -velto-pyfind-medium-r-normal--8-80-75-75-c-40-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 3 3 0 0
STARTPROPERTIES 5
FAMILY_NAME "Pyfind"
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
FONT_ASCENT 3
FONT_DESCENT 1
ENDPROPERTIES
CHARS 1
STARTCHAR A
ENCODING 65
SWIDTH 500 0
DWIDTH 4 0
BBX 3 3 0 0
BITMAP
A0
40
A0
ENDCHAR
ENDFONT
"""


def test_find_loads_the_font_fontconfig_matches(tmp_path, monkeypatch):
    # fontconfig of the test's own: one folder holding one font, and a cache beside it.
    (tmp_path / "fonts").mkdir()
    (tmp_path / "fonts" / "pyfind.bdf").write_text(BDF)
    conf = tmp_path / "fonts.conf"
    conf.write_text('<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n'
                    % (tmp_path / "fonts", tmp_path / "cache"))
    monkeypatch.setenv("FONTCONFIG_FILE", str(conf))
    try:
        found = Font.find("Pyfind:pixelsize=8")
    except VeltoError as error:
        if "without fontconfig" in str(error):
            pytest.skip("the kit was built without fontconfig")
        raise
    loaded = Font.load(str(tmp_path / "fonts" / "pyfind.bdf"))
    assert found.info == loaded.info and found.metrics == loaded.metrics
    a, b = Canvas(20, 8), Canvas(20, 8)
    found.draw(a, "AAA", 1, 1, (255, 255, 255))
    loaded.draw(b, "AAA", 1, 1, (255, 255, 255))
    assert a.hash() == b.hash()
    with pytest.raises(VeltoError, match="cannot parse"):
        Font.find("Pyfind:weight=heavyish")
    with pytest.raises(TypeError):
        Font.find(13)
