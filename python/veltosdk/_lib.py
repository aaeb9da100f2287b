"""The ctypes declarations of libveltosdk.so.0 and how the library is found."""

import ctypes
import ctypes.util
import os


class Color(ctypes.Structure):
    """velto_color: four bytes r, g, b, a (a = 255 is opaque)."""

    _fields_ = [("r", ctypes.c_ubyte), ("g", ctypes.c_ubyte), ("b", ctypes.c_ubyte), ("a", ctypes.c_ubyte)]


THEME_FIELDS = ("background", "surface", "text", "accent", "border", "button", "button_hover", "button_text",
                "error")


class ThemeStruct(ctypes.Structure):
    """velto_theme: the nine theme colours in the header's order."""

    _fields_ = [(name, Color) for name in THEME_FIELDS]


class _Opaque(ctypes.Structure):
    """A record only the library reads; each kind of record has a pointer type of its own, so ctypes takes
    neither an integer nor a record of another kind where one is passed."""


class CanvasRecord(_Opaque):
    pass


class WidgetRecord(_Opaque):
    pass


class SceneRecord(_Opaque):
    pass


c_canvas_p = ctypes.POINTER(CanvasRecord)
c_widget_p = ctypes.POINTER(WidgetRecord)
c_scene_p = ctypes.POINTER(SceneRecord)


class Rect(ctypes.Structure):
    """velto_rect: columns x to x + w - 1, rows y to y + h - 1."""

    _fields_ = [(name, ctypes.c_int) for name in ("x", "y", "w", "h")]


class FontRecord(_Opaque):
    pass


c_font_p = ctypes.POINTER(FontRecord)


class ScreenRecord(_Opaque):
    pass


c_screen_p = ctypes.POINTER(ScreenRecord)


class EventStruct(ctypes.Structure):
    """velto_event."""

    _fields_ = [("kind", ctypes.c_int), ("widget", ctypes.c_int), ("value", ctypes.c_double),
                ("index", ctypes.c_int)]


class FontMetrics(ctypes.Structure):
    """velto_font_metrics."""

    _fields_ = [(name, ctypes.c_int) for name in ("ascent", "descent", "line_height", "max_advance", "glyph_count")]
class Rect(ctypes.Structure):
    """velto_rect: columns x to x + w - 1, rows y to y + h - 1. It unpacks as x, y, w, h and equals a Rect of the
    same four numbers."""

    _fields_ = [(name, ctypes.c_int) for name in ("x", "y", "w", "h")]

    def __iter__(self):
        return iter((self.x, self.y, self.w, self.h))

    def __eq__(self, other):
        return tuple(self) == tuple(other) if isinstance(other, Rect) else NotImplemented

    __hash__ = None  # its fields can be set

    def __repr__(self):
        return "Rect(%d, %d, %d, %d)" % tuple(self)


class CompareResultStruct(ctypes.Structure):
    """velto_compare_result."""

    _fields_ = [("pixels", ctypes.c_longlong), ("box", Rect), ("max_delta", ctypes.c_int)]


# The display formats of velto_canvas_pack (VELTO_FORMAT_*), numbered as veltosdk.h numbers them.
FORMAT_RGB565 = 1       # 16-bit words, little-endian: r >> 3 in bits 11-15, g >> 2 in 5-10, b >> 3 in 0-4
FORMAT_RGB565_BE = 2    # the same words big-endian
FORMAT_BGR565 = 3       # RGB565 with the b and r fields exchanged
FORMAT_RGB888 = 4       # bytes r, g, b
FORMAT_BGR888 = 5       # bytes b, g, r
FORMAT_XRGB8888 = 6     # bytes b, g, r, 255
FORMAT_ARGB8888 = 7     # bytes b, g, r, a
FORMAT_RGB332 = 8       # one byte: (r >> 5) << 5 | (g >> 5) << 2 | b >> 6
FORMAT_GRAY8 = 9        # one byte: (77r + 150g + 29b + 128) >> 8
FORMAT_MONO1 = 10       # one bit, 1 where GRAY8 >= 128; rows start on a byte, the leftmost pixel highest
FORMAT_MONO1_PAGES = 11  # pages of 8 rows: pixel (x, y) is bit y % 8 of byte (y // 8) * stride + x

_int = ctypes.c_int
_str = ctypes.c_char_p
_theme_p = ctypes.POINTER(ThemeStruct)
_double = ctypes.c_double

# name: (result type, argument types)
_FUNCTIONS = {
    "velto_font_load": (c_font_p, [ctypes.c_char_p]),
    "velto_font_load_memory": (c_font_p, [ctypes.c_char_p, ctypes.c_size_t]),
    "velto_font_load_outline": (c_font_p, [ctypes.c_char_p, ctypes.c_int]),
    "velto_font_find": (c_font_p, [ctypes.c_char_p]),
    "velto_font_builtin": (c_font_p, []),
    "velto_font_destroy": (None, [c_font_p]),
    "velto_font_set_fallback": (ctypes.c_int, [c_font_p, c_font_p]),
    "velto_font_has_glyph": (ctypes.c_int, [c_font_p, ctypes.c_uint32]),
    "velto_font_get_metrics": (ctypes.c_int, [c_font_p, ctypes.POINTER(FontMetrics)]),
    "velto_font_info": (ctypes.c_char_p, [c_font_p]),
    "velto_font_draw": (ctypes.c_int, [c_canvas_p, c_font_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_int, Color]),
    "velto_font_text_width": (ctypes.c_int, [c_font_p, ctypes.c_char_p, ctypes.c_int]),
    "velto_font_draw_box": (ctypes.c_int, [c_canvas_p, c_font_p, ctypes.c_char_p] + [ctypes.c_int] * 6 + [Color]),
    "velto_font_measure_box": (ctypes.c_int, [c_font_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]),
    "velto_init": (_int, []),
    "velto_version": (_str, []),
    "velto_shutdown": (None, []),
    "velto_set_resource_path": (_int, [_str]),
    "velto_last_error": (_str, []),
    "velto_canvas_create": (c_canvas_p, [_int, _int]),
    "velto_canvas_destroy": (None, [c_canvas_p]),
    "velto_canvas_width": (_int, [c_canvas_p]),
    "velto_canvas_height": (_int, [c_canvas_p]),
    "velto_canvas_clear": (None, [c_canvas_p, Color]),
    "velto_canvas_pixel": (None, [c_canvas_p, _int, _int, Color]),
    "velto_canvas_pixel_get": (Color, [c_canvas_p, _int, _int]),
    "velto_canvas_pixels": (ctypes.POINTER(Color), [c_canvas_p]),
    "velto_canvas_stride": (_int, [c_canvas_p]),
    "velto_canvas_wrap": (c_canvas_p, [ctypes.c_void_p, _int, _int, _int]),
    "velto_canvas_view": (c_canvas_p, [c_canvas_p, _int, _int, _int, _int]),
    "velto_canvas_copy": (c_canvas_p, [c_canvas_p]),
    "velto_canvas_blit": (None, [c_canvas_p, _int, _int, c_canvas_p, _int, _int, _int, _int]),
    "velto_canvas_blit_keyed": (None, [c_canvas_p, _int, _int, c_canvas_p, _int, _int, _int, _int]),
    "velto_canvas_compare": (ctypes.c_longlong, [c_canvas_p, c_canvas_p, c_canvas_p]),
    "velto_canvas_compare_ex": (ctypes.c_longlong, [c_canvas_p, c_canvas_p, ctypes.POINTER(Rect), _int,
                                                     ctypes.POINTER(CompareResultStruct), c_canvas_p]),
    "velto_canvas_hash": (ctypes.c_uint64, [c_canvas_p]),
    "velto_canvas_line": (None, [c_canvas_p, _int, _int, _int, _int, Color]),
    "velto_canvas_rect": (None, [c_canvas_p, _int, _int, _int, _int, Color]),
    "velto_canvas_fill_rect": (None, [c_canvas_p, _int, _int, _int, _int, Color]),
    "velto_canvas_circle": (None, [c_canvas_p, _int, _int, _int, Color]),
    "velto_canvas_fill_circle": (None, [c_canvas_p, _int, _int, _int, Color]),
    "velto_canvas_fill_triangle": (None, [c_canvas_p, _int, _int, _int, _int, _int, _int, Color]),
    "velto_canvas_thick_line": (None, [c_canvas_p, _int, _int, _int, _int, _int, Color]),
    "velto_canvas_fill_rounded_rect": (None, [c_canvas_p, _int, _int, _int, _int, _int, Color]),
    "velto_canvas_save_bmp": (_int, [c_canvas_p, _str]),
    "velto_canvas_save_bmp_rgba": (_int, [c_canvas_p, _str]),
    "velto_canvas_save_png": (_int, [c_canvas_p, _str]),
    "velto_canvas_encode_bmp": (_int, [c_canvas_p, _int, ctypes.POINTER(ctypes.c_void_p),
                                       ctypes.POINTER(ctypes.c_size_t)]),
    "velto_canvas_encode_png": (_int, [c_canvas_p, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t)]),
    "velto_free": (None, [ctypes.c_void_p]),
    "velto_canvas_load": (c_canvas_p, [_str]),
    "velto_canvas_load_memory": (c_canvas_p, [ctypes.c_char_p, ctypes.c_size_t]),
    "velto_canvas_pack": (_int, [c_canvas_p, ctypes.POINTER(Rect), _int, ctypes.c_void_p, ctypes.c_size_t]),
    "velto_pack_size": (ctypes.c_size_t, [_int, _int, _int]),
    "velto_text_width": (_int, [_str]),
    "velto_text_draw": (None, [c_canvas_p, _str, _int, _int, Color]),
    "velto_text_width_scaled": (_int, [_str, _int]),
    "velto_text_draw_scaled": (None, [c_canvas_p, _str, _int, _int, _int, Color]),
    "velto_icon_draw_bitmap": (_int, [c_canvas_p, _str, _int, _int]),
    "velto_icon_list": (ctypes.POINTER(ctypes.c_char_p), [ctypes.POINTER(_int)]),
    "velto_icon_exists": (_int, [_str]),
    "velto_draw_icon": (_int, [c_canvas_p, _str, _int, _int, _int, Color]),
    "velto_draw_icon_ex": (_int, [c_canvas_p, _str, _int, _int, _int, Color, Color, Color]),
    "velto_theme_default": (None, [_theme_p]),
    "velto_theme_light": (None, [_theme_p]),
    "velto_theme_load": (_int, [_theme_p, _str]),
    "velto_theme_save": (_int, [_theme_p, _str]),
    "velto_theme_load_file": (_int, [_theme_p, _str]),
    "velto_theme_save_file": (_int, [_theme_p, _str]),
    "velto_theme_parse": (_int, [_theme_p, _str]),
    "velto_theme_format": (_int, [_theme_p, ctypes.c_char_p, ctypes.c_size_t]),
    "velto_widget_set_hover": (None, [c_widget_p, _int]),
    "velto_widget_set_active": (None, [c_widget_p, _int]),
    "velto_widget_set_value": (None, [c_widget_p, _double]),
    "velto_widget_set_amount": (None, [c_widget_p, _int]),
    "velto_widget_set_data": (None, [c_widget_p, ctypes.POINTER(_double), _int]),
    "velto_widget_destroy": (None, [c_widget_p]),
    "velto_widget_draw": (None, [c_widget_p]),
    "velto_widget_bounds": (_int, [c_widget_p] + [ctypes.POINTER(_int)] * 4),
    "velto_widget_hit": (_int, [c_widget_p, _int, _int]),
    "velto_widget_set_text": (_int, [c_widget_p, _str]),
    "velto_widget_set_font": (_int, [c_widget_p, c_font_p]),
    "velto_scene_parse": (c_scene_p, [_str]),
    "velto_scene_load": (c_scene_p, [_str]),
    "velto_scene_destroy": (None, [c_scene_p]),
    "velto_scene_width": (_int, [c_scene_p]),
    "velto_scene_height": (_int, [c_scene_p]),
    "velto_scene_warnings": (_str, [c_scene_p]),
    "velto_scene_draw": (_int, [c_scene_p, c_canvas_p]),
    "velto_scene_render": (c_canvas_p, [c_scene_p]),
    "velto_scene_set_budget": (_int, [c_scene_p, ctypes.c_uint64]),
    "velto_scene_widget_count": (_int, [c_scene_p]),
    "velto_scene_widget_at": (_int, [c_scene_p, _int, _int]),
    "velto_scene_find": (_int, [c_scene_p, _str]),
    "velto_scene_element_box": (_int, [c_scene_p, _str, ctypes.POINTER(Rect)]),
    "velto_scene_set": (_int, [c_scene_p, _str, _str, _str]),
    "velto_scene_set_var": (_int, [c_scene_p, _str, _str]),
    "velto_scene_widget_kind": (_int, [c_scene_p, _int]),
    "velto_scene_set_hover": (_int, [c_scene_p, _int, _int]),
    "velto_scene_set_active": (_int, [c_scene_p, _int, _int]),
    "velto_scene_get_active": (_int, [c_scene_p, _int]),
    "velto_screen_create": (c_screen_p, [c_canvas_p, _theme_p]),
    "velto_scene_screen": (c_screen_p, [c_scene_p, c_canvas_p]),
    "velto_screen_destroy": (None, [c_screen_p]),
    "velto_screen_add": (_int, [c_screen_p, c_widget_p, _str]),
    "velto_screen_find": (_int, [c_screen_p, _str]),
    "velto_screen_widget": (c_widget_p, [c_screen_p, _int]),
    "velto_screen_widget_count": (_int, [c_screen_p]),
    "velto_screen_pointer": (_int, [c_screen_p, _int, _int, _int]),
    "velto_screen_key": (_int, [c_screen_p, _int]),
    "velto_screen_text": (_int, [c_screen_p, _str]),
    "velto_screen_poll": (_int, [c_screen_p, ctypes.POINTER(EventStruct)]),
    "velto_screen_focus": (_int, [c_screen_p]),
    "velto_screen_set_focus": (_int, [c_screen_p, _int]),
    "velto_screen_render": (_int, [c_screen_p, ctypes.POINTER(Rect), _int]),
    "velto_screen_invalidate": (None, [c_screen_p, ctypes.POINTER(Rect)]),
    "velto_screen_play": (_int, [c_screen_p, _str]),
    "velto_play_sound": (_int, [_str]),
    "velto_play_music": (_int, [_str]),
    "velto_stop_music": (None, []),
    "velto_play_tone": (_int, [_double, _int]),
}


class WidgetArg(ctypes.Union):
    """velto_widget_arg: one argument of velto_widget_create."""

    _fields_ = [("s", ctypes.c_char_p), ("i", ctypes.c_int), ("d", ctypes.c_double)]


_FUNCTIONS.update({
    "velto_widget_kind_count": (_int, []),
    "velto_widget_kind_name": (_str, [_int]),
    "velto_widget_kind_from_name": (_int, [_str]),
    "velto_widget_param_count": (_int, [_int]),
    "velto_widget_param_name": (_str, [_int, _int]),
    "velto_widget_param_type": (_int, [_int, _int]),
    "velto_widget_create": (c_widget_p, [c_canvas_p, _theme_p, _int, ctypes.POINTER(WidgetArg), _int]),
})


def _candidates():
    """The library to load, in order: VELTOSDK_LIBRARY alone when it is set; else the copy beside this
    module (the wheel's), the one installed with the kit (_installed.py, written by cmake --install), and
    whatever the loader finds."""
    path = os.environ.get("VELTOSDK_LIBRARY")
    if path:
        return [path]
    here = os.path.dirname(os.path.abspath(__file__))
    names = [os.path.join(here, "libveltosdk.so.0")]
    try:
        from . import _installed
    except ImportError:
        pass
    else:
        names.append(os.path.normpath(os.path.join(here, _installed.LIBDIR, "libveltosdk.so.0")))
    found = ctypes.util.find_library("veltosdk")
    if found:
        names.append(found)
    names.append("libveltosdk.so.0")
    return names


def _load():
    reasons = []
    for name in _candidates():
        if os.sep in name and not os.path.exists(name):
            reasons.append("%s: no such file" % name)
            continue
        try:
            lib = ctypes.CDLL(name)
        except OSError as error:
            reasons.append(str(error))
            continue
        for func, (restype, argtypes) in _FUNCTIONS.items():
            f = getattr(lib, func)
            f.restype = restype
            f.argtypes = argtypes
        return lib
    raise ImportError("veltosdk: cannot load libveltosdk.so.0 (set VELTOSDK_LIBRARY to its path): "
                      + "; ".join(reasons))


lib = _load()


def _widget_kinds():
    """The library's table of widget kinds: name -> (kind number, ((parameter name, type code), ...)), type
    codes "s" (text), "i" (integer), "d" (number) and "b" (flag), in the constructor's order."""
    kinds = {}
    for kind in range(lib.velto_widget_kind_count()):
        params = tuple((lib.velto_widget_param_name(kind, i).decode("ascii"), chr(lib.velto_widget_param_type(kind, i)))
                       for i in range(lib.velto_widget_param_count(kind)))
        kinds[lib.velto_widget_kind_name(kind).decode("ascii")] = (kind, params)
    return kinds


WIDGET_PARAMS = _widget_kinds()
