/* VeltoSDK: a small drawing and user-interface kit with a plain C interface.
 *
 * Paint shapes, 5x7 bitmap text, vector icons, BMP pictures and themed
 * widgets into an in-memory canvas and save it as an image file.
 *
 * Conventions: every function accepts null pointers and returns its neutral
 * result for them (nothing, 0, -1, an all-zero colour or NULL). Functions
 * with a status return 0 on success and -1 on failure. Coordinates are int
 * pixels, (0, 0) the top-left pixel; every pixel write is clipped to the
 * canvas. Drawing never blends: all four bytes of the colour are written.
 */
#ifndef VELTOSDK_H
#define VELTOSDK_H

#if defined(_WIN32)
#  if defined(VELTO_BUILDING)
#    define VELTO_API __declspec(dllexport)
#  else
#    define VELTO_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define VELTO_API __attribute__((visibility("default")))
#else
#  define VELTO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- types ----------------------------------------------------------- */

/* One colour: four bytes r, g, b, a; a = 255 is opaque. */
typedef struct velto_color {
    unsigned char r, g, b, a;
} velto_color;

/* A pixel canvas: width x height colours, row-major, top row first. */
typedef struct velto_canvas velto_canvas;

/* Nine theme colours, in this order; widgets paint with the first eight. */
typedef struct velto_theme {
    velto_color background;
    velto_color surface;
    velto_color text;
    velto_color accent;
    velto_color border;
    velto_color button;
    velto_color button_hover;
    velto_color button_text;
    velto_color error;
} velto_theme;

/* A retained widget record, created by one of the widget constructors. */
typedef struct velto_widget velto_widget;

/* The kind stored in a widget record. */
typedef enum velto_widget_kind {
    VELTO_WIDGET_WINDOW = 0,
    VELTO_WIDGET_PANEL = 1,
    VELTO_WIDGET_LABEL = 2,
    VELTO_WIDGET_BUTTON = 3,
    VELTO_WIDGET_TOGGLE = 4,
    VELTO_WIDGET_CHECKBOX = 5,
    VELTO_WIDGET_SLIDER = 6,
    VELTO_WIDGET_PROGRESS = 7,
    VELTO_WIDGET_TEXTBOX = 8,
    VELTO_WIDGET_ICON = 9,
    VELTO_WIDGET_IMAGE = 10,
    VELTO_WIDGET_SEPARATOR = 11,
    VELTO_WIDGET_CARD = 12,
    VELTO_WIDGET_RADIO = 13,
    VELTO_WIDGET_DROPDOWN = 14,
    VELTO_WIDGET_SPINNER = 15,
    VELTO_WIDGET_RATING = 16,
    VELTO_WIDGET_STEPPER = 17,
    VELTO_WIDGET_TABS = 18,
    VELTO_WIDGET_AVATAR = 19,
    VELTO_WIDGET_BADGE = 20,
    VELTO_WIDGET_TITLEBAR = 21,
    VELTO_WIDGET_LIST_ITEM = 22,
    VELTO_WIDGET_MENU = 23,
    VELTO_WIDGET_BARS = 24,
    VELTO_WIDGET_SEARCH = 25,
    VELTO_WIDGET_TOOLTIP = 26,
    VELTO_WIDGET_STATUSBAR = 27
} velto_widget_kind;

/* ---- library --------------------------------------------------------- */

VELTO_API int         velto_init(void);                          /* logs "[VeltoSDK] inizializzato (v0.1.0)" once; always 0 */
VELTO_API const char *velto_version(void);                       /* the static text "0.1.0" */
VELTO_API void        velto_shutdown(void);                      /* logs "[VeltoSDK] chiuso" if initialised */
VELTO_API int         velto_set_resource_path(const char *path); /* stores the resource root ("" = default); -1 for NULL */

/* ---- canvas ---------------------------------------------------------- */

VELTO_API velto_canvas *velto_canvas_create(int width, int height);     /* opaque black; NULL if a size < 1 or out of memory */
VELTO_API void          velto_canvas_destroy(velto_canvas *canvas);     /* NULL is ignored */
VELTO_API int           velto_canvas_width(const velto_canvas *canvas);  /* 0 for NULL */
VELTO_API int           velto_canvas_height(const velto_canvas *canvas); /* 0 for NULL */
VELTO_API void          velto_canvas_clear(velto_canvas *canvas, velto_color color);               /* every pixel := color */
VELTO_API void          velto_canvas_pixel(velto_canvas *canvas, int x, int y, velto_color color); /* one pixel, clipped */
VELTO_API velto_color   velto_canvas_pixel_get(const velto_canvas *canvas, int x, int y);          /* all-zero colour outside */

/* ---- shapes ---------------------------------------------------------- */

VELTO_API void velto_canvas_line(velto_canvas *canvas, int x0, int y0, int x1, int y1, velto_color color); /* Bresenham, both ends drawn */
VELTO_API void velto_canvas_rect(velto_canvas *canvas, int x, int y, int w, int h, velto_color color);     /* one-pixel outline; nothing if w or h < 1 */
VELTO_API void velto_canvas_fill_rect(velto_canvas *canvas, int x, int y, int w, int h, velto_color color); /* columns x..x+w-1, rows y..y+h-1 */
VELTO_API void velto_canvas_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color);        /* outline; nothing if r < 0 */
VELTO_API void velto_canvas_fill_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color);   /* disc of row half-widths floor(sqrt((r+dy)(r-dy))) */
VELTO_API void velto_canvas_fill_triangle(velto_canvas *canvas, int x0, int y0, int x1, int y1, int x2, int y2,
                                          velto_color color);                                              /* every pixel on or inside, either winding */

/* ---- image files ----------------------------------------------------- */

VELTO_API int velto_canvas_save_bmp(const velto_canvas *canvas, const char *path);      /* 24-bit BMP; -1 on any failure, no partial file left */
VELTO_API int velto_canvas_save_bmp_rgba(const velto_canvas *canvas, const char *path); /* 32-bit BMP with alpha; -1 on any failure */
VELTO_API int velto_canvas_save_png(const velto_canvas *canvas, const char *path);      /* 8-bit RGBA PNG; -1 on any failure (or without PNG support) */

/* ---- text ------------------------------------------------------------ */

VELTO_API int  velto_text_width(const char *text); /* 6 * bytes - 1 pixels, 0 for NULL or ""; saturates at INT_MAX */
VELTO_API void velto_text_draw(velto_canvas *canvas, const char *text, int x, int y, velto_color color); /* 5x7 font, top-left at (x, y) */

/* ---- bitmap pictures ------------------------------------------------- */

VELTO_API int velto_icon_draw_bitmap(velto_canvas *canvas, const char *name, int x, int y); /* BMP from "Icons" at (x, y); -1 if unreadable or unsupported */

/* ---- icons ---------------------------------------------------------- */

/* ---- theme ---------------------------------------------------------- */

/* ---- widgets --------------------------------------------------------- */

/* ---- sound ----------------------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif /* VELTOSDK_H */
