// The screen record: widgets on one canvas with the drawings between them,
// the pointer, focus and caret state that input changes, the events it
// queues, and the areas the next render repaints.
//
// Painting is one ordered list of steps (ops): a scene's own drawings and
// the widgets, each on a surface (the canvas, or a view of it for a scene's
// views). A render repaints each changed area by running every step with
// the surfaces' clip boxes narrowed to that area, so the area ends up with
// exactly the pixels a full repaint gives, and nothing outside it changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "veltosdk.h"

struct velto_scene;

namespace velto {
namespace scene {
struct Element;
}

namespace screen {

// A box of screen pixels: columns left..right - 1, rows top..bottom - 1;
// empty when left >= right or top >= bottom.
struct Box {
    int64_t left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    bool contains(int64_t x, int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool meets(const Box &o) const {
        return !empty() && !o.empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    int64_t area() const { return empty() ? 0 : (right - left) * (bottom - top); }
};

Box unite(const Box &a, const Box &b);
Box intersect(const Box &a, const Box &b);

// Where steps paint: the canvas itself (surface 0) or a view of it. origin
// is its (0, 0) in screen pixels, frame the screen pixels it covers, base
// its clip box when it was made (put back after every repaint).
struct Surface {
    velto_canvas *canvas = nullptr;
    bool owned = false;  // a view the screen made
    int64_t x = 0, y = 0;
    Box frame;
    ClipBox base{};
};

// One painting step: a scene's drawing, or widget `widget`, on surface.
struct Op {
    const velto::scene::Element *element = nullptr;  // null for a widget
    int widget = -1;
    int surface = 0;
};

// What a widget's pixels depend on, as the screen last measured it: its
// setters' revision, its theme's colours and the focus marks. When any of
// it differs, the widget is repainted and its box measured again.
struct Seen {
    bool known = false;
    uint32_t revision = 0, box_revision = 0;
    const velto_theme *theme = nullptr;
    velto_theme colours{};
    bool focused = false;
    std::size_t caret = 0;
};

// A widget the screen owns, where it paints and what it last looked like.
struct Slot {
    velto_widget *widget = nullptr;
    std::string id;
    bool has_id = false;
    int surface = -1;   // -1: painted nowhere (in a scene view that lies off the canvas)
    Seen seen;
    Box box;            // its bounds in screen pixels
    Box hit;            // box cut to its surface
    Box area;           // all the screen may paint for it: hit, or with the focus box grown by the ring and cut
    std::size_t caret = 0;  // text fields: a byte offset on a codepoint boundary
};

// The most events kept; older ones are dropped.
constexpr std::size_t kMaxEvents = 65536;
// The longest text a field takes by typing.
constexpr std::size_t kMaxFieldText = 65536;
// Beyond this many pending areas they are merged into one.
constexpr std::size_t kMaxPending = 256;

}  // namespace screen
}  // namespace velto

struct velto_screen {
    velto_canvas *canvas = nullptr;      // borrowed
    const velto_theme *theme = nullptr;  // borrowed, or the scene copy's theme
    std::unique_ptr<velto_scene, void (*)(velto_scene *)> scene{nullptr, nullptr};  // a scene screen's own copy
    std::vector<velto::screen::Surface> surfaces;
    std::vector<velto::screen::Op> ops;
    std::vector<velto::screen::Slot> slots;
    velto_canvas *scratch = nullptr;  // where widgets painted nowhere are made
    std::deque<velto_event> events;
    std::vector<velto::screen::Box> pending;  // areas to repaint
    bool rendered = false;                    // false until the first render painted everything
    velto_color background_seen{};
    int hovered = -1, pressed = -1, focus = -1;
    bool down = false, pointer_seen = false;
    velto_color scene_background{};  // a scene screen's: the scene's background, not the theme's

    ~velto_screen();
};

namespace velto {
namespace screen {

// The screen's background: the scene's, or the theme's.
inline velto_color background(const velto_screen &s) {
    return s.scene ? s.scene_background : s.theme->background;
}

// Paints step op (a scene drawing) on c.
void paint_element(const velto_screen &s, const Op &op, velto_canvas *c);

// Measures slot i again when its widget changed, marking what it covered
// and covers now to be repainted.
void refresh(velto_screen &s, std::size_t i);
void refresh_all(velto_screen &s);
// Measures again only the widgets whose boxes may have moved: what hit
// testing and focus need before input is handled.
void refresh_boxes(velto_screen &s);

// Marks box to be repainted (cut to the canvas).
void mark(velto_screen &s, const Box &box);

// Queues an event, dropping the oldest beyond kMaxEvents.
void queue(velto_screen &s, int kind, int widget, double value, int index);

// Input (input.cpp); each returns the number of events it queued.
int pointer(velto_screen &s, int x, int y, bool down);
int key(velto_screen &s, int key);
int text(velto_screen &s, const char *utf8);
bool focusable(const velto_screen &s, int index);
int set_focus(velto_screen &s, int index, bool caret_at_end);

// The caret of a focused text field, in the widget's canvas: its column,
// top row and rows, and the field inside its border that it is cut to.
struct Caret {
    int64_t x, top, rows;
    Box field;
};
bool caret_of(const velto_widget &w, std::size_t caret, Caret &out);
bool is_field(velto_widget_kind kind);
// Moves a text field's caret to a codepoint boundary within its text (the
// text may have been replaced since).
void snap_caret(Slot &slot);

// Adds a widget painted on surface (-1: nowhere); throws std::bad_alloc,
// with nothing added, when memory runs out.
void add_slot(velto_screen &s, velto_widget *w, const char *id, int surface);

}  // namespace screen
}  // namespace velto
