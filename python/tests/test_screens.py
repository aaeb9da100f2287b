import gc
import weakref

import pytest

import veltosdk
from veltosdk import Canvas, Event, Font, Rect, Scene, Screen, Theme, VeltoError, Widget

from conftest import needs_scenes


def settings(canvas, theme):
    """A screen of a button, a toggle, a slider and a text field, with their Widgets."""
    screen = Screen(canvas, theme)
    widgets = [Widget.button(canvas, theme, "OK", 4, 4, 40, 14), Widget.toggle(canvas, theme, 60, 4, 24, 12, False),
               Widget.slider(canvas, theme, 4, 30, 80, 0.25), Widget.textbox(canvas, theme, "ab", 4, 46, 80, 14)]
    for widget, id in zip(widgets, ("ok", None, "volume", "name")):
        screen.add(widget, id)
    return screen, widgets


def changed_pixels(before, after):
    """The (x, y) whose pixel differs."""
    a, b = before.tobytes(), after.tobytes()
    w = before.width
    return {((i // 4) % w, (i // 4) // w) for i in range(0, len(a), 4) if a[i:i + 4] != b[i:i + 4]}


def test_input_gives_named_events_and_the_focus():
    canvas, theme = Canvas(120, 80), Theme()
    screen, _ = settings(canvas, theme)
    assert (screen.find("volume"), screen.find("none"), screen.widget_count) == (2, None, 4)
    assert screen.pointer(10, 8, down=True) == 1
    assert screen.pointer(10, 8) == 1
    assert list(screen.events()) == [Event("focus", 0, 0.0, -1), Event("click", 0, 0.0, -1)]
    assert screen.poll() is None
    assert screen.focus == 0
    screen.key("tab")
    screen.key(veltosdk.KEY_TAB)  # a name and a number are the same key
    assert screen.focus == 2
    assert [(e.kind, e.widget, e.index) for e in screen.events()] == [("focus", 1, 0), ("focus", 2, 1)]
    screen.key("end")
    assert list(screen.events()) == [Event("change", 2, 1.0, -1)]
    screen.focus = 3
    screen.text("c\u00e9")
    events = list(screen.events())
    assert [e.kind for e in events] == ["focus", "change"] and events[-1].widget == 3
    screen.set_focus(None)
    assert screen.focus is None
    with pytest.raises(VeltoError, match="cannot take the focus"):
        screen.set_focus(7)
    with pytest.raises(ValueError, match="unknown key 'tabb'"):
        screen.key("tabb")
    with pytest.raises(VeltoError, match="is no key"):
        screen.key(99)


def test_render_gives_rects_that_hold_every_changed_pixel():
    canvas, theme = Canvas(120, 80), Theme()
    screen, _ = settings(canvas, theme)
    assert screen.render() == [Rect(0, 0, 120, 80)]  # the first render paints everything
    assert screen.render() == []
    steps = [lambda: screen.pointer(10, 8), lambda: screen.pointer(70, 10),
             lambda: screen.pointer(20, 34, True), lambda: screen.pointer(60, 34, True), lambda: screen.key("tab"),
             lambda: screen.widget(3).set_text("replaced")]
    for step in steps:
        before = canvas.copy()
        step()
        rects = screen.render(max=2)
        assert 1 <= len(rects) <= 2 and all(isinstance(r, Rect) for r in rects)
        inside = {(x, y) for r in rects for x in range(r.x, r.x + r.w) for y in range(r.y, r.y + r.h)}
        assert changed_pixels(before, canvas) <= inside
    screen.invalidate((5, 6, 7, 8))
    assert screen.render() == [Rect(5, 6, 7, 8)]
    screen.invalidate(Rect(-10, -10, 20, 20))  # cut to the canvas
    assert screen.render() == [Rect(0, 0, 10, 10)]
    screen.invalidate()
    assert screen.render(max=10 ** 6) == [Rect(0, 0, 120, 80)]
    with pytest.raises(VeltoError, match="max is below 1"):
        screen.render(max=0)


def test_an_added_widget_is_the_screens():
    canvas, theme = Canvas(120, 80), Theme()
    screen, widgets = settings(canvas, theme)
    slider = widgets[2]
    assert slider.screen is screen and screen.widget(2) is slider
    font = Font.builtin()
    slider.set_font(font)
    held = weakref.ref(font)
    del widgets, slider, font
    gc.collect()
    again = screen.widget(2)  # a new Widget of the same record, not freed when the first went
    assert again.kind == "slider" and again.screen is screen and again.hit(40, 34)
    assert held() is not None  # the record still points to the font
    again.set_value(0.75)
    screen.render()
    again.close()  # ends this Widget's use only: the screen still paints the record
    assert screen.widget(2).hit(40, 34) and screen.render() == []
    with pytest.raises(IndexError, match="screen widget 4 out of range"):
        screen.widget(4)

    # refused: the widget stays the caller's
    other = Widget.button(Canvas(120, 80), theme, "X", 0, 0, 10, 10)
    with pytest.raises(VeltoError, match="another canvas"):
        screen.add(other)
    assert other.screen is None
    other.draw()
    with pytest.raises(ValueError, match="a screen's already"):
        screen.add(screen.widget(2))
    with pytest.raises(ValueError, match="a screen's already"):
        Screen(canvas, theme).add(screen.widget(2))

    # closing the screen frees its records: their Widgets are closed with it
    kept = screen.widget(3)
    screen.close()
    with pytest.raises(ValueError, match="the widget is closed"):
        kept.draw()
    with pytest.raises(ValueError, match="the screen is closed"):
        screen.render()


def test_a_script_as_a_list_is_the_script_as_json():
    steps = [{"pointer": [10, 8], "down": True}, {"pointer": [10, 8], "down": False}, {"key": "tab"},
             {"key": "tab"}, {"key": "tab"}, {"text": "\u00e9"}]
    results = []
    for script in (steps, veltosdk.json.dumps(steps)):
        canvas = Canvas(120, 80)
        screen, _ = settings(canvas, Theme())
        try:
            queued = screen.play(script)
        except VeltoError as error:  # a kit without scenes reads no script
            assert "without scene support" in str(error)
            return
        screen.render()
        results.append((queued, list(screen.events()), canvas.tobytes()))
    assert results[0] == results[1] and results[0][0] == 6
    with pytest.raises(VeltoError, match=r'\[1\]\.key: unknown key "tabb"'):
        screen.play([{"key": "tab"}, {"key": "tabb"}])
    assert screen.poll() is None  # nothing of it played
    with pytest.raises(TypeError, match="script must be a text or a list"):
        screen.play({"key": "tab"})


@needs_scenes
def test_a_scene_screen_lives_after_its_scene():
    scene = Scene.parse('{"width": 60, "height": 30, "elements": [{"widget": "toggle", "id": "on", "x": 4, "y": 4, '
                        '"w": 24, "h": 12, "on": false}]}')
    canvas = Canvas(60, 30)
    screen = scene.screen(canvas)
    with pytest.raises(VeltoError, match="the canvas is 61 x 30"):
        Screen.from_scene(scene, Canvas(61, 30))
    scene.close()
    del scene
    gc.collect()
    assert screen.render() == [Rect(0, 0, 60, 30)]
    assert screen.widget(screen.find("on")).kind == "toggle"
    screen.pointer(10, 8, True)
    screen.pointer(10, 8, False)
    assert [e.kind for e in screen.events()] == ["focus", "click", "change"]
    assert screen.render() and screen.theme is None


def test_the_rects_packed_keep_a_display_equal_to_the_canvas():
    canvas, theme = Canvas(120, 80), Theme()
    screen, _ = settings(canvas, theme)
    display = bytearray(120 * 80 * 2)  # RGB565, rows 240 bytes apart
    flushed = []
    steps = [lambda: None, lambda: screen.pointer(10, 8), lambda: screen.pointer(70, 10, True),
             lambda: screen.pointer(70, 10, False), lambda: screen.key("tab"), lambda: screen.text("xyz")]
    for step in steps:
        step()
        for r in screen.render(max=4):
            part = screen.pack(veltosdk.FORMAT_RGB565, r)
            assert len(part) == veltosdk.pack_size(veltosdk.FORMAT_RGB565, r.w, r.h)
            for row in range(r.h):
                at = (r.y + row) * 240 + r.x * 2
                display[at:at + r.w * 2] = part[row * r.w * 2:(row + 1) * r.w * 2]
            flushed.append(len(part))
        assert bytes(display) == canvas.pack(veltosdk.FORMAT_RGB565)
    assert flushed[0] == len(display) and sum(flushed[1:]) < 2 * len(display)  # after the first, parts only
    numpy = pytest.importorskip("numpy")
    whole = numpy.zeros((80, 120), dtype=numpy.uint16)
    assert screen.pack(veltosdk.FORMAT_RGB565, out=whole) is whole
    assert whole.tobytes() == bytes(display)
