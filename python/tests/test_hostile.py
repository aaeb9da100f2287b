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

PYTHON_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if __name__ == "__main__":
    sys.path.insert(0, PYTHON_DIR)

import veltosdk  # noqa: E402
from veltosdk import Canvas, Scene, Theme, Widget  # noqa: E402

SCENE = ('{"width": 8, "height": 8, "elements": [{"widget": "button", "id": "b", "text": "B", "x": 0, "y": 0, '
         '"w": 8, "h": 8}]}')
CLASSES = (Canvas, Theme, Widget, Scene)


def targets():
    """The public callables as "name" (module level) or "Class.name"; Theme.<colour> sets a colour."""
    names = [name for name in veltosdk.__all__ if callable(getattr(veltosdk, name))
             and not (inspect.isclass(getattr(veltosdk, name)) and issubclass(getattr(veltosdk, name), Exception))]
    for cls in CLASSES:
        names += ["%s.%s" % (cls.__name__, attr) for attr in dir(cls) if not attr.startswith("_")
                  and (callable(getattr(cls, attr)) or isinstance(inspect.getattr_static(cls, attr), property))]
    return names + ["Theme.<colour>"]


# ---- the child ----------------------------------------------------------------------------------------------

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
        "-2**64": -2 ** 64, "1-2**32": 1 - 2 ** 32, "1.5": 1.5, "nan": math.nan, "inf": math.inf, "-inf": -math.inf, "True": True,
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
    "diff": lambda: Canvas(4, 4), "theme": Theme, "base": Theme, "handle": lambda: None,
    # velto_play_tone refuses these two: no tone is played, whatever the other argument
    "frequency_hz": -1.0, "duration_ms": 0,
}
# the good first argument of a method, by class
SELF = {Canvas: lambda: Canvas(8, 8), Theme: Theme, Scene: _scene,
        Widget: lambda: Widget.bars(Canvas(8, 8), Theme(), 0, 0, 8, 8)}


def _image():
    from PIL import Image
    return Image.new("RGBA", (2, 2))


def _good(name):
    value = GOOD[name]  # a KeyError here: a new parameter needs a good value above
    return value() if callable(value) else value


def _callable(target):
    """(the function to call, its parameter names, the class its first argument is a good instance of)."""
    if target == "Theme.<colour>":
        return (lambda theme, value: setattr(theme, "accent", value)), ["self", "value"], Theme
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
    for name in ("Canvas", "Canvas.wrap", "Canvas.compare", "Canvas.width", "Theme.parse", "Widget.button",
                 "Widget.draw", "Scene.draw", "text_width", "play_tone", "Theme.<colour>"):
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
