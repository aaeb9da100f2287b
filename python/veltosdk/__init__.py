"""VeltoSDK for Python: canvases, shapes, text, icons, themes, widgets, scenes, screens and sound
through ctypes over libveltosdk.so.0.

A call whose C function reports a failure (-1 or NULL) raises VeltoError with the
kit's reason (velto_last_error)."""

import collections
import ctypes
import inspect
import json
import numbers
import os
import weakref

from . import _lib
from ._lib import THEME_FIELDS, WIDGET_PARAMS, WidgetArg as _WidgetArg, lib as _c
from ._lib import (FORMAT_RGB565, FORMAT_RGB565_BE, FORMAT_BGR565, FORMAT_RGB888, FORMAT_BGR888, FORMAT_XRGB8888,
                   FORMAT_ARGB8888, FORMAT_RGB332, FORMAT_GRAY8, FORMAT_MONO1, FORMAT_MONO1_PAGES, Rect)

__all__ = ["VeltoError", "Color", "Canvas", "Theme", "Widget", "Scene", "Screen", "Event", "Font",
           "WIDGET_KINDS", "KEYS", "EVENT_KINDS", "version", "init",
           "shutdown", "set_resource_path", "last_error", "text_width", "icon_names", "icon_exists",
           "play_sound", "play_music", "stop_music", "play_tone", "color", "Rect", "CompareResult",
           "pack_size",
           "FORMAT_RGB565", "FORMAT_RGB565_BE", "FORMAT_BGR565", "FORMAT_RGB888", "FORMAT_BGR888",
           "FORMAT_XRGB8888", "FORMAT_ARGB8888", "FORMAT_RGB332", "FORMAT_GRAY8", "FORMAT_MONO1",
           "FORMAT_MONO1_PAGES"]


class VeltoError(RuntimeError):
    """A kit call failed; the message is the kit's reason."""


def last_error():
    """The calling thread's last failure reason (velto_last_error)."""
    return _c.velto_last_error().decode("utf-8", "replace")


def _fail(what):
    reason = last_error()
    raise VeltoError(reason if reason else what + " failed")


def _check(status, what):
    if status < 0:
        _fail(what)
    return status


# ---- arguments ----------------------------------------------------------------------------------------------
# Every argument is checked before it reaches C: a C int in range, a number, a text without NUL, a record of
# the class the parameter names, not closed. `where` names the parameter in the message ("Canvas.view: w").

_INT_MIN, _INT_MAX = -2 ** 31, 2 ** 31 - 1


def _int(value, where):
    """value as a C int; TypeError for a non-integer (a float included), ValueError outside the int range."""
    if isinstance(value, float) or not isinstance(value, numbers.Integral):
        raise TypeError("%s must be an integer, not %s" % (where, type(value).__name__))
    number = int(value)
    if not _INT_MIN <= number <= _INT_MAX:
        raise ValueError("%s is outside the C int range" % where)
    return number


def _ints(what, **values):
    """The named int arguments of the function `what`, in the order given."""
    return [_int(value, "%s: %s" % (what, name)) for name, value in values.items()]


def _double(value, where):
    """value as a C double (NaN and the infinities included)."""
    if isinstance(value, (str, bytes)) or not isinstance(value, numbers.Real):
        raise TypeError("%s must be a number, not %s" % (where, type(value).__name__))
    return float(value)


def _text(value, where, none=False):
    """value as a C text: str (UTF-8), bytes or a path; None only where the C function takes NULL."""
    if value is None and none:
        return None
    if isinstance(value, os.PathLike):
        value = os.fsencode(value)  # a file name as the file system spells it
    if isinstance(value, str):
        value = value.encode("utf-8")
    if not isinstance(value, bytes):
        raise TypeError("%s must be a text%s, not %s" % (where, " or None" if none else "", type(value).__name__))
    if b"\0" in value:
        raise ValueError("%s holds a NUL character" % where)
    return value


def _record(value, cls, where, none=False):
    """The C record of value, which must be an open cls (or None where the C function takes NULL)."""
    if value is None and none:
        return None
    if not isinstance(value, cls):
        raise TypeError("%s must be a %s%s, not %s" % (where, cls.__name__, " or None" if none else "",
                                                      type(value).__name__))
    return value._h


# ---- colours ------------------------------------------------------------------------------------------------

class Color(tuple):
    """An (r, g, b, a) tuple of bytes; a = 255 is opaque."""

    __slots__ = ()

    def __new__(cls, r, g=None, b=None, a=255):
        if g is None:
            return color(r)
        values = tuple(int(v) for v in (r, g, b, a))
        for v in values:
            if not 0 <= v <= 255:
                raise ValueError("colour byte %d is not in 0..255" % v)
        return tuple.__new__(cls, values)

    r = property(lambda self: self[0])
    g = property(lambda self: self[1])
    b = property(lambda self: self[2])
    a = property(lambda self: self[3])

    def __repr__(self):
        return "Color(%d, %d, %d, %d)" % self

    def hex(self):
        return "#%02x%02x%02x" % self[:3] + ("" if self[3] == 255 else "%02x" % self[3])


def color(value):
    """A Color from a Color, an (r, g, b[, a]) tuple, '#rrggbb' / '#rrggbbaa', or a velto_color."""
    if isinstance(value, Color):
        return value
    if isinstance(value, _lib.Color):
        return tuple.__new__(Color, (value.r, value.g, value.b, value.a))
    if isinstance(value, str):
        text = value[1:] if value.startswith("#") else value
        if len(text) not in (6, 8):
            raise ValueError("colour %r is not '#rrggbb' or '#rrggbbaa'" % value)
        try:
            parts = [int(text[i:i + 2], 16) for i in range(0, len(text), 2)]
        except ValueError:
            raise ValueError("colour %r is not '#rrggbb' or '#rrggbbaa'" % value) from None
        return Color(*parts)
    values = tuple(value)
    if len(values) not in (3, 4):
        raise ValueError("colour %r needs 3 or 4 bytes" % (value,))
    return Color(*values)


def _cc(value):
    c = color(value)
    return _lib.Color(*c)


# ---- library ------------------------------------------------------------------------------------------------

def version():
    return _c.velto_version().decode()


def init():
    return _c.velto_init()


def shutdown():
    _c.velto_shutdown()


def set_resource_path(path):
    _check(_c.velto_set_resource_path(_text(path, "set_resource_path: path", none=True)), "velto_set_resource_path")


def text_width(text, scale=1):
    return _c.velto_text_width_scaled(_text(text, "text_width: text"), _int(scale, "text_width: scale"))


def icon_names():
    count = ctypes.c_int(0)
    names = _c.velto_icon_list(ctypes.byref(count))
    return [names[i].decode() for i in range(count.value)]


def icon_exists(name):
    return bool(_c.velto_icon_exists(_text(name, "icon_exists: name")))


def pack_size(format, w, h):
    """The bytes Canvas.pack gives for w x h pixels at the smallest stride (velto_pack_size); 0 for a format that
    is none or w or h < 1."""
    return _c.velto_pack_size(*_ints("pack_size", format=format, w=w, h=h))


def _rect(value, where):
    """value as a velto_rect: a Rect or four ints x, y, w, h."""
    if isinstance(value, Rect):
        return Rect(value.x, value.y, value.w, value.h)
    if isinstance(value, (str, bytes)) or not hasattr(value, "__len__"):
        raise TypeError("%s must be a Rect or (x, y, w, h), not %s" % (where, type(value).__name__))
    if len(value) != 4:
        raise ValueError("%s needs four values x, y, w, h, not %d" % (where, len(value)))
    return Rect(*(_int(v, "%s[%d]" % (where, i)) for i, v in enumerate(value)))


# ---- canvases -----------------------------------------------------------------------------------------------

class _Record:
    """A C record owned by a Python object: freed once, by close(), at the end of a with block, or when the
    object goes."""

    _what = "record"        # as a message names it
    _destroy = "velto_free"  # the C function that frees the record
    _handle = None           # the record; None once closed (or for an object made without its constructor)
    _borrowed = False        # True for a record another record owns and frees (a screen's widget)

    @property
    def _h(self):
        if not self._handle:
            raise ValueError("the %s is closed" % self._what)
        return self._handle

    _as_parameter_ = _h

    def close(self):
        handle, self._handle = getattr(self, "_handle", None), None
        if handle and not self._borrowed:
            self._closing()
            getattr(_c, self._destroy)(handle)

    def _closing(self):
        """Just before the record is freed: what points into it is closed too."""

    def __del__(self):
        self.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Canvas(_Record):
    """A pixel canvas. Destroyed by close(), by leaving a with block or when garbage collected; a view or a
    wrapped canvas keeps what its pixels belong to alive. Closing a canvas whose views, arrays or widgets
    are still alive only closes it for Python: its pixels are freed once the last of them is gone."""

    def __init__(self, width, height):
        self._init(_c.velto_canvas_create(*_ints("Canvas", width=width, height=height)), None, "velto_canvas_create")

    @classmethod
    def _adopt(cls, handle, owner, what):
        self = cls.__new__(cls)
        self._init(handle, owner, what)
        return self

    def _init(self, handle, owner, what):
        self._handle = None
        self._pending = None
        if not handle:
            _fail(what)
        self._handle = handle
        self._owner = owner  # a parent canvas or a buffer the pixels live in
        self._users = []  # weak references to the views, arrays and widgets that point into the pixels
        if isinstance(owner, Canvas):
            owner._use(self)

    def _use(self, user):
        self._users = [r for r in self._users if r() is not None] + [weakref.ref(user)]

    _what = "canvas"
    _destroy = "velto_canvas_destroy"
    _users = ()
    _pending = None

    def close(self):
        handle, self._handle = getattr(self, "_handle", None), None
        if not handle:
            return
        if any(r() is not None for r in self._users):
            self._pending = handle  # still drawn on or read through: freed by __del__, after them
        else:
            _c.velto_canvas_destroy(handle)

    def __del__(self):
        self.close()
        handle, self._pending = getattr(self, "_pending", None), None
        if handle:
            _c.velto_canvas_destroy(handle)

    # -- making canvases
    @classmethod
    def wrap(cls, buffer, width, height, stride=None):
        """A canvas over a writable buffer (bytearray, NumPy array, ...) of stride * height * 4 bytes, kept
        alive by the canvas."""
        width, height, stride = _ints("Canvas.wrap", width=width, height=height,
                                      stride=width if stride is None else stride)
        view = memoryview(buffer)
        if view.readonly:
            raise ValueError("Canvas.wrap needs a writable buffer")
        if not view.c_contiguous:
            raise ValueError("Canvas.wrap needs a contiguous buffer")
        view = view.cast("B")
        needed = stride * height * 4
        if width >= 1 and height >= 1 and stride >= width and view.nbytes < needed:  # other sizes C refuses
            raise ValueError("Canvas.wrap: the buffer holds %d bytes, %d needed" % (view.nbytes, needed))
        pixels = (_lib.Color * (view.nbytes // 4)).from_buffer(view)
        # the canvas holds the buffer and the export of it, so the memory can neither go nor move
        return cls._adopt(_c.velto_canvas_wrap(pixels, width, height, stride), (buffer, view, pixels),
                          "velto_canvas_wrap")

    @classmethod
    def load(cls, path):
        return cls._adopt(_c.velto_canvas_load(_text(path, "Canvas.load: path")), None, "velto_canvas_load")

    @classmethod
    def load_memory(cls, data):
        if isinstance(data, numbers.Integral):  # bytes(n) would be n zero bytes
            raise TypeError("Canvas.load_memory: data must be bytes, not %s" % type(data).__name__)
        data = bytes(data)
        return cls._adopt(_c.velto_canvas_load_memory(data, len(data)), None, "velto_canvas_load_memory")

    def view(self, x, y, w, h):
        return Canvas._adopt(_c.velto_canvas_view(self._h, *_ints("Canvas.view", x=x, y=y, w=w, h=h)), self,
                             "velto_canvas_view")

    def copy(self):
        return Canvas._adopt(_c.velto_canvas_copy(self._h), None, "velto_canvas_copy")

    # -- size and pixels
    @property
    def width(self):
        return _c.velto_canvas_width(self._h)

    @property
    def height(self):
        return _c.velto_canvas_height(self._h)

    @property
    def size(self):
        return (self.width, self.height)

    @property
    def stride(self):
        return _c.velto_canvas_stride(self._h)

    def clear(self, c):
        _c.velto_canvas_clear(self._h, _cc(c))

    def pixel(self, x, y, c=None):
        """Sets (x, y) to c, or with no colour gives the pixel ({0,0,0,0} outside)."""
        if c is None:
            return self.pixel_get(x, y)
        self.set_pixel(x, y, c)

    def set_pixel(self, x, y, c):
        _c.velto_canvas_pixel(self._h, *_ints("Canvas.set_pixel", x=x, y=y), _cc(c))

    def pixel_get(self, x, y):
        return color(_c.velto_canvas_pixel_get(self._h, *_ints("Canvas.pixel_get", x=x, y=y)))

    get_pixel = pixel_get

    @property
    def array(self):
        """A zero-copy NumPy view of the pixels, shape (height, width, 4), uint8, rows stride pixels apart;
        it keeps the canvas alive."""
        try:
            import numpy
        except ImportError as error:
            raise ImportError("Canvas.array needs NumPy (Debian: python3-numpy)") from error
        pointer = _c.velto_canvas_pixels(self._h)
        h, w, stride = self.height, self.width, self.stride
        span = ((h - 1) * stride + w) * 4
        raw = (ctypes.c_ubyte * span).from_address(ctypes.addressof(pointer.contents))
        raw._velto_canvas = self  # the ctypes array holds the canvas; NumPy holds the ctypes array
        self._use(raw)
        flat = numpy.frombuffer(raw, dtype=numpy.uint8)
        return numpy.lib.stride_tricks.as_strided(flat, shape=(h, w, 4), strides=(stride * 4, 4, 1),
                                                  writeable=True)

    def tobytes(self):
        """The pixels as width * height * 4 bytes r, g, b, a, top row first (without the stride's gaps)."""
        pointer = _c.velto_canvas_pixels(self._h)
        h, w, stride = self.height, self.width, self.stride
        base = ctypes.addressof(pointer.contents)
        return b"".join(ctypes.string_at(base + y * stride * 4, w * 4) for y in range(h))

    def to_pil(self):
        """A new RGBA Pillow image with the canvas's pixels."""
        try:
            from PIL import Image
        except ImportError as error:
            raise ImportError("Canvas.to_pil needs Pillow (Debian: python3-pil)") from error
        return Image.frombytes("RGBA", self.size, self.tobytes())

    @classmethod
    def from_pil(cls, image):
        """A new canvas with the pixels of a Pillow image, converted to RGBA."""
        image = image.convert("RGBA") if image.mode != "RGBA" else image
        width, height = image.size
        canvas = cls(width, height)
        data = image.tobytes()
        if not isinstance(data, bytes) or len(data) != width * height * 4:  # the copy must fit the pixels
            raise ValueError("Canvas.from_pil: the image gives %s for %dx%d RGBA pixels"
                             % ("%d bytes" % len(data) if isinstance(data, bytes) else type(data).__name__,
                                width, height))
        ctypes.memmove(ctypes.addressof(_c.velto_canvas_pixels(canvas._h).contents), data, len(data))
        return canvas

    # -- shapes
    def line(self, x0, y0, x1, y1, c):
        _c.velto_canvas_line(self._h, *_ints("Canvas.line", x0=x0, y0=y0, x1=x1, y1=y1), _cc(c))

    def thick_line(self, x0, y0, x1, y1, thickness, c):
        _c.velto_canvas_thick_line(self._h, *_ints("Canvas.thick_line", x0=x0, y0=y0, x1=x1, y1=y1,
                                                   thickness=thickness), _cc(c))

    def rect(self, x, y, w, h, c):
        _c.velto_canvas_rect(self._h, *_ints("Canvas.rect", x=x, y=y, w=w, h=h), _cc(c))

    def fill_rect(self, x, y, w, h, c):
        _c.velto_canvas_fill_rect(self._h, *_ints("Canvas.fill_rect", x=x, y=y, w=w, h=h), _cc(c))

    def fill_rounded_rect(self, x, y, w, h, radius, c):
        _c.velto_canvas_fill_rounded_rect(self._h, *_ints("Canvas.fill_rounded_rect", x=x, y=y, w=w, h=h,
                                                          radius=radius), _cc(c))

    def circle(self, cx, cy, r, c):
        _c.velto_canvas_circle(self._h, *_ints("Canvas.circle", cx=cx, cy=cy, r=r), _cc(c))

    def fill_circle(self, cx, cy, r, c):
        _c.velto_canvas_fill_circle(self._h, *_ints("Canvas.fill_circle", cx=cx, cy=cy, r=r), _cc(c))

    def fill_triangle(self, x0, y0, x1, y1, x2, y2, c):
        _c.velto_canvas_fill_triangle(self._h, *_ints("Canvas.fill_triangle", x0=x0, y0=y0, x1=x1, y1=y1, x2=x2,
                                                      y2=y2), _cc(c))

    # -- text, icons, pictures
    def text(self, text, x, y, c, scale=1):
        self.text_scaled(text, x, y, scale, c)

    def text_scaled(self, text, x, y, scale, c):
        _c.velto_text_draw_scaled(self._h, _text(text, "Canvas.text: text"),
                                  *_ints("Canvas.text", x=x, y=y, scale=scale), _cc(c))

    text_width = staticmethod(text_width)

    def draw_icon(self, name, x, y, size, c, detail=None, cutout=None):
        """The named icon; with detail and cutout colours velto_draw_icon_ex."""
        name = _text(name, "Canvas.draw_icon: name")
        x, y, size = _ints("Canvas.draw_icon", x=x, y=y, size=size)
        if detail is None and cutout is None:
            status = _c.velto_draw_icon(self._h, name, x, y, size, _cc(c))
        else:
            if cutout is None:  # velto_draw_icon's: the pixel at (x, y), opaque black if transparent
                under = self.pixel_get(x, y)
                cutout = under if under.a else Color(0, 0, 0)
            status = _c.velto_draw_icon_ex(self._h, name, x, y, size, _cc(c),
                                           _cc(c if detail is None else detail), _cc(cutout))
        _check(status, "velto_draw_icon")

    def draw_icon_ex(self, name, x, y, size, c, detail, cutout):
        _check(_c.velto_draw_icon_ex(self._h, _text(name, "Canvas.draw_icon_ex: name"),
                                     *_ints("Canvas.draw_icon_ex", x=x, y=y, size=size), _cc(c), _cc(detail),
                                     _cc(cutout)),
               "velto_draw_icon_ex")

    def bitmap(self, name, x, y):
        """The BMP picture Icons/name of the resource root (velto_icon_draw_bitmap)."""
        _check(_c.velto_icon_draw_bitmap(self._h, _text(name, "Canvas.bitmap: name"),
                                         *_ints("Canvas.bitmap", x=x, y=y)),
               "velto_icon_draw_bitmap")

    draw_bitmap = bitmap

    def blit(self, src, dx=0, dy=0, sx=0, sy=0, w=None, h=None):
        _c.velto_canvas_blit(*self._blit_args("Canvas.blit", src, dx, dy, sx, sy, w, h))

    def blit_keyed(self, src, dx=0, dy=0, sx=0, sy=0, w=None, h=None):
        _c.velto_canvas_blit_keyed(*self._blit_args("Canvas.blit_keyed", src, dx, dy, sx, sy, w, h))

    def _blit_args(self, what, src, dx, dy, sx, sy, w, h):
        source = _record(src, Canvas, what + ": src")
        dx, dy, sx, sy, w, h = _ints(what, dx=dx, dy=dy, sx=sx, sy=sy, w=src.width if w is None else w,
                                     h=src.height if h is None else h)
        return self._h, dx, dy, source, sx, sy, w, h

    # -- comparing, files
    def compare(self, other, diff=None):
        """The number of differing pixels; a diff canvas of the same size gets the difference picture."""
        result = _c.velto_canvas_compare(self._h, _record(other, Canvas, "Canvas.compare: other"),
                                         _record(diff, Canvas, "Canvas.compare: diff", none=True))
        if result < 0:
            if self.size == other.size:
                _fail("velto_canvas_compare")
            raise VeltoError("velto_canvas_compare: the canvases are of different sizes (%dx%d, %dx%d)"
                             % (self.width, self.height, other.width, other.height))
        return result

    def compare_ex(self, other, masks=None, diff=None):
        """The differing pixels outside masks (None or a list of Rects or (x, y, w, h)) as a CompareResult:
        their number, bounding box (a Rect, all zero when none) and largest difference of one byte. A diff canvas
        of the same size gets the difference picture: a dimmed, masks hatched in grey, differing pixels
        #ff3b30 where a is lighter (r + g + b at least b's), else #0a84ff."""
        b = _record(other, Canvas, "Canvas.compare_ex: other")
        d = _record(diff, Canvas, "Canvas.compare_ex: diff", none=True)
        if masks is None:
            masks = ()
        if isinstance(masks, (str, bytes, Rect)) or not hasattr(masks, "__len__"):
            raise TypeError("Canvas.compare_ex: masks must be a list of Rects or (x, y, w, h), not %s"
                            % type(masks).__name__)
        if len(masks) > _INT_MAX:
            raise ValueError("Canvas.compare_ex: masks holds more than the C int range")
        rects = (Rect * max(len(masks), 1))(*(_rect(m, "Canvas.compare_ex: masks[%d]" % i)
                                              for i, m in enumerate(masks)))
        out = _lib.CompareResultStruct()
        result = _c.velto_canvas_compare_ex(self._h, b, rects, len(masks), ctypes.byref(out), d)
        if result < 0:
            if self.size == other.size:
                _fail("velto_canvas_compare_ex")
            raise VeltoError("velto_canvas_compare_ex: the canvases are of different sizes (%dx%d, %dx%d)"
                             % (self.width, self.height, other.width, other.height))
        return CompareResult(out.pixels, Rect(out.box.x, out.box.y, out.box.w, out.box.h), out.max_delta)

    def hash(self):
        return _c.velto_canvas_hash(self._h)

    def pack(self, format, area=None, out=None):
        """The pixels of area (a Rect or (x, y, w, h); None: the whole canvas) in a display format (FORMAT_*).
        Without out, the bytes at the smallest stride; with out, a writable C-contiguous buffer or NumPy array,
        filled in place and returned: its rows are out.strides[0] bytes apart when it has two or more dimensions
        (a MONO1_PAGES row is a page row), else pack_size(format, w, 1). ValueError, with the kit's reason, for a
        format that is none, an area that is empty, leaves the canvas or (MONO1_PAGES) is not whole pages, or out
        too small; nothing is written then."""
        handle = self._h
        format = _int(format, "Canvas.pack: format")
        rect = None if area is None else _rect(area, "Canvas.pack: area")
        w, h = (self.width, self.height) if rect is None else (rect.w, rect.h)
        size, row = _c.velto_pack_size(format, w, h), _c.velto_pack_size(format, w, 1)
        if size == 0:  # no format, or an empty area: the kit says which
            self._pack(handle, rect, format, ctypes.create_string_buffer(1), 0)
        if out is None:
            buffer = ctypes.create_string_buffer(size)
            self._pack(handle, rect, format, buffer, row)
            return buffer.raw
        try:
            view = memoryview(out)
        except TypeError:
            raise TypeError("Canvas.pack: out must be a writable buffer, not %s" % type(out).__name__) from None
        with view:
            if view.readonly:
                raise ValueError("Canvas.pack: out must be writable")
            if not view.c_contiguous:
                raise ValueError("Canvas.pack: out must be C-contiguous")
            stride = view.strides[0] if view.ndim >= 2 else row
            needed = (size // row - 1) * stride + row
            if view.nbytes < needed:
                raise ValueError("Canvas.pack: out holds %d bytes, %d needed for rows %d bytes apart"
                                 % (view.nbytes, needed, stride))
            with view.cast("B") as flat:
                memory = (ctypes.c_char * flat.nbytes).from_buffer(flat)
                try:
                    self._pack(handle, rect, format, memory, stride)
                finally:
                    del memory
        return out

    @staticmethod
    def _pack(handle, rect, format, memory, stride):
        if _c.velto_canvas_pack(handle, None if rect is None else ctypes.byref(rect), format, memory, stride) < 0:
            raise ValueError(last_error())

    def save_bmp(self, path):
        _check(_c.velto_canvas_save_bmp(self._h, _text(path, "Canvas.save_bmp: path")), "velto_canvas_save_bmp")

    def save_bmp_rgba(self, path):
        _check(_c.velto_canvas_save_bmp_rgba(self._h, _text(path, "Canvas.save_bmp_rgba: path")),
               "velto_canvas_save_bmp_rgba")

    def save_png(self, path):
        _check(_c.velto_canvas_save_png(self._h, _text(path, "Canvas.save_png: path")), "velto_canvas_save_png")

    def save(self, path):
        """save_png, or save_bmp_rgba for a name ending in .bmp."""
        if _text(path, "Canvas.save: path").lower().endswith(b".bmp"):
            self.save_bmp_rgba(path)
        else:
            self.save_png(path)

    def _encoded(self, status, data, size, what):
        try:
            _check(status, what)
            return ctypes.string_at(data.value, size.value)
        finally:
            _c.velto_free(data)

    def encode_bmp(self, with_alpha=False):
        data, size = ctypes.c_void_p(), ctypes.c_size_t()
        status = _c.velto_canvas_encode_bmp(self._h, 1 if with_alpha else 0, ctypes.byref(data), ctypes.byref(size))
        return self._encoded(status, data, size, "velto_canvas_encode_bmp")

    def encode_png(self):
        data, size = ctypes.c_void_p(), ctypes.c_size_t()
        status = _c.velto_canvas_encode_png(self._h, ctypes.byref(data), ctypes.byref(size))
        return self._encoded(status, data, size, "velto_canvas_encode_png")

    def __repr__(self):
        if not self._handle:
            return "<veltosdk.Canvas closed>"
        return "<veltosdk.Canvas %dx%d stride %d>" % (self.width, self.height, self.stride)


# ---- themes -------------------------------------------------------------------------------------------------

class Theme:
    """Nine theme colours, held in a velto_theme that widgets point to."""

    def __init__(self, light=False):
        object.__setattr__(self, "_struct", _lib.ThemeStruct())
        (_c.velto_theme_light if light else _c.velto_theme_default)(self._struct)

    @property
    def _h(self):
        return ctypes.pointer(self._struct)

    _as_parameter_ = _h

    @classmethod
    def dark(cls):
        return cls(False)

    default = dark

    @classmethod
    def light(cls):
        return cls(True)

    @classmethod
    def parse(cls, text, base=None):
        """A theme from theme-file text, over the dark theme (or a copy of base)."""
        theme = cls._over(base, "Theme.parse")
        _check(_c.velto_theme_parse(theme._h, _text(text, "Theme.parse: text")), "velto_theme_parse")
        return theme

    @classmethod
    def load_file(cls, path, base=None):
        theme = cls._over(base, "Theme.load_file")
        _check(_c.velto_theme_load_file(theme._h, _text(path, "Theme.load_file: path")), "velto_theme_load_file")
        return theme

    @classmethod
    def load(cls, name, base=None):
        """The theme file UI/name of the resource root."""
        theme = cls._over(base, "Theme.load")
        _check(_c.velto_theme_load(theme._h, _text(name, "Theme.load: name")), "velto_theme_load")
        return theme

    @classmethod
    def _over(cls, base, what):
        """A new theme to read into: the dark theme, or a copy of base."""
        if base is None:
            return cls()
        _record(base, Theme, what + ": base")
        return base.copy()

    def save(self, name):
        _check(_c.velto_theme_save(self._h, _text(name, "Theme.save: name")), "velto_theme_save")

    def save_file(self, path):
        _check(_c.velto_theme_save_file(self._h, _text(path, "Theme.save_file: path")), "velto_theme_save_file")

    def format(self):
        buf = ctypes.create_string_buffer(265)
        _check(_c.velto_theme_format(self._h, buf, len(buf)), "velto_theme_format")
        return buf.value.decode()

    def copy(self):
        other = Theme()
        other._h[0] = self._struct
        return other

    def __getattr__(self, name):
        if name in THEME_FIELDS:
            return color(getattr(self._struct, name))
        raise AttributeError(name)

    def __setattr__(self, name, value):
        if name in THEME_FIELDS:
            setattr(self._struct, name, _cc(value))
        else:
            raise AttributeError("a Theme has only the colours " + ", ".join(THEME_FIELDS))

    def __eq__(self, other):
        return isinstance(other, Theme) and bytes(self._struct) == bytes(other._struct)

    def __repr__(self):
        return "Theme(%s)" % ", ".join("%s=%r" % (f, getattr(self, f).hex()) for f in THEME_FIELDS)


# ---- widgets ------------------------------------------------------------------------------------------------

WIDGET_KINDS = tuple(WIDGET_PARAMS)  # in the order of velto_widget_kind


def _widget_arg(kind, name, code, value):
    """One constructor argument as velto_widget_create takes it; TypeError or ValueError naming the parameter."""
    arg = _WidgetArg()
    where = "Widget.%s: %s" % (kind, name)
    if code == "s":
        arg.s = _text(value, where, none=True)
    elif code == "d":
        arg.d = _double(value, where)
    elif code == "b":
        if isinstance(value, float) or not isinstance(value, numbers.Integral):
            raise TypeError("%s must be a flag, not %s" % (where, type(value).__name__))
        arg.i = 1 if value else 0
    else:
        arg.i = _int(value, where)
    return arg


class Widget(_Record):
    """A widget record; it keeps its canvas and theme alive. Make one with Widget.button(canvas, theme, ...)
    and the other factories, one per kind, taking the C constructor's arguments after canvas and theme, by
    position or by name (help(Widget.button) lists them)."""

    def __init__(self, kind, canvas, theme, *args, **kwargs):
        if kind not in WIDGET_PARAMS:
            raise ValueError("unknown widget kind %r" % (kind,))
        number, params = WIDGET_PARAMS[kind]
        values = _bind(kind, params, args, kwargs)
        record = _record(canvas, Canvas, "Widget.%s: canvas" % kind, none=True)
        theme_record = _record(theme, Theme, "Widget.%s: theme" % kind, none=True)
        array = (_WidgetArg * max(len(params), 1))(*[_widget_arg(kind, name, code, value)
                                                     for (name, code), value in zip(params, values)])
        handle = _c.velto_widget_create(record, theme_record, number, array, len(params))
        if not handle:
            _fail("velto_widget_" + kind)
        self._handle = handle
        self._kind = kind
        # the record points to both: held here, where no one can drop them while the widget lives
        self._canvas = canvas
        self._theme = theme
        if canvas is not None:
            canvas._use(self)

    kind = property(lambda self: self._kind, doc="The kind's name (\"button\", ...).")
    canvas = property(lambda self: self._canvas, doc="The canvas the widget paints on.")
    theme = property(lambda self: self._theme, doc="The theme whose colours the widget paints in.")

    _what = "widget"
    _destroy = "velto_widget_destroy"
    _screen = None  # the Screen that owns the record once it is added to one
    _index = None   # its index there

    @classmethod
    def _of_screen(cls, handle, screen, index, kind):
        """A Widget over record index of screen, which keeps owning it."""
        self = cls.__new__(cls)
        self._handle = handle
        self._kind = kind
        self._canvas = screen._canvas
        self._theme = screen._theme
        self._screen, self._index, self._borrowed = screen, index, True
        self._font = screen._held.get((index, "font"))
        screen._canvas._use(self)
        return self

    def _hold(self, name, thing):
        """Keeps thing alive while the record points to it: here, and in the screen that owns the record."""
        setattr(self, "_" + name, thing)
        if self._screen is not None:
            self._screen._held[(self._index, name)] = thing

    screen = property(lambda self: self._screen, doc="The Screen that owns the widget, or None.")

    def set_hover(self, hover=True):
        _c.velto_widget_set_hover(self._h, 1 if hover else 0)

    def set_active(self, active=True):
        _c.velto_widget_set_active(self._h, 1 if active else 0)

    def set_value(self, value):
        _c.velto_widget_set_value(self._h, _double(value, "Widget.set_value: value"))

    def set_amount(self, amount):
        _c.velto_widget_set_amount(self._h, _int(amount, "Widget.set_amount: amount"))

    def set_data(self, values):
        values = [_double(v, "Widget.set_data: values[%d]" % i) for i, v in enumerate(values)]
        count = _int(len(values), "Widget.set_data: len(values)")
        _c.velto_widget_set_data(self._h, (ctypes.c_double * count)(*values), count)

    def set_text(self, text):
        _check(_c.velto_widget_set_text(self._h, _text(text, "Widget.set_text: text", none=True)),
               "velto_widget_set_text")

    def set_font(self, font):
        """Draws the widget's texts in font; None (or Font.builtin()) gives back the 5x7 text. The widget holds
        the font while it uses it."""
        _check(_c.velto_widget_set_font(self._h, _record(font, Font, "Widget.set_font: font", none=True)),
               "velto_widget_set_font")
        self._hold("font", font)

    def draw(self):
        _c.velto_widget_draw(self._h)

    @property
    def bounds(self):
        """(x, y, w, h), the box the widget paints in."""
        box = [ctypes.c_int() for _ in range(4)]
        _check(_c.velto_widget_bounds(self._h, *[ctypes.byref(v) for v in box]), "velto_widget_bounds")
        return tuple(v.value for v in box)

    def hit(self, x, y):
        return bool(_c.velto_widget_hit(self._h, *_ints("Widget.hit", x=x, y=y)))

    def __repr__(self):
        return "<veltosdk.Widget %s>" % getattr(self, "_kind", "?")


def _bind(kind, params, args, kwargs):
    """The values of a factory's parameters, given by position or by name, in the constructor's order."""
    names = [name for name, _ in params]
    if len(args) > len(names):
        raise TypeError("Widget.%s takes %d arguments after canvas and theme, %d given" % (kind, len(names), len(args)))
    values = dict(zip(names, args))
    for name, value in kwargs.items():
        if name not in names:
            raise TypeError("Widget.%s has no parameter %r (it takes %s)" % (kind, name, ", ".join(names)))
        if name in values:
            raise TypeError("Widget.%s got parameter %r twice" % (kind, name))
        values[name] = value
    missing = [name for name in names if name not in values]
    if missing:
        raise TypeError("Widget.%s is missing %s" % (kind, ", ".join(missing)))
    return [values[name] for name in names]


_TYPE_NAMES = {"s": "text or None", "i": "int", "d": "float", "b": "bool"}


def _factory(kind):
    _, params = WIDGET_PARAMS[kind]

    def make(canvas, theme, *args, **kwargs):
        return Widget(kind, canvas, theme, *args, **kwargs)
    make.__name__ = make.__qualname__ = kind
    make.__signature__ = inspect.Signature(
        [inspect.Parameter("canvas", inspect.Parameter.POSITIONAL_OR_KEYWORD),
         inspect.Parameter("theme", inspect.Parameter.POSITIONAL_OR_KEYWORD)]
        + [inspect.Parameter(name, inspect.Parameter.POSITIONAL_OR_KEYWORD) for name, _ in params])
    make.__doc__ = ("A %s widget on canvas in the colours of theme (velto_widget_%s).\n\nParameters after canvas "
                    "and theme, by position or by name:\n" % (kind, kind)
                    + "".join("    %s: %s\n" % (name, _TYPE_NAMES[code]) for name, code in params))
    return staticmethod(make)


for _kind in WIDGET_PARAMS:
    setattr(Widget, _kind, _factory(_kind))


# ---- fonts --------------------------------------------------------------------------------------------------

_ALIGN = {"left": 0, "center": 1, "right": 2}
_VALIGN = {"top": 0, "middle": 4, "bottom": 8}


def _align_flags(align, valign, ellipsis):
    if align not in _ALIGN:
        raise ValueError("align must be one of %s, not %r" % (", ".join(_ALIGN), align))
    if valign not in _VALIGN:
        raise ValueError("valign must be one of %s, not %r" % (", ".join(_VALIGN), valign))
    return _ALIGN[align] | _VALIGN[valign] | (16 if ellipsis else 0)


class Font:
    """A bitmap font (Font.load, Font.load_memory, Font.find by fontconfig pattern), an outline font rendered to
    one bit (Font.load_outline) or the built-in 5x7 font (Font.builtin()). close() ends its use from Python; the
    font itself is freed when the last font that falls back on it is gone."""

    _what = "font"

    def __init__(self, handle, what, builtin=False):
        if not isinstance(handle, _lib.c_font_p):
            raise TypeError("Font takes a font record the library made; use Font.load and the others")
        if not handle:
            _fail(what)
        self._handle = handle
        self._builtin = builtin
        self._closed = False
        self._fallback = None  # the font this one falls back on, kept alive as long as this one

    @classmethod
    def load(cls, path):
        return cls(_c.velto_font_load(_text(path, "Font.load: path")), "velto_font_load")

    @classmethod
    def load_memory(cls, data):
        if not isinstance(data, (bytes, bytearray, memoryview)):
            raise TypeError("Font.load_memory: data must be bytes, not %s" % type(data).__name__)
        data = bytes(data)
        return cls(_c.velto_font_load_memory(data, len(data)), "velto_font_load_memory")

    @classmethod
    def load_outline(cls, path, pixel_height):
        return cls(_c.velto_font_load_outline(_text(path, "Font.load_outline: path"),
                                              _int(pixel_height, "Font.load_outline: pixel_height")),
                   "velto_font_load_outline")

    @classmethod
    def find(cls, pattern):
        """The font fontconfig matches to pattern ("Fixed:pixelsize=13"), loaded from its file."""
        return cls(_c.velto_font_find(_text(pattern, "Font.find: pattern")), "velto_font_find")

    @classmethod
    def builtin(cls):
        return cls(_c.velto_font_builtin(), "velto_font_builtin", builtin=True)

    @property
    def _h(self):
        if self._closed:
            raise ValueError("the font is closed")
        return self._handle

    def close(self):
        self._closed = True

    def __del__(self):
        handle, self._handle = getattr(self, "_handle", None), None
        if handle and not getattr(self, "_builtin", True):
            _c.velto_font_destroy(handle)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def set_fallback(self, fallback):
        """Draws the codepoints this font lacks with fallback (and its own fallbacks); None clears it."""
        handle = None if fallback is None else _record(fallback, Font, "Font.set_fallback: fallback")
        _check(_c.velto_font_set_fallback(self._h, handle), "velto_font_set_fallback")
        self._fallback = fallback

    def has_glyph(self, codepoint):
        if isinstance(codepoint, str) and len(codepoint) == 1:
            codepoint = ord(codepoint)
        if isinstance(codepoint, float) or not isinstance(codepoint, numbers.Integral):
            raise TypeError("Font.has_glyph: codepoint must be an integer or one character")
        if not 0 <= int(codepoint) < 2 ** 32:
            return False
        return bool(_c.velto_font_has_glyph(self._h, int(codepoint)))

    @property
    def metrics(self):
        """{"ascent", "descent", "line_height", "max_advance", "glyph_count"}."""
        m = _lib.FontMetrics()
        _check(_c.velto_font_get_metrics(self._h, ctypes.byref(m)), "velto_font_get_metrics")
        return {name: getattr(m, name) for name, _ in m._fields_}

    @property
    def info(self):
        text = _c.velto_font_info(self._h)
        return text.decode("utf-8", "replace") if text else ""

    def draw(self, canvas, text, x, y, color, scale=1):
        """Draws UTF-8 text with its top-left at (x, y); returns its width."""
        x, y, scale = _ints("Font.draw", x=x, y=y, scale=scale)
        return _c.velto_font_draw(_record(canvas, Canvas, "Font.draw: canvas"), self._h,
                                  _text(text, "Font.draw: text"), x, y, scale, _cc(color))

    def width(self, text, scale=1):
        return _c.velto_font_text_width(self._h, _text(text, "Font.width: text"), _int(scale, "Font.width: scale"))

    def draw_box(self, canvas, text, x, y, w, h, color, scale=1, align="left", valign="top", ellipsis=False):
        """Draws text wrapped into the w x h box at (x, y); align "left", "center" or "right", valign "top",
        "middle" or "bottom"; with ellipsis the last line ends in "…" when lines are left out. Returns the number
        of lines drawn."""
        flags = _align_flags(align, valign, ellipsis)
        x, y, w, h, scale = _ints("Font.draw_box", x=x, y=y, w=w, h=h, scale=scale)
        lines = _c.velto_font_draw_box(_record(canvas, Canvas, "Font.draw_box: canvas"), self._h,
                                       _text(text, "Font.draw_box: text"), x, y, w, h, scale, flags, _cc(color))
        return _check(lines, "velto_font_draw_box")

    def measure_box(self, text, w, scale=1):
        """(lines, height) of text wrapped to w."""
        lines, height = ctypes.c_int(), ctypes.c_int()
        w, scale = _ints("Font.measure_box", w=w, scale=scale)
        _check(_c.velto_font_measure_box(self._h, _text(text, "Font.measure_box: text"), w, scale, 0,
                                         ctypes.byref(lines), ctypes.byref(height)), "velto_font_measure_box")
        return lines.value, height.value

    def __repr__(self):
        return "<veltosdk.Font %s>" % (self.info if not self._closed else "closed")


# ---- scenes -------------------------------------------------------------------------------------------------

class Scene(_Record):
    """A scene read from JSON text (Scene.parse) or a file (Scene.load)."""

    def __init__(self, handle, what):
        if not isinstance(handle, _lib.c_scene_p):  # only a scene record the library made
            raise TypeError("make a Scene with Scene.parse or Scene.load")
        if not handle:
            _fail(what)
        self._handle = handle

    @classmethod
    def parse(cls, text):
        return cls(_c.velto_scene_parse(_text(text, "Scene.parse: text")), "velto_scene_parse")

    @classmethod
    def load(cls, path):
        return cls(_c.velto_scene_load(_text(path, "Scene.load: path")), "velto_scene_load")

    _what = "scene"
    _destroy = "velto_scene_destroy"

    @property
    def width(self):
        return _c.velto_scene_width(self._h)

    @property
    def height(self):
        return _c.velto_scene_height(self._h)

    @property
    def warnings(self):
        """What reading found that does not stop a paint, a "LINE:COLUMN PATH: WHAT" each (velto_scene_warnings):
        an element wholly off the canvas, a character its font has no glyph for, a value the setter clamps."""
        text = _c.velto_scene_warnings(self._h)
        return text.decode("utf-8", "replace").split("\n") if text else []

    def draw(self, canvas):
        _check(_c.velto_scene_draw(self._h, _record(canvas, Canvas, "Scene.draw: canvas")), "velto_scene_draw")

    def render(self):
        return Canvas._adopt(_c.velto_scene_render(self._h), None, "velto_scene_render")

    def set_budget(self, pixels):
        """The most pixels draw and render may write for this scene (velto_scene_set_budget); a scene that
        costs more is refused with a VeltoError."""
        if isinstance(pixels, float) or not isinstance(pixels, numbers.Integral):
            raise TypeError("Scene.set_budget: pixels must be an integer, not %s" % type(pixels).__name__)
        if not 0 <= int(pixels) < 2 ** 64:
            raise ValueError("Scene.set_budget: pixels is outside 0 to 2**64 - 1")
        _check(_c.velto_scene_set_budget(self._h, int(pixels)), "velto_scene_set_budget")

    @property
    def widget_count(self):
        return _c.velto_scene_widget_count(self._h)

    def widget_at(self, x, y):
        """The topmost widget's index at (x, y), or None."""
        index = _c.velto_scene_widget_at(self._h, *_ints("Scene.widget_at", x=x, y=y))
        return None if index < 0 else index

    def find(self, id):
        """The index of the widget with this id, or None."""
        index = _c.velto_scene_find(self._h, _text(id, "Scene.find: id"))
        return None if index < 0 else index

    def element_box(self, id):
        """(x, y, w, h): the box of the element with this id as the layout placed it, in scene coordinates
        (velto_scene_element_box); None for an id no element has or a box past the int range."""
        box = _lib.Rect()
        if _c.velto_scene_element_box(self._h, _text(id, "Scene.element_box: id"), ctypes.byref(box)) != 0:
            return None
        return (box.x, box.y, box.w, box.h)

    def set(self, id, key, value):
        """Sets key of the element whose id is id (None for the scene's own keys: "theme", ...) to value, any
        JSON value (dumped with json.dumps), and reads the scene again (velto_scene_set); VeltoError with the
        kit's reason when the change does not read, the scene left as it was."""
        text = json.dumps(value, allow_nan=False)
        _check(_c.velto_scene_set(self._h, _text(id, "Scene.set: id", none=True), _text(key, "Scene.set: key"),
                                  _text(text, "Scene.set: value")), "Scene.set")

    def set_var(self, name, value):
        """Sets the scene's variable name to value over its default (velto_scene_set_var), as set."""
        text = json.dumps(value, allow_nan=False)
        _check(_c.velto_scene_set_var(self._h, _text(name, "Scene.set_var: name"), _text(text, "Scene.set_var: value")),
               "Scene.set_var")

    def widget_kind(self, index):
        """The kind's name ("button", ...) of widget index."""
        kind = _c.velto_scene_widget_kind(self._h, _int(index, "Scene.widget_kind: index"))
        if kind < 0:
            raise IndexError("scene widget %d out of range" % index)
        return WIDGET_KINDS[kind]

    def _index(self, status, index):
        if status < 0:
            raise IndexError("scene widget %d out of range" % index)
        return status

    def set_hover(self, index, hover=True):
        self._index(_c.velto_scene_set_hover(self._h, _int(index, "Scene.set_hover: index"), 1 if hover else 0), index)

    def set_active(self, index, active=True):
        self._index(_c.velto_scene_set_active(self._h, _int(index, "Scene.set_active: index"), 1 if active else 0),
                    index)

    def get_active(self, index):
        return bool(self._index(_c.velto_scene_get_active(self._h, _int(index, "Scene.get_active: index")), index))

    def screen(self, canvas):
        """A live Screen of this scene on canvas (Screen.from_scene)."""
        return Screen.from_scene(self, canvas)


# ---- screens ------------------------------------------------------------------------------------------------

KEYS = ("tab", "backtab", "enter", "space", "escape", "left", "right", "up", "down", "home", "end", "backspace",
        "delete")  # VELTO_KEY_TAB (1) onwards, named as event scripts name them
EVENT_KINDS = ("click", "change", "focus")  # VELTO_EVENT_CLICK (1) onwards
for _number, _name in enumerate(KEYS, 1):
    globals()["KEY_" + _name.upper()] = _number
for _number, _name in enumerate(EVENT_KINDS, 1):
    globals()["EVENT_" + _name.upper()] = _number

Event = collections.namedtuple("Event", "kind widget value index")
# What Canvas.compare_ex finds: the differing pixels outside the masks, their bounding box (a Rect) and the
# largest difference of one byte among them.
CompareResult = collections.namedtuple("CompareResult", "pixels box max_delta")
Event.__doc__ = ("An event of a screen: kind \"click\", \"change\" or \"focus\"; the widget's index (for focus the "
                 "focused one, -1 for none); its value, amount or state after the event; the item, the caret, or for "
                 "focus the widget focused before.")

# A screen merges its changed areas once there are more than this many, so render never gives more rectangles.
_MOST_RECTS = 256


def _key(value, where):
    """A key name of KEYS or a VELTO_KEY_* number as the C int."""
    if isinstance(value, str):
        if value not in KEYS:
            raise ValueError("%s: unknown key %r (%s)" % (where, value, ", ".join(KEYS)))
        return KEYS.index(value) + 1
    return _int(value, where)


class Screen(_Record):
    """Widgets on one canvas that answer the pointer, keys and typed text, keep the focus, queue events and
    repaint only what changed. The screen holds its canvas and theme. A widget added is the screen's: its Widget
    stays usable while the screen is open and is closed with it; widget(i) gives the Widget of any index."""

    def __init__(self, canvas, theme):
        canvas_record = _record(canvas, Canvas, "Screen: canvas")
        theme_record = _record(theme, Theme, "Screen: theme")
        self._start(_c.velto_screen_create(canvas_record, theme_record), canvas, theme, (), "velto_screen_create")

    @classmethod
    def from_scene(cls, scene, canvas):
        """A live screen of scene on canvas, which must be the scene's size; the scene may be closed after."""
        scene_record = _record(scene, Scene, "Screen.from_scene: scene")
        canvas_record = _record(canvas, Canvas, "Screen.from_scene: canvas")
        kinds = [scene.widget_kind(i) for i in range(scene.widget_count)]
        self = cls.__new__(cls)
        self._start(_c.velto_scene_screen(scene_record, canvas_record), canvas, None, kinds, "velto_scene_screen")
        return self

    def _start(self, handle, canvas, theme, kinds, what):
        self._handle = None
        if not handle:
            _fail(what)
        self._handle = handle
        self._canvas, self._theme = canvas, theme  # the record points to both
        self._kinds = list(kinds)  # each widget's kind, by index
        self._widgets = {}  # index: a weak reference to the Widget of that record
        self._held = {}  # (index, name): what a widget's record points to (its font)
        canvas._use(self)

    _what = "screen"
    _destroy = "velto_screen_destroy"

    canvas = property(lambda self: self._canvas, doc="The canvas the screen paints on.")
    theme = property(lambda self: self._theme, doc="The theme of Screen(canvas, theme); None for a scene's screen.")

    def _closing(self):
        # the screen frees its widgets' records: their Widget objects are closed with it
        for ref in getattr(self, "_widgets", {}).values():
            widget = ref()
            if widget is not None:
                widget._handle = None

    # -- widgets
    def add(self, widget, id=None):
        """The screen takes widget, made on its canvas, painted over those added before and named id; its index."""
        handle = self._h
        record = _record(widget, Widget, "Screen.add: widget")
        if widget._screen is not None:
            raise ValueError("Screen.add: the widget is a screen's already")
        index = _check(_c.velto_screen_add(handle, record, _text(id, "Screen.add: id", none=True)),
                       "velto_screen_add")
        widget._screen, widget._index, widget._borrowed = self, index, True  # close() no longer frees it
        self._kinds.append(widget.kind)
        self._widgets[index] = weakref.ref(widget)
        self._held[(index, "font")] = getattr(widget, "_font", None)
        return index

    def find(self, id):
        """The index of the widget named id, or None."""
        index = _c.velto_screen_find(self._h, _text(id, "Screen.find: id"))
        return None if index < 0 else index

    def widget(self, index):
        """The Widget of widget index, still the screen's; IndexError out of range."""
        handle = self._h
        index = _int(index, "Screen.widget: index")
        ref = self._widgets.get(index)
        widget = ref() if ref is not None else None
        if widget is not None and widget._handle:  # not closed by its own close()
            return widget
        record = _c.velto_screen_widget(handle, index)
        if not record:
            raise IndexError("screen widget %d out of range (the screen has %d)" % (index, self.widget_count))
        widget = Widget._of_screen(record, self, index, self._kinds[index])
        self._widgets[index] = weakref.ref(widget)
        return widget

    @property
    def widget_count(self):
        return _c.velto_screen_widget_count(self._h)

    # -- input
    def pointer(self, x, y, down=False):
        """The pointer at (x, y), its button down or up; the number of events queued."""
        x, y = _ints("Screen.pointer", x=x, y=y)
        return _check(_c.velto_screen_pointer(self._h, x, y, 1 if down else 0), "velto_screen_pointer")

    def key(self, key):
        """A key by name (KEYS: "tab", ...) or number (KEY_TAB, ...); the number of events queued."""
        return _check(_c.velto_screen_key(self._h, _key(key, "Screen.key: key")), "velto_screen_key")

    def text(self, text):
        """Text typed into the focused field at its caret; the number of events queued."""
        return _check(_c.velto_screen_text(self._h, _text(text, "Screen.text: text")), "velto_screen_text")

    def play(self, script):
        """Plays an event script, JSON text or a list of steps ({"pointer": [x, y], "down": True}, {"key": "tab"},
        {"text": "a"}); the number of events queued. Nothing is played from a script that does not read."""
        if isinstance(script, (list, tuple)):
            script = json.dumps(list(script))
        elif not isinstance(script, (str, bytes)):
            raise TypeError("Screen.play: script must be a text or a list of steps, not %s" % type(script).__name__)
        return _check(_c.velto_screen_play(self._h, _text(script, "Screen.play: script")), "velto_screen_play")

    def poll(self):
        """The oldest queued Event, taken off the queue, or None."""
        event = _lib.EventStruct()
        if not _c.velto_screen_poll(self._h, ctypes.byref(event)):
            return None
        kind = EVENT_KINDS[event.kind - 1] if 1 <= event.kind <= len(EVENT_KINDS) else event.kind
        return Event(kind, event.widget, event.value, event.index)

    def events(self):
        """An iterator over the queued events, oldest first, each taken off the queue as it is reached."""
        while True:
            event = self.poll()
            if event is None:
                return
            yield event

    @property
    def focus(self):
        """The index of the focused widget, or None; setting it calls set_focus."""
        index = _c.velto_screen_focus(self._h)
        return None if index < 0 else index

    @focus.setter
    def focus(self, index):
        self.set_focus(index)

    def set_focus(self, index):
        """Focuses widget index (None: none); VeltoError for an index out of range or not focusable."""
        index = -1 if index is None else _int(index, "Screen.set_focus: index")
        _check(_c.velto_screen_set_focus(self._h, index), "velto_screen_set_focus")

    # -- painting
    def render(self, max=16):
        """Repaints what changed since the last render; the Rects, at most max, that hold every changed pixel."""
        handle = self._h
        count = _int(max, "Screen.render: max")
        room = min(count, _MOST_RECTS)
        rects = (Rect * (room if room > 0 else 1))()
        n = _check(_c.velto_screen_render(handle, rects, room), "velto_screen_render")
        return [Rect(r.x, r.y, r.w, r.h) for r in rects[:n]]

    def invalidate(self, rect=None):
        """Marks rect, a Rect or (x, y, w, h) cut to the canvas, or with None all of it, to be repainted by the next
        render."""
        handle = self._h
        area = None if rect is None else ctypes.byref(_rect(rect, "Screen.invalidate: rect"))
        _c.velto_screen_invalidate(handle, area)

    def pack(self, format, area=None, out=None):
        """The screen's canvas packed in a display format, as Canvas.pack: the pixels of area (a Rect render gave,
        or None: all of them) as bytes, or into out."""
        self._h  # a closed screen says so, not its canvas
        return self._canvas.pack(format, area, out)

    def __repr__(self):
        if not self._handle:
            return "<veltosdk.Screen closed>"
        return "<veltosdk.Screen %d widgets on %dx%d>" % (self.widget_count, self._canvas.width, self._canvas.height)


# ---- sound --------------------------------------------------------------------------------------------------

def play_sound(name):
    _check(_c.velto_play_sound(_text(name, "play_sound: name")), "velto_play_sound")


def play_music(name):
    _check(_c.velto_play_music(_text(name, "play_music: name")), "velto_play_music")


def stop_music():
    _c.velto_stop_music()


def play_tone(frequency_hz, duration_ms):
    _check(_c.velto_play_tone(_double(frequency_hz, "play_tone: frequency_hz"),
                              _int(duration_ms, "play_tone: duration_ms")),
           "velto_play_tone")
