// The screen calls: making a screen, its widgets and ids, the event queue,
// and repainting what changed.

#include "screen/screen.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/error.h"
#include "raster/pen.h"
#include "widgets/widget.h"

// The screen owns the widgets added to it, so callers must not destroy them as well. They go
// before the canvases, while the canvas each one points to still exists. A surface's canvas is
// destroyed only when the surface is marked as owned.
velto_screen::~velto_screen() {
    for (velto::screen::Slot &slot : slots) velto_widget_destroy(slot.widget);
    for (velto::screen::Surface &surface : surfaces)
        if (surface.owned) velto_canvas_destroy(surface.canvas);
    velto_canvas_destroy(scratch);
}

namespace velto {
namespace screen {

// An empty box counts as nothing, not as a point at the origin, so a running union can start from
// a default Box, as mark() does.
Box unite(const Box &a, const Box &b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Boxes that don't overlap would give crossed edges, such as left 10 and right 5; they come back
// as a default Box instead.
Box intersect(const Box &a, const Box &b) {
    Box r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return r.empty() ? Box{} : r;
}

namespace {

Box whole(const velto_screen &s) { return {0, 0, s.canvas->width, s.canvas->height}; }

// The focus ring: one pixel around the widget's box.
constexpr int64_t kRing = 1;

// Where the focused widget is shown: a one-pixel ring in the theme's accent
// around its box, and for a text field the caret, a one-pixel column in
// the theme's text colour, cut to the field inside its border.
void paint_focus(const Slot &slot) {
    velto_widget &w = *slot.widget;
    int bx = 0, by = 0, bw = 0, bh = 0;
    // The bounds are in the pixels of the widget's canvas. If they can't be had, or the box is
    // empty, neither ring nor caret is painted.
    if (velto_widget_bounds(&w, &bx, &by, &bw, &bh) != 0 || bw < 1 || bh < 1) return;
    CanvasPen pen(w.canvas);
    // The ring lies outside the box: a 50 by 20 box at (10, 10) gets a 52 by 22 outline at (9, 9).
    // refresh() widens the slot's area by the same kRing, so the ring is also erased when the
    // focus leaves.
    pen.rect(Coord{bx} - kRing, Coord{by} - kRing, Coord{bw} + 2 * kRing, Coord{bh} + 2 * kRing, w.theme->accent);
    Caret c{};
    // caret_of refuses kinds that are not text fields, so those show the ring alone.
    if (!caret_of(w, slot.caret, c)) return;
    const Box cut = intersect(Box{c.x, c.top, c.x + 1, c.top + c.rows}, c.field);
    if (!cut.empty()) pen.fill_rect(cut.left, cut.top, 1, cut.bottom - cut.top, w.theme->text);
}

// Narrows every surface's clip box to box (screen pixels), or puts the
// clip boxes back when box is null.
void clip_surfaces(velto_screen &s, const Box *box) {
    // base is the clip a surface goes back to, and narrowing starts from it each time, so
    // successive boxes don't shrink each other's clip. A box whose left is 100 becomes 20 on a
    // surface that sits at x 80.
    for (Surface &surface : s.surfaces) {
        if (box == nullptr) {
            surface.canvas->clip = surface.base;
            continue;
        }
        const Box local = intersect(Box{box->left - surface.x, box->top - surface.y, box->right - surface.x,
                                        box->bottom - surface.y},
                                    Box{surface.base.left, surface.base.top, surface.base.right, surface.base.bottom});
        // Box edges are 64-bit. The casts to int lose nothing, because local has been cut to base,
        // which came from an int ClipBox.
        surface.canvas->clip = local.empty() ? ClipBox{0, 0, 0, 0}
                                             : ClipBox{static_cast<int>(local.left), static_cast<int>(local.top),
                                                       static_cast<int>(local.right), static_cast<int>(local.bottom)};
    }
}

// Repaints box: the background, then every step that may reach it, in order.
void repaint(velto_screen &s, const Box &box) {
    // The clips must be narrowed before the clear: it and the painting after it rely on them to
    // stay inside box.
    clip_surfaces(s, &box);
    velto_canvas_clear(s.surfaces[0].canvas, background(s));
    for (const Op &op : s.ops) {
        // Element steps are not tested against box and rely on the clip alone, while widgets whose
        // area misses box are skipped below.
        if (op.element != nullptr) {
            paint_element(s, op, s.surfaces[static_cast<std::size_t>(op.surface)].canvas);
            continue;
        }
        const Slot &slot = s.slots[static_cast<std::size_t>(op.widget)];
        if (!slot.area.meets(box)) continue;
        velto_widget_draw(slot.widget);
        // The ring is painted right after its widget, so steps later in ops may cover it, just as
        // they may cover the widget.
        if (s.focus == op.widget) paint_focus(slot);
    }
    // An exception above skips this line, so velto_screen_render puts the clips back in its own
    // handler.
    clip_surfaces(s, nullptr);
}

// Merges the pending areas into at most max boxes that hold them all:
// overlapping or touching boxes first, then the pair whose union adds the
// fewest pixels, until max are left.
std::vector<Box> merged(std::vector<Box> boxes, std::size_t max) {
    // The comparisons include equality, so boxes that only share an edge or a corner are joined
    // too: one ending at x 10 touches one starting at x 10.
    const auto touch = [](const Box &a, const Box &b) {
        return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
    };
    const auto join_touching = [&] {
        // A union can reach boxes the scan has already passed, so each join starts the scan again.
        // Each join also removes a box, so the loop ends.
        for (bool again = true; again;) {
            again = false;
            for (std::size_t i = 0; i < boxes.size() && !again; ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j)
                    if (touch(boxes[i], boxes[j])) {
                        boxes[i] = unite(boxes[i], boxes[j]);
                        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                        again = true;
                        break;
                    }
        }
    };
    join_touching();
    // max must be at least 1, since joining needs a pair; velto_screen_render refuses less.
    while (boxes.size() > max) {
        std::size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // The pixels that would be repainted without need. Two 10 by 10 boxes in one row
                // at x 0 and x 20 unite to 30 by 10: 300 - 100 - 100 = 100 extra.
                const int64_t extra = unite(boxes[i], boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (extra < best) best = extra, bi = i, bj = j;
            }
        boxes[bi] = unite(boxes[bi], boxes[bj]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
        // The new union may now cover or touch a third box. Joining again keeps the boxes in the
        // result apart, so no pixel is repainted twice.
        join_touching();
    }
    return boxes;
}

}  // namespace

// Adds a box in screen pixels to the areas the next render repaints. Pending boxes are never empty
// and lie within the canvas, which lets later code cast their edges to int.
void mark(velto_screen &s, const Box &box) {
    const Box cut = intersect(box, whole(s));
    if (cut.empty()) return;
    for (const Box &b : s.pending)
        if (b.left <= cut.left && b.top <= cut.top && b.right >= cut.right && b.bottom >= cut.bottom) return;
    s.pending.push_back(cut);
    // Bounds the list, and with it the pairwise search in merged(), at the price of repainting the
    // gaps between the boxes.
    if (s.pending.size() > kMaxPending) {
        Box all;
        for (const Box &b : s.pending) all = unite(all, b);
        s.pending.assign(1, all);
    }
}

// Compares widget i with what was last seen of it and, if anything visible differs, marks both the
// area it had and the area it has now. It paints nothing itself; velto_screen_render does that
// from the pending list.
void refresh(velto_screen &s, std::size_t i) {
    Slot &slot = s.slots[i];
    const velto_widget &w = *slot.widget;
    const bool focused = s.focus == static_cast<int>(i);
    // The text may have changed since the caret was set. Snapping comes before the comparison, so
    // a corrected caret counts as a change.
    if (focused) snap_caret(slot);
    // An unfocused field shows no caret, so its position is taken as 0 and moving it causes no
    // repaint.
    const std::size_t caret = focused ? slot.caret : 0;
    Seen &seen = slot.seen;
    // The colours are compared as well as the pointer, so a theme edited in place is noticed too.
    const bool same_colours = seen.theme == w.theme && std::memcmp(&seen.colours, w.theme, sizeof seen.colours) == 0;
    if (seen.known && seen.revision == w.revision && same_colours && seen.focused == focused && seen.caret == caret)
        return;
    // Its box holds every state, so only its texts, font, number or data
    // can move it.
    if (slot.surface >= 0 && (!seen.known || seen.box_revision != w.box_revision)) {
        int bx = 0, by = 0, bw = 0, bh = 0;
        // Throwing here leaves seen as it was, so the next refresh tries again.
        if (velto_widget_bounds(slot.widget, &bx, &by, &bw, &bh) != 0) throw std::bad_alloc();
        const Surface &surface = s.surfaces[static_cast<std::size_t>(slot.surface)];
        // Widget bounds are relative to the surface, so its origin is added to get screen pixels.
        // hit is the part inside the surface's frame, the only part the pointer can reach. A slot
        // without a surface skips this block.
        slot.box = Box{surface.x + bx, surface.y + by, surface.x + bx + int64_t{bw}, surface.y + by + int64_t{bh}};
        slot.hit = intersect(slot.box, surface.frame);
    }
    // The old area has to be marked before it is replaced below; otherwise a widget that moved
    // from x 10 to x 50 would leave its old picture behind. On the first refresh there is no old
    // area to mark.
    mark(s, slot.area);
    // What the screen may paint for it now: its box, and the focus ring
    // around it while it has the focus.
    if (slot.surface >= 0 && focused && !slot.box.empty()) {
        const Box &b = slot.box;
        slot.area = intersect(Box{b.left - kRing, b.top - kRing, b.right + kRing, b.bottom + kRing},
                              s.surfaces[static_cast<std::size_t>(slot.surface)].frame);
    } else {
        slot.area = slot.hit;
    }
    mark(s, slot.area);
    // Recorded last: if marking throws, the slot still looks changed and is refreshed again.
    seen.known = true;
    seen.revision = w.revision;
    seen.box_revision = w.box_revision;
    seen.theme = w.theme;
    seen.colours = *w.theme;
    seen.focused = focused;
    seen.caret = caret;
}

// The input functions call this first, so that hit tests and focus checks use current boxes. It
// passes over widgets whose box revision is unchanged; changes of state alone wait for
// refresh_all() at the next render.
void refresh_boxes(velto_screen &s) {
    for (std::size_t i = 0; i < s.slots.size(); ++i) {
        const Seen &seen = s.slots[i].seen;
        if (!seen.known || seen.box_revision != s.slots[i].widget->box_revision) refresh(s, i);
    }
}

void refresh_all(velto_screen &s) {
    for (std::size_t i = 0; i < s.slots.size(); ++i) refresh(s, i);
}

// When the queue is full the oldest event is dropped, so a caller that polls too rarely loses the
// earliest ones. The counts returned by the input calls still include dropped events.
void queue(velto_screen &s, int kind, int widget, double value, int index) {
    if (s.events.size() >= kMaxEvents) s.events.pop_front();
    s.events.push_back(velto_event{kind, widget, value, index});
}


// Appends the widget's slot and, if it has a surface, the step that paints it. The slot's position
// is the index callers use, so slots must keep their order.
void add_slot(velto_screen &s, velto_widget *w, const char *id, int surface) {
    Slot slot;
    slot.widget = w;
    slot.surface = surface;
    if (id != nullptr) {
        slot.id = id;
        slot.has_id = true;
    }
    slot.caret = w->label.size();
    // Room for the step is made before the slot is stored, so the last push needs no memory.
    // Running out thus can't leave a slot that has no step to paint it.
    s.ops.reserve(s.ops.size() + 1);
    s.slots.push_back(std::move(slot));
    if (surface >= 0) s.ops.push_back(Op{nullptr, static_cast<int>(s.slots.size()) - 1, surface});
}

}  // namespace screen
}  // namespace velto

namespace {

using velto::screen::Box;

bool check(const velto_screen *s, const char *call) {
    if (s != nullptr) return true;
    core_set_error("%s: screen is NULL", call);
    return false;
}

}  // namespace

extern "C" {

// Stores both pointers without copying, so canvas and theme must stay valid for as long as the
// screen is used. The canvas is cleared to the theme's background at once.
VELTO_API velto_screen *velto_screen_create(velto_canvas *canvas, const velto_theme *theme) {
    if (canvas == nullptr || theme == nullptr) {
        core_set_error("velto_screen_create: %s is NULL", canvas == nullptr ? "canvas" : "theme");
        return nullptr;
    }
    try {
        std::unique_ptr<velto_screen> s(new velto_screen);
        s->canvas = canvas;
        s->theme = theme;
        velto::screen::Surface root;
        root.canvas = canvas;
        root.frame = Box{0, 0, canvas->width, canvas->height};
        // This clip is put back after each repaint, so a clip set on the canvas later lasts only
        // until then.
        root.base = canvas->clip;
        s->surfaces.push_back(root);
        velto_canvas_clear(canvas, theme->background);
        return s.release();
    } catch (...) {
        core_set_error("velto_screen_create: out of memory");
        return nullptr;
    }
}

VELTO_API void velto_screen_destroy(velto_screen *screen) { delete screen; }

// Returns the widget's index, or -1. On success the screen takes ownership; on failure the widget
// stays with the caller. Hit tests run from the last slot down, so a widget added later wins where
// boxes overlap.
VELTO_API int velto_screen_add(velto_screen *screen, velto_widget *widget, const char *id) {
    if (!check(screen, __func__)) return -1;
    if (widget == nullptr) {
        core_set_error("velto_screen_add: widget is NULL");
        return -1;
    }
    if (widget->canvas != screen->canvas) {
        core_set_error("velto_screen_add: the widget paints on another canvas than the screen's");
        return -1;
    }
    // A widget held in two slots would be destroyed twice with the screen.
    for (const velto::screen::Slot &slot : screen->slots)
        if (slot.widget == widget) {
            core_set_error("velto_screen_add: the screen has this widget already");
            return -1;
        }
    try {
        velto::screen::add_slot(*screen, widget, id, 0);
        return static_cast<int>(screen->slots.size()) - 1;
    } catch (...) {
        core_set_error("velto_screen_add: out of memory");
        return -1;
    }
}

// Ids are not checked for duplicates when widgets are added; the lowest index wins. Widgets added
// without an id are never matched.
VELTO_API int velto_screen_find(const velto_screen *screen, const char *id) {
    if (screen == nullptr || id == nullptr) {
        core_set_error("velto_screen_find: %s is NULL", screen == nullptr ? "screen" : "id");
        return -1;
    }
    for (std::size_t i = 0; i < screen->slots.size(); ++i)
        if (screen->slots[i].has_id && screen->slots[i].id == id) return static_cast<int>(i);
    core_set_error("velto_screen_find: no widget has the id %s", velto::quoted(id).c_str());
    return -1;
}

// The widget remains the screen's; the caller may change it but not destroy it.
VELTO_API velto_widget *velto_screen_widget(velto_screen *screen, int index) {
    if (!check(screen, __func__)) return nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= screen->slots.size()) {
        core_set_error("velto_screen_widget: no widget %d (the screen has %zu)", index, screen->slots.size());
        return nullptr;
    }
    return screen->slots[static_cast<std::size_t>(index)].widget;
}

VELTO_API int velto_screen_widget_count(const velto_screen *screen) {
    return screen ? static_cast<int>(screen->slots.size()) : 0;
}

// Takes the button's state, not a press or release: pointer() compares it with the state from the
// call before, so holding down over several calls is one press followed by moves. Returns the
// number of events queued, or -1.
VELTO_API int velto_screen_pointer(velto_screen *screen, int x, int y, int down) {
    if (!check(screen, __func__)) return -1;
    try {
        return velto::screen::pointer(*screen, x, y, down != 0);
    } catch (...) {
        core_set_error("velto_screen_pointer: out of memory");
        return -1;
    }
}

// The range check relies on the key codes running without gaps from VELTO_KEY_TAB to
// VELTO_KEY_DELETE.
VELTO_API int velto_screen_key(velto_screen *screen, int key) {
    if (!check(screen, __func__)) return -1;
    if (key < VELTO_KEY_TAB || key > VELTO_KEY_DELETE) {
        core_set_error("velto_screen_key: %d is no key", key);
        return -1;
    }
    try {
        return velto::screen::key(*screen, key);
    } catch (...) {
        core_set_error("velto_screen_key: out of memory");
        return -1;
    }
}

// Also returns -1 when the typed text would push the field past its limit; text() then sets the
// error and leaves the field unchanged.
VELTO_API int velto_screen_text(velto_screen *screen, const char *utf8) {
    if (!check(screen, __func__)) return -1;
    if (utf8 == nullptr) {
        core_set_error("velto_screen_text: text is NULL");
        return -1;
    }
    try {
        return velto::screen::text(*screen, utf8);
    } catch (...) {
        core_set_error("velto_screen_text: out of memory");
        return -1;
    }
}

// Hands out the oldest event first and returns 1. Returns 0 for an empty queue and also for a null
// argument, without setting an error.
VELTO_API int velto_screen_poll(velto_screen *screen, velto_event *event) {
    if (screen == nullptr || event == nullptr || screen->events.empty()) return 0;
    *event = screen->events.front();
    screen->events.pop_front();
    return 1;
}

VELTO_API int velto_screen_focus(const velto_screen *screen) { return screen ? screen->focus : -1; }

// An index of -1 takes the focus away. Returns 0 on success, not a count, though a change of focus
// still queues an event. In a text field the caret moves to the end, even if the field had the
// focus already.
VELTO_API int velto_screen_set_focus(velto_screen *screen, int index) {
    if (!check(screen, __func__)) return -1;
    try {
        if (index != -1 && !velto::screen::focusable(*screen, index)) {
            core_set_error("velto_screen_set_focus: widget %d cannot take the focus", index);
            return -1;
        }
        velto::screen::set_focus(*screen, index, true);
        return 0;
    } catch (...) {
        core_set_error("velto_screen_set_focus: out of memory");
        return -1;
    }
}

// Repaints what changed and writes the repainted boxes to dirty, which must have room for max
// entries. Returns how many were written, 0 if nothing changed, or -1.
VELTO_API int velto_screen_render(velto_screen *screen, velto_rect *dirty, int max) {
    if (!check(screen, __func__)) return -1;
    if (dirty == nullptr || max < 1) {
        core_set_error("velto_screen_render: %s", dirty == nullptr ? "dirty is NULL" : "max is below 1");
        return -1;
    }
    try {
        velto_screen &s = *screen;
        // Has to run before pending is looked at, since this is where changes to widgets become
        // pending areas.
        velto::screen::refresh_all(s);
        const velto_color bg = velto::screen::background(s);
        // The first render, a changed background or a failed render replaces the list with the
        // whole canvas.
        if (!s.rendered || std::memcmp(&bg, &s.background_seen, sizeof bg) != 0) {
            s.pending.assign(1, Box{0, 0, s.canvas->width, s.canvas->height});
            s.background_seen = bg;
            s.rendered = true;
        }
        if (s.pending.empty()) return 0;
        std::vector<Box> pending;
        // The list is emptied before painting. If painting then fails, these areas are gone from
        // it, which is why the handler clears rendered to force a full repaint.
        pending.swap(s.pending);
        const std::vector<Box> boxes = velto::screen::merged(std::move(pending), static_cast<std::size_t>(max));
        // All boxes are painted before dirty is written, so a failed render leaves the caller's
        // array as it was.
        for (const Box &b : boxes) velto::screen::repaint(s, b);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            dirty[i] = velto_rect{static_cast<int>(boxes[i].left), static_cast<int>(boxes[i].top),
                                  static_cast<int>(boxes[i].right - boxes[i].left),
                                  static_cast<int>(boxes[i].bottom - boxes[i].top)};
        return static_cast<int>(boxes.size());
    } catch (...) {
        // Whatever was left unpainted is painted by the next render.
        velto::screen::clip_surfaces(*screen, nullptr);
        screen->rendered = false;
        core_set_error("velto_screen_render: out of memory");
        return -1;
    }
}

// Asks for an area to be repainted although no widget changed; null means the whole canvas. An
// area without width or height is ignored.
VELTO_API void velto_screen_invalidate(velto_screen *screen, const velto_rect *area) {
    if (screen == nullptr) return;
    try {
        if (area == nullptr) {
            velto::screen::mark(*screen, Box{0, 0, screen->canvas->width, screen->canvas->height});
        } else if (area->w > 0 && area->h > 0) {
            // The sums are 64-bit because x + w can pass the int range, as with x 2147483000 and w
            // 1000; mark() then cuts the box to the canvas.
            velto::screen::mark(*screen, Box{area->x, area->y, int64_t{area->x} + area->w, int64_t{area->y} + area->h});
        }
    } catch (...) {
        // Out of memory for the list: everything is repainted next time.
        screen->rendered = false;
    }
}

}  // extern "C"
