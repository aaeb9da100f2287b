/** @file
 * @brief VeltoSDK for C++17: a header-only layer over the C interface of veltosdk.h.
 *
 * Every function here is inline and calls the C functions; nothing is added to
 * the library. Objects own their C records and free them once (Canvas, Widget,
 * Scene, Screen are move-only; a moved-from object is empty and its calls do nothing
 * or give the neutral result, as the C calls do for NULL).
 *
 * Failure is told by the result, never by an exception: a constructor-like
 * call returns std::optional<T> (empty on failure), a call with a status
 * returns bool (false on failure), and velto::last_error() gives the reason.
 * The only exception that can pass is std::bad_alloc from the standard
 * library, when a text parameter is copied to be NUL-terminated, or a vector
 * is made for an encoded file, packed pixels or a screen's changed
 * rectangles, and memory runs out.
 *
 * Texts are taken as std::string_view and copied into a std::string to hand
 * the C call a NUL-terminated string; a text holding a NUL byte is cut there.
 */
#ifndef VELTOSDK_HPP
#define VELTOSDK_HPP

#include "veltosdk.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velto {

/* ---- library --------------------------------------------------------- */

/** Marks the kit initialised and logs it unless it already is (velto_init); always 0. */
inline int init() { return velto_init(); }
/** Logs the close if initialised, keeping the resource root (velto_shutdown). */
inline void shutdown() { velto_shutdown(); }
/** The static text "0.1.0" (velto_version). */
inline std::string_view version() { return velto_version(); }
/** Sets the resource root (velto_set_resource_path; "" restores the default); false for out of memory, the old root
 * kept. */
inline bool set_resource_path(std::string_view path) { return velto_set_resource_path(std::string(path).c_str()) == 0; }
/** The reason of the calling thread's last failing call; valid until the thread's next kit call, and
 * NUL-terminated at data() + size() (it views velto_last_error's text), so data() may go to printf. */
inline std::string_view last_error() { return velto_last_error(); }

/* ---- colours --------------------------------------------------------- */

/** One colour: r, g, b, a as velto_color, converting to and from it. */
struct Color {
    unsigned char r = 0, g = 0, b = 0, a = 0;
    /** @var r
     *  red, 0 to 255 */
    /** @var g
     *  green, 0 to 255 */
    /** @var b
     *  blue, 0 to 255 */
    /** @var a
     *  alpha, 0 to 255; 255 is opaque */

    /** All four bytes 0: transparent black. */
    constexpr Color() = default;
    /** From 0xRRGGBB, opaque (a = 255); the top byte is ignored. */
    constexpr explicit Color(std::uint32_t rgb)
        : r(static_cast<unsigned char>((rgb >> 16) & 0xFFu)), g(static_cast<unsigned char>((rgb >> 8) & 0xFFu)),
          b(static_cast<unsigned char>(rgb & 0xFFu)), a(255) {}
    /** From the four bytes, opaque unless alpha is given. */
    constexpr Color(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    /** From a C colour, byte for byte. */
    constexpr Color(velto_color c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
    /** To a C colour, byte for byte. */
    constexpr operator velto_color() const { return velto_color{r, g, b, a}; }
};

/** True when all four bytes are equal. */
constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
/** True when any of the four bytes differs. */
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

/** A box in pixels, as velto_widget_bounds gives it. */
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    /** @var x
     *  the left column */
    /** @var y
     *  the top row */
    /** @var w
     *  the width in pixels */
    /** @var h
     *  the height in pixels */
};

/** True when x, y, w and h are all equal. */
constexpr bool operator==(Box p, Box q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; }
/** True when any of x, y, w and h differs. */
constexpr bool operator!=(Box p, Box q) { return !(p == q); }

/** What Canvas::compare_ex finds about the differing pixels outside the masks (velto_compare_result). */
struct CompareFacts {
    long long pixels = 0;
    Box box;
    int max_delta = 0;
    /** @var pixels
     *  the number of differing pixels outside the masks */
    /** @var box
     *  their bounding box; all zero when there are none */
    /** @var max_delta
     *  the largest difference of one byte among them, 0..255 */
};

/* ---- text ------------------------------------------------------------ */

/** 6 * bytes - 1 pixels, 0 for "", saturating at INT_MAX (velto_text_width). */
inline int text_width(std::string_view text) { return velto_text_width(std::string(text).c_str()); }
/** scale * text_width(text), saturating at INT_MAX; 0 if scale < 1 (velto_text_width_scaled). */
inline int text_width_scaled(std::string_view text, int scale) {
    return velto_text_width_scaled(std::string(text).c_str(), scale);
}

/* ---- canvas ---------------------------------------------------------- */

/** Owns one C canvas: one with its own pixels, one over the caller's memory
 * (wrap) or a view onto a rectangle of another canvas (view). Destroying a
 * wrapped canvas or a view frees only its record. A view shares its parent's
 * pixels: the parent Canvas (and a wrapped canvas's memory) must outlive
 * every view made from it, moves included — moving a Canvas keeps its C
 * canvas, so its views stay valid while the moved-to object lives. */
class Canvas {
public:
    /** An empty Canvas: every call does nothing or gives the neutral result. */
    Canvas() = default;
    /** Takes ownership of a canvas from the C interface (NULL: an empty Canvas). */
    explicit Canvas(velto_canvas *canvas) : c_(canvas) {}
    /** Not copyable: use copy() for a canvas of its own pixels. */
    Canvas(const Canvas &) = delete;
    /** Not copyable. */
    Canvas &operator=(const Canvas &) = delete;
    /** Takes other's canvas, leaving other empty. */
    Canvas(Canvas &&other) noexcept : c_(other.release()) {}
    /** Destroys this canvas and takes other's, leaving other empty; nothing for a self-move. */
    Canvas &operator=(Canvas &&other) noexcept {
        if (this != &other) {
            velto_canvas_destroy(c_);
            c_ = other.release();
        }
        return *this;
    }
    /** Destroys the canvas (velto_canvas_destroy); nothing if empty. */
    ~Canvas() { velto_canvas_destroy(c_); }

    /** A new opaque black canvas (velto_canvas_create); empty if a size < 1 or out of memory. */
    static std::optional<Canvas> create(int width, int height) { return adopt(velto_canvas_create(width, height)); }
    /** A canvas over memory the caller keeps alive, row y at pixels + y * stride (velto_canvas_wrap); empty for null
     * pixels, a size < 1, stride < width or out of memory. */
    static std::optional<Canvas> wrap(velto_color *pixels, int width, int height, int stride) {
        return adopt(velto_canvas_wrap(pixels, width, height, stride));
    }
    /** Loads a BMP or PNG file (velto_canvas_load); empty on failure, the reason in last_error. */
    static std::optional<Canvas> load(std::string_view path) {
        return adopt(velto_canvas_load(std::string(path).c_str()));
    }
    /** Loads a BMP or PNG picture from size bytes at data (velto_canvas_load_memory); empty as load. */
    static std::optional<Canvas> load_memory(const void *data, std::size_t size) {
        return adopt(velto_canvas_load_memory(data, size));
    }

    /** A view onto the w x h rectangle at (x, y), cut to this canvas, sharing its pixels (velto_canvas_view); this
     * canvas must outlive it; empty if this is empty, w or h < 1, the rectangle is off the canvas or out of memory. */
    std::optional<Canvas> view(int x, int y, int w, int h) & { return adopt(velto_canvas_view(c_, x, y, w, h)); }
    /** A view of a temporary canvas is refused: it would outlive the pixels it shows. */
    std::optional<Canvas> view(int x, int y, int w, int h) && = delete;
    /** A new canvas of its own pixels with this one's (velto_canvas_copy); empty if this is empty or out of memory. */
    std::optional<Canvas> copy() const { return adopt(velto_canvas_copy(c_)); }

    /** The C canvas, still owned by this Canvas; NULL if empty. */
    velto_canvas *get() const { return c_; }
    /** Gives up ownership: the caller destroys the returned canvas; this Canvas is left empty. */
    velto_canvas *release() { return std::exchange(c_, nullptr); }
    /** True unless the Canvas is empty. */
    explicit operator bool() const { return c_ != nullptr; }

    /** The width in pixels (velto_canvas_width); 0 if empty. */
    int width() const { return velto_canvas_width(c_); }
    /** The height in pixels (velto_canvas_height); 0 if empty. */
    int height() const { return velto_canvas_height(c_); }
    /** Pixels from one row to the next (velto_canvas_stride); 0 if empty. */
    int stride() const { return velto_canvas_stride(c_); }
    /** Pixel (0, 0), row y starting y * stride() pixels on (velto_canvas_pixels); NULL if empty. */
    velto_color *pixels() const { return velto_canvas_pixels(c_); }

    /** Sets every pixel to color, alpha too (velto_canvas_clear). */
    void clear(Color color) { velto_canvas_clear(c_, color); }
    /** Sets pixel (x, y) (velto_canvas_pixel); nothing outside the canvas. */
    void pixel(int x, int y, Color color) { velto_canvas_pixel(c_, x, y, color); }
    /** The pixel at (x, y) (velto_canvas_pixel_get); {0,0,0,0} outside or if empty. */
    Color pixel(int x, int y) const { return velto_canvas_pixel_get(c_, x, y); }

    /** Draws a Bresenham line, both ends included (velto_canvas_line). */
    void line(int x0, int y0, int x1, int y1, Color color) { velto_canvas_line(c_, x0, y0, x1, y1, color); }
    /** Draws a one-pixel outline (velto_canvas_rect); nothing if w or h < 1. */
    void rect(int x, int y, int w, int h, Color color) { velto_canvas_rect(c_, x, y, w, h, color); }
    /** Fills columns x..x+w-1 of rows y..y+h-1 (velto_canvas_fill_rect). */
    void fill_rect(int x, int y, int w, int h, Color color) { velto_canvas_fill_rect(c_, x, y, w, h, color); }
    /** Draws a circle outline (velto_canvas_circle); nothing if r < 0. */
    void circle(int cx, int cy, int r, Color color) { velto_canvas_circle(c_, cx, cy, r, color); }
    /** Fills a disc of radius r (velto_canvas_fill_circle). */
    void fill_circle(int cx, int cy, int r, Color color) { velto_canvas_fill_circle(c_, cx, cy, r, color); }
    /** Fills every pixel on or inside the triangle, either winding (velto_canvas_fill_triangle). */
    void fill_triangle(int x0, int y0, int x1, int y1, int x2, int y2, Color color) {
        velto_canvas_fill_triangle(c_, x0, y0, x1, y1, x2, y2, color);
    }
    /** Draws a line of thickness x thickness squares (velto_canvas_thick_line); nothing if thickness < 1. */
    void thick_line(int x0, int y0, int x1, int y1, int thickness, Color color) {
        velto_canvas_thick_line(c_, x0, y0, x1, y1, thickness, color);
    }
    /** Fills the w x h box with corners of radius min(radius, w / 2, h / 2), a negative radius the largest
     * (velto_canvas_fill_rounded_rect); nothing if w or h < 1. */
    void fill_rounded_rect(int x, int y, int w, int h, int radius, Color color) {
        velto_canvas_fill_rounded_rect(c_, x, y, w, h, radius, color);
    }

    /** Draws text in the 5x7 font, its first cell's top-left at (x, y) (velto_text_draw). */
    void text(std::string_view text, int x, int y, Color color) {
        velto_text_draw(c_, std::string(text).c_str(), x, y, color);
    }
    /** Draws text with each font pixel a scale x scale block (velto_text_draw_scaled); nothing if scale < 1. */
    void text_scaled(std::string_view text, int x, int y, int scale, Color color) {
        velto_text_draw_scaled(c_, std::string(text).c_str(), x, y, scale, color);
    }

    /** Draws the named icon, cut-outs in the colour at (x, y) (velto_draw_icon); false if empty, size < 1 or an unknown
     * name (the box outline drawn). */
    bool icon(std::string_view name, int x, int y, int size, Color color) {
        return velto_draw_icon(c_, std::string(name).c_str(), x, y, size, color) == 0;
    }
    /** Draws the named icon with body, detail and cut-out colours (velto_draw_icon_ex); false as icon(). */
    bool icon_ex(std::string_view name, int x, int y, int size, Color color, Color detail, Color cutout) {
        return velto_draw_icon_ex(c_, std::string(name).c_str(), x, y, size, color, detail, cutout) == 0;
    }
    /** Draws the BMP picture "Icons"/name of the resource root unscaled at (x, y) (velto_icon_draw_bitmap); false if
     * empty, the file does not open or its format is not taken. */
    bool bitmap(std::string_view name, int x, int y) {
        return velto_icon_draw_bitmap(c_, std::string(name).c_str(), x, y) == 0;
    }

    /** Copies the w x h rectangle at (sx, sy) of src to (dx, dy), all four bytes, clipped to both
     * (velto_canvas_blit). */
    void blit(int dx, int dy, const Canvas &src, int sx, int sy, int w, int h) {
        velto_canvas_blit(c_, dx, dy, src.c_, sx, sy, w, h);
    }
    /** blit(), leaving out the source pixels whose alpha is 0 (velto_canvas_blit_keyed). */
    void blit_keyed(int dx, int dy, const Canvas &src, int sx, int sy, int w, int h) {
        velto_canvas_blit_keyed(c_, dx, dy, src.c_, sx, sy, w, h);
    }
    /** The number of differing pixels (velto_canvas_compare); empty for an empty canvas, different sizes or out of
     * memory. */
    std::optional<long long> compare(const Canvas &other) const { return count(velto_canvas_compare(c_, other.c_, nullptr)); }
    /** The same, with the difference picture into diff if it has the same size (velto_canvas_compare). */
    std::optional<long long> compare(const Canvas &other, Canvas &diff) const {
        return count(velto_canvas_compare(c_, other.c_, diff.c_));
    }
    /** The differing pixels outside the masks, their box and largest difference of one byte
     * (velto_canvas_compare_ex); empty, with the reason, if empty, for different sizes or out of memory. */
    std::optional<CompareFacts> compare_ex(const Canvas &other, const std::vector<Box> &masks = {}) const {
        return compare_ex(other, masks, nullptr);
    }
    /** The same, with the difference picture into diff if it has the same size (velto_canvas_compare_ex). */
    std::optional<CompareFacts> compare_ex(const Canvas &other, const std::vector<Box> &masks, Canvas &diff) const {
        return compare_ex(other, masks, diff.c_);
    }
    /** 64-bit FNV-1a of the size and pixels, whatever the stride (velto_canvas_hash); 0 if empty. */
    std::uint64_t hash() const { return velto_canvas_hash(c_); }

    /** Packs area (none: the whole canvas) into dst in a display format (VELTO_FORMAT_*), stride bytes from one row
     * (a MONO1_PAGES page row) to the next (velto_canvas_pack); false, with the reason, if empty, for dst NULL, a
     * format that is none, an area that is empty or leaves the canvas, a stride below one row of pack_size, or a
     * MONO1_PAGES area that is not whole pages. Nothing is written then. */
    bool pack(int format, void *dst, std::size_t stride, std::optional<Box> area = std::nullopt) const {
        const velto_rect r = area ? velto_rect{area->x, area->y, area->w, area->h} : velto_rect{};
        return velto_canvas_pack(c_, area ? &r : nullptr, format, dst, stride) == 0;
    }
    /** The packed bytes of area (none: the whole canvas) at the smallest stride, pack_size(format, w, h) of them;
     * empty, with the reason, as pack() above. */
    std::optional<std::vector<unsigned char>> pack(int format, std::optional<Box> area = std::nullopt) const {
        const int w = area ? area->w : width(), h = area ? area->h : height();
        const std::size_t size = velto_pack_size(format, w, h);
        if (size == 0) {
            // A format that is none or an empty area (or canvas): the C call, given a byte to write to, says why.
            unsigned char none = 0;
            pack(format, &none, 0, area);
            return std::nullopt;
        }
        std::vector<unsigned char> bytes(size);
        if (!pack(format, bytes.data(), velto_pack_size(format, w, 1), area)) return std::nullopt;
        return bytes;
    }

    /** Saves a 24-bit BMP file (velto_canvas_save_bmp); false on any failure, the old file kept. */
    bool save_bmp(std::string_view path) const { return velto_canvas_save_bmp(c_, std::string(path).c_str()) == 0; }
    /** Saves a 32-bit BMP file with alpha (velto_canvas_save_bmp_rgba); false on any failure, the old file kept. */
    bool save_bmp_rgba(std::string_view path) const {
        return velto_canvas_save_bmp_rgba(c_, std::string(path).c_str()) == 0;
    }
    /** Saves an 8-bit RGBA PNG file (velto_canvas_save_png); false on any failure or without PNG support, the old file
     * kept. */
    bool save_png(std::string_view path) const { return velto_canvas_save_png(c_, std::string(path).c_str()) == 0; }

    /** The bytes save_bmp (or save_bmp_rgba with with_alpha) writes (velto_canvas_encode_bmp); empty if empty,
     * over 4 GiB or out of memory. */
    std::optional<std::vector<unsigned char>> encode_bmp(bool with_alpha = false) const {
        unsigned char *data = nullptr;
        std::size_t size = 0;
        int status = velto_canvas_encode_bmp(c_, with_alpha ? 1 : 0, &data, &size);
        return bytes(status, data, size);
    }
    /** The bytes save_png writes (velto_canvas_encode_png); empty if empty, out of memory or without PNG support. */
    std::optional<std::vector<unsigned char>> encode_png() const {
        unsigned char *data = nullptr;
        std::size_t size = 0;
        int status = velto_canvas_encode_png(c_, &data, &size);
        return bytes(status, data, size);
    }

private:
    std::optional<CompareFacts> compare_ex(const Canvas &other, const std::vector<Box> &masks, velto_canvas *diff) const {
        std::vector<velto_rect> rects;
        rects.reserve(masks.size());
        for (const Box &m : masks) rects.push_back(velto_rect{m.x, m.y, m.w, m.h});
        if (rects.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
        velto_compare_result r{};
        if (velto_canvas_compare_ex(c_, other.c_, rects.data(), static_cast<int>(rects.size()), &r, diff) < 0)
            return std::nullopt;
        return CompareFacts{r.pixels, Box{r.box.x, r.box.y, r.box.w, r.box.h}, r.max_delta};
    }
    static std::optional<Canvas> adopt(velto_canvas *canvas) {
        if (canvas == nullptr) return std::nullopt;
        return Canvas(canvas);
    }
    static std::optional<long long> count(long long n) {
        if (n < 0) return std::nullopt;
        return n;
    }
    static std::optional<std::vector<unsigned char>> bytes(int status, unsigned char *data, std::size_t size) {
        // The C buffer is released on every path, a failing vector copy included.
        struct Release {
            unsigned char *p;
            ~Release() { velto_free(p); }
        } release{data};
        if (status != 0) return std::nullopt;
        return std::vector<unsigned char>(data, data + size);
    }

    velto_canvas *c_ = nullptr;
};

/** The bytes Canvas::pack writes for w x h pixels at the smallest stride (velto_pack_size); 0 for a format that is
 * none, w or h < 1, or a size past size_t. One row of them (pack_size(format, w, 1), for MONO1_PAGES one page row)
 * is the smallest stride. */
inline std::size_t pack_size(int format, int w, int h) { return velto_pack_size(format, w, h); }

/* ---- theme ----------------------------------------------------------- */

/** Nine colours, held by value. Widgets keep a pointer to the Theme they are
 * made with: it must outlive them, and changing it changes their next draw. */
class Theme {
public:
    /** The dark palette (velto_theme_default). */
    Theme() : t_() { velto_theme_default(&t_); }
    /** A copy of a C theme. */
    explicit Theme(const velto_theme &theme) : t_(theme) {}

    /** The dark palette (velto_theme_default). */
    static Theme dark() { return Theme(); }
    /** The light palette (velto_theme_light). */
    static Theme light() {
        Theme theme;
        velto_theme_light(&theme.t_);
        return theme;
    }

    /** Sets the fields whose keys the theme file "UI"/name holds (velto_theme_load); false if it does not open. */
    bool load(std::string_view name) { return velto_theme_load(&t_, std::string(name).c_str()) == 0; }
    /** Sets the fields the theme file at path holds, at most 64 KiB (velto_theme_load_file); false if it does not open,
     * the theme untouched. */
    bool load_file(std::string_view path) { return velto_theme_load_file(&t_, std::string(path).c_str()) == 0; }
    /** Sets the fields whose keys text holds (velto_theme_parse); false if longer than 64 KiB or out of memory, the
     * theme untouched. */
    bool parse(std::string_view text) { return velto_theme_parse(&t_, std::string(text).c_str()) == 0; }
    /** Writes the theme file "UI"/name, 264 bytes (velto_theme_save); false on any failure, the old file kept. */
    bool save(std::string_view name) const { return velto_theme_save(&t_, std::string(name).c_str()) == 0; }
    /** Writes save()'s 264 bytes to path (velto_theme_save_file); false on any failure, the old file kept. */
    bool save_file(std::string_view path) const { return velto_theme_save_file(&t_, std::string(path).c_str()) == 0; }
    /** The 264 bytes save writes (velto_theme_format); empty if velto_theme_format fails. */
    std::optional<std::string> format() const {
        char buf[265];
        if (velto_theme_format(&t_, buf, sizeof buf) != 0) return std::nullopt;
        return std::string(buf);
    }

    /** The C theme held, for the C calls. */
    velto_theme *get() { return &t_; }
    /** The C theme held, read only. */
    const velto_theme *get() const { return &t_; }

    /** The "background" colour: the backdrop, and marks drawn on accent fills. */
    Color background() const { return t_.background; }
    /** The "surface" colour: the body of windows, panels and cards. */
    Color surface() const { return t_.surface; }
    /** The "text" colour: text and marks on surfaces. */
    Color text() const { return t_.text; }
    /** The "accent" colour: title bars and the active or selected parts. */
    Color accent() const { return t_.accent; }
    /** The "border" colour: outlines. */
    Color border() const { return t_.border; }
    /** The "button" colour: a button's fill. */
    Color button() const { return t_.button; }
    /** The "button_hover" colour: a hovered button's fill. */
    Color button_hover() const { return t_.button_hover; }
    /** The "button_text" colour: a button's label. */
    Color button_text() const { return t_.button_text; }
    /** The "error" colour: kept with the others; no widget paints with it. */
    Color error() const { return t_.error; }

    /** Sets the "background" colour. */
    void set_background(Color c) { t_.background = c; }
    /** Sets the "surface" colour. */
    void set_surface(Color c) { t_.surface = c; }
    /** Sets the "text" colour. */
    void set_text(Color c) { t_.text = c; }
    /** Sets the "accent" colour. */
    void set_accent(Color c) { t_.accent = c; }
    /** Sets the "border" colour. */
    void set_border(Color c) { t_.border = c; }
    /** Sets the "button" colour. */
    void set_button(Color c) { t_.button = c; }
    /** Sets the "button_hover" colour. */
    void set_button_hover(Color c) { t_.button_hover = c; }
    /** Sets the "button_text" colour. */
    void set_button_text(Color c) { t_.button_text = c; }
    /** Sets the "error" colour. */
    void set_error(Color c) { t_.error = c; }

private:
    velto_theme t_;
};

/* ---- widgets --------------------------------------------------------- */

class Widget;
class Font;

/** How the widget factories pass C++ values to the C constructors. */
namespace detail {

/** A factory's text argument: any string, copied for the call, or none
 * (std::nullopt or a NULL pointer), which the constructor receives as NULL. */
class TextArg {
public:
    TextArg(std::string_view text) : text_(std::string(text)) {}  ///< the text
    TextArg(const std::string &text) : text_(text) {}             ///< the text
    /** the text, or none for NULL */
    TextArg(const char *text) {
        if (text != nullptr) text_ = std::string(text);
    }
    TextArg(std::nullopt_t) {}  ///< no text: NULL
    /** the text, or none */
    TextArg(const std::optional<std::string_view> &text) {
        if (text) text_ = std::string(*text);
    }
    /** The text for the C call, NULL for none; valid while this argument lives. */
    const char *c_str() const { return text_ ? text_->c_str() : nullptr; }

private:
    std::optional<std::string> text_;
};

/** The C++ type a factory takes for a C constructor's parameter type. */
template <typename C>
struct Param {
    using type = C;  ///< numbers and flags as the C constructor takes them
};
/** Texts as TextArg. */
template <>
struct Param<const char *> {
    using type = TextArg;  ///< any string, or none
};

/** The value passed on to the C constructor. */
template <typename T>
T to_c(T v) {
    return v;
}
/** A text passed on as its C string. */
inline const char *to_c(const TextArg &t) { return t.c_str(); }

/** A widget factory made from a C constructor's own declaration: it takes a
 * Canvas, a Theme and the constructor's parameters after canvas and theme
 * (texts as any string or none) and returns the Widget, or an empty optional
 * where the constructor returns NULL. */
template <typename F, F *Ctor>
struct Factory;

/** The factory of the constructor Ctor, whose parameters after canvas and theme are P. */
template <typename... P, velto_widget *(*Ctor)(velto_canvas *, const velto_theme *, P...)>
struct Factory<velto_widget *(velto_canvas *, const velto_theme *, P...), Ctor> {
    /** Calls the constructor (empty for an empty canvas or out of memory; the reason in last_error). W is always
     * Widget, named late because Widget is defined below. */
    template <typename W = Widget>
    std::optional<W> operator()(Canvas &c, const Theme &t, typename Param<P>::type... args) const {
        velto_widget *made = Ctor(c.get(), t.get(), to_c(args)...);
        if (made == nullptr) return std::nullopt;
        return W(made);
    }
    /** A temporary theme is refused: the widget keeps a pointer to its theme, which would dangle at once. */
    template <typename W = Widget>
    std::optional<W> operator()(Canvas &c, const Theme &&t, typename Param<P>::type... args) const = delete;
};

}  // namespace detail


/** A widget record used without owning it: the calls of a widget on a
 * record someone else frees (a screen's widget, velto::Screen::widget).
 * Copying it copies the reference; the record must outlive every call.
 * Widget, which owns its record, has the same calls (and is no WidgetRef to
 * the outside, so that assigning one cannot change the record it frees). */
class WidgetRef {
public:
    /** An empty WidgetRef: every call does nothing or gives the neutral result. */
    WidgetRef() = default;
    /** Refers to a widget from the C interface, not taking it (NULL: an empty WidgetRef). */
    explicit WidgetRef(velto_widget *widget) : w_(widget) {}

    /** The C widget, still its owner's; NULL if empty. */
    velto_widget *get() const { return w_; }
    /** True unless the WidgetRef is empty. */
    explicit operator bool() const { return w_ != nullptr; }

    /** Sets the hover state (velto_widget_set_hover); nothing if empty. */
    void set_hover(bool hover) { velto_widget_set_hover(w_, hover ? 1 : 0); }
    /** Sets the active state (velto_widget_set_active); nothing if empty. */
    void set_active(bool active) { velto_widget_set_active(w_, active ? 1 : 0); }
    /** Sets the value, clamped to [0, 1], not a number stored as 0 (velto_widget_set_value); nothing if empty. */
    void set_value(double value) { velto_widget_set_value(w_, value); }
    /** Sets the amount as given (velto_widget_set_amount); nothing if empty. */
    void set_amount(int amount) { velto_widget_set_amount(w_, amount); }
    /** Copies the values, unclamped (velto_widget_set_data); nothing if empty, over INT_MAX values or out of memory. */
    void set_data(const std::vector<double> &values) {
        if (values.size() > static_cast<std::size_t>(INT_MAX)) return;
        velto_widget_set_data(w_, values.data(), static_cast<int>(values.size()));
    }
    /** Replaces the widget's text with a copy (velto_widget_set_text); false for a kind without a text, an empty Widget
     * or out of memory, the old text kept. */
    bool set_text(std::string_view text) { return velto_widget_set_text(w_, std::string(text).c_str()) == 0; }
    /** Draws the widget's texts in font (velto_widget_set_font; an empty Font or the built-in one: the 5x7 text);
     * false if empty. The widget keeps a pointer to the font: it must outlive the widget's draws. */
    inline bool set_font(const Font &font);
    /** A temporary font is refused: the widget keeps a pointer to it. */
    bool set_font(const Font &&font) = delete;
    /** Draws the texts in the built-in 5x7 font again; false if empty. */
    bool clear_font() { return velto_widget_set_font(w_, nullptr) == 0; }
    /** The box every pixel draw() may write lies in (velto_widget_bounds); empty if empty or out of memory. */
    std::optional<Box> bounds() const {
        Box box;
        if (velto_widget_bounds(w_, &box.x, &box.y, &box.w, &box.h) != 0) return std::nullopt;
        return box;
    }
    /** True when (x, y) lies inside bounds() (velto_widget_hit); false if empty. */
    bool hit(int x, int y) const { return velto_widget_hit(w_, x, y) != 0; }
    /** Paints the widget on its canvas in its theme's current colours (velto_widget_draw); nothing if empty. */
    void draw() { velto_widget_draw(w_); }

protected:
    velto_widget *w_ = nullptr;  ///< the record; NULL if empty
};

/** Owns one widget record. Made by the static factories, one per kind, which
 * return an empty optional where the C constructor returns NULL (an empty
 * canvas, or out of memory; the reason in last_error). The canvas and the
 * theme are kept by pointer: both must outlive the widget's last draw (so
 * never pass a temporary Theme such as Theme::dark() to a factory). Its calls
 * are WidgetRef's; ref() gives a WidgetRef of its record. */
class Widget : protected WidgetRef {
public:
    using WidgetRef::get;
    using WidgetRef::operator bool;
    using WidgetRef::set_hover;
    using WidgetRef::set_active;
    using WidgetRef::set_value;
    using WidgetRef::set_amount;
    using WidgetRef::set_data;
    using WidgetRef::set_text;
    using WidgetRef::set_font;
    using WidgetRef::clear_font;
    using WidgetRef::bounds;
    using WidgetRef::hit;
    using WidgetRef::draw;

    /** An empty Widget: every call does nothing or gives the neutral result. */
    Widget() = default;
    /** Takes ownership of a widget from the C interface (NULL: an empty Widget). */
    explicit Widget(velto_widget *widget) : WidgetRef(widget) {}
    /** Not copyable. */
    Widget(const Widget &) = delete;
    /** Not copyable. */
    Widget &operator=(const Widget &) = delete;
    /** Takes other's widget, leaving other empty. */
    Widget(Widget &&other) noexcept : WidgetRef(other.release()) {}
    /** Destroys this widget and takes other's, leaving other empty; nothing for a self-move. */
    Widget &operator=(Widget &&other) noexcept {
        if (this != &other) {
            velto_widget_destroy(w_);
            w_ = other.release();
        }
        return *this;
    }
    /** Destroys the widget record, not its canvas or theme (velto_widget_destroy); nothing if empty. */
    ~Widget() { velto_widget_destroy(w_); }

    /** Gives up ownership: the caller destroys the returned widget; this Widget is left empty. */
    velto_widget *release() { return std::exchange(w_, nullptr); }
    /** A WidgetRef of the record, still this Widget's. */
    WidgetRef ref() const { return WidgetRef(w_); }

    using Made = std::optional<Widget>; ///< What a factory returns: empty where the C constructor returns NULL.

    /** @name Factories, one per kind
     * Each takes a Canvas, a Theme and its C constructor's parameters after
     * canvas and theme, in the same order and of the same types (texts as any
     * string, or std::nullopt for NULL): Widget::button(canvas, theme, "OK",
     * x, y, w, h) calls velto_widget_button. See the constructor for what it
     * paints and stores.
     * @{ */
    static constexpr detail::Factory<decltype(velto_widget_window), velto_widget_window> window{}; ///< velto_widget_window
    static constexpr detail::Factory<decltype(velto_widget_panel), velto_widget_panel> panel{}; ///< velto_widget_panel
    static constexpr detail::Factory<decltype(velto_widget_label), velto_widget_label> label{}; ///< velto_widget_label
    static constexpr detail::Factory<decltype(velto_widget_button), velto_widget_button> button{}; ///< velto_widget_button
    static constexpr detail::Factory<decltype(velto_widget_toggle), velto_widget_toggle> toggle{}; ///< velto_widget_toggle
    static constexpr detail::Factory<decltype(velto_widget_checkbox), velto_widget_checkbox> checkbox{}; ///< velto_widget_checkbox
    static constexpr detail::Factory<decltype(velto_widget_slider), velto_widget_slider> slider{}; ///< velto_widget_slider
    static constexpr detail::Factory<decltype(velto_widget_progress), velto_widget_progress> progress{}; ///< velto_widget_progress
    static constexpr detail::Factory<decltype(velto_widget_textbox), velto_widget_textbox> textbox{}; ///< velto_widget_textbox
    static constexpr detail::Factory<decltype(velto_widget_icon), velto_widget_icon> icon{}; ///< velto_widget_icon
    static constexpr detail::Factory<decltype(velto_widget_image), velto_widget_image> image{}; ///< velto_widget_image
    static constexpr detail::Factory<decltype(velto_widget_separator), velto_widget_separator> separator{}; ///< velto_widget_separator
    static constexpr detail::Factory<decltype(velto_widget_card), velto_widget_card> card{}; ///< velto_widget_card
    static constexpr detail::Factory<decltype(velto_widget_radio), velto_widget_radio> radio{}; ///< velto_widget_radio
    static constexpr detail::Factory<decltype(velto_widget_dropdown), velto_widget_dropdown> dropdown{}; ///< velto_widget_dropdown
    static constexpr detail::Factory<decltype(velto_widget_spinner), velto_widget_spinner> spinner{}; ///< velto_widget_spinner
    static constexpr detail::Factory<decltype(velto_widget_rating), velto_widget_rating> rating{}; ///< velto_widget_rating
    static constexpr detail::Factory<decltype(velto_widget_stepper), velto_widget_stepper> stepper{}; ///< velto_widget_stepper
    static constexpr detail::Factory<decltype(velto_widget_tabs), velto_widget_tabs> tabs{}; ///< velto_widget_tabs
    static constexpr detail::Factory<decltype(velto_widget_avatar), velto_widget_avatar> avatar{}; ///< velto_widget_avatar
    static constexpr detail::Factory<decltype(velto_widget_badge), velto_widget_badge> badge{}; ///< velto_widget_badge
    static constexpr detail::Factory<decltype(velto_widget_titlebar), velto_widget_titlebar> titlebar{}; ///< velto_widget_titlebar
    static constexpr detail::Factory<decltype(velto_widget_list_item), velto_widget_list_item> list_item{}; ///< velto_widget_list_item
    static constexpr detail::Factory<decltype(velto_widget_menu), velto_widget_menu> menu{}; ///< velto_widget_menu
    static constexpr detail::Factory<decltype(velto_widget_bars), velto_widget_bars> bars{}; ///< velto_widget_bars
    static constexpr detail::Factory<decltype(velto_widget_search), velto_widget_search> search{}; ///< velto_widget_search
    static constexpr detail::Factory<decltype(velto_widget_tooltip), velto_widget_tooltip> tooltip{}; ///< velto_widget_tooltip
    static constexpr detail::Factory<decltype(velto_widget_statusbar), velto_widget_statusbar> statusbar{}; ///< velto_widget_statusbar
    /** @} */
};

/* ---- scenes ---------------------------------------------------------- */

/** Owns one scene read from JSON. */
class Scene {
public:
    /** An empty Scene: every call does nothing or gives the neutral result. */
    Scene() = default;
    /** Takes ownership of a scene from the C interface (NULL: an empty Scene). */
    explicit Scene(velto_scene *scene) : s_(scene) {}
    /** Not copyable. */
    Scene(const Scene &) = delete;
    /** Not copyable. */
    Scene &operator=(const Scene &) = delete;
    /** Takes other's scene, leaving other empty. */
    Scene(Scene &&other) noexcept : s_(other.release()) {}
    /** Destroys this scene and takes other's, leaving other empty; nothing for a self-move. */
    Scene &operator=(Scene &&other) noexcept {
        if (this != &other) {
            velto_scene_destroy(s_);
            s_ = other.release();
        }
        return *this;
    }
    /** Destroys the scene (velto_scene_destroy); nothing if empty. */
    ~Scene() { velto_scene_destroy(s_); }

    /** Parses a scene from JSON text (velto_scene_parse); empty on failure, with "LINE:COLUMN PATH: WHAT" in
     * last_error. */
    static std::optional<Scene> parse(std::string_view json) { return adopt(velto_scene_parse(std::string(json).c_str())); }
    /** Reads a scene from a JSON file (velto_scene_load); empty on failure, the reason starting with the path. */
    static std::optional<Scene> load(std::string_view path) { return adopt(velto_scene_load(std::string(path).c_str())); }

    /** The C scene, still owned by this Scene; NULL if empty. */
    velto_scene *get() const { return s_; }
    /** Gives up ownership: the caller destroys the returned scene; this Scene is left empty. */
    velto_scene *release() { return std::exchange(s_, nullptr); }
    /** True unless the Scene is empty. */
    explicit operator bool() const { return s_ != nullptr; }

    /** The scene's width in pixels (velto_scene_width); 0 if empty. */
    int width() const { return velto_scene_width(s_); }
    /** The scene's height in pixels (velto_scene_height); 0 if empty. */
    int height() const { return velto_scene_height(s_); }
    /** What reading found that does not stop a paint, a line each (velto_scene_warnings); "" for none or if
     * empty. */
    std::string_view warnings() const { return velto_scene_warnings(s_); }
    /** Paints the scene into canvas at (0, 0) (velto_scene_draw); false if either is empty or out of memory. */
    bool draw(Canvas &canvas) const { return velto_scene_draw(s_, canvas.get()) == 0; }
    /** A new canvas of the scene's size with the scene painted (velto_scene_render); empty if empty or out
     * of memory. */
    std::optional<Canvas> render() const {
        velto_canvas *canvas = velto_scene_render(s_);
        if (canvas == nullptr) return std::nullopt;
        return Canvas(canvas);
    }
    /** Sets the most pixels painting the scene may cost (velto_scene_set_budget); false if empty. */
    bool set_budget(uint64_t pixels) { return velto_scene_set_budget(s_, pixels) == 0; }
    /** The number of widgets (velto_scene_widget_count); 0 if empty. */
    int widget_count() const { return velto_scene_widget_count(s_); }
    /** The topmost widget whose box holds the scene pixel (x, y) (velto_scene_widget_at); empty for none, a pixel
     * outside or out of memory. */
    std::optional<int> widget_at(int x, int y) const { return index(velto_scene_widget_at(s_, x, y)); }
    /** The widget whose "id" is id (velto_scene_find); empty for none. */
    std::optional<int> find(std::string_view id) const { return index(velto_scene_find(s_, std::string(id).c_str())); }
    /** The box of the element whose "id" is id, as the layout placed it, in scene coordinates
     * (velto_scene_element_box); empty for none or a box past the int range. */
    std::optional<velto_rect> element_box(std::string_view id) const {
        velto_rect box{};
        if (velto_scene_element_box(s_, std::string(id).c_str(), &box) != 0) return std::nullopt;
        return box;
    }
    /** Sets key of the element whose "id" is id ("" for the scene's own keys) to json_value, JSON text of any
     * type, and reads the scene again (velto_scene_set); false, the scene as it was, when the change does not
     * read, the reason in last_error. */
    bool set(std::string_view id, std::string_view key, std::string_view json_value) {
        return velto_scene_set(s_, std::string(id).c_str(), std::string(key).c_str(),
                               std::string(json_value).c_str()) == 0;
    }
    /** Sets the scene's variable name to json_value over its default (velto_scene_set_var); false as set. */
    bool set_var(std::string_view name, std::string_view json_value) {
        return velto_scene_set_var(s_, std::string(name).c_str(), std::string(json_value).c_str()) == 0;
    }
    /** The kind of widget i (velto_scene_widget_kind); empty for an index out of range. */
    std::optional<velto_widget_kind> widget_kind(int i) const {
        int kind = velto_scene_widget_kind(s_, i);
        if (kind < 0) return std::nullopt;
        return static_cast<velto_widget_kind>(kind);
    }
    /** Sets the hover state of widget i (velto_scene_set_hover); false if empty or for an index out of range. */
    bool set_hover(int i, bool hover) { return velto_scene_set_hover(s_, i, hover ? 1 : 0) == 0; }
    /** Sets the active state of widget i (velto_scene_set_active); false if empty or for an index out of range. */
    bool set_active(int i, bool active) { return velto_scene_set_active(s_, i, active ? 1 : 0) == 0; }
    /** The active state of widget i (velto_scene_get_active); empty if empty or for an index out of range. */
    std::optional<bool> get_active(int i) const {
        int active = velto_scene_get_active(s_, i);
        if (active < 0) return std::nullopt;
        return active != 0;
    }

private:
    static std::optional<Scene> adopt(velto_scene *scene) {
        if (scene == nullptr) return std::nullopt;
        return Scene(scene);
    }
    static std::optional<int> index(int i) {
        if (i < 0) return std::nullopt;
        return i;
    }

    velto_scene *s_ = nullptr;
};

/* ---- screens --------------------------------------------------------- */

/** The keys Screen::key takes, as VELTO_KEY_*. */
enum class Key : int {
    tab = VELTO_KEY_TAB,             ///< focus to the next focusable widget
    backtab = VELTO_KEY_BACKTAB,     ///< focus to the previous one
    enter = VELTO_KEY_ENTER,         ///< the focused widget clicked
    space = VELTO_KEY_SPACE,         ///< the focused widget clicked (a text field types a space)
    escape = VELTO_KEY_ESCAPE,       ///< an open dropdown closed, else the focus cleared
    left = VELTO_KEY_LEFT,           ///< a step down or back, the caret one codepoint left
    right = VELTO_KEY_RIGHT,         ///< a step up or on, the caret one codepoint right
    up = VELTO_KEY_UP,               ///< a step up, the previous radio or list item
    down = VELTO_KEY_DOWN,           ///< a step down, the next radio or list item
    home = VELTO_KEY_HOME,           ///< the first item, the lowest value, the caret to the start
    end = VELTO_KEY_END,             ///< the last item, the highest value, the caret to the end
    backspace = VELTO_KEY_BACKSPACE, ///< the codepoint before the caret deleted
    del = VELTO_KEY_DELETE           ///< the codepoint after the caret deleted
};

/** The kinds of events, as VELTO_EVENT_*. */
enum class EventKind : int {
    click = VELTO_EVENT_CLICK,   ///< a press and a release inside one widget, Enter or Space on the focused one
    change = VELTO_EVENT_CHANGE, ///< a widget's value, amount, selection, open state or text changed
    focus = VELTO_EVENT_FOCUS    ///< the focus moved
};

/** One event of a screen's queue: velto_event with its kind typed. */
struct Event {
    EventKind kind = EventKind::click; ///< what happened
    int widget = -1;    ///< the widget's index (for focus the focused one, -1 for none)
    double value = 0;   ///< the widget's value, amount or state after the event
    int index = 0;      ///< the item, the caret, or for focus the widget focused before (-1 for none)
};

/** Owns one screen (velto_screen): widgets on one canvas that answer input
 * and repaint only what changed. The canvas and the theme are kept by
 * pointer and must outlive the screen (temporaries are refused); a screen
 * of a scene keeps what it needs of the scene. The widgets added are the
 * screen's: widget() gives a WidgetRef to one, valid while the screen
 * lives. Counts of queued events are empty optionals on failure. */
class Screen {
public:
    /** An empty Screen: every call does nothing or gives the neutral result. */
    Screen() = default;
    /** Takes ownership of a screen from the C interface (NULL: an empty Screen). */
    explicit Screen(velto_screen *screen) : s_(screen) {}
    Screen(const Screen &) = delete;            ///< not copyable: one owner per screen
    Screen &operator=(const Screen &) = delete; ///< not copyable
    /** Takes other's screen, leaving other empty. */
    Screen(Screen &&other) noexcept : s_(other.release()) {}
    /** Destroys this screen and takes other's, leaving other empty; nothing for a self-move. */
    Screen &operator=(Screen &&other) noexcept {
        if (this != &other) {
            velto_screen_destroy(s_);
            s_ = other.release();
        }
        return *this;
    }
    /** Destroys the screen and the widgets it took (velto_screen_destroy); nothing if empty. */
    ~Screen() { velto_screen_destroy(s_); }

    /** An empty screen over canvas in the colours of theme (velto_screen_create); empty for an empty canvas or
     * out of memory, the reason in last_error. */
    static std::optional<Screen> create(Canvas &canvas, const Theme &theme) {
        return adopt(velto_screen_create(canvas.get(), theme.get()));
    }
    /** A temporary theme is refused: the screen keeps a pointer to it. */
    static std::optional<Screen> create(Canvas &canvas, const Theme &&theme) = delete;
    /** A temporary canvas is refused: the screen paints on it. */
    static std::optional<Screen> create(Canvas &&canvas, const Theme &theme) = delete;
    /** A live screen of scene on canvas, which must be the scene's size (velto_scene_screen); the scene may go
     * after. Empty for an empty scene or canvas, another size, a scene over its budget, out of memory or a kit
     * without scenes, the reason in last_error. */
    static std::optional<Screen> from_scene(const Scene &scene, Canvas &canvas) {
        return adopt(velto_scene_screen(scene.get(), canvas.get()));
    }
    /** A temporary canvas is refused: the screen paints on it. */
    static std::optional<Screen> from_scene(const Scene &scene, Canvas &&canvas) = delete;

    /** The C screen, still owned by this Screen; NULL if empty. */
    velto_screen *get() const { return s_; }
    /** Gives up ownership: the caller destroys the returned screen; this Screen is left empty. */
    velto_screen *release() { return std::exchange(s_, nullptr); }
    /** True unless the Screen is empty. */
    explicit operator bool() const { return s_ != nullptr; }

    /** The screen takes widget, painted over those added before, named id (none: std::nullopt)
     * (velto_screen_add): its index, widget left empty. Empty, widget kept, for an empty screen or widget, a
     * widget of another canvas, or out of memory. */
    std::optional<int> add(Widget &&widget, detail::TextArg id = std::nullopt) {
        const int i = velto_screen_add(s_, widget.get(), id.c_str());
        if (i < 0) return std::nullopt;
        widget.release();
        return i;
    }
    /** A widget that is not moved in is refused: the screen takes it, leaving the Widget empty. */
    std::optional<int> add(Widget &widget, detail::TextArg id = std::nullopt) = delete;
    /** The index of the widget named id (velto_screen_find); empty for none. */
    std::optional<int> find(std::string_view id) const {
        return index(velto_screen_find(s_, std::string(id).c_str()));
    }
    /** Widget i, still the screen's (velto_screen_widget); an empty WidgetRef out of range. Its setters may be
     * called: the next render repaints what they changed. */
    WidgetRef widget(int i) { return WidgetRef(velto_screen_widget(s_, i)); }
    /** The number of widgets (velto_screen_widget_count); 0 if empty. */
    int widget_count() const { return velto_screen_widget_count(s_); }

    /** The pointer at (x, y), its button down or up (velto_screen_pointer): the events queued. */
    std::optional<int> pointer(int x, int y, bool down) { return count(velto_screen_pointer(s_, x, y, down ? 1 : 0)); }
    /** A key for the screen and its focused widget (velto_screen_key): the events queued. */
    std::optional<int> key(Key k) { return count(velto_screen_key(s_, static_cast<int>(k))); }
    /** The same with a VELTO_KEY_* value; empty for a value that is no key. */
    std::optional<int> key(int k) { return count(velto_screen_key(s_, k)); }
    /** Text typed into the focused field (velto_screen_text): the events queued; empty for a field text that
     * would pass 65536 bytes. */
    std::optional<int> text(std::string_view utf8) { return count(velto_screen_text(s_, std::string(utf8).c_str())); }
    /** Plays an event script, a JSON array of steps (velto_screen_play): the events queued; empty, nothing
     * played, for a script that does not read ("LINE:COLUMN PATH: WHAT" in last_error). */
    std::optional<int> play(std::string_view json) { return count(velto_screen_play(s_, std::string(json).c_str())); }

    /** The oldest queued event, taken off the queue (velto_screen_poll); empty when none is left. */
    std::optional<Event> poll() {
        velto_event e{};
        if (velto_screen_poll(s_, &e) != 1) return std::nullopt;
        return Event{static_cast<EventKind>(e.kind), e.widget, e.value, e.index};
    }

    /** The queued events as a range that polls them, oldest first: for (Event e : screen.events()). */
    class Events {
    public:
        /** An input iterator: each step takes the next event off the queue. */
        class iterator {
        public:
            using iterator_category = std::input_iterator_tag; ///< read once, in order
            using value_type = Event;                          ///< an event
            using difference_type = std::ptrdiff_t;            ///< unused: events are not counted ahead
            using pointer = const Event *;                     ///< the event held
            using reference = const Event &;                   ///< the event held

            /** The end: no event left. */
            iterator() = default;
            /** At the oldest event of screen, or the end when there is none. */
            explicit iterator(Screen *screen) : screen_(screen) { ++*this; }
            /** The event here. */
            const Event &operator*() const { return event_; }
            /** The event here. */
            const Event *operator->() const { return &event_; }
            /** Takes the next event off the queue, or becomes the end. */
            iterator &operator++() {
                std::optional<Event> e = screen_ != nullptr ? screen_->poll() : std::nullopt;
                if (e) event_ = *e;
                else screen_ = nullptr;
                return *this;
            }
            /** True when both are the end or both are not. */
            friend bool operator==(const iterator &i, const iterator &j) { return i.screen_ == j.screen_; }
            /** True when one is the end and the other not. */
            friend bool operator!=(const iterator &i, const iterator &j) { return !(i == j); }

        private:
            Screen *screen_ = nullptr;
            Event event_;
        };
        /** Over screen's queue. */
        explicit Events(Screen &screen) : screen_(&screen) {}
        /** At the oldest event (taking it off the queue). */
        iterator begin() const { return iterator(screen_); }
        /** The end. */
        iterator end() const { return iterator(); }

    private:
        Screen *screen_;
    };
    /** The queued events, polled as the range is walked. */
    Events events() { return Events(*this); }

    /** The focused widget (velto_screen_focus); empty for none. */
    std::optional<int> focus() const { return index(velto_screen_focus(s_)); }
    /** Focuses widget i, std::nullopt for none (velto_screen_set_focus); false if empty, or for an index out of
     * range or not focusable. */
    bool set_focus(std::optional<int> i) { return velto_screen_set_focus(s_, i ? *i : -1) == 0; }

    /** Repaints what changed since the last render into dirty, resized to the rectangles that hold every changed
     * pixel, at most max of them (velto_screen_render); their number, 0 when nothing changed. Empty, dirty
     * cleared, if empty, max < 1 or out of memory. */
    std::optional<int> render(std::vector<velto_rect> &dirty, int max = 16) {
        // A screen merges its changed areas once there are more than 256, so a larger max gives the same
        // rectangles, and dirty never needs more room.
        const int room = max < 1 ? 1 : max > 256 ? 256 : max;
        dirty.resize(static_cast<std::size_t>(room));
        const int n = velto_screen_render(s_, dirty.data(), max < 1 ? max : room);
        dirty.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return count(n);
    }
    /** Marks all of the canvas to be repainted by the next render (velto_screen_invalidate). */
    void invalidate() { velto_screen_invalidate(s_, nullptr); }
    /** Marks area, cut to the canvas, to be repainted by the next render (velto_screen_invalidate). */
    void invalidate(const velto_rect &area) { velto_screen_invalidate(s_, &area); }

private:
    static std::optional<Screen> adopt(velto_screen *screen) {
        if (screen == nullptr) return std::nullopt;
        return Screen(screen);
    }
    static std::optional<int> index(int i) {
        if (i < 0) return std::nullopt;
        return i;
    }
    static std::optional<int> count(int n) {
        if (n < 0) return std::nullopt;
        return n;
    }

    velto_screen *s_ = nullptr;
};

/* ---- icons ----------------------------------------------------------- */

/* ---- fonts ----------------------------------------------------------- */

/** Owns one font (velto_font_load and the others), or refers to the built-in
 * 5x7 font (builtin(), never freed). A font given as another's fallback is
 * kept by pointer: it must outlive every draw through the other. */
class Font {
public:
    /** An empty Font: every call does nothing or gives the neutral result. */
    Font() = default;
    /** Takes ownership of a font from the C interface (NULL: an empty Font). */
    explicit Font(velto_font *font) : f_(font) {}
    Font(const Font &) = delete;             ///< not copyable: one owner per font
    Font &operator=(const Font &) = delete;  ///< not copyable
    /** Takes other's font, leaving other empty. */
    Font(Font &&other) noexcept : f_(std::exchange(other.f_, nullptr)), builtin_(other.builtin_) {}
    /** Frees this font and takes other's, leaving other empty; nothing for a self-move. */
    Font &operator=(Font &&other) noexcept {
        if (this != &other) {
            destroy();
            f_ = std::exchange(other.f_, nullptr);
            builtin_ = other.builtin_;
        }
        return *this;
    }
    /** Frees the font (velto_font_destroy); nothing for the built-in one or an empty Font. */
    ~Font() { destroy(); }

    /** A BDF, PCF (also gzip-compressed) or bitmap-only OpenType file (velto_font_load); empty on failure, the
     * reason in last_error. */
    static std::optional<Font> load(std::string_view path) { return adopt(velto_font_load(std::string(path).c_str())); }
    /** As load, from size bytes at data (velto_font_load_memory). */
    static std::optional<Font> load_memory(const void *data, std::size_t size) {
        return adopt(velto_font_load_memory(data, size));
    }
    /** An outline font rendered to one bit at pixel_height (velto_font_load_outline): its pixels depend on the
     * FreeType version, which info() names. */
    static std::optional<Font> load_outline(std::string_view path, int pixel_height) {
        return adopt(velto_font_load_outline(std::string(path).c_str(), pixel_height));
    }
    /** The font fontconfig matches to pattern, loaded from its file (velto_font_find); empty on failure, the
     * reason in last_error. */
    static std::optional<Font> find(std::string_view pattern) {
        return adopt(velto_font_find(std::string(pattern).c_str()));
    }
    /** The built-in 5x7 font (velto_font_builtin). */
    static Font builtin() {
        Font f;
        f.f_ = const_cast<velto_font *>(velto_font_builtin());
        f.builtin_ = true;
        return f;
    }

    /** The C font, still owned by this Font; NULL if empty. */
    const velto_font *get() const { return f_; }
    /** True unless the Font is empty. */
    explicit operator bool() const { return f_ != nullptr; }

    /** Draws with fallback for the codepoints this font lacks (velto_font_set_fallback); false for a cycle, the
     * built-in font or an empty Font. fallback must outlive the draws. */
    bool set_fallback(const Font &fallback) {
        return !builtin_ && velto_font_set_fallback(f_, fallback.f_) == 0;
    }
    /** A temporary fallback is refused: the font keeps a pointer to it. */
    bool set_fallback(const Font &&fallback) = delete;
    /** Draws with no fallback again. */
    bool clear_fallback() { return !builtin_ && velto_font_set_fallback(f_, nullptr) == 0; }
    /** True when this font itself has a glyph for codepoint (velto_font_has_glyph). */
    bool has_glyph(std::uint32_t codepoint) const { return velto_font_has_glyph(f_, codepoint) != 0; }
    /** Ascent, descent, line height, widest advance and glyph count (velto_font_get_metrics); empty if empty. */
    std::optional<velto_font_metrics> metrics() const {
        velto_font_metrics m{};
        if (velto_font_get_metrics(f_, &m) != 0) return std::nullopt;
        return m;
    }
    /** Family, size, format and, for an outline font, the FreeType version (velto_font_info); empty if empty. */
    std::string_view info() const {
        const char *text = velto_font_info(f_);
        return text != nullptr ? text : "";
    }
    /** Draws UTF-8 text with its top-left at (x, y), each font pixel a scale x scale block (velto_font_draw); the
     * text's width, or -1 for an empty Canvas or Font. */
    int draw(Canvas &canvas, std::string_view utf8, int x, int y, int scale, Color color) const {
        return velto_font_draw(canvas.get(), f_, std::string(utf8).c_str(), x, y, scale, color);
    }
    /** Draws UTF-8 text wrapped into the w x h box at (x, y), aligned by flags (VELTO_ALIGN_..., VELTO_TEXT_ELLIPSIS)
     * (velto_font_draw_box); the number of lines drawn, or -1 for an empty Canvas or Font. */
    int draw_box(Canvas &canvas, std::string_view utf8, int x, int y, int w, int h, int scale, int flags,
                 Color color) const {
        return velto_font_draw_box(canvas.get(), f_, std::string(utf8).c_str(), x, y, w, h, scale, flags, color);
    }
    /** The lines and the height of utf8 wrapped to w (velto_font_measure_box), as {lines, height}; empty if empty,
     * w or scale < 1. */
    std::optional<std::pair<int, int>> measure_box(std::string_view utf8, int w, int scale = 1) const {
        int lines = 0, height = 0;
        if (velto_font_measure_box(f_, std::string(utf8).c_str(), w, scale, 0, &lines, &height) != 0)
            return std::nullopt;
        return std::make_pair(lines, height);
    }
    /** scale times the widest line's sum of advances (velto_font_text_width). */
    int width(std::string_view utf8, int scale = 1) const {
        return velto_font_text_width(f_, std::string(utf8).c_str(), scale);
    }

private:
    static std::optional<Font> adopt(velto_font *font) {
        if (font == nullptr) return std::nullopt;
        return Font(font);
    }
    void destroy() {
        if (!builtin_) velto_font_destroy(f_);
        f_ = nullptr;
    }

    velto_font *f_ = nullptr;
    bool builtin_ = false;
};

inline bool WidgetRef::set_font(const Font &font) { return velto_widget_set_font(w_, font.get()) == 0; }

/** True for a built-in icon name, exact and case-sensitive (velto_icon_exists). */
inline bool icon_exists(std::string_view name) { return velto_icon_exists(std::string(name).c_str()) != 0; }

/** The built-in icon names in catalogue order, read only: a view over the
 * library's static list, valid for the life of the program. */
class IconNames {
public:
    /** A random-access iterator over the names, each given as a std::string_view. */
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag; ///< random access
        using value_type = std::string_view; ///< a name
        using difference_type = std::ptrdiff_t; ///< a distance in names
        using pointer = void; ///< none: a name is given by value
        using reference = std::string_view; ///< a name, by value

        /** A singular iterator, not over any list. */
        iterator() = default;
        /** At the name p points to. */
        explicit iterator(const char *const *p) : p_(p) {}
        /** The name here. */
        std::string_view operator*() const { return *p_; }
        /** The name n places on. */
        std::string_view operator[](difference_type n) const { return p_[n]; }
        /** Steps to the next name. */
        iterator &operator++() { ++p_; return *this; }
        /** Steps to the next name, returning the old position. */
        iterator operator++(int) { iterator old = *this; ++p_; return old; }
        /** Steps back one name. */
        iterator &operator--() { --p_; return *this; }
        /** Steps back one name, returning the old position. */
        iterator operator--(int) { iterator old = *this; --p_; return old; }
        /** Moves n names on. */
        iterator &operator+=(difference_type n) { p_ += n; return *this; }
        /** Moves n names back. */
        iterator &operator-=(difference_type n) { p_ -= n; return *this; }
        /** i moved n names on. */
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        /** i moved n names on. */
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        /** i moved n names back. */
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        /** The number of names from j to i. */
        friend difference_type operator-(iterator i, iterator j) { return i.p_ - j.p_; }
        /** True at the same name. */
        friend bool operator==(iterator i, iterator j) { return i.p_ == j.p_; }
        /** True at different names. */
        friend bool operator!=(iterator i, iterator j) { return i.p_ != j.p_; }
        /** True if i is before j. */
        friend bool operator<(iterator i, iterator j) { return i.p_ < j.p_; }
        /** True if i is after j. */
        friend bool operator>(iterator i, iterator j) { return i.p_ > j.p_; }
        /** True unless i is after j. */
        friend bool operator<=(iterator i, iterator j) { return i.p_ <= j.p_; }
        /** True unless i is before j. */
        friend bool operator>=(iterator i, iterator j) { return i.p_ >= j.p_; }

    private:
        const char *const *p_ = nullptr;
    };
    using const_iterator = iterator; ///< the same iterator: the names are read only

    /** Views the library's list (velto_icon_list); empty if it gives none. */
    IconNames() {
        int n = 0;
        names_ = velto_icon_list(&n);
        size_ = names_ != nullptr && n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    /** The first name. */
    iterator begin() const { return iterator(names_); }
    /** Past the last name. */
    iterator end() const { return iterator(names_ + size_); }
    /** The number of names. */
    std::size_t size() const { return size_; }
    /** True when there are no names. */
    bool empty() const { return size_ == 0; }
    /** Name i, unchecked: i must be below size(). */
    std::string_view operator[](std::size_t i) const { return names_[i]; }

private:
    const char *const *names_ = nullptr;
    std::size_t size_ = 0;
};

/** The built-in icon names in catalogue order. */
inline IconNames icon_names() { return IconNames(); }

/* ---- sound ----------------------------------------------------------- */

/** Plays the effect "Sounds"/name in the background (velto_play_sound); false if missing, not playable or no player
 * starts. */
inline bool play_sound(std::string_view name) { return velto_play_sound(std::string(name).c_str()) == 0; }
/** Stops the music, then plays "Music"/name in a player process (velto_play_music); false if missing or no process. */
inline bool play_music(std::string_view name) { return velto_play_music(std::string(name).c_str()) == 0; }
/** Stops the music player and reaps it (velto_stop_music); nothing without one. */
inline void stop_music() { velto_stop_music(); }
/** Plays a sine tone (velto_play_tone); false if the frequency is not finite and > 0, the duration not 1..97391 ms,
 * or no file or process. */
inline bool play_tone(double frequency_hz, int duration_ms) { return velto_play_tone(frequency_hz, duration_ms) == 0; }

}  // namespace velto

#endif /* VELTOSDK_HPP */
