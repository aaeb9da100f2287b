// A live screen of a scene: the scene's drawings and widgets as the
// screen's steps, its views as views of the screen's canvas.

#include <memory>

#include "core/error.h"
#include "scene/scene.h"
#include "screen/screen.h"

namespace {

using velto::scene::Element;
using velto::scene::Step;
using velto::screen::Box;
using velto::screen::Surface;

// Adds the steps of elements, painted on surface (-1: nowhere, for the
// widgets of a view that lies off the canvas).
void add_steps(velto_screen &s, const std::vector<Element> &elements, int surface) {
    for (const Element &e : elements) {
        if (e.step == Step::Widget) {
            // A widget in a view that is off the canvas still gets a slot, so it still needs a
            // canvas to be made with; scratch must therefore be set before the first call.
            velto_canvas *c = surface >= 0 ? s.surfaces[static_cast<std::size_t>(surface)].canvas : s.scratch;
            const velto::scene::Widget &record = s.scene->widgets[static_cast<std::size_t>(e.widget)];
            velto_widget *w = velto::scene::make_widget(record, c, &s.scene->theme);
            if (w == nullptr) throw std::bad_alloc();
            try {
                // Until add_slot returns, w belongs to this function alone, so a throw has to
                // destroy it here.
                velto::screen::add_slot(s, w, record.has_id ? record.id.c_str() : nullptr, surface);
            } catch (...) {
                velto_widget_destroy(w);
                throw;
            }
            continue;
        }
        if (e.step != Step::View) {
            // The step keeps the element's address, so the elements must neither move nor change
            // while the screen lives.
            if (surface >= 0) s.ops.push_back(velto::screen::Op{&e, -1, surface});
            continue;
        }
        // A view as velto_scene_draw makes it: the rectangle cut to its
        // parent, (0, 0) at the cut's top-left.
        int inner = -1;
        if (surface >= 0 && e.a[2] >= 1 && e.a[3] >= 1) {
            const Surface parent = s.surfaces[static_cast<std::size_t>(surface)];
            // The edges are added in 64 bits, since x plus width may not fit an int. A 50 x 20
            // view at (-10, 5) in a 100 x 100 parent is cut to left 0, top 5, right 40, bottom 25.
            const Box cut = velto::screen::intersect(
                Box{e.a[0], e.a[1], int64_t{e.a[0]} + e.a[2], int64_t{e.a[1]} + e.a[3]},
                Box{0, 0, parent.canvas->width, parent.canvas->height});
            if (!cut.empty()) {
                velto_canvas *view = velto_canvas_view(parent.canvas, e.a[0], e.a[1], e.a[2], e.a[3]);
                if (view == nullptr) throw std::bad_alloc();
                Surface made;
                made.canvas = view;
                made.owned = true;
                // Offsets add up through nested views: a cut at left 5 in a parent whose x is 20
                // gives x 25.
                made.x = parent.x + cut.left;
                made.y = parent.y + cut.top;
                made.frame = Box{made.x, made.y, made.x + view->width, made.y + view->height};
                made.base = view->clip;
                try {
                    s.surfaces.push_back(made);
                } catch (...) {
                    velto_canvas_destroy(view);
                    throw;
                }
                // An index stays valid when surfaces grows and reallocates in the recursion.
                inner = static_cast<int>(s.surfaces.size()) - 1;
            }
        }
        // Runs even when inner is -1: nothing is painted there, but widgets at any depth below
        // still get their slots, in the scene's order.
        add_steps(s, e.elements, inner);
    }
}

}  // namespace

namespace velto {
namespace screen {

void paint_element(const velto_screen &s, const Op &op, velto_canvas *c) {
    velto::scene::paint_element(*op.element, c, *s.scene);
}

}  // namespace screen
}  // namespace velto

extern "C" {

VELTO_API velto_screen *velto_scene_screen(velto_scene *scene, velto_canvas *canvas) {
    if (scene == nullptr || canvas == nullptr) {
        core_set_error("velto_scene_screen: %s is NULL", scene == nullptr ? "scene" : "canvas");
        return nullptr;
    }
    if (canvas->width != scene->width || canvas->height != scene->height) {
        core_set_error("velto_scene_screen: the canvas is %d x %d, the scene %d x %d", canvas->width, canvas->height,
                       scene->width, scene->height);
        return nullptr;
    }
    // A cost equal to the budget is still accepted.
    if (scene->cost > scene->budget) {
        core_set_error("velto_scene_screen: the scene costs %llu pixels to paint, over its budget of %llu",
                       static_cast<unsigned long long>(scene->cost), static_cast<unsigned long long>(scene->budget));
        return nullptr;
    }
    try {
        std::unique_ptr<velto_screen> s(velto_screen_create(canvas, &scene->theme));
        if (!s) return nullptr;
        // The screen works on its own copy, because velto_scene_set and velto_scene_set_var
        // replace the caller's scene in place, which would leave the steps' element pointers
        // dangling.
        s->scene = std::unique_ptr<velto_scene, void (*)(velto_scene *)>(new velto_scene(*scene), velto_scene_destroy);
        // Moved from the caller's theme to the copy's, so that it lives as long as the screen.
        s->theme = &s->scene->theme;
        s->scene_background = scene->background;
        s->scratch = velto_canvas_create(1, 1);
        if (s->scratch == nullptr) throw std::bad_alloc();
        // Comes last, as it reads the copied scene and scratch; 0 is the index of the surface that
        // top-level elements are painted on.
        add_steps(*s, s->scene->elements, 0);
        return s.release();
    } catch (...) {
        core_set_error("velto_scene_screen: out of memory");
        return nullptr;
    }
}

}  // extern "C"
