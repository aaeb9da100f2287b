/** @file veltosdk.h
 * @brief VeltoSDK: a small drawing and user-interface kit with a plain C interface.
 *
 * Paint shapes, 5x7 bitmap text, vector icons, BMP pictures and themed
 * widgets into an in-memory canvas and save it as an image file.
 *
 * Conventions: every function accepts null pointers and returns its neutral
 * result for them (nothing, 0, -1, an all-zero colour or NULL). Functions
 * with a status return 0 on success and -1 on failure. Coordinates are int
 * pixels, (0, 0) the top-left pixel; every pixel write is clipped to the
 * canvas. Drawing never blends: all four bytes of the colour are written.
 *
 * Fast paths and plain rules: the drawing calls with fast code (clearing,
 * the shapes, the thick line, text, blits and comparisons) each have a
 * plain rule beside it that follows the definition pixel by pixel, with the
 * same pixels and results, only slower. With VELTO_PLAIN=1 in the
 * environment when the process makes its first drawing call, every such
 * call takes its plain rule, so that a picture suspected of a fast path's
 * fault can be drawn the plain way in one run; any other value, or none,
 * keeps the fast paths. The variable is read once.
 *
 * Threads: separate canvases, widgets and themes may be used from separate
 * threads at the same time; one object may be shared only while no thread
 * changes it. The sound calls, velto_init, velto_shutdown and
 * velto_set_resource_path are safe from any thread. The host must not change
 * VELTOSDK_PATH, XDG_RUNTIME_DIR, TMPDIR or the working directory while kit
 * calls run.
 *
 * Words used below:
 * - stride: the pixels from the start of one row to the start of the next;
 *   the width for a canvas of its own, more for a wrapped buffer or a view.
 * - view: a canvas that is a rectangle of another canvas's pixels
 *   (velto_canvas_view); drawing on it draws on its parent, clipped to it.
 * - cut-out: the parts of an icon that show the colour behind it (a hole, a
 *   gap between strokes), painted in a colour of their own.
 * - resource root: the folder the named files come from, with "Sounds",
 *   "Music", "Icons" and "UI" below it (velto_set_resource_path,
 *   VELTOSDK_PATH, else "./Resources").
 * - amount: a widget's integer state: a stepper's or badge's number, the
 *   selected tab or menu item.
 * - active: a widget's on, checked, selected or open state (0 or 1).
 */
#ifndef VELTOSDK_H
#define VELTOSDK_H

/** Marks the functions the shared library exports. */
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

#include <stddef.h> /* size_t */
#include <stdint.h> /* uint64_t */

#ifdef __cplusplus
extern "C" {
#endif

/* ---- types ----------------------------------------------------------- */

/** @defgroup types Types
 * @{ */

/** One colour: four bytes r, g, b, a; a = 255 is opaque. */
typedef struct velto_color {
    unsigned char r, g, b, a;
    /** @var r
     *  red, 0 to 255 */
    /** @var g
     *  green, 0 to 255 */
    /** @var b
     *  blue, 0 to 255 */
    /** @var a
     *  alpha, 0 to 255; 255 is opaque */
} velto_color;

/** A pixel canvas: width x height colours, row-major, top row first. */
typedef struct velto_canvas velto_canvas;

/** Nine theme colours, in this order; widgets paint with the first eight. */
typedef struct velto_theme {
    velto_color background;   /**< "background": the backdrop, and marks drawn on accent fills */
    velto_color surface;      /**< "surface": the body of windows, panels and cards */
    velto_color text;         /**< "text": text and marks on surfaces */
    velto_color accent;       /**< "accent": title bars and the active or selected parts */
    velto_color border;       /**< "border": outlines */
    velto_color button;       /**< "button": a button's fill */
    velto_color button_hover; /**< "button_hover": a hovered button's fill */
    velto_color button_text;  /**< "button_text": a button's label */
    velto_color error;        /**< "error": kept with the others; no widget paints with it */
} velto_theme;

/** A retained widget record, created by one of the widget constructors. */
typedef struct velto_widget velto_widget;

/** The kind stored in a widget record. */
typedef enum velto_widget_kind {
    VELTO_WIDGET_WINDOW = 0, /**< made by velto_widget_window */
    VELTO_WIDGET_PANEL = 1, /**< made by velto_widget_panel */
    VELTO_WIDGET_LABEL = 2, /**< made by velto_widget_label */
    VELTO_WIDGET_BUTTON = 3, /**< made by velto_widget_button */
    VELTO_WIDGET_TOGGLE = 4, /**< made by velto_widget_toggle */
    VELTO_WIDGET_CHECKBOX = 5, /**< made by velto_widget_checkbox */
    VELTO_WIDGET_SLIDER = 6, /**< made by velto_widget_slider */
    VELTO_WIDGET_PROGRESS = 7, /**< made by velto_widget_progress */
    VELTO_WIDGET_TEXTBOX = 8, /**< made by velto_widget_textbox */
    VELTO_WIDGET_ICON = 9, /**< made by velto_widget_icon */
    VELTO_WIDGET_IMAGE = 10, /**< made by velto_widget_image */
    VELTO_WIDGET_SEPARATOR = 11, /**< made by velto_widget_separator */
    VELTO_WIDGET_CARD = 12, /**< made by velto_widget_card */
    VELTO_WIDGET_RADIO = 13, /**< made by velto_widget_radio */
    VELTO_WIDGET_DROPDOWN = 14, /**< made by velto_widget_dropdown */
    VELTO_WIDGET_SPINNER = 15, /**< made by velto_widget_spinner */
    VELTO_WIDGET_RATING = 16, /**< made by velto_widget_rating */
    VELTO_WIDGET_STEPPER = 17, /**< made by velto_widget_stepper */
    VELTO_WIDGET_TABS = 18, /**< made by velto_widget_tabs */
    VELTO_WIDGET_AVATAR = 19, /**< made by velto_widget_avatar */
    VELTO_WIDGET_BADGE = 20, /**< made by velto_widget_badge */
    VELTO_WIDGET_TITLEBAR = 21, /**< made by velto_widget_titlebar */
    VELTO_WIDGET_LIST_ITEM = 22, /**< made by velto_widget_list_item */
    VELTO_WIDGET_MENU = 23, /**< made by velto_widget_menu */
    VELTO_WIDGET_BARS = 24, /**< made by velto_widget_bars */
    VELTO_WIDGET_SEARCH = 25, /**< made by velto_widget_search */
    VELTO_WIDGET_TOOLTIP = 26, /**< made by velto_widget_tooltip */
    VELTO_WIDGET_STATUSBAR = 27 /**< made by velto_widget_statusbar */
} velto_widget_kind;

/** @} */

/* ---- library --------------------------------------------------------- */

/** @defgroup library Library
 *
 * Nothing in the kit needs velto_init: it and velto_shutdown only switch a flag and log.
 * @{ */
VELTO_API int         velto_init(void);      /**< logs "[VeltoSDK] inizializzato (v0.1.0)" unless initialised; always 0 */
VELTO_API const char *velto_version(void);   /**< the static text "0.1.0", the same pointer every time */
VELTO_API void        velto_shutdown(void);  /**< logs "[VeltoSDK] chiuso" if initialised; keeps the resource root */
/** Stores a copy of path as the resource root, used as is ("" restores $VELTOSDK_PATH/Resources or
 * ./Resources); 0, or -1 for NULL or out of memory, the old root kept. */
VELTO_API int         velto_set_resource_path(const char *path);
/** Why the calling thread's last failing call failed: an English sentence naming the operation, the
 * path or argument and the cause ("cannot write 'out.png': No space left on device"). Kept per thread;
 * a later failure replaces it, a success need not clear it. Never NULL; the text stays valid until the
 * thread's next kit call. */
VELTO_API const char *velto_last_error(void);

/** @} */

/* ---- canvas ---------------------------------------------------------- */

/** @defgroup canvas Canvas
 * @{ */

VELTO_API velto_canvas *velto_canvas_create(int width, int height);     /**< opaque black; NULL if a size < 1 or out of memory */
VELTO_API void          velto_canvas_destroy(velto_canvas *canvas);     /**< NULL is ignored */
VELTO_API int           velto_canvas_width(const velto_canvas *canvas);  /**< 0 for NULL */
VELTO_API int           velto_canvas_height(const velto_canvas *canvas); /**< 0 for NULL */
VELTO_API void          velto_canvas_clear(velto_canvas *canvas, velto_color color);               /**< every pixel := color, alpha too */
VELTO_API void          velto_canvas_pixel(velto_canvas *canvas, int x, int y, velto_color color); /**< sets (x, y); nothing outside */
VELTO_API velto_color   velto_canvas_pixel_get(const velto_canvas *canvas, int x, int y);          /**< the pixel; {0,0,0,0} outside or NULL */
VELTO_API velto_color  *velto_canvas_pixels(velto_canvas *canvas);      /**< pixel (0, 0); row y starts y * stride pixels on; NULL for NULL */
VELTO_API int           velto_canvas_stride(const velto_canvas *canvas); /**< pixels from one row to the next (the width of a new canvas); 0 for NULL */

/** A canvas over memory the caller owns and keeps alive: row y starts at pixels + y * stride; every call draws on
 * it and never writes the stride - width pixels after a row; destroy frees only the record. NULL if pixels is NULL,
 * a size < 1, stride < width, the rows do not fit the address space, or out of memory. */
VELTO_API velto_canvas *velto_canvas_wrap(velto_color *pixels, int width, int height, int stride);
/** A canvas onto the w x h rectangle at (x, y) of parent, sharing its pixels. The rectangle is first cut to the parent:
 * the view's (0, 0) is the cut rectangle's top-left, so with x < 0 it is the parent's column 0, not its x. Every call
 * works on a view clipped to it (reads outside it give {0,0,0,0}, as off any canvas); views of views work. The parent
 * must outlive its views; destroy frees only the view's record. For threads, a view is one canvas with every canvas
 * it overlaps; views that do not overlap may be drawn on at the same time. NULL if parent is NULL, w or h < 1,
 * nothing of the rectangle is on the parent, or out of memory. */
VELTO_API velto_canvas *velto_canvas_view(velto_canvas *parent, int x, int y, int w, int h);
/** A new canvas of its own pixels (stride = width) with the canvas's pixels (a view's rectangle only); NULL for NULL
 * or out of memory. */
VELTO_API velto_canvas *velto_canvas_copy(const velto_canvas *canvas);
/** Copies all four bytes of the w x h rectangle at (sx, sy) of src to (dx, dy) of dst: only what lies on src is
 * copied, only what lands on dst written. src and dst may share pixels (one canvas, a view and its parent): the
 * result is that of a copy through a temporary. Nothing for NULL or w, h < 1 (or if a temporary for two wrapped
 * canvases over the same memory with different strides cannot be allocated). */
VELTO_API void velto_canvas_blit(velto_canvas *dst, int dx, int dy, const velto_canvas *src, int sx, int sy, int w,
                                 int h);
/** velto_canvas_blit, leaving out the source pixels whose alpha is 0 (their destination pixels keep theirs). */
VELTO_API void velto_canvas_blit_keyed(velto_canvas *dst, int dx, int dy, const velto_canvas *src, int sx, int sy,
                                       int w, int h);
/** A rectangle of pixels: columns x to x + w - 1, rows y to y + h - 1. */
typedef struct velto_rect {
    int x; /**< the left column */
    int y; /**< the top row */
    int w; /**< the width in pixels */
    int h; /**< the height in pixels */
} velto_rect;

/** The number of pixels of a and b whose four bytes are not all equal; -1 for NULL or different sizes (or out of
 * memory). A diff of the same size gets the difference picture: differing pixels (255, 0, 0, 255), the others a's
 * r, g, b divided by 4 with alpha 255; diff may be a or b or share pixels with them (the picture is as if a and b
 * had been read first). A diff of another size or NULL is left alone. */
VELTO_API long long velto_canvas_compare(const velto_canvas *a, const velto_canvas *b, velto_canvas *diff);
/** What velto_canvas_compare_ex finds about the differing pixels outside the masks. */
typedef struct velto_compare_result {
    long long pixels; /**< the number of differing pixels outside the masks */
    velto_rect box;   /**< their bounding box; x = y = w = h = 0 when there are none */
    int max_delta;    /**< the largest difference of one byte (r, g, b or a) among them, 0..255; 0 when none */
} velto_compare_result;
/** velto_canvas_compare with facts: the number of pixels of a and b whose four bytes are not all equal, leaving out
 * those inside any of the mask_count rectangles of masks. Masks may overlap and lie partly or wholly off the canvas
 * (only what is on it counts); one with w or h < 1 masks nothing; any int values are safe. Unless out is NULL, it
 * gets the count, the bounding box of those pixels and the largest difference of one byte among them. -1, with the
 * reason, for a or b NULL, different sizes, mask_count < 0, masks NULL with mask_count > 0 (or out of memory); out
 * and diff are left alone then. A diff of the same size gets the difference picture, each pixel from a's pixel
 * (r, g, b, a) and b's:
 * - a differing pixel outside the masks: (255, 59, 48, 255) #ff3b30 where r + g + b of a is at least that of b (a is
 *   lighter there), else (10, 132, 255, 255) #0a84ff, so that a shape that moved shows its place in a and in b in
 *   two colours;
 * - a pixel inside a mask where (x + y) % 4 == 0: (128, 128, 128, 255), a hatch;
 * - every other pixel: a dimmed, each of r, g, b 32 + c / 4 (integer division), alpha 255.
 * diff may be a or b or share pixels with them (the picture is as if a and b had been read first). A diff of another
 * size or NULL is left alone, and the result is still given. */
VELTO_API long long velto_canvas_compare_ex(const velto_canvas *a, const velto_canvas *b, const velto_rect *masks,
                                            int mask_count, velto_compare_result *out, velto_canvas *diff);
/** 64-bit FNV-1a of the width and height (4 little-endian bytes each), then r, g, b, a of every pixel, top row
 * first, left to right; equal for equal pixels whatever the stride. 0 for NULL. */
VELTO_API uint64_t velto_canvas_hash(const velto_canvas *canvas);

/** @} */

/* ---- shapes ---------------------------------------------------------- */

/** @defgroup shapes Shapes
 *
 * One colour, no blending, each pixel clipped to the canvas; nothing for a NULL canvas.
 * @{ */

VELTO_API void velto_canvas_line(velto_canvas *canvas, int x0, int y0, int x1, int y1, velto_color color); /**< Bresenham, both ends drawn */
VELTO_API void velto_canvas_rect(velto_canvas *canvas, int x, int y, int w, int h, velto_color color);     /**< one-pixel outline; nothing if w or h < 1 */
VELTO_API void velto_canvas_fill_rect(velto_canvas *canvas, int x, int y, int w, int h, velto_color color); /**< columns x..x+w-1, rows y..y+h-1 */
VELTO_API void velto_canvas_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color);        /**< outline; nothing if r < 0 */
VELTO_API void velto_canvas_fill_circle(velto_canvas *canvas, int cx, int cy, int r, velto_color color);   /**< disc of row half-widths floor(sqrt((r+dy)(r-dy))) */
VELTO_API void velto_canvas_fill_triangle(velto_canvas *canvas, int x0, int y0, int x1, int y1, int x2, int y2,
                                          velto_color color);                                              /**< every pixel on or inside, either winding */
/** A t x t square, top-left pixel (px - (t - 1) / 2, py - (t - 1) / 2), at every point (px, py) velto_canvas_line
 * draws; t = 1 is velto_canvas_line, t < 1 draws nothing. */
VELTO_API void velto_canvas_thick_line(velto_canvas *canvas, int x0, int y0, int x1, int y1, int thickness,
                                       velto_color color);
/** The w x h box with its corners rounded as the icons round them: two bands and four corner discs of radius
 * min(radius, w / 2, h / 2), a negative radius the largest; nothing if w or h < 1. */
VELTO_API void velto_canvas_fill_rounded_rect(velto_canvas *canvas, int x, int y, int w, int h, int radius,
                                              velto_color color);

/** @} */

/* ---- image files ----------------------------------------------------- */

/** @defgroup files Image files
 *
 * Saving a canvas as a BMP or PNG file, encoding it into memory, and loading pictures.
 * @{ */

/** @name Saving
   A save writes a new file beside path and renames it over path once it is whole: after a failure the old
   file is as it was, and errno tells the cause. A link at path is replaced, a device or FIFO written in place.
   @{ */

VELTO_API int velto_canvas_save_bmp(const velto_canvas *canvas, const char *path);      /**< 24-bit BMP; -1 on any failure, the old file kept */
VELTO_API int velto_canvas_save_bmp_rgba(const velto_canvas *canvas, const char *path); /**< 32-bit BMP with alpha; -1 on any failure */
VELTO_API int velto_canvas_save_png(const velto_canvas *canvas, const char *path);      /**< 8-bit RGBA PNG; -1 on any failure (or without PNG support) */
/** @} */

/** @name Encoding into memory
   An encoder gives the bytes of the file the matching save writes, in a new buffer released with velto_free:
   0 with the buffer in *data and its length in *size, or -1 with *data NULL and *size 0 (each that is not NULL).
   @{ */

/** The file of velto_canvas_save_bmp, or of velto_canvas_save_bmp_rgba if with_alpha != 0; -1 for NULL, a file over
 * 4 GiB or out of memory. */
VELTO_API int  velto_canvas_encode_bmp(const velto_canvas *canvas, int with_alpha, unsigned char **data, size_t *size);
/** The file of velto_canvas_save_png; -1 for NULL, out of memory or without PNG support. */
VELTO_API int  velto_canvas_encode_png(const velto_canvas *canvas, unsigned char **data, size_t *size);
VELTO_API void velto_free(void *data); /**< releases a buffer an encoder returned; NULL is ignored */
/** @} */

/** @name Loading
   A load tells BMP from PNG by the file's first bytes and makes a new canvas of the picture's size (free it with
   velto_canvas_destroy) holding its pixels as stored, alpha included.
   BMP: 16-, 24- and 32-bit pixels, either row order, uncompressed (16 bits: 5 bits a channel, the top bit unused)
   or in bit fields (16, 24 or 32 bits; the masks after a 40-byte information header or in a larger one, alpha from
   a header of 56 bytes or more). Each mask is read as the header gives it: contiguous, at most 8 bits, inside the
   pixel and apart from the others, or the file is refused; a channel's value v of n bits becomes
   (v * 255 + m / 2) / m with m = 2^n - 1 (8 bits: as stored), a missing alpha 255. Without an alpha mask a 32-bit
   pixel's fourth byte (when no colour uses it) is its alpha, pixels with alpha 0 kept, except that a picture whose
   fourth bytes are all 0 loads opaque: so does a file of velto_canvas_save_bmp_rgba (which declares no alpha
   mask) whose every pixel was clear. Pixel data that starts inside the headers, masks or palette is refused.
   velto_icon_draw_bitmap keeps its own rule (below). PNG: every standard kind, each sample to 8 bits (16-bit: the
   high byte), tRNS as alpha (a tRNS colour on the bits of the bit depth), no gamma or colour correction; every CRC
   is checked, and a zlib stream that does not hold exactly the picture's rows, has a wrong checksum or data after
   its end is refused, however the IDAT chunks cut it, as soon as it goes past the last row. Pictures over 65535
   pixels a side or 2^28 pixels are refused; a failure leaves its reason in velto_last_error (a folder, FIFO or
   device: "not a regular file").
   @{ */

VELTO_API velto_canvas *velto_canvas_load(const char *path);                      /**< NULL if NULL, not a regular file, not a BMP or PNG, truncated or corrupt */
VELTO_API velto_canvas *velto_canvas_load_memory(const void *data, size_t size); /**< the same from size bytes at data; NULL as velto_canvas_load */
/** @} */

/** @} */

/* ---- text ------------------------------------------------------------ */

/** @defgroup text Text
 * @{ */

VELTO_API int velto_text_width(const char *text); /**< 6 * bytes - 1 pixels, 0 for NULL or ""; saturates at INT_MAX */
/** Draws text in the 5x7 font with its first cell's top-left at (x, y): bytes 32 to 126 are glyphs, a newline is
 * skipped, any other byte leaves an empty 6-pixel cell; unset glyph pixels stay as they were. NULL: nothing. */
VELTO_API void velto_text_draw(velto_canvas *canvas, const char *text, int x, int y, velto_color color);

/* The font's metrics in pixels: a glyph's width and height, and the cell a byte takes. */
#define VELTO_GLYPH_WIDTH  5 /**< a glyph's width in pixels */
#define VELTO_GLYPH_HEIGHT 7 /**< a glyph's height in pixels */
#define VELTO_CELL_WIDTH   6 /**< the width in pixels of the cell a byte takes */

/** scale * velto_text_width(text), saturating at INT_MAX; 0 if scale < 1 */
VELTO_API int  velto_text_width_scaled(const char *text, int scale);
/** velto_text_draw with each font pixel a scale x scale block and cells 6 * scale wide (scale 1: velto_text_draw);
 * nothing if scale < 1. */
VELTO_API void velto_text_draw_scaled(velto_canvas *canvas, const char *text, int x, int y, int scale,
                                      velto_color color);

/** A loaded font: bitmap glyphs by Unicode codepoint, with its metrics and an optional fallback chain.
 *
 * Bitmap fonts (BDF, PCF, gzip-compressed PCF, bitmap-only OpenType) are read through FreeType and keep the glyph
 * bits as the file stores them (its first strike). Only fonts with a Unicode character map are accepted. Bounds: a
 * file of at most 64 MiB, at most 65536 glyphs, each at most 256 x 256 pixels with offsets and advances within
 * -1024..1024 (advances 0..1024), ascent and descent within -1024..1024 with a line height (their sum) of at least
 * 1, and at most 64 MiB of glyph bits; anything else, or a corrupt file, is refused (NULL, the reason in
 * velto_last_error). Without FreeType (configured with -DVELTO_FONTS=OFF) every load fails; the built-in font
 * still works. A font may be used from several threads at once; velto_font_set_fallback and velto_font_destroy
 * must not run while it is in use. */
typedef struct velto_font velto_font;

/** Loads a bitmap font file (BDF, PCF, .pcf.gz, OTB); NULL with the reason for a NULL path, a file that cannot be
 * read, an outline font (it has no bitmap strike), a corrupt file or one over a bound. */
VELTO_API velto_font *velto_font_load(const char *path);
/** The font fontconfig matches to pattern ("Fixed:pixelsize=13", "DejaVu Sans-10", as fc-match takes it), loaded
 * from its file: a bitmap font as velto_font_load loads it, an outline font as velto_font_load_outline renders it at
 * the match's pixel size rounded to the nearest whole pixel (a half up). A pattern naming neither pixelsize nor size
 * is given pixelsize 16 before matching. fontconfig's best match is taken, as fc-match gives it: a family it lacks
 * gives its closest font, and a configuration that leaves bitmap fonts out (as many systems' do) never gives one. The
 * configuration (FONTCONFIG_FILE, else the system's) is read afresh on each call. NULL
 * with the reason for a NULL pattern, one fontconfig cannot parse, no font file matched, a match that is not the
 * first face of its file, or the loader's failure (naming the file); always NULL when the kit was built without
 * fontconfig (-DVELTO_FONTCONFIG=OFF). */
VELTO_API velto_font *velto_font_find(const char *pattern);
/** velto_font_load from size bytes at data (copied; data need not outlive the call); NULL as velto_font_load */
VELTO_API velto_font *velto_font_load_memory(const void *data, size_t size);
/** Loads an outline font (TrueType, OpenType) rendered once, at load, to one bit per pixel at pixel_height
 * (1..256) pixels per em. Its pixels depend on the FreeType version the kit is built with; velto_font_info names
 * it. Ascent and descent come from the rendered glyphs' bounding box. NULL with the reason as velto_font_load. */
VELTO_API velto_font *velto_font_load_outline(const char *path, int pixel_height);
/** The built-in 5x7 font as a font: codepoints 32 to 126, ascent 7, descent 1, line height 8, advance 6 (each
 * glyph's 5 x 7 bitmap stands on the baseline). Never NULL; the same pointer every time; never destroyed. */
VELTO_API const velto_font *velto_font_builtin(void);
/** Frees a loaded font; NULL and the built-in font are ignored. Fonts that name it as their fallback must not be
 * drawn with afterwards. */
VELTO_API void velto_font_destroy(velto_font *font);
/** Makes fallback the font consulted for codepoints font lacks (its own fallback after it, and so on); NULL clears
 * it. The fallback is kept by pointer and must outlive its use. 0, or -1 (nothing changed) for a NULL font or when
 * the chain would come back to font. */
VELTO_API int velto_font_set_fallback(velto_font *font, const velto_font *fallback);
/** 1 if font itself (not its fallbacks) has a glyph for codepoint, else 0 (also for NULL) */
VELTO_API int velto_font_has_glyph(const velto_font *font, uint32_t codepoint);

/** A font's metrics in pixels at scale 1. */
typedef struct velto_font_metrics {
    int ascent;      /**< rows above the baseline: FONT_ASCENT where the file has it, else the glyphs' highest top */
    int descent;     /**< rows below the baseline: FONT_DESCENT where the file has it, else the glyphs' lowest bottom */
    int line_height; /**< ascent + descent: the step from one line to the next */
    int max_advance; /**< the largest advance of a glyph */
    int glyph_count; /**< the glyphs the font holds */
} velto_font_metrics;

/** Fills *metrics; 0, or -1 (nothing written) if either is NULL */
VELTO_API int velto_font_get_metrics(const velto_font *font, velto_font_metrics *metrics);
/** A line naming the font: its family, size in pixels and format, and for outline fonts the FreeType version
 * ("DejaVu Sans 16px TrueType outline, FreeType 2.12.1"); valid while the font lives; "" for NULL. */
VELTO_API const char *velto_font_info(const velto_font *font);

/** Draws UTF-8 text in font with the first line's top at y and its baseline at y + scale * ascent, each glyph bit
 * a scale x scale block; returns velto_font_text_width(font, utf8, scale), or -1 if canvas, font or utf8 is NULL.
 *
 * A glyph with bounding box (bw, bh, bx, by) and advance dx at pen position p (0 at x) paints each set bit (i, j)
 * of its bitmap (i across, j down from its top row) as the block whose top-left is
 * (x + scale * (p + bx + i), y + scale * (ascent - by - bh + j)); then p += dx. Ill-formed UTF-8 is decoded with
 * each maximal ill-formed subpart as one U+FFFD. "\n" (or "\r\n") starts the next line, scale * line_height
 * lower, at p = 0; "\t" moves p to the next multiple of 8 advances of the space; other control characters
 * (U+0000..U+001F, U+007F..U+009F) are skipped. A codepoint the font lacks is taken from the first font of its
 * fallback chain that has it, else U+FFFD from the chain, else the font's DEFAULT_CHAR glyph (a PCF file's default
 * character, which is 0 when its source named none), else a box: the one-pixel outline of a rectangle
 * max(1, max_advance - 1) wide and max(1, ascent) high standing on the baseline, with advance max_advance. Glyphs
 * from fallback fonts stand on the first font's baseline. Nothing if scale < 1; every pixel is clipped. With the
 * built-in font, printable ASCII comes out as velto_text_draw_scaled draws it. */
VELTO_API int velto_font_draw(velto_canvas *canvas, const velto_font *font, const char *utf8, int x, int y, int scale,
                              velto_color color);
/** scale times the largest sum of advances over the lines of utf8 (decoded as velto_font_draw does: the built-in
 * font gives 6n for n printable characters), saturating at INT_MAX; 0 if font or utf8 is NULL or scale < 1 */
VELTO_API int velto_font_text_width(const velto_font *font, const char *utf8, int scale);

/* The flags of velto_font_draw_box: one horizontal and one vertical alignment, and the ellipsis. */
#define VELTO_ALIGN_LEFT     0  /**< lines start at the box's left edge */
#define VELTO_ALIGN_CENTER   1  /**< each line centred: floor(free columns / 2) from the left */
#define VELTO_ALIGN_RIGHT    2  /**< lines end at the box's right edge */
#define VELTO_ALIGN_TOP      0  /**< the first line at the box's top */
#define VELTO_ALIGN_MIDDLE   4  /**< the lines centred: floor(free rows / 2) from the top */
#define VELTO_ALIGN_BOTTOM   8  /**< the last line ends at the box's bottom */
#define VELTO_TEXT_ELLIPSIS 16  /**< when lines are left out, the last drawn one ends in U+2026 (or "...") */

/** Draws utf8 in the w x h box at (x, y): wrapped at spaces so that each line is at most w pixels wide at scale (a
 * word wider than that broken between glyphs; spaces may hang past the edge; "\n" breaks), as many lines as fit
 * whole in h (scale * line_height each), aligned by flags, each line drawn as velto_font_draw draws it. With
 * VELTO_TEXT_ELLIPSIS and lines left out, the last drawn line loses glyphs from its end until it fits with "…" (the
 * chain's U+2026, else "...") after it. Nothing is painted outside the box. Returns the number of lines drawn (0 if
 * scale, w or h < 1), -1 if canvas, font or utf8 is NULL or memory runs out. */
VELTO_API int velto_font_draw_box(velto_canvas *canvas, const velto_font *font, const char *utf8, int x, int y, int w,
                                  int h, int scale, int flags, velto_color color);
/** The wrapping of velto_font_draw_box for a box w wide with no height limit: *lines = all the lines of utf8,
 * *height = lines * scale * line_height (both saturating at INT_MAX); flags do not change them. 0, or -1 (nothing
 * written) if font, utf8, lines or height is NULL, w or scale < 1, or memory runs out. */
VELTO_API int velto_font_measure_box(const velto_font *font, const char *utf8, int w, int scale, int flags, int *lines,
                                     int *height);

/** @} */

/* ---- bitmap pictures ------------------------------------------------- */

/** @defgroup bitmaps Bitmap pictures
 * @{ */

/** Draws the BMP file "Icons"/name of the resource root unscaled with its top-left at (x, y): 24 or 32 bits,
 * uncompressed or bit fields, either row order; 32-bit pixels are always the bytes b, g, r, a (masks are not
 * read), those with alpha 0 left out, and rows are read from the pixel-data offset as given. 0 (a file cut short
 * draws its complete rows), or -1 for NULL, a file that does not open (a folder, FIFO or device: "not a regular
 * file") or a format it does not take. velto_canvas_load reads more of the header (above). */
VELTO_API int velto_icon_draw_bitmap(velto_canvas *canvas, const char *name, int x, int y);

/** @} */

/* ---- icons ---------------------------------------------------------- */

/** @defgroup icons Icons
 * @{ */

VELTO_API const char **velto_icon_list(int *count);         /**< the 68 built-in names in catalogue order (read only); 68 into *count unless NULL */
VELTO_API int          velto_icon_exists(const char *name); /**< 1 for a built-in name (exact, case-sensitive); 0 otherwise or for NULL */
/** Draws the named icon in one colour, cut-outs in the colour at (x, y) (opaque black if that is transparent or off
 * the canvas); 0, or -1 as velto_draw_icon_ex. */
VELTO_API int velto_draw_icon(velto_canvas *canvas, const char *name, int x, int y, int size, velto_color color);
/** Draws the named icon in the box (x, y, size) with body, detail and cut-out colours; 0, or -1 for NULL, size < 1
 * (nothing drawn) or an unknown name (the box outline drawn in color). */
VELTO_API int velto_draw_icon_ex(velto_canvas *canvas, const char *name, int x, int y, int size, velto_color color,
                                 velto_color detail, velto_color cutout);

/** @} */

/* ---- theme ---------------------------------------------------------- */

/** @defgroup theme Theme
 * @{ */

VELTO_API void velto_theme_default(velto_theme *theme); /**< the dark palette into all nine fields; NULL is ignored */
VELTO_API void velto_theme_light(velto_theme *theme);   /**< the light palette into all nine fields; NULL is ignored */
/** sets the fields whose keys the theme file "UI"/name holds; -1 if NULL or the file does not open */
VELTO_API int velto_theme_load(velto_theme *theme, const char *name);
/** writes the theme file "UI"/name (264 bytes); -1 if NULL or on any failure, the old file kept */
VELTO_API int velto_theme_save(const velto_theme *theme, const char *name);
/** velto_theme_load of the file at path, anywhere (a regular file of at most 64 KiB); -1 as velto_theme_load,
 * theme untouched */
VELTO_API int velto_theme_load_file(velto_theme *theme, const char *path);
/** writes velto_theme_save's 264 bytes to path, anywhere, the same way; -1 if NULL or on any failure, the old file kept */
VELTO_API int velto_theme_save_file(const velto_theme *theme, const char *path);
/** velto_theme_load's scan of text (up to its NUL); -1 if NULL, longer than 64 KiB or out of memory, theme untouched */
VELTO_API int velto_theme_parse(velto_theme *theme, const char *text);
/** the 264 bytes velto_theme_save writes and a NUL into buf; 0, or -1 if NULL or size < 265 (buf untouched) */
VELTO_API int velto_theme_format(const velto_theme *theme, char *buf, size_t size);

/** @} */

/* ---- widgets --------------------------------------------------------- */

/** @defgroup widgets Widgets
 *
 * Retained widget records: constructors, setters, painting and hit testing.
 * @{ */

/** @name Constructors
 * Each constructor makes a widget that paints on canvas in the colours of theme;
 * both are kept by pointer (not owned) and must outlive its last paint. Texts
 * are copied, a NULL text stored as ""; a value is clamped to [0, 1], one that
 * is not a number stored as 0. NULL if canvas or theme is NULL or memory runs out (the reason names the
 * constructor: "velto_widget_button: canvas is NULL").
 * @{ */

/** surface body with a border and a 12-pixel accent title bar */
VELTO_API velto_widget *velto_widget_window(velto_canvas *canvas, const velto_theme *theme, const char *title, int x,
                                            int y, int w, int h);
/** bordered surface */
VELTO_API velto_widget *velto_widget_panel(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h);
/** plain text; w = text width, h = 7 */
VELTO_API velto_widget *velto_widget_label(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                           int y);
/** box with the label centred; the fill follows hover */
VELTO_API velto_widget *velto_widget_button(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                            int y, int w, int h);
/** track and round knob; active = (on != 0) */
VELTO_API velto_widget *velto_widget_toggle(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h,
                                            int on);
/** 9 x 9 box, tick when active, label; w = text width + 13, h = 9 */
VELTO_API velto_widget *velto_widget_checkbox(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                              int y, int checked);
/** 3-pixel track and knob at value; h = 9 */
VELTO_API velto_widget *velto_widget_slider(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w,
                                            double value);
/** outline filled from the left by value */
VELTO_API velto_widget *velto_widget_progress(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w,
                                              int h, double value);
/** text field, accent border while hovered */
VELTO_API velto_widget *velto_widget_textbox(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                             int y, int w, int h);
/** the built-in icon name in accent; w = h = size */
VELTO_API velto_widget *velto_widget_icon(velto_canvas *canvas, const velto_theme *theme, const char *name, int x,
                                          int y, int size);
/** the BMP picture name from "Icons" at its own size; w = h = 0 */
VELTO_API velto_widget *velto_widget_image(velto_canvas *canvas, const velto_theme *theme, const char *name, int x,
                                           int y);
/** horizontal line of w + 1 pixels; h = 1 */
VELTO_API velto_widget *velto_widget_separator(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w);
/** bordered surface with an accent strip down its left edge */
VELTO_API velto_widget *velto_widget_card(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h);
/** ring, dot when active, label; w = text width + 13, h = 9 */
VELTO_API velto_widget *velto_widget_radio(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                           int y, int selected);
/** field with a downward triangle, accent border while open; active = (open != 0) */
VELTO_API velto_widget *velto_widget_dropdown(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                              int y, int w, int h, int open);
/** ring with a dot at the angle value (clockwise from 3 o'clock); w = h = size */
VELTO_API velto_widget *velto_widget_spinner(velto_canvas *canvas, const velto_theme *theme, int x, int y, int size,
                                             double value);
/** five stars, round(value * 5) of them in accent; w = 50, h = 10 */
VELTO_API velto_widget *velto_widget_rating(velto_canvas *canvas, const velto_theme *theme, int x, int y, double value);
/** minus box, the number amount, plus box */
VELTO_API velto_widget *velto_widget_stepper(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h,
                                             int amount);
/** cells for the items joined by "|"; amount = selected, the highlighted cell */
VELTO_API velto_widget *velto_widget_tabs(velto_canvas *canvas, const velto_theme *theme, const char *items, int x,
                                          int y, int w, int h, int selected);
/** accent disc with the initials ("?" for NULL); w = h = size */
VELTO_API velto_widget *velto_widget_avatar(velto_canvas *canvas, const velto_theme *theme, const char *initials, int x,
                                            int y, int size);
/** accent pill holding count; amount = count, w = 14, h = 10 */
VELTO_API velto_widget *velto_widget_badge(velto_canvas *canvas, const velto_theme *theme, int x, int y, int count);
/** bordered strip with the title and three fixed-colour dots */
VELTO_API velto_widget *velto_widget_titlebar(velto_canvas *canvas, const velto_theme *theme, const char *title, int x,
                                              int y, int w, int h);
/** list row with an optional built-in icon (NULL: none); active = (selected != 0) */
VELTO_API velto_widget *velto_widget_list_item(velto_canvas *canvas, const velto_theme *theme, const char *text,
                                               const char *icon, int x, int y, int w, int h, int selected);
/** menu bar of the items joined by "|"; amount = selected, the highlighted item */
VELTO_API velto_widget *velto_widget_menu(velto_canvas *canvas, const velto_theme *theme, const char *items, int x,
                                          int y, int w, int h, int selected);
/** bar chart of the values given to velto_widget_set_data */
VELTO_API velto_widget *velto_widget_bars(velto_canvas *canvas, const velto_theme *theme, int x, int y, int w, int h);
/** field with the "search" icon, accent border while active */
VELTO_API velto_widget *velto_widget_search(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                            int y, int w, int h);
/** box with a pointer below; w = text width + 8, h = 12 */
VELTO_API velto_widget *velto_widget_tooltip(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                             int y);
/** surface strip with a line along its top and the text */
VELTO_API velto_widget *velto_widget_statusbar(velto_canvas *canvas, const velto_theme *theme, const char *text, int x,
                                               int y, int w, int h);
/** @} */

/** @name Kinds described at run time
 * The kinds, their names and their constructors' parameters as data, so that a
 * program (a binding, a scene editor, a test) can make any kind without its
 * own list of the 28 signatures.
 * @{ */
/** One argument of velto_widget_create: the member its parameter's type names. */
typedef union velto_widget_arg {
    const char *s; /**< a text ('s'); NULL is stored as the constructor stores it */
    int i;         /**< an integer ('i') or a flag ('b', not 0 for on) */
    double d;      /**< a number ('d') */
} velto_widget_arg;
/** The number of widget kinds: 28, numbered 0 to 27 as velto_widget_kind. */
VELTO_API int velto_widget_kind_count(void);
/** The kind's name as scenes use it ("button" for VELTO_WIDGET_BUTTON; its constructor is velto_widget_ and the
 * name); NULL for a value that is no kind. */
VELTO_API const char *velto_widget_kind_name(velto_widget_kind kind);
/** The kind named name ("list_item"), or -1 for NULL or a name that is no kind. */
VELTO_API int velto_widget_kind_from_name(const char *name);
/** How many parameters the kind's constructor takes after canvas and theme; -1 for a value that is no kind. */
VELTO_API int velto_widget_param_count(velto_widget_kind kind);
/** The name of parameter index (0 = the first after theme), as this header and the scene format name it ("text",
 * "x", "selected"); NULL out of range. */
VELTO_API const char *velto_widget_param_name(velto_widget_kind kind, int index);
/** The type of parameter index: 's' a text, 'i' an integer, 'd' a number, 'b' a flag; -1 out of range. */
VELTO_API int velto_widget_param_type(velto_widget_kind kind, int index);
/** The same widget as the kind's own constructor called with args[0] to args[count - 1], in the order of its
 * parameters. NULL, with a reason, when kind is no kind, count is not the kind's parameter count, args is NULL, or
 * as the constructor fails. */
VELTO_API velto_widget *velto_widget_create(velto_canvas *canvas, const velto_theme *theme, velto_widget_kind kind,
                                            const velto_widget_arg *args, int count);
/** @} */

/** @name Setters, painting and hit testing
 * The setters and destroy ignore a NULL widget.
 * @{ */
VELTO_API void velto_widget_set_hover(velto_widget *widget, int hover);    /**< hover = (hover != 0) */
VELTO_API void velto_widget_set_active(velto_widget *widget, int active);  /**< active = (active != 0) */
VELTO_API void velto_widget_set_value(velto_widget *widget, double value); /**< clamped to [0, 1]; not a number: 0 */
VELTO_API void velto_widget_set_amount(velto_widget *widget, int amount);  /**< stored as given */
/** copies the count values, unclamped; nothing if values is NULL, count < 0 or memory runs out */
VELTO_API void velto_widget_set_data(velto_widget *widget, const double *values, int count);
VELTO_API void velto_widget_destroy(velto_widget *widget); /**< frees texts, data and record, not canvas or theme */
/** Paints the widget on its canvas in its theme's current colours, from its current state; NULL: nothing. */
VELTO_API void velto_widget_draw(velto_widget *widget);
/** The box the widget paints in, in its canvas's pixels: every pixel velto_widget_draw may write lies inside it,
 * for any hover, active, value and selected item (a knob or dot anywhere it can go, every tab or menu item as if
 * selected). It follows the box, the texts, a badge's or stepper's number, the count of a chart's values and an
 * image's picture as its file is now. Where the recipe paints its edges it is exact: a button is x, y, w, h, a label
 * its text's width x 7, a rating 45 x 7, a badge 14 x 11 for one digit, a tooltip w x 13; an icon is its square and
 * whatever it paints past it. Nothing to paint: (x, y, 0, 0). A box past the int range is cut to it, keeping every
 * pixel a canvas can have (0 to INT_MAX - 1): x + w and y + h stay at most INT_MAX. 0 with the box in *x, *y, *w, *h
 * (each that is not NULL), or -1 for NULL or memory running out while it is measured (an image's picture looked up, items split). */
VELTO_API int velto_widget_bounds(const velto_widget *widget, int *x, int *y, int *w, int *h);
/** 1 when (x, y) lies inside velto_widget_bounds, else 0 (also for NULL). */
VELTO_API int velto_widget_hit(const velto_widget *widget, int x, int y);
/** Replaces the widget's text with a copy: the constructor's text argument (title, caption, items, initials, or the
 * name of the icon or picture shown; a list item's text, not its icon). A label, checkbox, radio or tooltip takes the
 * width its constructor gives the new text, so the widget draws as one made with it. 0, or -1 for a NULL widget or
 * text, a kind without a text (panel, toggle, slider, progress, separator, card, spinner, rating, stepper, badge,
 * bars) or out of memory (the old text kept). */
VELTO_API int velto_widget_set_text(velto_widget *widget, const char *text);
/** Draws the widget's texts in font; NULL (or velto_font_builtin()) gives back the built-in 5x7 text with exactly its
 * old pixels. A line the recipe centres in a box of height h from row y (its 5x7 top at y + (h - 7) / 2) has its top
 * at y + (h - line_height) / 2; fixed tops (a window's title, a checkbox's or radio's label, a tooltip's text, an
 * avatar's initials) stay; widths that centre a text, fit a label, checkbox, radio or tooltip to its text and size a
 * badge's pill are velto_font_text_width at scale 1. A label's, checkbox's, radio's and tooltip's width is fitted
 * again, as velto_widget_set_text fits it. A textbox's, dropdown's and search field's text is cut to the field inside
 * its one-pixel border. The font is kept by pointer, not copied: it must outlive every draw, bounds and hit of the
 * widget. 0, or -1 for a NULL widget. */
VELTO_API int velto_widget_set_font(velto_widget *widget, const velto_font *font);
/** @} */

/** @} */

/* ---- scenes ---------------------------------------------------------- */

/** @defgroup scenes Scenes
 *
 * Screens described as JSON text, parsed once and painted any number of times.
 * @{ */

/** A scene is a screen described as JSON text (docs/scenes.md, docs/scene.schema.json): a canvas size, a theme,
 * a background and an ordered list of elements (widgets, shapes, text, icons, pictures and views). Widgets are
 * numbered from 0 in document order, the elements of views included. A kit built without jsoncpp has no scenes:
 * every call fails ("velto_scene_parse: the kit was built without scene support"). */
typedef struct velto_scene velto_scene;

/** Parses a scene from NUL-terminated JSON text (at most 16 MiB); pictures, fonts and theme files it names are read
 * now, relative paths from the working directory, and colour and icon names checked; the scene owns its fonts. NULL
 * on failure, with velto_last_error() saying where and why as "LINE:COLUMN PATH: WHAT": "3:17 elements[2].w:
 * expected an integer".
 * Reading goes on past a fault, so velto_last_error() holds every fault found, one a line in document order, at
 * most 20 (and then a line "more than 20 faults: the rest are left out"). */
VELTO_API velto_scene *velto_scene_parse(const char *text);
/** The same from a file (a larger one is refused from its size, unread); relative paths in it are taken from the
 * file's folder, and each line of the reason starts with the path:
 * "screen.json:3:17 elements[2].w: expected an integer". */
VELTO_API velto_scene *velto_scene_load(const char *path);
VELTO_API void velto_scene_destroy(velto_scene *scene); /**< NULL is ignored */
VELTO_API int  velto_scene_width(const velto_scene *scene);  /**< 0 for NULL */
VELTO_API int  velto_scene_height(const velto_scene *scene); /**< 0 for NULL */
/** What reading the scene found that does not stop it from painting, one "LINE:COLUMN PATH: WHAT" a line (with
 * velto_scene_load's path before each): an element wholly outside the canvas, a text with a character the built-in
 * font has no glyph for, a widget value its setter clamps to [0, 1]. At most 20 lines (and then a line "more than
 * 20 warnings: the rest are left out"); "" for none or NULL. Owned by the scene. */
VELTO_API const char *velto_scene_warnings(const velto_scene *scene);
/** Paints the scene into canvas at (0, 0), on the view of the scene's rectangle cut to the canvas: the background,
 * then the elements in order; pixels outside the scene's rectangle are left alone. 0, or -1 for NULL, out of
 * memory, or a scene whose cost is over its budget (velto_scene_set_budget; nothing is painted then). */
VELTO_API int  velto_scene_draw(const velto_scene *scene, velto_canvas *canvas);
/** A new canvas of the scene's size with the scene painted; NULL for NULL, out of memory or a cost over the
 * budget, as velto_scene_draw. */
VELTO_API velto_canvas *velto_scene_render(const velto_scene *scene);
/** The most pixels painting the scene may cost; velto_scene_draw and velto_scene_render refuse a scene that costs
 * more ("velto_scene_draw: the scene costs 805306368 pixels to paint, over its budget of ..."). A scene's cost is
 * worked out when it is read, from the pixels each element may write, cut to its view or the scene: the
 * background and a clear the whole rectangle, a filled shape, icon, picture or widget its box, a line its length,
 * an outline its perimeter, a text its box and its bytes (docs/scenes.md, "Cost"). The budget of a scene just read
 * is 2^32 pixels (sixteen clears of the largest scene). 0, or -1 for NULL. */
VELTO_API int  velto_scene_set_budget(velto_scene *scene, uint64_t pixels);
VELTO_API int  velto_scene_widget_count(const velto_scene *scene); /**< 0 for NULL */
/** The topmost widget (the last painted) whose box holds the scene pixel (x, y): its velto_widget_bounds box for
 * the same constructor call and state, moved by its views and cut to them and to the scene; -1 for none, a pixel
 * outside the scene, NULL or out of memory. */
VELTO_API int  velto_scene_widget_at(const velto_scene *scene, int x, int y);
/** The widget whose "id" is id; -1 for none or NULL. */
VELTO_API int  velto_scene_find(const velto_scene *scene, const char *id);
/** The kind of widget index; -1 for NULL or an index out of range. */
VELTO_API int  velto_scene_widget_kind(const velto_scene *scene, int index);
/** Sets the hover or active state of widget index, as velto_widget_set_hover and velto_widget_set_active do; 0,
 * or -1 for NULL or an index out of range. velto_scene_get_active gives the state (0 or 1), -1 likewise. */
VELTO_API int  velto_scene_set_hover(velto_scene *scene, int index, int hover);
VELTO_API int  velto_scene_set_active(velto_scene *scene, int index, int active); /**< as velto_scene_set_hover, for the active state */
VELTO_API int  velto_scene_get_active(const velto_scene *scene, int index);       /**< the active state (0 or 1); -1 as velto_scene_set_hover */
/** The box of the element whose "id" is id (any element, rows and columns included) into *box, as the layout placed
 * it (docs/scenes.md, "Rows and columns"): its x and y and the w and h it was drawn at or its natural size (a
 * widget's velto_widget_bounds size where it has no w or h, a text's drawn extent), in scene coordinates: an element
 * in a view moved by the view's origin, not cut to the view or the scene. 0, or -1 with a reason for NULL, an id no
 * element has, or a box past the int range (an element near its end inside a view, a circle of r above 2^30). */
VELTO_API int  velto_scene_element_box(const velto_scene *scene, const char *id, velto_rect *box);
/** Sets key of the element whose "id" is id (any element, in views, rows and columns too; NULL or "" for the
 * scene's own top-level keys: "theme", "background", ...) to json_value, JSON text of any type ("12", "\"OK\"",
 * "[1, 2]"), and reads the scene again from its text with that change, checked as any scene is; the widgets keep
 * the hover and active states set on them (but a widget whose "hover" or "active" is set). 0; or -1 with the reason,
 * the scene left as it was, for NULL, an id no element has, a json_value that is not JSON ("velto_scene_set: the
 * value is not JSON: ...") or a scene the change makes invalid ("velto_scene_set: elements[3].value: expected a
 * number"). */
VELTO_API int  velto_scene_set(velto_scene *scene, const char *id, const char *key, const char *json_value);
/** Sets the scene's variable name (a key of its "vars", docs/scenes.md "Variables and variants") to json_value
 * over its default and reads the scene again, as velto_scene_set; 0, or -1 with the reason (a name the scene's
 * "vars" do not have: "velto_scene_set_var: the scene has no variable 'titel'"), the scene left as it was. */
VELTO_API int  velto_scene_set_var(velto_scene *scene, const char *name, const char *json_value);

/** @} */

/* ---- screens --------------------------------------------------------- */

/** @defgroup screens Screens
 *
 * Widgets that answer input: a screen owns its widgets, follows the pointer,
 * the keys and typed text, keeps the focus, queues what happened as events,
 * and repaints only what changed. After any input and render the canvas
 * holds exactly the pixels a full repaint of the current state gives, with
 * no second frame in memory (docs/screens.md).
 * @{ */

/** A screen: widgets on one canvas, their input, focus and repainting. */
typedef struct velto_screen velto_screen;

/** The keys velto_screen_key takes. */
enum {
    VELTO_KEY_TAB = 1,   /**< focus to the next focusable widget */
    VELTO_KEY_BACKTAB,   /**< focus to the previous one */
    VELTO_KEY_ENTER,     /**< the focused widget clicked */
    VELTO_KEY_SPACE,     /**< the focused widget clicked (a text field takes its space as typed text) */
    VELTO_KEY_ESCAPE,    /**< an open dropdown closed, else the focus cleared */
    VELTO_KEY_LEFT,      /**< a step down or back, the caret one codepoint left */
    VELTO_KEY_RIGHT,     /**< a step up or on, the caret one codepoint right */
    VELTO_KEY_UP,        /**< a step up, the previous radio or list item */
    VELTO_KEY_DOWN,      /**< a step down, the next radio or list item */
    VELTO_KEY_HOME,      /**< the first item, the lowest value, the caret to the start */
    VELTO_KEY_END,       /**< the last item, the highest value, the caret to the end */
    VELTO_KEY_BACKSPACE, /**< the codepoint before the caret deleted */
    VELTO_KEY_DELETE     /**< the codepoint after the caret deleted */
};

/** What velto_screen_poll gives: kind (VELTO_EVENT_*), the widget's index, and per kind a value and an index
 * (docs/screens.md, "Events"). */
typedef struct velto_event {
    int kind;     /**< VELTO_EVENT_CLICK, VELTO_EVENT_CHANGE or VELTO_EVENT_FOCUS */
    int widget;   /**< the widget's index (for FOCUS the focused one, -1 for none) */
    double value; /**< the widget's value, amount or state after the event */
    int index;    /**< the item, the caret, or for FOCUS the widget focused before */
} velto_event;

/** The kinds of events. */
enum {
    VELTO_EVENT_CLICK = 1,  /**< a press and a release inside one widget, Enter or Space on the focused one */
    VELTO_EVENT_CHANGE = 2, /**< a widget's value, amount, selection, open state or text changed */
    VELTO_EVENT_FOCUS = 3   /**< the focus moved: widget is the focused one (-1 for none), index the one before */
};

/** An empty screen over canvas, in the colours of theme (kept by pointer: it must outlive the screen), the canvas
 * cleared with the theme's background. NULL, with a reason, for NULL or out of memory. */
VELTO_API velto_screen *velto_screen_create(velto_canvas *canvas, const velto_theme *theme);
/** A live screen of the scene on canvas, which must be the scene's size: the scene's widgets (numbered as the scene
 * numbers them) answer input, and the rest of the scene is painted under and between them in document order. The
 * screen keeps what it needs of the scene, which may be destroyed after. NULL, with a reason, for NULL, a canvas of
 * another size, a scene over its budget, out of memory, or a kit built without scenes. */
VELTO_API velto_screen *velto_scene_screen(velto_scene *scene, velto_canvas *canvas);
/** Frees the screen and the widgets it took; NULL is ignored. */
VELTO_API void velto_screen_destroy(velto_screen *screen);
/** The screen takes the widget, which must be made on the screen's canvas, and paints it over everything added
 * before; it is destroyed with the screen. id (copied; NULL for none) names it for velto_screen_find. The widget's
 * index (0 for the first), or -1, with a reason, for NULL, a widget of another canvas, one the screen has already,
 * or out of memory (the widget then stays the caller's). */
VELTO_API int velto_screen_add(velto_screen *screen, velto_widget *widget, const char *id);
/** The index of the widget named id; -1 for none or NULL. */
VELTO_API int velto_screen_find(const velto_screen *screen, const char *id);
/** The screen's widget index (still the screen's: not to be destroyed); NULL out of range. Its setters may be
 * called: the next render repaints what they changed. */
VELTO_API velto_widget *velto_screen_widget(velto_screen *screen, int index);
/** The number of widgets; 0 for NULL. */
VELTO_API int velto_screen_widget_count(const velto_screen *screen);

/** The pointer at (x, y) with its button down (not 0) or up: hover follows the topmost widget under it, a press
 * focuses and presses, a release inside the pressed widget clicks, a pressed slider follows it. The number of
 * events it queued, or -1 for NULL. */
VELTO_API int velto_screen_pointer(velto_screen *screen, int x, int y, int down);
/** A key (VELTO_KEY_*) for the screen and its focused widget. The number of events it queued, or -1 for NULL or a
 * value that is no key. */
VELTO_API int velto_screen_key(velto_screen *screen, int key);
/** Text typed into the focused text or search field, inserted at its caret: each ill-formed UTF-8 subpart as
 * U+FFFD, control characters left out. The number of events it queued (0 when no field has the focus), or -1 for
 * NULL or a field text that would pass 65536 bytes (nothing inserted). */
VELTO_API int velto_screen_text(velto_screen *screen, const char *utf8);
/** The oldest queued event into *event and 1, or 0 when none is left (or for NULL). The queue keeps the newest
 * 65536 events. */
VELTO_API int velto_screen_poll(velto_screen *screen, velto_event *event);
/** The index of the focused widget, or -1 for none or NULL. */
VELTO_API int velto_screen_focus(const velto_screen *screen);
/** Focuses widget index (-1: none), queueing a FOCUS event when it moves; 0, or -1 for NULL or an index that is
 * out of range or not focusable (docs/screens.md). */
VELTO_API int velto_screen_set_focus(velto_screen *screen, int index);

/** Repaints what changed since the last render (everything at the first) and writes at most max rectangles into
 * dirty that together hold every pixel that changed, merged when more would be needed. Their number, 0 when nothing
 * changed, or -1 for NULL, dirty NULL, max < 1 or out of memory. */
VELTO_API int velto_screen_render(velto_screen *screen, velto_rect *dirty, int max);
/** Marks area (cut to the canvas; NULL: all of it) to be repainted by the next render. */
VELTO_API void velto_screen_invalidate(velto_screen *screen, const velto_rect *area);

/** Plays an event script, a JSON array of steps ({"pointer": [x, y], "down": true}, {"key": "tab"},
 * {"text": "é"}; docs/screens.md, "Event scripts"), step by step as the calls above. The number of events it
 * queued, or -1 with the reason as scenes give it ("3:12 [2].key: unknown key \"tabb\""), nothing played, for a
 * script that does not read. */
VELTO_API int velto_screen_play(velto_screen *screen, const char *json);

/** @} */

/* ---- display formats ------------------------------------------------- */

/** @defgroup formats Display formats
 *
 * A canvas's pixels packed into the bytes a display takes.
 * @{ */

/** The formats velto_canvas_pack writes (r, g, b, a: a pixel's bytes). */
enum {
    VELTO_FORMAT_RGB565 = 1,   /**< 16-bit words, little-endian: r >> 3 in bits 11-15, g >> 2 in 5-10, b >> 3 in 0-4 */
    VELTO_FORMAT_RGB565_BE,    /**< the same words big-endian, as SPI displays take them */
    VELTO_FORMAT_BGR565,       /**< RGB565 with the b and r fields exchanged */
    VELTO_FORMAT_RGB888,       /**< bytes r, g, b */
    VELTO_FORMAT_BGR888,       /**< bytes b, g, r */
    VELTO_FORMAT_XRGB8888,     /**< bytes b, g, r, 255 */
    VELTO_FORMAT_ARGB8888,     /**< bytes b, g, r, a */
    VELTO_FORMAT_RGB332,       /**< one byte: (r >> 5) << 5 | (g >> 5) << 2 | b >> 6 */
    VELTO_FORMAT_GRAY8,        /**< one byte: (77r + 150g + 29b + 128) >> 8 */
    VELTO_FORMAT_MONO1,        /**< one bit, 1 where GRAY8 >= 128; rows start on a byte, the leftmost pixel in the
                                    highest bit */
    VELTO_FORMAT_MONO1_PAGES   /**< pages of 8 rows: pixel (x, y) of the area is bit y % 8 (the lowest on top) of
                                    byte (y / 8) * dst_stride + x */
};

/** Packs area of the canvas (NULL: all of it) into dst in format, dst_stride bytes from one row (for
 * VELTO_FORMAT_MONO1_PAGES one page row) to the next. 0, or -1 with a reason for NULL, a format that is none, an area
 * that is empty or leaves the canvas, a stride below velto_pack_size's, or for MONO1_PAGES an area whose top or
 * bottom is not a multiple of 8. */
VELTO_API int velto_canvas_pack(const velto_canvas *canvas, const velto_rect *area, int format, void *dst,
                                size_t dst_stride);
/** The bytes velto_canvas_pack writes for w x h pixels at the smallest stride; 0 for a format that is none, w or
 * h < 1, or a size past size_t. */
VELTO_API size_t velto_pack_size(int format, int w, int h);

/** @} */

/* ---- sound ----------------------------------------------------------- */

/** @defgroup sound Sound
 *
 * Each call that starts the audio player returns -1, logging nothing as played, when the player cannot be
   started (none was built in, it cannot be executed, or it cannot play that kind of file); velto_last_error
   then names the file, the player and the cause.
 * @{ */

VELTO_API int  velto_play_sound(const char *name); /**< effect from "Sounds", played in the background; -1 if NULL, missing or not a playable sound */
VELTO_API int  velto_play_music(const char *name); /**< stops the music, then plays "Music"/name in a player process; -1 if NULL (music untouched), missing or no process */
VELTO_API void velto_stop_music(void);             /**< stops the music player with SIGTERM and reaps it; nothing without one */
VELTO_API int  velto_play_tone(double frequency_hz, int duration_ms); /**< sine tone through a WAV file of its own, removed once played; -1 if the
                                                                          frequency is not finite and > 0, the duration not 1..97391 ms, or no file or process */

/** @} */

#ifdef __cplusplus
}
#endif

#endif /* VELTOSDK_H */
