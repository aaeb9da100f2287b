import gc
import json
import pathlib
import pydoc
import re
import weakref

import pytest

import veltosdk
from veltosdk import Canvas, Theme, VeltoError, Widget
from veltosdk._lib import THEME_FIELDS


def test_theme_palettes_attributes_and_files(tmp_path, resources):
    dark, light = Theme.dark(), Theme.light()
    assert dark != light and Theme() == dark
    dark.accent = "#010203"
    assert dark.accent == (1, 2, 3, 255)
    with pytest.raises(AttributeError):
        dark.colour = (1, 2, 3)
    text = dark.format()
    assert len(text) == 264 and Theme.parse(text) == dark
    assert Theme.parse("{\"accent\": \"#ff0000\"}").accent == (255, 0, 0, 255)
    dark.save_file(tmp_path / "t.theme")
    assert (tmp_path / "t.theme").read_text() == text
    assert Theme.load_file(tmp_path / "t.theme") == dark
    light.save("mine.theme")
    assert (resources / "UI" / "mine.theme").read_text() == light.format()
    assert Theme.load("mine.theme") == light
    copy = light.copy()
    copy.error = (0, 0, 0)
    assert light.error != copy.error
    with pytest.raises(VeltoError, match="missing.theme"):
        Theme.load_file(tmp_path / "missing.theme")
    # each attribute is its own field of the C record, as the C formatter names it
    for i, field in enumerate(THEME_FIELDS):
        setattr(copy, field, (i, 16 * i, 255 - i))
    lines = [line.replace(" ", "") for line in copy.format().splitlines()]
    for i, field in enumerate(THEME_FIELDS):
        assert '"%s":"#%02x%02x%02x"' % (field, i, 16 * i, 255 - i) in "".join(lines)


# The arguments of every kind, by parameter name as the library's table of kinds names them; an image's
# name is a picture, an icon's a built-in icon.
BY_NAME = {
    "title": "T", "text": "t", "items": "a|b", "initials": "AL", "name": "heart", "icon": "file",
    "x": 1, "y": 1, "w": 40, "h": 10, "size": 16, "on": True, "checked": False, "open": False,
    "selected": 1, "value": 0.5, "amount": 3, "count": 5,
}


def kind_args(kind):
    names = [name for name, _ in veltosdk._lib.WIDGET_PARAMS[kind][1]]
    args = {name: BY_NAME[name] for name in names}
    if kind == "image":
        args["name"] = "none.bmp"
    return args


@pytest.mark.parametrize("kind", veltosdk.WIDGET_KINDS)
def test_every_widget_kind_draws_inside_its_bounds(kind):
    canvas, theme = Canvas(64, 48), Theme()
    canvas.clear((0, 0, 0, 0))
    widget = getattr(Widget, kind)(canvas, theme, **kind_args(kind))
    assert widget.kind == kind
    widget.set_hover(True)
    widget.set_active(True)
    widget.set_value(0.5)
    if kind == "bars":
        widget.set_data([0.2, 1.0, 0.5])
    widget.draw()
    x, y, w, h = widget.bounds
    painted = [(px, py) for py in range(48) for px in range(64) if canvas.pixel_get(px, py) != (0, 0, 0, 0)]
    assert all(x <= px < x + w and y <= py < y + h for px, py in painted)
    assert bool(painted) == (kind != "image")  # no picture: nothing to paint
    if w and h:
        assert widget.hit(x, y) and not widget.hit(x + w, y)


def test_widget_text_amount_failures_and_lifetimes():
    canvas, theme = Canvas(60, 20), Theme()
    label = Widget.label(canvas, theme, "ab", 0, 0)
    assert label.bounds == (0, 0, 11, 7)
    label.set_text("abcd")
    assert label.bounds == (0, 0, 23, 7)
    with pytest.raises(VeltoError):
        Widget.panel(canvas, theme, 0, 0, 5, 5).set_text("x")
    badge = Widget.badge(canvas, theme, 0, 0, 5)
    badge.set_amount(123)
    assert badge.bounds[2] > 14
    with pytest.raises(TypeError):
        Widget.button(canvas, theme, "too few")
    with pytest.raises(VeltoError, match=r"velto_widget_create\(button\): canvas is NULL"):
        Widget.button(None, theme, "B", 0, 0, 5, 5)
    # the record points to canvas and theme: the widget keeps both
    refs = weakref.ref(canvas), weakref.ref(theme)
    del canvas, theme
    gc.collect()
    assert all(r() is not None for r in refs)
    label.draw()
    before = refs[0]().hash()
    refs[1]().text = (255, 0, 0)  # a theme change shows in the next paint
    label.draw()
    assert refs[0]().hash() != before
    label.close()
    label.close()


def test_closing_a_canvas_in_use_frees_it_after_its_users():
    canvas = Canvas(20, 20)
    view = canvas.view(5, 5, 10, 10)
    widget = Widget.button(canvas, Theme(), "B", 0, 0, 10, 8)
    canvas.close()  # the view and the widget still draw into its pixels
    with pytest.raises(ValueError, match="closed"):
        canvas.width
    widget.draw()
    view.fill_rect(0, 0, 2, 2, (1, 2, 3))
    assert view.pixel_get(1, 1) == (1, 2, 3, 255)
    ref = weakref.ref(canvas)
    del canvas, widget, view
    gc.collect()
    assert ref() is None


def test_factories_take_the_tables_parameters_by_position_or_name():
    assert len(veltosdk.WIDGET_KINDS) == 28 and veltosdk.WIDGET_KINDS[3] == "button"
    doc = pydoc.render_doc(Widget.button, renderer=pydoc.plaintext)
    assert "button(canvas, theme, text, x, y, w, h)" in doc and "h: int" in doc
    canvas, theme = Canvas(64, 24), Theme()
    by_position = Widget.list_item(canvas, theme, "x", "file", 1, 1, 40, 10, True)
    by_name = Widget.list_item(canvas, theme, selected=1, h=10, w=40, y=1, x=1, icon="file", text="x")
    for widget in (by_position, by_name):
        canvas.clear((0, 0, 0, 255))
        widget.draw()
        assert widget.bounds == by_position.bounds
    picture = canvas.hash()
    canvas.clear((0, 0, 0, 255))
    by_position.draw()
    assert canvas.hash() == picture
    # each fault names the parameter
    for call, message in [
        (lambda: Widget.button(canvas, theme, "B", 1, 1, "20", 10), "Widget.button: w must be an integer"),
        (lambda: Widget.slider(canvas, theme, 1, 1, 30, "half"), "Widget.slider: value must be a number"),
        (lambda: Widget.label(canvas, theme, 7, 1, 1), "Widget.label: text must be a text or None"),
        (lambda: Widget.button(canvas, theme, "B", 1, 1, 20), "Widget.button is missing h"),
        (lambda: Widget.button(canvas, theme, "B", 1, 1, 20, 10, colour=3), "Widget.button has no parameter 'colour'"),
        (lambda: Widget.button(canvas, theme, "B", 1, 1, 20, 10, x=3), "Widget.button got parameter 'x' twice"),
    ]:
        with pytest.raises(TypeError, match=re.escape(message)):
            call()
    with pytest.raises(ValueError, match="Widget.badge: count is outside the C int range"):
        Widget.badge(canvas, theme, 0, 0, 2 ** 32 + 3)
    with pytest.raises(ValueError, match="Widget.label: text holds a NUL character"):
        Widget.label(canvas, theme, "a\x00b", 0, 0)


def test_the_scene_schema_describes_each_kind_as_the_table_does():
    schema = json.loads((pathlib.Path(__file__).resolve().parents[2] / "docs" / "scene.schema.json").read_text())
    defs = schema["$defs"]
    assert sorted(k[len("widget_"):] for k in defs if k.startswith("widget_")) == sorted(veltosdk.WIDGET_KINDS)
    state = {"widget", "id", "hover", "active", "value", "amount", "data", "font"}
    for kind, (_, params) in veltosdk._lib.WIDGET_PARAMS.items():
        keys = set(defs["widget_" + kind]["properties"])
        assert {name for name, _ in params} <= keys, kind
        assert keys - {name for name, _ in params} <= state, kind
