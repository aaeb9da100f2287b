/** @file
 * @brief VeltoSDK for C++17: a header-only layer over the C interface of veltosdk.h.
 *
 * Every function here is inline and calls the C functions; nothing is added to
 * the library. Objects own their C records and free them once (Canvas, Widget,
 * Scene are move-only; a moved-from object is empty and its calls do nothing
 * or give the neutral result, as the C calls do for NULL).
 *
 * Failure is told by the result, never by an exception: a constructor-like
 * call returns std::optional<T> (empty on failure), a call with a status
 * returns bool (false on failure), and velto::last_error() gives the reason.
 * The only exception that can pass is std::bad_alloc from the standard
 * library, when a text parameter is copied to be NUL-terminated or an encoded
 * file is copied into a vector and memory runs out.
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

inline int init() { return velto_init(); }
inline void shutdown() { velto_shutdown(); }
inline std::string_view version() { return velto_version(); }
/* the resource root; false for out of memory (the old root kept) */
inline bool set_resource_path(std::string_view path) { return velto_set_resource_path(std::string(path).c_str()) == 0; }
/* the reason of the calling thread's last failing call; valid until the thread's next kit call, and
 * NUL-terminated at data() + size() (it views velto_last_error's text), so data() may go to printf */
inline std::string_view last_error() { return velto_last_error(); }

/* ---- colours --------------------------------------------------------- */

/* One colour: r, g, b, a as velto_color, converting to and from it. */
struct Color {
    unsigned char r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    /* 0xRRGGBB, opaque */
    constexpr explicit Color(std::uint32_t rgb)
        : r(static_cast<unsigned char>((rgb >> 16) & 0xFFu)), g(static_cast<unsigned char>((rgb >> 8) & 0xFFu)),
          b(static_cast<unsigned char>(rgb & 0xFFu)), a(255) {}
    constexpr Color(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color(velto_color c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
    constexpr operator velto_color() const { return velto_color{r, g, b, a}; }
};

constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

/* A box in pixels, as velto_widget_bounds gives it. */
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

constexpr bool operator==(Box p, Box q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; }
constexpr bool operator!=(Box p, Box q) { return !(p == q); }

/* ---- text ------------------------------------------------------------ */

inline int text_width(std::string_view text) { return velto_text_width(std::string(text).c_str()); }
inline int text_width_scaled(std::string_view text, int scale) {
    return velto_text_width_scaled(std::string(text).c_str(), scale);
}

/* ---- canvas ---------------------------------------------------------- */

/* Owns one C canvas: one with its own pixels, one over the caller's memory
 * (wrap) or a view onto a rectangle of another canvas (view). Destroying a
 * wrapped canvas or a view frees only its record. A view shares its parent's
 * pixels: the parent Canvas (and a wrapped canvas's memory) must outlive
 * every view made from it, moves included — moving a Canvas keeps its C
 * canvas, so its views stay valid while the moved-to object lives. */
class Canvas {
public:
    Canvas() = default;
    /* takes ownership of a canvas from the C interface (NULL: an empty Canvas) */
    explicit Canvas(velto_canvas *canvas) : c_(canvas) {}
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    Canvas(Canvas &&other) noexcept : c_(other.release()) {}
    Canvas &operator=(Canvas &&other) noexcept {
        if (this != &other) {
            velto_canvas_destroy(c_);
            c_ = other.release();
        }
        return *this;
    }
    ~Canvas() { velto_canvas_destroy(c_); }

    /* opaque black; empty if a size < 1 or out of memory */
    static std::optional<Canvas> create(int width, int height) { return adopt(velto_canvas_create(width, height)); }
    /* over memory the caller keeps alive; empty as velto_canvas_wrap */
    static std::optional<Canvas> wrap(velto_color *pixels, int width, int height, int stride) {
        return adopt(velto_canvas_wrap(pixels, width, height, stride));
    }
    /* a BMP or PNG file; empty on failure (the reason in last_error) */
    static std::optional<Canvas> load(std::string_view path) {
        return adopt(velto_canvas_load(std::string(path).c_str()));
    }
    static std::optional<Canvas> load_memory(const void *data, std::size_t size) {
        return adopt(velto_canvas_load_memory(data, size));
    }

    /* a view onto the w x h rectangle at (x, y); this canvas must outlive it; empty as velto_canvas_view */
    std::optional<Canvas> view(int x, int y, int w, int h) { return adopt(velto_canvas_view(c_, x, y, w, h)); }
    /* a new canvas of its own pixels with this one's; empty if this is empty or out of memory */
    std::optional<Canvas> copy() const { return adopt(velto_canvas_copy(c_)); }

    velto_canvas *get() const { return c_; }
    /* gives up ownership: the caller destroys the returned canvas; this Canvas is left empty */
    velto_canvas *release() { return std::exchange(c_, nullptr); }
    explicit operator bool() const { return c_ != nullptr; }

    int width() const { return velto_canvas_width(c_); }
    int height() const { return velto_canvas_height(c_); }
    int stride() const { return velto_canvas_stride(c_); }
    velto_color *pixels() const { return velto_canvas_pixels(c_); }

    void clear(Color color) { velto_canvas_clear(c_, color); }
    void pixel(int x, int y, Color color) { velto_canvas_pixel(c_, x, y, color); }
    Color pixel(int x, int y) const { return velto_canvas_pixel_get(c_, x, y); }

    void line(int x0, int y0, int x1, int y1, Color color) { velto_canvas_line(c_, x0, y0, x1, y1, color); }
    void rect(int x, int y, int w, int h, Color color) { velto_canvas_rect(c_, x, y, w, h, color); }
    void fill_rect(int x, int y, int w, int h, Color color) { velto_canvas_fill_rect(c_, x, y, w, h, color); }
    void circle(int cx, int cy, int r, Color color) { velto_canvas_circle(c_, cx, cy, r, color); }
    void fill_circle(int cx, int cy, int r, Color color) { velto_canvas_fill_circle(c_, cx, cy, r, color); }
    void fill_triangle(int x0, int y0, int x1, int y1, int x2, int y2, Color color) {
        velto_canvas_fill_triangle(c_, x0, y0, x1, y1, x2, y2, color);
    }
    void thick_line(int x0, int y0, int x1, int y1, int thickness, Color color) {
        velto_canvas_thick_line(c_, x0, y0, x1, y1, thickness, color);
    }
    void fill_rounded_rect(int x, int y, int w, int h, int radius, Color color) {
        velto_canvas_fill_rounded_rect(c_, x, y, w, h, radius, color);
    }

    void text(std::string_view text, int x, int y, Color color) {
        velto_text_draw(c_, std::string(text).c_str(), x, y, color);
    }
    void text_scaled(std::string_view text, int x, int y, int scale, Color color) {
        velto_text_draw_scaled(c_, std::string(text).c_str(), x, y, scale, color);
    }

    /* false as velto_draw_icon (an unknown name draws the box outline) */
    bool icon(std::string_view name, int x, int y, int size, Color color) {
        return velto_draw_icon(c_, std::string(name).c_str(), x, y, size, color) == 0;
    }
    bool icon_ex(std::string_view name, int x, int y, int size, Color color, Color detail, Color cutout) {
        return velto_draw_icon_ex(c_, std::string(name).c_str(), x, y, size, color, detail, cutout) == 0;
    }
    /* the BMP picture "Icons"/name of the resource root; false as velto_icon_draw_bitmap */
    bool bitmap(std::string_view name, int x, int y) {
        return velto_icon_draw_bitmap(c_, std::string(name).c_str(), x, y) == 0;
    }

    void blit(int dx, int dy, const Canvas &src, int sx, int sy, int w, int h) {
        velto_canvas_blit(c_, dx, dy, src.c_, sx, sy, w, h);
    }
    void blit_keyed(int dx, int dy, const Canvas &src, int sx, int sy, int w, int h) {
        velto_canvas_blit_keyed(c_, dx, dy, src.c_, sx, sy, w, h);
    }
    /* the number of differing pixels; empty for an empty canvas or different sizes */
    std::optional<long long> compare(const Canvas &other) const { return count(velto_canvas_compare(c_, other.c_, nullptr)); }
    /* the same, with the difference picture into diff (as velto_canvas_compare) */
    std::optional<long long> compare(const Canvas &other, Canvas &diff) const {
        return count(velto_canvas_compare(c_, other.c_, diff.c_));
    }
    std::uint64_t hash() const { return velto_canvas_hash(c_); }

    bool save_bmp(std::string_view path) const { return velto_canvas_save_bmp(c_, std::string(path).c_str()) == 0; }
    bool save_bmp_rgba(std::string_view path) const {
        return velto_canvas_save_bmp_rgba(c_, std::string(path).c_str()) == 0;
    }
    bool save_png(std::string_view path) const { return velto_canvas_save_png(c_, std::string(path).c_str()) == 0; }

    /* the bytes save_bmp (or save_bmp_rgba with with_alpha) writes; empty on failure */
    std::optional<std::vector<unsigned char>> encode_bmp(bool with_alpha = false) const {
        unsigned char *data = nullptr;
        std::size_t size = 0;
        int status = velto_canvas_encode_bmp(c_, with_alpha ? 1 : 0, &data, &size);
        return bytes(status, data, size);
    }
    /* the bytes save_png writes; empty on failure */
    std::optional<std::vector<unsigned char>> encode_png() const {
        unsigned char *data = nullptr;
        std::size_t size = 0;
        int status = velto_canvas_encode_png(c_, &data, &size);
        return bytes(status, data, size);
    }

private:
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

/* ---- theme ----------------------------------------------------------- */

/* Nine colours, held by value. Widgets keep a pointer to the Theme they are
 * made with: it must outlive them, and changing it changes their next draw. */
class Theme {
public:
    /* the dark palette */
    Theme() : t_() { velto_theme_default(&t_); }
    explicit Theme(const velto_theme &theme) : t_(theme) {}

    static Theme dark() { return Theme(); }
    static Theme light() {
        Theme theme;
        velto_theme_light(&theme.t_);
        return theme;
    }

    /* sets the fields the theme file "UI"/name holds; false if it does not open */
    bool load(std::string_view name) { return velto_theme_load(&t_, std::string(name).c_str()) == 0; }
    bool load_file(std::string_view path) { return velto_theme_load_file(&t_, std::string(path).c_str()) == 0; }
    bool parse(std::string_view text) { return velto_theme_parse(&t_, std::string(text).c_str()) == 0; }
    bool save(std::string_view name) const { return velto_theme_save(&t_, std::string(name).c_str()) == 0; }
    bool save_file(std::string_view path) const { return velto_theme_save_file(&t_, std::string(path).c_str()) == 0; }
    /* the 264 bytes save writes */
    std::optional<std::string> format() const {
        char buf[265];
        if (velto_theme_format(&t_, buf, sizeof buf) != 0) return std::nullopt;
        return std::string(buf);
    }

    velto_theme *get() { return &t_; }
    const velto_theme *get() const { return &t_; }

    Color background() const { return t_.background; }
    Color surface() const { return t_.surface; }
    Color text() const { return t_.text; }
    Color accent() const { return t_.accent; }
    Color border() const { return t_.border; }
    Color button() const { return t_.button; }
    Color button_hover() const { return t_.button_hover; }
    Color button_text() const { return t_.button_text; }
    Color error() const { return t_.error; }

    void set_background(Color c) { t_.background = c; }
    void set_surface(Color c) { t_.surface = c; }
    void set_text(Color c) { t_.text = c; }
    void set_accent(Color c) { t_.accent = c; }
    void set_border(Color c) { t_.border = c; }
    void set_button(Color c) { t_.button = c; }
    void set_button_hover(Color c) { t_.button_hover = c; }
    void set_button_text(Color c) { t_.button_text = c; }
    void set_error(Color c) { t_.error = c; }

private:
    velto_theme t_;
};

/* ---- widgets --------------------------------------------------------- */

/* Owns one widget record. Made by the static factories, one per kind, which
 * return an empty optional where the C constructor returns NULL (an empty
 * canvas, or out of memory; the reason in last_error). The canvas and the
 * theme are kept by pointer: both must outlive the widget's last draw (so
 * never pass a temporary Theme such as Theme::dark() to a factory). */
class Widget {
public:
    Widget() = default;
    /* takes ownership of a widget from the C interface */
    explicit Widget(velto_widget *widget) : w_(widget) {}
    Widget(const Widget &) = delete;
    Widget &operator=(const Widget &) = delete;
    Widget(Widget &&other) noexcept : w_(other.release()) {}
    Widget &operator=(Widget &&other) noexcept {
        if (this != &other) {
            velto_widget_destroy(w_);
            w_ = other.release();
        }
        return *this;
    }
    ~Widget() { velto_widget_destroy(w_); }

    velto_widget *get() const { return w_; }
    velto_widget *release() { return std::exchange(w_, nullptr); }
    explicit operator bool() const { return w_ != nullptr; }

    void set_hover(bool hover) { velto_widget_set_hover(w_, hover ? 1 : 0); }
    void set_active(bool active) { velto_widget_set_active(w_, active ? 1 : 0); }
    void set_value(double value) { velto_widget_set_value(w_, value); }
    void set_amount(int amount) { velto_widget_set_amount(w_, amount); }
    void set_data(const std::vector<double> &values) {
        if (values.size() > static_cast<std::size_t>(INT_MAX)) return;
        velto_widget_set_data(w_, values.data(), static_cast<int>(values.size()));
    }
    /* false for a kind without a text, an empty Widget or out of memory (the old text kept) */
    bool set_text(std::string_view text) { return velto_widget_set_text(w_, std::string(text).c_str()) == 0; }
    std::optional<Box> bounds() const {
        Box box;
        if (velto_widget_bounds(w_, &box.x, &box.y, &box.w, &box.h) != 0) return std::nullopt;
        return box;
    }
    bool hit(int x, int y) const { return velto_widget_hit(w_, x, y) != 0; }
    void draw() { velto_widget_draw(w_); }

    using Made = std::optional<Widget>;

    static Made window(Canvas &c, const Theme &t, std::string_view title, int x, int y, int w, int h) {
        return adopt(velto_widget_window(c.get(), t.get(), str(title).c_str(), x, y, w, h));
    }
    static Made panel(Canvas &c, const Theme &t, int x, int y, int w, int h) {
        return adopt(velto_widget_panel(c.get(), t.get(), x, y, w, h));
    }
    static Made label(Canvas &c, const Theme &t, std::string_view text, int x, int y) {
        return adopt(velto_widget_label(c.get(), t.get(), str(text).c_str(), x, y));
    }
    static Made button(Canvas &c, const Theme &t, std::string_view text, int x, int y, int w, int h) {
        return adopt(velto_widget_button(c.get(), t.get(), str(text).c_str(), x, y, w, h));
    }
    static Made toggle(Canvas &c, const Theme &t, int x, int y, int w, int h, bool on) {
        return adopt(velto_widget_toggle(c.get(), t.get(), x, y, w, h, on ? 1 : 0));
    }
    static Made checkbox(Canvas &c, const Theme &t, std::string_view text, int x, int y, bool checked) {
        return adopt(velto_widget_checkbox(c.get(), t.get(), str(text).c_str(), x, y, checked ? 1 : 0));
    }
    static Made slider(Canvas &c, const Theme &t, int x, int y, int w, double value) {
        return adopt(velto_widget_slider(c.get(), t.get(), x, y, w, value));
    }
    static Made progress(Canvas &c, const Theme &t, int x, int y, int w, int h, double value) {
        return adopt(velto_widget_progress(c.get(), t.get(), x, y, w, h, value));
    }
    static Made textbox(Canvas &c, const Theme &t, std::string_view text, int x, int y, int w, int h) {
        return adopt(velto_widget_textbox(c.get(), t.get(), str(text).c_str(), x, y, w, h));
    }
    static Made icon(Canvas &c, const Theme &t, std::string_view name, int x, int y, int size) {
        return adopt(velto_widget_icon(c.get(), t.get(), str(name).c_str(), x, y, size));
    }
    static Made image(Canvas &c, const Theme &t, std::string_view name, int x, int y) {
        return adopt(velto_widget_image(c.get(), t.get(), str(name).c_str(), x, y));
    }
    static Made separator(Canvas &c, const Theme &t, int x, int y, int w) {
        return adopt(velto_widget_separator(c.get(), t.get(), x, y, w));
    }
    static Made card(Canvas &c, const Theme &t, int x, int y, int w, int h) {
        return adopt(velto_widget_card(c.get(), t.get(), x, y, w, h));
    }
    static Made radio(Canvas &c, const Theme &t, std::string_view text, int x, int y, bool selected) {
        return adopt(velto_widget_radio(c.get(), t.get(), str(text).c_str(), x, y, selected ? 1 : 0));
    }
    static Made dropdown(Canvas &c, const Theme &t, std::string_view text, int x, int y, int w, int h, bool open) {
        return adopt(velto_widget_dropdown(c.get(), t.get(), str(text).c_str(), x, y, w, h, open ? 1 : 0));
    }
    static Made spinner(Canvas &c, const Theme &t, int x, int y, int size, double value) {
        return adopt(velto_widget_spinner(c.get(), t.get(), x, y, size, value));
    }
    static Made rating(Canvas &c, const Theme &t, int x, int y, double value) {
        return adopt(velto_widget_rating(c.get(), t.get(), x, y, value));
    }
    static Made stepper(Canvas &c, const Theme &t, int x, int y, int w, int h, int amount) {
        return adopt(velto_widget_stepper(c.get(), t.get(), x, y, w, h, amount));
    }
    static Made tabs(Canvas &c, const Theme &t, std::string_view items, int x, int y, int w, int h, int selected) {
        return adopt(velto_widget_tabs(c.get(), t.get(), str(items).c_str(), x, y, w, h, selected));
    }
    static Made avatar(Canvas &c, const Theme &t, std::string_view initials, int x, int y, int size) {
        return adopt(velto_widget_avatar(c.get(), t.get(), str(initials).c_str(), x, y, size));
    }
    static Made badge(Canvas &c, const Theme &t, int x, int y, int count) {
        return adopt(velto_widget_badge(c.get(), t.get(), x, y, count));
    }
    static Made titlebar(Canvas &c, const Theme &t, std::string_view title, int x, int y, int w, int h) {
        return adopt(velto_widget_titlebar(c.get(), t.get(), str(title).c_str(), x, y, w, h));
    }
    /* a list row with the built-in icon icon_name, or none for an empty optional */
    static Made list_item(Canvas &c, const Theme &t, std::string_view text, std::optional<std::string_view> icon_name,
                          int x, int y, int w, int h, bool selected) {
        std::string icon_text = icon_name ? str(*icon_name) : std::string();
        return adopt(velto_widget_list_item(c.get(), t.get(), str(text).c_str(), icon_name ? icon_text.c_str() : nullptr,
                                            x, y, w, h, selected ? 1 : 0));
    }
    static Made menu(Canvas &c, const Theme &t, std::string_view items, int x, int y, int w, int h, int selected) {
        return adopt(velto_widget_menu(c.get(), t.get(), str(items).c_str(), x, y, w, h, selected));
    }
    static Made bars(Canvas &c, const Theme &t, int x, int y, int w, int h) {
        return adopt(velto_widget_bars(c.get(), t.get(), x, y, w, h));
    }
    static Made search(Canvas &c, const Theme &t, std::string_view text, int x, int y, int w, int h) {
        return adopt(velto_widget_search(c.get(), t.get(), str(text).c_str(), x, y, w, h));
    }
    static Made tooltip(Canvas &c, const Theme &t, std::string_view text, int x, int y) {
        return adopt(velto_widget_tooltip(c.get(), t.get(), str(text).c_str(), x, y));
    }
    static Made statusbar(Canvas &c, const Theme &t, std::string_view text, int x, int y, int w, int h) {
        return adopt(velto_widget_statusbar(c.get(), t.get(), str(text).c_str(), x, y, w, h));
    }

private:
    static Made adopt(velto_widget *widget) {
        if (widget == nullptr) return std::nullopt;
        return Widget(widget);
    }
    static std::string str(std::string_view text) { return std::string(text); }

    velto_widget *w_ = nullptr;
};

/* ---- scenes ---------------------------------------------------------- */

/* Owns one scene read from JSON. */
class Scene {
public:
    Scene() = default;
    explicit Scene(velto_scene *scene) : s_(scene) {}
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;
    Scene(Scene &&other) noexcept : s_(other.release()) {}
    Scene &operator=(Scene &&other) noexcept {
        if (this != &other) {
            velto_scene_destroy(s_);
            s_ = other.release();
        }
        return *this;
    }
    ~Scene() { velto_scene_destroy(s_); }

    /* empty on failure, with "LINE:COLUMN PATH: WHAT" in last_error */
    static std::optional<Scene> parse(std::string_view json) { return adopt(velto_scene_parse(std::string(json).c_str())); }
    static std::optional<Scene> load(std::string_view path) { return adopt(velto_scene_load(std::string(path).c_str())); }

    velto_scene *get() const { return s_; }
    velto_scene *release() { return std::exchange(s_, nullptr); }
    explicit operator bool() const { return s_ != nullptr; }

    int width() const { return velto_scene_width(s_); }
    int height() const { return velto_scene_height(s_); }
    bool draw(Canvas &canvas) const { return velto_scene_draw(s_, canvas.get()) == 0; }
    std::optional<Canvas> render() const {
        velto_canvas *canvas = velto_scene_render(s_);
        if (canvas == nullptr) return std::nullopt;
        return Canvas(canvas);
    }
    int widget_count() const { return velto_scene_widget_count(s_); }
    /* the topmost widget at the scene pixel (x, y); empty for none */
    std::optional<int> widget_at(int x, int y) const { return index(velto_scene_widget_at(s_, x, y)); }
    /* the widget with this "id"; empty for none */
    std::optional<int> find(std::string_view id) const { return index(velto_scene_find(s_, std::string(id).c_str())); }
    std::optional<velto_widget_kind> widget_kind(int i) const {
        int kind = velto_scene_widget_kind(s_, i);
        if (kind < 0) return std::nullopt;
        return static_cast<velto_widget_kind>(kind);
    }
    bool set_hover(int i, bool hover) { return velto_scene_set_hover(s_, i, hover ? 1 : 0) == 0; }
    bool set_active(int i, bool active) { return velto_scene_set_active(s_, i, active ? 1 : 0) == 0; }
    /* empty for an index out of range */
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

/* ---- icons ----------------------------------------------------------- */

/* 1 for a built-in icon name */
inline bool icon_exists(std::string_view name) { return velto_icon_exists(std::string(name).c_str()) != 0; }

/* The built-in icon names in catalogue order, read only: a view over the
 * library's static list, valid for the life of the program. */
class IconNames {
public:
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        iterator() = default;
        explicit iterator(const char *const *p) : p_(p) {}
        std::string_view operator*() const { return *p_; }
        std::string_view operator[](difference_type n) const { return p_[n]; }
        iterator &operator++() { ++p_; return *this; }
        iterator operator++(int) { iterator old = *this; ++p_; return old; }
        iterator &operator--() { --p_; return *this; }
        iterator operator--(int) { iterator old = *this; --p_; return old; }
        iterator &operator+=(difference_type n) { p_ += n; return *this; }
        iterator &operator-=(difference_type n) { p_ -= n; return *this; }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(iterator i, iterator j) { return i.p_ - j.p_; }
        friend bool operator==(iterator i, iterator j) { return i.p_ == j.p_; }
        friend bool operator!=(iterator i, iterator j) { return i.p_ != j.p_; }
        friend bool operator<(iterator i, iterator j) { return i.p_ < j.p_; }
        friend bool operator>(iterator i, iterator j) { return i.p_ > j.p_; }
        friend bool operator<=(iterator i, iterator j) { return i.p_ <= j.p_; }
        friend bool operator>=(iterator i, iterator j) { return i.p_ >= j.p_; }

    private:
        const char *const *p_ = nullptr;
    };
    using const_iterator = iterator;

    IconNames() {
        int n = 0;
        names_ = velto_icon_list(&n);
        size_ = names_ != nullptr && n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    iterator begin() const { return iterator(names_); }
    iterator end() const { return iterator(names_ + size_); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view operator[](std::size_t i) const { return names_[i]; }

private:
    const char *const *names_ = nullptr;
    std::size_t size_ = 0;
};

inline IconNames icon_names() { return IconNames(); }

/* ---- sound ----------------------------------------------------------- */

inline bool play_sound(std::string_view name) { return velto_play_sound(std::string(name).c_str()) == 0; }
inline bool play_music(std::string_view name) { return velto_play_music(std::string(name).c_str()) == 0; }
inline void stop_music() { velto_stop_music(); }
inline bool play_tone(double frequency_hz, int duration_ms) { return velto_play_tone(frequency_hz, duration_ms) == 0; }

}  // namespace velto

#endif /* VELTOSDK_HPP */
