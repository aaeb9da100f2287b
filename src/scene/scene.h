// The scene record: what reading a scene's JSON text resolved (theme,
// colours, pictures, fonts, widget parameters), kept as the drawing calls that
// paint it, and the widgets' state that the application changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "veltosdk.h"

namespace velto {
namespace scene {

// What an element paints: one public call each, a view, or a widget.
enum class Step {
    Pixel,         // a: x, y
    Line,          // a: x0, y0, x1, y1
    ThickLine,     // a: x0, y0, x1, y1, thickness
    Rect,          // a: x, y, w, h
    FillRect,      // a: x, y, w, h
    RoundedRect,   // a: x, y, w, h, radius
    Circle,        // a: cx, cy, r
    FillCircle,    // a: cx, cy, r
    FillTriangle,  // a: x0, y0, x1, y1, x2, y2
    Clear,         // color only
    Text,          // a: x, y, scale; text (the built-in 5x7 text)
    FontText,      // a: x, y, scale; text; font
    TextBox,       // a: x, y, scale, w, h, flags (VELTO_ALIGN_*, VELTO_TEXT_ELLIPSIS); text; font
    Icon,          // a: x, y, size; text: the name; color
    IconEx,        // a: x, y, size; text: the name; color (body), detail, cutout
    Bitmap,        // a: x, y; bitmap: a BMP file of the resource folder "Icons"
    Picture,       // a: x, y; picture: a loaded BMP or PNG file
    View,          // a: x, y, w, h; elements
    Widget,        // widget: its index
};

struct Element {
    Step step = Step::Pixel;
    int a[6] = {};  // the call's int arguments in its order
    velto_color color{}, detail{}, cutout{};
    std::string text;
    std::shared_ptr<const std::string> bitmap;  // the BMP file's bytes, read when the scene was read
    std::shared_ptr<velto_canvas> picture;
    int widget = -1;
    std::vector<Element> elements;  // a view's own, in its coordinates
    const velto_font *font = nullptr;  // one of the scene's fonts, or the built-in font
};

// A widget's constructor arguments and state. Texts that the scene leaves
// out are passed as NULL, as an application would pass them.
struct Widget {
    velto_widget_kind kind = VELTO_WIDGET_WINDOW;
    std::string id;
    bool has_id = false;
    // The constructor's arguments after canvas and theme, in its order: a
    // text parameter's in texts (NULL when has_text is false), the others in
    // args.
    static constexpr int kMaxArgs = 7;
    std::string texts[kMaxArgs];
    bool has_text[kMaxArgs] = {};
    velto_widget_arg args[kMaxArgs] = {};
    // State: hover and active as they stand after construction and the
    // scene's "hover" and "active" (the application changes them); value,
    // amount and data when the scene gives them.
    int hover = 0, active = 0;
    bool has_value = false, has_amount = false, has_data = false;
    double state_value = 0;
    int amount = 0;
    std::vector<double> data;
    // The scene's font its texts are drawn in (velto_widget_set_font); null
    // for the built-in text.
    const velto_font *font = nullptr;
};

// The widget's constructor called on canvas with theme; NULL when memory
// runs out.
velto_widget *construct_widget(const Widget &w, velto_canvas *canvas, const velto_theme *theme);

// The widget made as an application makes it: the constructor, its font,
// then the setters of its state. NULL when memory runs out.
velto_widget *make_widget(const Widget &w, velto_canvas *canvas, const velto_theme *theme);

// A box in 64 bits: an element near the end of the int range inside a view
// lies past it in scene coordinates.
struct Rect64 {
    int64_t x = 0, y = 0, w = 0, h = 0;
};
// The size of what a text element draws, from its (x, y): a box's w x h; a
// text in a font velto_font_text_width by its lines of line_height, both at
// its scale; the built-in text's glyphs, (6 n - 1) x 7 at its scale for n
// bytes that take a cell (a newline takes none; 0 wide for none). Sizes
// saturate at 2^31 - 1 before the scale, so their product fits.
struct TextExtent {
    int64_t w = 0, h = 0;
};
TextExtent text_extent(const Element &e);

// What a scene was read from (scene_source.h).
struct Source;

// The most fonts a scene names.
constexpr std::size_t kMaxFonts = 64;

}  // namespace scene
}  // namespace velto

namespace velto {
namespace scene {
// The pixels a scene may cost to paint unless its caller says otherwise:
// 2^32, sixteen times the largest canvas.
constexpr uint64_t kDefaultBudget = uint64_t{1} << 32;
}  // namespace scene
}  // namespace velto

struct velto_scene {
    int width = 0, height = 0;
    // What painting the scene costs, in pixels (paint_cost), and the most
    // that velto_scene_draw takes on.
    uint64_t cost = 0;
    uint64_t budget = velto::scene::kDefaultBudget;
    velto_theme theme{};
    velto_color background{};
    std::vector<velto::scene::Element> elements;
    std::vector<velto::scene::Widget> widgets;  // in document order
    // The box of every element that has an id, rows and columns included, as
    // the layout placed it, in scene coordinates (velto_scene_element_box).
    std::map<std::string, velto::scene::Rect64> boxes;
    // The fonts the scene loaded, which its elements and widgets name by
    // pointer: a copy of the scene shares them, so they live as long as the
    // last copy.
    std::vector<std::shared_ptr<velto_font>> fonts;
    // The text and tree the scene was read from, for velto_scene_set and
    // velto_scene_set_var; shared by copies.
    std::shared_ptr<const velto::scene::Source> source;
    // What reading found that does not stop a render, one
    // "LINE:COLUMN PATH: WHAT" a line, each after prefix; "" for nothing
    // (velto_scene_warnings).
    std::string warnings;
    // What goes before each line of the warnings: velto_scene_load's "FILE:".
    std::string prefix;
};

namespace velto {
namespace scene {

// The largest scene text, the most elements a scene holds, and the most
// JSON values and member names its text may hold (which bounds the memory
// jsoncpp's tree takes while the text is read: about 100 bytes each).
constexpr std::size_t kMaxText = std::size_t{16} << 20;
constexpr std::size_t kMaxElements = 100000;
constexpr std::size_t kMaxValues = 2000000;
// How deep views nest, and how deep jsoncpp may nest arrays and objects
// (well above what the deepest scene needs).
constexpr int kMaxViewDepth = 8;
constexpr int kMaxJsonDepth = 64;

// The reason for a text over kMaxText bytes.
extern const char kTooLong[];

// Reads the scene text (not necessarily NUL-terminated); relative picture
// and theme file paths are taken from folder ("" for the working
// directory). A new scene, with its warnings, or NULL with the reasons in
// *error: "LINE:COLUMN PATH: WHAT" for each fault, one a line, in document
// order, at most 20 of them. Throws std::bad_alloc when memory runs out.
std::unique_ptr<velto_scene> read_scene(std::string_view text, const std::string &folder, std::string &error);

// Each line of text with prefix before it.
std::string prefixed(const std::string &text, const std::string &prefix);

// The pixels painting the scene may write: the background's, and each
// element's cut to its view (or the scene), a text's and a widget's texts
// counted once more for the bytes walked. Throws std::bad_alloc when memory
// runs out.
uint64_t paint_cost(const velto_scene &scene);

// Paints one element on canvas as velto_scene_draw paints it (a view's
// elements on a view of canvas, a widget made from its record); false when
// memory runs out.
bool paint_element(const Element &e, velto_canvas *canvas, const velto_scene &scene);

// How many picture files (BMP resources and loaded pictures) scenes have
// read since the process started: a file a scene names under several
// spellings counts once.
uint64_t picture_files_read();

}  // namespace scene
}  // namespace velto
