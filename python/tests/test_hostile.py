"""Hostile arguments for every public callable of the module: each call may raise a Python exception, none may
kill the interpreter. Each callable runs in a child process of its own (this file run as a script), which
calls it once for each hostile value in each argument position, the other arguments good."""

import ctypes
import faulthandler
import gc
import inspect
import math
import os
import subprocess
import sys
import weakref

PYTHON_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if __name__ == "__main__":
    sys.path.insert(0, PYTHON_DIR)

import veltosdk  # noqa: E402
from veltosdk import Canvas, Font, Scene, Screen, Theme, Widget  # noqa: E402

SCENE = ('{"width": 8, "height": 8, "elements": [{"widget": "button", "id": "b", "text": "B", "x": 0, "y": 0, '
         '"w": 8, "h": 8}]}')
CLASSES = (Canvas, Theme, Widget, Scene, Screen)


def targets():
    """The public callables as "name" (module level) or "Class.name"; Theme.<colour> sets a colour."""
    names = [name for name in veltosdk.__all__ if callable(getattr(veltosdk, name))
             and not (inspect.isclass(getattr(veltosdk, name)) and issubclass(getattr(veltosdk, name), Exception))]
    for cls in CLASSES:
        names += ["%s.%s" % (cls.__name__, attr) for attr in dir(cls) if not attr.startswith("_")
                  and (callable(getattr(cls, attr)) or isinstance(inspect.getattr_static(cls, attr), property))]
    return names + ["Theme.<colour>"]


# ---- the child ----------------------------------------------------------------------------------------------

def _screen():
    """A screen of two widgets on a canvas of its own."""
    canvas, theme = Canvas(16, 16), Theme()
    screen = Screen(canvas, theme)
    screen.add(Widget.textbox(canvas, theme, "t", 0, 0, 16, 8), "b")
    screen.add(Widget.slider(canvas, theme, 0, 8, 16, 0.5))
    return screen


def _screen_widget():
    """A widget its screen owns."""
    return _screen().widget(0)


def _widget_of_closed_screen():
    screen = _screen()
    widget = screen.widget(0)
    screen.close()
    return widget


def _closed(thing):
    thing.close()
    return thing


def _widget_on_closed_canvas():
    canvas = Canvas(8, 8)
    widget = Widget.button(canvas, Theme(), "B", 0, 0, 8, 8)
    canvas.close()  # the widget still paints into its pixels
    return widget


def _view_of_closed_canvas():
    canvas = Canvas(8, 8)
    view = canvas.view(1, 1, 4, 4)
    canvas.close()
    return view


def _scene():
    try:
        return Scene.parse(SCENE)
    except veltosdk.VeltoError:  # a kit without scenes
        return None


class _Pointer:
    _as_parameter_ = 0x10


def hostile_values():
    return {
        "None": None, "0x10": 0x10, "-1": -1, "2**31": 2 ** 31, "-2**31-1": -2 ** 31 - 1, "2**64": 2 ** 64,
        "-2**64": -2 ** 64, "1-2**32": 1 - 2 ** 32, "1.5": 1.5, "nan": math.nan, "inf": math.inf,
        "-inf": -math.inf, "True": True,
        "NUL str": "a\x00b.png", "NUL bytes": b"a\x00b.png", "empty str": "", "short buffer": bytearray(3),
        "read-only buffer": bytes(256), "list": [1, 2], "object": object(),
        "_as_parameter_": _Pointer(), "c_void_p": ctypes.c_void_p(0x10),
        "canvas": Canvas(4, 4), "closed canvas": _closed(Canvas(4, 4)), "bare canvas": Canvas.__new__(Canvas),
        "view of closed canvas": _view_of_closed_canvas(),
        "widget": Widget.label(Canvas(4, 4), Theme(), "w", 0, 0),
        "closed widget": _closed(Widget.label(Canvas(4, 4), Theme(), "w", 0, 0)),
        "bare widget": Widget.__new__(Widget), "widget on closed canvas": _widget_on_closed_canvas(),
        "theme": Theme(), "bare theme": Theme.__new__(Theme), "scene": _scene(),
        "closed scene": _closed(_scene()) if _scene() else None, "bare scene": Scene.__new__(Scene),
        "screen": _screen(), "closed screen": _closed(_screen()), "bare screen": Screen.__new__(Screen),
        "screen's widget": _screen_widget(), "widget of closed screen": _widget_of_closed_screen(),
        "steps": [{"key": "tab"}, {"pointer": [1, 2 ** 40]}], "rect": (0, 0, 2 ** 31, 1), "dict": {"key": "tab"},
    }


# A good value for each parameter name; calls that fail in the kit with them raise VeltoError, which is fine.
GOOD = {
    "x": 1, "y": 1, "x0": 0, "y0": 0, "x1": 3, "y1": 2, "x2": 1, "y2": 3, "cx": 2, "cy": 2, "r": 1, "w": 4, "h": 4,
    "width": 4, "height": 4, "stride": 4, "size": 4, "scale": 1, "thickness": 1, "radius": 1, "dx": 0, "dy": 0,
    "sx": 0, "sy": 0, "index": 0, "amount": 3, "count": 3, "selected": 0, "g": 2, "b": 3, "a": 255,
    "c": (1, 2, 3), "detail": (4, 5, 6), "cutout": (7, 8, 9), "value": 0.5, "values": [0.5, 1.0],
    "text": "{}", "title": "T", "items": "a|b", "initials": "AB", "name": "heart", "icon": "file", "id": "b",
    "path": "out.png", "what": "call", "kind": "button", "light": False, "with_alpha": True,
    "hover": True, "active": True, "on": True, "checked": True, "open": True,
    "data": lambda: Canvas(2, 2).encode_bmp(), "buffer": lambda: bytearray(64), "image": lambda: _image(),
    "canvas": lambda: Canvas(8, 8), "src": lambda: Canvas(2, 2), "other": lambda: Canvas(4, 4),
    "diff": lambda: Canvas(4, 4), "masks": [(0, 0, 1, 1)], "box": (0, 0, 1, 1), "max_delta": 1, "theme": Theme, "base": Theme, "handle": lambda: None,
    # velto_play_tone refuses these two: no tone is played, whatever the other argument
    "frequency_hz": -1.0, "duration_ms": 0,
    "down": True, "key": "tab", "script": '[{"key": "tab"}, {"text": "x"}]', "rect": (1, 1, 4, 4), "max": 4,
    "scene": lambda: _scene(), "widget": lambda: Widget.button(Canvas(8, 8), Theme(), "B", 0, 0, 8, 8),
    "format": veltosdk.FORMAT_RGB565, "area": (0, 0, 4, 4), "out": lambda: bytearray(256),
    "pixels": 1000, "color": (1, 2, 3), "pixel_height": 10, "pattern": "Fixed", "codepoint": 65, "fallback": lambda: Font.builtin(), "font": lambda: Font.builtin(), "builtin": False, "align": "left", "valign": "top", "ellipsis": False,
}
# the good first argument of a method, by class
SELF = {Canvas: lambda: Canvas(8, 8), Theme: Theme, Scene: _scene, Font: lambda: Font.builtin(), Screen: _screen,
        Widget: lambda: Widget.bars(Canvas(8, 8), Theme(), 0, 0, 8, 8)}


def _image():
    try:
        from PIL import Image
    except ImportError:  # Canvas.from_pil then fails on every call, which is fine here
        return None
    return Image.new("RGBA", (2, 2))


def _good(name):
    value = GOOD[name]  # a KeyError here: a new parameter needs a good value above
    return value() if callable(value) else value


def _callable(target):
    """(the function to call, its parameter names, the class its first argument is a good instance of)."""
    if target == "Theme.<colour>":
        return (lambda theme, value: setattr(theme, "accent", value)), ["self", "value"], Theme
    if target == "Rect":  # a ctypes Structure, whose signature inspect cannot read: its four fields
        return veltosdk.Rect, ["x", "y", "w", "h"], None
    if "." not in target:
        thing = getattr(veltosdk, target)
        return thing, list(inspect.signature(thing).parameters), None
    cls, attr = target.split(".")
    cls = getattr(veltosdk, cls)
    raw = inspect.getattr_static(cls, attr)
    if isinstance(raw, property):
        return raw.fget, ["self"], cls
    function = getattr(cls, attr)
    names = [p.name for p in inspect.signature(function).parameters.values()
             if p.kind in (p.POSITIONAL_ONLY, p.POSITIONAL_OR_KEYWORD)]
    if isinstance(raw, (staticmethod, classmethod)):
        return function, names, None
    return function, names, cls


def run(target):
    """Calls target with each hostile value in each position; prints each call before it is made, so the
    last line printed names the call that killed the process."""
    faulthandler.enable()
    function, names, self_class = _callable(target)
    if target == "Widget":  # a button: the kind's own arguments after canvas and theme
        names = ["kind", "canvas", "theme", "text", "x", "y", "w", "h"]
    calls = 0
    for position in range(len(names)):
        for label, bad in hostile_values().items():
            args = [SELF[self_class]() if (i == 0 and self_class) else _good(name) for i, name in enumerate(names)]
            if args and args[0] is None and self_class:
                continue  # a kit without scenes: no good scene
            args[position] = bad
            print("%s: %s = %s" % (target, names[position], label), flush=True)
            try:
                result = function(*args)
                # what the call made or changed is used: a canvas painted on all over, a widget painted
                if isinstance(result, Canvas):
                    result.clear((1, 2, 3))
                elif isinstance(result, Widget):
                    result.draw()
                if self_class is Widget and isinstance(args[0], Widget):
                    args[0].draw()
            except Exception:  # noqa: BLE001 (any Python exception is a right answer to a hostile call)
                pass
            calls += 1
            del args
            gc.collect()
    print("%s: %d calls" % (target, calls), flush=True)


if __name__ == "__main__":
    os.makedirs("Icons", exist_ok=True)
    os.makedirs("UI", exist_ok=True)
    veltosdk.set_resource_path(os.getcwd())
    run(sys.argv[1])
    sys.exit(0)


# ---- the tests ----------------------------------------------------------------------------------------------

import pytest  # noqa: E402


def test_the_targets_cover_the_module():
    names = targets()
    for name in ("Canvas", "Canvas.wrap", "Canvas.compare", "Canvas.width", "Canvas.pack", "Theme.parse",
                 "Widget.button", "Widget.draw", "Scene.draw", "text_width", "pack_size", "play_tone", "Theme.<colour>",
                 "Screen", "Screen.add", "Screen.play", "Screen.render", "Screen.focus", "Screen.pack", "Scene.screen"):
        assert name in names
    assert len([n for n in names if n.startswith("Widget.")]) > len(veltosdk.WIDGET_KINDS)


@pytest.mark.parametrize("target", targets())
def test_hostile_arguments_never_kill_the_interpreter(target, tmp_path):
    env = dict(os.environ)
    if env.get("VELTOSDK_LIBRARY"):  # the child runs in tmp_path
        env["VELTOSDK_LIBRARY"] = os.path.abspath(env["VELTOSDK_LIBRARY"])
    done = subprocess.run([sys.executable, os.path.abspath(__file__), target], cwd=tmp_path, env=env,
                          capture_output=True, text=True, timeout=120)
    last = done.stdout.strip().splitlines()[-1:] or ["(nothing)"]
    assert done.returncode >= 0, "killed by signal %d after %s\n%s" % (-done.returncode, last[0], done.stderr[-3000:])
    assert done.returncode == 0, done.stderr[-3000:]
    assert last[0].endswith(" calls")


# ---- what hostile calls get ---------------------------------------------------------------------------------

RED = (255, 0, 0)


def _label():
    return Widget.label(Canvas(8, 8), Theme(), "w", 0, 0)


# (call, exception, the start of its message)
ANSWERS = [
    # ints are C ints: out of range or not integers, named
    (lambda: Canvas(2 ** 32 + 3, 1), ValueError, "Canvas: width is outside the C int range"),
    (lambda: Canvas(3.0, 1), TypeError, "Canvas: width must be an integer, not float"),
    (lambda: Canvas(4, 4).fill_rect(0, 0, 2 ** 31, 1, RED), ValueError, "Canvas.fill_rect: w is outside"),
    (lambda: Canvas(4, 4).view(-2 ** 31 - 1, 0, 1, 1), ValueError, "Canvas.view: x is outside"),
    (lambda: Canvas(4, 4).text("a", 0, 0, RED, scale=2 ** 64), ValueError, "Canvas.text: scale is outside"),
    (lambda: Canvas(4, 4).blit(Canvas(2, 2), w=2 ** 32 + 1), ValueError, "Canvas.blit: w is outside"),
    (lambda: veltosdk.text_width("a", 1.5), TypeError, "text_width: scale must be an integer"),
    (lambda: veltosdk.play_tone(440, 2 ** 31), ValueError, "play_tone: duration_ms is outside"),
    (lambda: veltosdk.play_tone("440", 10), TypeError, "play_tone: frequency_hz must be a number"),
    (lambda: _label().set_amount(-2 ** 31 - 1), ValueError, "Widget.set_amount: amount is outside"),
    (lambda: _label().set_data([0.5, "x"]), TypeError, "Widget.set_data: values[1] must be a number"),
    (lambda: Canvas(4, 4).pixel_get(2 ** 64, 0), ValueError, "Canvas.pixel_get: x is outside"),
    # a wrapped buffer holds what C is told
    (lambda: Canvas.wrap(bytearray(16), 1, 10 ** 8, 1 - 2 ** 32), ValueError, "Canvas.wrap: stride is outside"),
    (lambda: Canvas.wrap(bytearray(16), 1, 2 ** 32 + 4), ValueError, "Canvas.wrap: height is outside"),
    (lambda: Canvas.wrap(bytearray(16), 2, 2, 3), ValueError, "Canvas.wrap: the buffer holds 16 bytes, 24 needed"),
    (lambda: Canvas.wrap(bytes(64), 4, 4), ValueError, "Canvas.wrap needs a writable buffer"),
    (lambda: Canvas.wrap(memoryview(bytearray(128))[::2], 4, 4), ValueError, "Canvas.wrap needs a contiguous"),
    # a record argument is a record of its class, never an integer or another class
    (lambda: Canvas(2, 2).compare(0x10), TypeError, "Canvas.compare: other must be a Canvas, not int"),
    (lambda: Canvas(2, 2).compare(Canvas(2, 2), Theme()), TypeError,
     "Canvas.compare: diff must be a Canvas or None, not Theme"),
    (lambda: Canvas(2, 2).compare_ex(Theme()), TypeError, "Canvas.compare_ex: other must be a Canvas, not Theme"),
    (lambda: Canvas(2, 2).compare_ex(Canvas(2, 2), (0, 0, 1, 1)), TypeError,
     "Canvas.compare_ex: masks[0] must be a Rect or (x, y, w, h), not int"),
    (lambda: Canvas(2, 2).compare_ex(Canvas(2, 2), 5), TypeError, "Canvas.compare_ex: masks must be a list"),
    (lambda: Canvas(2, 2).compare_ex(Canvas(2, 2), [(0, 0, 2 ** 31, 1)]), ValueError,
     "Canvas.compare_ex: masks[0][2] is outside the C int range"),
    (lambda: Canvas(2, 2).blit(_label()), TypeError, "Canvas.blit: src must be a Canvas, not Widget"),
    (lambda: Widget.button(Theme(), Theme(), "B", 0, 0, 5, 5), TypeError,
     "Widget.button: canvas must be a Canvas or None, not Theme"),
    (lambda: Widget.button(Canvas(8, 8), Canvas(8, 8), "B", 0, 0, 5, 5), TypeError,
     "Widget.button: theme must be a Theme or None, not Canvas"),
    (lambda: Scene.draw(Scene.__new__(Scene), Canvas(2, 2)), ValueError, "the scene is closed"),
    (lambda: Canvas.hash(_label()), ctypes.ArgumentError, ""),  # a method called on another class's object
    (lambda: Canvas.fill_rect(Theme(), 0, 0, 1, 1, RED), ctypes.ArgumentError, ""),
    (lambda: Theme.parse("{}", base=Canvas(1, 1)), TypeError, "Theme.parse: base must be a Theme, not Canvas"),
    (lambda: Scene(0x10, "x"), TypeError, "make a Scene with Scene.parse or Scene.load"),
    (lambda: Canvas.load_memory(2 ** 31), TypeError, "Canvas.load_memory: data must be bytes, not int"),
    # a packed area lies on the canvas in a format there is, into a buffer that holds it
    (lambda: Canvas(4, 4).pack(veltosdk.FORMAT_RGB565, (0, 0, 2 ** 31, 1)), ValueError,
     "Canvas.pack: area[2] is outside the C int range"),
    (lambda: Canvas(4, 4).pack(veltosdk.FORMAT_RGB565, (3, 0, 2, 1)), ValueError,
     "velto_canvas_pack: the area 2 x 1 at (3, 0) leaves the 4 x 4 canvas"),
    (lambda: Canvas(4, 4).pack(2 ** 31), ValueError, "Canvas.pack: format is outside the C int range"),
    (lambda: Canvas(4, 4).pack(-1), ValueError, "velto_canvas_pack: format -1 is not a display format"),
    (lambda: Canvas(4, 4).pack(veltosdk.FORMAT_RGB565, out=bytearray(31)), ValueError,
     "Canvas.pack: out holds 31 bytes, 32 needed"),
    (lambda: Canvas(4, 4).pack(veltosdk.FORMAT_RGB565, Theme()), TypeError, "Canvas.pack: area must be a Rect"),
    (lambda: Canvas(4, 4).pack(veltosdk.FORMAT_RGB565, out=0x10), TypeError, "Canvas.pack: out must be a writable"),
    (lambda: veltosdk.pack_size(veltosdk.FORMAT_RGB565, 2 ** 31, 1), ValueError, "pack_size: w is outside"),
    # closed records
    (lambda: _closed(_label()).draw(), ValueError, "the widget is closed"),
    (lambda: Canvas(2, 2).compare(_closed(Canvas(2, 2))), ValueError, "the canvas is closed"),
    (lambda: Widget.label(_closed(Canvas(8, 8)), Theme(), "w", 0, 0), ValueError, "the canvas is closed"),
    (lambda: Canvas.width.fget(Canvas.__new__(Canvas)), ValueError, "the canvas is closed"),
    # a text with a NUL would be cut at it
    (lambda: Canvas(2, 2).save_png("evil\x00.png"), ValueError, "Canvas.save_png: path holds a NUL character"),
    (lambda: Canvas(2, 2).save("evil\x00.bmp"), ValueError, "Canvas.save: path holds a NUL character"),
    (lambda: Canvas(2, 2).save_bmp(b"evil\x00.bmp"), ValueError, "Canvas.save_bmp: path holds a NUL"),
    (lambda: Canvas.load("a\x00b"), ValueError, "Canvas.load: path holds a NUL"),
    (lambda: Theme.parse('{"accent": "#ff0000"}\x00'), ValueError, "Theme.parse: text holds a NUL"),
    (lambda: Theme().save_file("t\x00.theme"), ValueError, "Theme.save_file: path holds a NUL"),
    (lambda: Scene.parse("{}\x00"), ValueError, "Scene.parse: text holds a NUL"),
    (lambda: Scene.load("s\x00.json"), ValueError, "Scene.load: path holds a NUL"),
    (lambda: veltosdk.set_resource_path("r\x00"), ValueError, "set_resource_path: path holds a NUL"),
    (lambda: veltosdk.icon_exists("heart\x00x"), ValueError, "icon_exists: name holds a NUL"),
    (lambda: veltosdk.play_sound("a\x00.wav"), ValueError, "play_sound: name holds a NUL"),
    (lambda: Canvas(8, 8).draw_icon("heart\x00", 0, 0, 8, RED), ValueError, "Canvas.draw_icon: name holds a NUL"),
    (lambda: _label().set_text("a\x00b"), ValueError, "Widget.set_text: text holds a NUL"),
    # screens: the same checks, and a widget owned once
    (lambda: Screen(Theme(), Theme()), TypeError, "Screen: canvas must be a Canvas, not Theme"),
    (lambda: Screen(Canvas(4, 4), None), TypeError, "Screen: theme must be a Theme, not NoneType"),
    (lambda: Screen.from_scene(Canvas(4, 4), Canvas(4, 4)), TypeError,
     "Screen.from_scene: scene must be a Scene, not Canvas"),
    (lambda: _screen().pointer(2 ** 31, 0), ValueError, "Screen.pointer: x is outside the C int range"),
    (lambda: _screen().key(1.5), TypeError, "Screen.key: key must be an integer, not float"),
    (lambda: _screen().key(2 ** 40), ValueError, "Screen.key: key is outside the C int range"),
    (lambda: _screen().text("a\x00"), ValueError, "Screen.text: text holds a NUL"),
    (lambda: _screen().play('[{"text": "a"}]\x00'), ValueError, "Screen.play: script holds a NUL"),
    (lambda: _screen().play([{"pointer": [object(), 1]}]), TypeError, "Object of type object"),
    (lambda: _screen().render(max=2 ** 40), ValueError, "Screen.render: max is outside the C int range"),
    (lambda: _screen().invalidate((0, 0, 2 ** 31, 1)), ValueError, "Screen.invalidate: rect[2] is outside"),
    (lambda: _screen().invalidate("abcd"), TypeError, "Screen.invalidate: rect must be a Rect or (x, y, w, h)"),
    (lambda: _screen().invalidate((1, 2, 3)), ValueError, "Screen.invalidate: rect needs four values"),
    (lambda: _screen().pack(veltosdk.FORMAT_RGB565, (15, 0, 2, 1)), ValueError,
     "velto_canvas_pack: the area 2 x 1 at (15, 0) leaves the 16 x 16 canvas"),
    (lambda: _closed(_screen()).pack(veltosdk.FORMAT_RGB565), ValueError, "the screen is closed"),
    (lambda: _screen().set_focus(2 ** 31), ValueError, "Screen.set_focus: index is outside"),
    (lambda: _screen().widget(-2 ** 31 - 1), ValueError, "Screen.widget: index is outside"),
    (lambda: _screen().add(Theme()), TypeError, "Screen.add: widget must be a Widget, not Theme"),
    (lambda: _screen().add(_label()), veltosdk.VeltoError, "velto_screen_add: the widget paints on another canvas"),
    (lambda: _screen().add(_screen_widget()), ValueError, "Screen.add: the widget is a screen's already"),
    (lambda: _screen().add(_widget_of_closed_screen()), ValueError, "the widget is closed"),
    (lambda: _widget_of_closed_screen().set_value(0.5), ValueError, "the widget is closed"),
    (lambda: _closed(_screen()).render(), ValueError, "the screen is closed"),
    (lambda: Screen.pointer(Screen.__new__(Screen), 0, 0), ValueError, "the screen is closed"),
]


@pytest.mark.parametrize("call, error, message", ANSWERS, ids=[m or e.__name__ for _, e, m in ANSWERS])
def test_hostile_calls_raise_naming_the_argument(call, error, message, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(error) as caught:
        call()
    assert str(caught.value).startswith(message)
    assert os.listdir(tmp_path) == []  # no file of a cut name


def test_records_hold_what_they_point_at():
    canvas, theme = Canvas(8, 8), Theme()
    widget = Widget.button(canvas, theme, "B", 0, 0, 8, 8)
    assert (widget.canvas, widget.theme, widget.kind) == (canvas, theme, "button")
    for name in ("canvas", "theme", "kind"):
        with pytest.raises(AttributeError):
            setattr(widget, name, None)
    refs = weakref.ref(canvas), weakref.ref(theme)
    del canvas, theme
    gc.collect()
    assert all(r() is not None for r in refs)
    widget.draw()
    # a wrapped canvas holds its buffer, which cannot move while it lives
    buffer = bytearray(64)
    wrapped = Canvas.wrap(buffer, 4, 4)
    with pytest.raises(BufferError):
        buffer.extend(bytes(64))
    del buffer
    gc.collect()
    wrapped.clear((1, 2, 3))
    assert wrapped.tobytes() == bytes([1, 2, 3, 255]) * 16


def test_from_pil_refuses_an_image_whose_bytes_do_not_fit():
    class Image:
        mode, size = "RGBA", (1, 1)

        def tobytes(self):
            return bytes(1 << 20)
    with pytest.raises(ValueError, match="1048576 bytes for 1x1"):
        Canvas.from_pil(Image())
