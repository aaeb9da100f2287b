// The drawing recipes of the built-in icons, in catalogue order: one function
// per icon, one statement per step. Every quantity is integer arithmetic on
// the box (x, y, s) with cx = x + s / 2 and cy = y + s / 2; (k * s) / d takes
// the product first, which differs from k * (s / d) when s is not a multiple
// of d.
#include <array>
#include <cmath>
#include <cstring>

#include "icons/icons.h"

namespace velto {
namespace icons {
namespace {

// The angle of spoke i (i = 0, 2, ..., 14): 45 degrees apart, the first to
// the right of the centre, then clockwise on the screen.
double spoke_angle(int i) { return static_cast<double>(i) * kRecipePi * 0.125; }

// 1: a rounded body over the lower part of the box and a tab at its upper left
void folder(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    fill_rounded_rect(p, x + 1, y + s / 3, s - 2, s - s / 3 - 1, 3, k.color);
    fill_rounded_rect(p, x + s / 8, y + s / 8, s / 2, s / 5, 2, k.detail);
}

// 2: a sheet with a triangular notch cut at its top right, and three text lines
void file(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cy = y + s / 2;
    fill_rounded_rect(p, x + 2, y + 1, s - 4, s - 2, 3, k.color);
    p.fill_triangle(x + s - 4, y + 1, x + s - 4, y + s / 3, x + s - s / 3 - 2, y + 1, k.cutout);
    p.fill_rect(x + 5, cy, s / 2, 1, k.detail);
    p.fill_rect(x + 5, cy + 3, s / 2, 1, k.detail);
    p.fill_rect(x + 5, cy + 6, s / 2, 1, k.detail);
}

// 3: a gear of three concentric outlines, eight square teeth and a hub hole
void settings(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy, s / 3, 3, k.color);
    const double R = static_cast<double>(s / 3 + 1);
    for (int i = 0; i <= 14; i += 2) {
        const Coord dx = truncate(std::cos(spoke_angle(i)) * R);
        const Coord dy = truncate(std::sin(spoke_angle(i)) * R);
        p.fill_rect(cx - 1 + dx, cy - 1 + dy, 3, 3, k.color);  // the 3 x 3 tooth centred on its point
    }
    p.fill_circle(cx, cy, s / 9, k.cutout);
}

// 4: a roof triangle, the house body below it, and a door (which may run below the box)
void home(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_triangle(x + 2, cy, cx, y + 2, x + s - 2, cy, k.color);
    fill_rounded_rect(p, x + s / 6, cy, s - s / 3, s - 1 - s / 2, 2, k.color);
    fill_rounded_rect(p, cx - 2, cy + s / 5, 4, (2 * s) / 5, 1, k.cutout);
}

// 5: a lid, a handle above it, the can, and three vertical slits
void trash(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    fill_rounded_rect(p, x + s / 6, y + 2, s - s / 3, 3, 1, k.color);
    p.fill_rect(x + s / 3, y, s / 3, 4, k.color);
    p.fill_rect(x + s / 6, y + 5, s - s / 3, s - 7, k.color);
    p.fill_rect(x + s / 4, y + 5, 2, s - 7, k.cutout);
    p.fill_rect(x + s / 2, y + 5, 2, s - 7, k.cutout);
    p.fill_rect(x + (3 * s) / 4, y + 5, 2, s - 7, k.cutout);
}

// 6: a magnifying glass, its lens up and left of the centre
void search(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx - s / 12, cy - s / 12, s / 3, 3, k.color);
    thick_line(p, cx + s / 6, cy + s / 6, x + s - 1, y + s - 1, k.color);
}

// 7: a triangle pointing right
void play(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cy = y + s / 2;
    p.fill_triangle(x + s / 4, y + s / 7, x + s / 4, y + s - s / 7, x + s - s / 8, cy, k.color);
}

// 8: two upright rounded bars
void pause(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    fill_rounded_rect(p, x + s / 4, y + s / 7, s / 6, s - (2 * s) / 7, 2, k.color);
    fill_rounded_rect(p, cx, y + s / 7, s / 6, s - (2 * s) / 7, 2, k.color);
}

// 9: a note with its head at the lower left, a stem and a flag
void music(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_circle(cx - s / 8, y + s - s / 6, s / 6, k.color);
    p.fill_rect(cx - s / 8, y + s / 10, 3, s - s / 6, k.color);
    p.fill_triangle(cx - s / 8 + 3, y + s / 10, cx + s / 5, y + s / 8, cx - s / 8 + 3, y + s / 4, k.color);
}

// 10: a loudspeaker and two full rings to its right
void volume(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cy = y + s / 2;
    p.fill_rect(x + s / 10, y + s / 3, s / 4, s / 3, k.color);
    p.fill_triangle(x + s / 3, y + s / 6, x + s / 3, y + s - s / 6, x + (3 * s) / 5, cy, k.color);
    ring(p, x + (3 * s) / 4, cy, s / 7, 2, k.color);
    ring(p, x + (3 * s) / 4 + s / 8, cy, s / 5, 2, k.color);
}

// 11: a small dot ring and three full rings about the point one row above the centre
void wifi(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy - 1, 2, 2, k.color);
    ring(p, cx, cy - 1, s / 6, 2, k.color);
    ring(p, cx, cy - 1, s / 3, 2, k.color);
    ring(p, cx, cy - 1, s / 2, 2, k.color);
}

// 12: a body with a terminal nub at its right, the inside cut out and two thirds of it filled again
void battery(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    fill_rounded_rect(p, x + 1, y + s / 5, s - s / 4 - 1, (3 * s) / 5, 2, k.color);
    fill_rounded_rect(p, x + s - s / 6, y + s / 3, s / 8, s / 8, 2, k.color);
    p.fill_rect(x + 3, y + s / 5 + 3, s - s / 4 - 7, (3 * s) / 5 - 6, k.cutout);
    // The inner width is negative for small sizes: this division truncates toward zero.
    const Coord level = (2 * (s - s / 4 - 7)) / 3;
    p.fill_rect(x + 3, y + s / 5 + 3, level, (3 * s) / 5 - 6, k.color);
}

// 13: four rounded squares in a two-by-two grid
void app(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    fill_rounded_rect(p, x + 2, y + 2, s / 2 - 3, s / 2 - 3, 2, k.color);
    fill_rounded_rect(p, cx + 1, y + 2, s / 2 - 3, s / 2 - 3, 2, k.color);
    fill_rounded_rect(p, x + 2, cy + 1, s / 2 - 3, s / 2 - 3, 2, k.color);
    fill_rounded_rect(p, cx + 1, cy + 1, s / 2 - 3, s / 2 - 3, 2, k.color);
}

// 14: two discs and a triangle pointing down
void heart(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_circle(cx - s / 4, cy - s / 6, s / 4, k.color);
    p.fill_circle(cx + s / 4, cy - s / 6, s / 4, k.color);
    p.fill_triangle(x + 1, cy - s / 8, x + s - 1, cy - s / 8, cx, y + s - 1, k.color);
}

// 15: the five notches around a star (the star's own shape stays unpainted)
void star(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    fill_star_notches(p, cx, cy, s / 2 - 2, k.color);
}

// 16: a shaft and a head pointing right
void arrow_right(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cy = y + s / 2;
    p.fill_rect(x, cy - 1, s / 2, 3, k.color);
    p.fill_triangle(x + s / 3, y, x + s, cy, x + s / 3, y + s, k.color);
}

// 17: a thick ring with a gap at the top and a stem from the top of the box down to the centre
void power(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy, s / 3, 3, k.color);
    p.fill_rect(cx - 2, y + 1, 5, s / 3 - 1, k.cutout);
    p.fill_rect(cx - 1, y + 1, 3, s / 2, k.color);
}

// 18: a shackle, the body and a keyhole
void lock(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, y + s / 4, s / 4, 2, k.color);
    fill_rounded_rect(p, x + s / 6, y + s / 4, s - s / 3, s - s / 4, 3, k.color);
    p.fill_circle(cx, cy + s / 8, 2, k.cutout);
    p.fill_rect(cx - 1, cy + s / 8 + 2, 3, 4, k.cutout);
}

// 19: a head and shoulders, the lower half of a large disc reaching below the box
void user(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_circle(cx, y + s / 6, s / 7, k.color);
    p.fill_circle(cx, y + (3 * s) / 4, (3 * s) / 8, k.color);
    p.fill_rect(x, y + (3 * s) / 8, s, (3 * s) / 8, k.cutout);
}

// 20: an envelope outline with the two flap lines meeting at the centre
void mail(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    fill_rounded_rect(p, x + 1, y + s / 4, s - 2, s / 2, 3, k.color);
    p.fill_rect(x + 3, y + s / 4 + 2, s - 6, s / 2 - 4, k.cutout);
    thick_line(p, x + 3, y + s / 4 + 2, cx, cy, k.detail);
    thick_line(p, x + s - 3, y + s / 4 + 2, cx, cy, k.detail);
}

// 21: a body, a header strip and three row lines cut into it, and two binder rings
void calendar(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    fill_rounded_rect(p, x + 1, y + s / 5, s - 2, s - s / 5 - 1, 3, k.color);
    p.fill_rect(x + 3, y + s / 5 + 3, s - 6, s / 6, k.cutout);
    // g is negative for small sizes: these divisions truncate toward zero.
    const Coord g = s - s / 5 - 8;
    p.fill_rect(x + 3, y + s / 5 + 4 + g / 4, s - 6, 1, k.cutout);
    p.fill_rect(x + 3, y + s / 5 + 4 + g / 2, s - 6, 1, k.cutout);
    p.fill_rect(x + 3, y + s / 5 + 4 + (3 * g) / 4, s - 6, 1, k.cutout);
    p.fill_circle(x + s / 5, y + s / 6, 2, k.detail);
    p.fill_circle(x + (4 * s) / 5, y + s / 6, 2, k.detail);
}

// 22: a double outline, a hand pointing up, a shorter hand pointing right, and a hub
void clock(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy, s / 2 - 2, 2, k.color);
    thick_line(p, cx, cy, cx, cy - s / 4, k.color);
    thick_line(p, cx, cy, cx + s / 5, cy, k.color);
    p.fill_circle(cx, cy, 2, k.detail);
}

// 23: a dome, the bell's body, a hole, and the clapper with its stub
void bell(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_circle(cx, y + s / 4, s / 3, k.color);
    p.fill_rect(x + s / 4, y + s / 3, s / 2, s / 5, k.color);
    p.fill_circle(cx, y + (3 * s) / 5, s / 12, k.cutout);
    p.fill_circle(cx, y + (2 * s) / 3, s / 10, k.color);
    p.fill_rect(cx - 2, y + (2 * s) / 3 + s / 10, 4, 3, k.color);
}

// 24: a tick of two thick strokes (for even s the end column is one beyond the box)
void check(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    thick_line(p, x, cy, cx - s / 10, cy + s / 3, k.color);
    thick_line(p, cx - s / 10, cy + s / 3, cx + s / 2, cy - s / 3, k.color);
}

// 25: a cross of two thick diagonals
void close(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    thick_line(p, x + s / 4, y + s / 4, x + (3 * s) / 4, y + (3 * s) / 4, k.color);
    thick_line(p, x + (3 * s) / 4, y + s / 4, x + s / 4, y + (3 * s) / 4, k.color);
}

// 26: a vertical and a horizontal bar, five pixels thick
void plus(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_rect(cx - 2, y + s / 4, 5, s / 2, k.color);
    p.fill_rect(x + s / 4, cy - 2, s / 2, 5, k.color);
}

// 27: the horizontal bar of "plus"
void minus(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cy = y + s / 2;
    p.fill_rect(x + s / 4, cy - 2, s / 2, 5, k.color);
}

// 28: a body, a viewfinder hump on top, and a lens
void camera(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    fill_rounded_rect(p, x, y + s / 4, s, s / 2, 3, k.color);
    fill_rounded_rect(p, x + s / 3, y, s / 3, s / 4, 2, k.color);
    p.fill_circle(cx, cy, s / 9, k.detail);
}

// 29: a handset with strongly rounded corners, a speaker slot and a button slot
void phone(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    fill_rounded_rect(p, x + s / 6, y + 1, s - s / 3, s - 2, s / 4, k.color);
    p.fill_rect(cx - 2, y + s / 6, 5, 3, k.cutout);
    p.fill_rect(cx - 3, y + s - s / 4, 7, 3, k.cutout);
}

// 30: three discs on a flat base
void cloud(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_circle(cx - s / 4, cy - s / 10, s / 4, k.color);
    p.fill_circle(cx + s / 4, cy - s / 10, s / 4, k.color);
    p.fill_circle(cx, cy - s / 4, s / 4, k.color);
    p.fill_rect(x + s / 10, cy - s / 10, (4 * s) / 5, s / 3, k.color);
}

// 31: a disc and eight short rays, each one or two pixels long
void sun(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_circle(cx, cy, s / 4, k.color);
    const double R1 = static_cast<double>(s / 4 + s / 12);
    const double R2 = static_cast<double>(s / 3);
    for (int i = 0; i <= 14; i += 2) {
        const double a = spoke_angle(i);
        p.line(cx + truncate(std::cos(a) * R1), cy + truncate(std::sin(a) * R1),
               cx + truncate(std::cos(a) * R2), cy + truncate(std::sin(a) * R2), k.color);
    }
}

// 32: a disc with a bite taken out at its upper right
void moon(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_circle(cx - s / 8, cy, s / 3, k.color);
    p.fill_circle(cx + s / 10, cy - s / 12, s / 3, k.cutout);
}

// 33: a shaft, an arrow head pointing down, and a tray
void download(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_rect(cx - 1, y + s / 6, 3, s / 3, k.color);
    p.fill_triangle(x + s / 4, y + s / 3, x + (3 * s) / 4, y + s / 3, cx, y + (2 * s) / 3, k.color);
    p.fill_rect(x + s / 6, y + (3 * s) / 4, (2 * s) / 3, s / 6, k.color);
}

// 34: a shaft, an arrow head pointing up, and the same tray
void upload(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_rect(cx - 1, y + s / 3, 3, s / 3, k.color);
    p.fill_triangle(x + s / 4, y + (2 * s) / 3, x + (3 * s) / 4, y + (2 * s) / 3, cx, y + s / 3, k.color);
    p.fill_rect(x + s / 6, y + (3 * s) / 4, (2 * s) / 3, s / 6, k.color);
}

// 35: a thick ring with a gap at the top and an arrow head in the gap
void refresh(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy, s / 3, 3, k.color);
    p.fill_rect(cx - 2, y + 2, 6, s / 3 - 2, k.cutout);
    p.fill_triangle(cx - 4, y + 2, cx + 4, y + 2, cx, y + 7, k.color);
}

// 36: a diskette: a body, a notch at its top, and a thick line across its lower part
void save(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    fill_rounded_rect(p, x + 2, y, s - 4, s - 2, 2, k.color);
    p.fill_rect(x + s / 3, y, s / 3, s / 6, k.cutout);
    thick_line(p, x + s / 5, y + (3 * s) / 4, x + (4 * s) / 5, y + (3 * s) / 4, k.color);
}

// 37: a pencil: its tip at the lower left and a body of two thick strokes up to the upper right
void edit(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    p.fill_triangle(x + s / 4, y + (3 * s) / 4, x + s / 4 + 3, y + (3 * s) / 4 + 5, x + s / 4 + 5, y + (3 * s) / 4 - 2,
                    k.detail);
    thick_line(p, x + s / 4 + 3, y + (3 * s) / 4 - 1, x + (3 * s) / 4, y + s / 4, k.color);
    thick_line(p, x + s / 4 + 4, y + (3 * s) / 4, x + (3 * s) / 4 + 1, y + s / 4 + 1, k.color);
}

// 38: three nodes joined by two thick strokes from the top node
void share(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_circle(cx, y + s / 6, s / 8, k.color);
    p.fill_circle(x + s / 6, y + s - s / 6, s / 8, k.color);
    p.fill_circle(x + s - s / 6, y + s - s / 6, s / 8, k.color);
    thick_line(p, cx, y + s / 6 + s / 8, x + s / 6 + s / 10, y + s - s / 6 - s / 8, k.color);
    thick_line(p, cx, y + s / 6 + s / 8, x + s - s / 6 - s / 10, y + s - s / 6 - s / 8, k.color);
}

// 39: a speech bubble with a tail at its lower left and two dots
void message(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    fill_rounded_rect(p, x + s / 8, y + s / 6, (3 * s) / 4, s / 2, 4, k.color);
    p.fill_triangle(x + s / 6, y + (2 * s) / 3, x + s / 3, y + (2 * s) / 3, x + s / 8, y + (5 * s) / 6, k.color);
    p.fill_circle(cx, y + s / 3, 2, k.cutout);
    p.fill_circle(cx, cy, 2, k.cutout);
}

// 40: three horizontal bars
void menu(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cy = y + s / 2;
    p.fill_rect(x + s / 5, y + s / 4, (3 * s) / 5, 3, k.color);
    p.fill_rect(x + s / 5, cy - 1, (3 * s) / 5, 3, k.color);
    p.fill_rect(x + s / 5, y + (3 * s) / 4, (3 * s) / 5, 3, k.color);
}

// 41: three rows, each a bullet and a bar; the rows start at s/4, 2 * (s/4) and s/4 + s/2
void list(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    p.fill_circle(x + s / 6, y + s / 4 + 1, 2, k.detail);
    p.fill_rect(x + s / 3, y + s / 4, s / 2, 3, k.color);
    p.fill_circle(x + s / 6, y + 2 * (s / 4) + 1, 2, k.detail);
    p.fill_rect(x + s / 3, y + 2 * (s / 4), s / 2, 3, k.color);
    p.fill_circle(x + s / 6, y + s / 4 + s / 2 + 1, 2, k.detail);
    p.fill_rect(x + s / 3, y + s / 4 + s / 2, s / 2, 3, k.color);
}

// 42: three dots in a column
void more(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_circle(cx, y + s / 6, s / 8, k.color);
    p.fill_circle(cx, cy, s / 8, k.color);
    p.fill_circle(cx, y + (5 * s) / 6, s / 8, k.color);
}

// 43: a frame whose left side is cut open, and an arrow pointing right out of it
void logout(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    fill_rounded_rect(p, x + s / 6, y + s / 5, (3 * s) / 5, (3 * s) / 5, 3, k.color);
    p.fill_rect(x + s / 6, y + s / 5 + 2, (3 * s) / 5 - 4, (3 * s) / 5 - 4, k.cutout);
    thick_line(p, cx - s / 6, cy, x + (3 * s) / 4, cy, k.color);
    p.fill_triangle(x + (2 * s) / 3, cy - s / 5, x + (5 * s) / 6, cy, x + (2 * s) / 3, cy + s / 5, k.color);
}

// 44: a bow with a hole, a shank, and a bit hanging below the shank
void key(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cy = y + s / 2;
    p.fill_circle(x + s / 4, cy, s / 6, k.color);
    p.fill_rect(x + s / 4, cy - 2, s / 2, 5, k.color);
    p.fill_rect(x + (3 * s) / 4 - 2, cy, s / 5, s / 6, k.color);
    p.fill_circle(x + s / 4, cy, s / 12, k.cutout);
}

// 45: a body, a flap and a clasp, and the inside cut out
void wallet(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cy = y + s / 2;
    fill_rounded_rect(p, x, y + s / 4, s, s / 2, 3, k.color);
    fill_rounded_rect(p, x + s / 8, y + s / 4 - 2, s / 4, s / 6, 2, k.detail);
    p.fill_circle(x + (3 * s) / 4, cy, s / 12, k.detail);
    p.fill_rect(x + s / 4, y + s / 4 + 3, s / 2, s / 2 - 6, k.cutout);
}

// 46: a trolley of three lines and two wheels with hubs
void cart(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    p.line(x + s / 6, y + s / 6, x + s / 5, y + (3 * s) / 5, k.color);
    p.line(x + s / 5, y + (3 * s) / 5, x + (4 * s) / 5, y + (3 * s) / 5, k.color);
    p.line(x + (4 * s) / 5, y + (3 * s) / 5, x + (3 * s) / 4, y + (4 * s) / 5, k.color);
    p.fill_circle(x + s / 3, y + (5 * s) / 6, s / 12, k.color);
    p.fill_circle(x + (2 * s) / 3, y + (5 * s) / 6, s / 12, k.color);
    p.fill_circle(x + s / 3, y + (5 * s) / 6, s / 20, k.cutout);
    p.fill_circle(x + (2 * s) / 3, y + (5 * s) / 6, s / 20, k.cutout);
}

// 47: a box, a ribbon running down through it, a gap under the lid, and a bow on top
void gift(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    fill_rounded_rect(p, x + s / 6, y + s / 3, (2 * s) / 3, s / 2, 2, k.color);
    p.fill_rect(cx - 2, y + s / 4, 4, s - s / 4, k.color);
    p.fill_rect(x + s / 6, y + s / 3, (2 * s) / 3, s / 10, k.cutout);
    p.fill_triangle(cx - s / 5, y, cx + s / 5, y, cx, y + s / 4, k.color);
}

// 48: a double ring with a dot and a bar
void info(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy, s / 3, 2, k.color);
    p.fill_circle(cx, y + s / 4, s / 16, k.color);
    p.fill_rect(cx - 1, y + s / 3, 2, s / 3, k.color);
}

// 49: a double ring with a question mark in the font's natural size
void help(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy, s / 3, 2, k.color);
    p.text("?", cx - 2, cy - 4, k.color);
}

// 50: a triangle outline with an exclamation mark
void warning(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.line(cx, y + s / 8, x + s / 8, y + (5 * s) / 6, k.color);
    p.line(cx, y + s / 8, x + s - s / 8, y + (5 * s) / 6, k.color);
    p.line(x + s / 8, y + (5 * s) / 6, x + s - s / 8, y + (5 * s) / 6, k.color);
    p.fill_rect(cx - 1, y + s / 3, 3, s / 4, k.color);
    p.fill_circle(cx, y + (3 * s) / 4, 2, k.color);
}

// 51: a pointed top, a square body, and an emblem of a hole with a dot in it
void shield(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_triangle(cx, y + s / 8, x + s / 6, y + s / 3, x + s - s / 6, y + s / 3, k.color);
    p.fill_rect(x + s / 6, y + s / 3, (2 * s) / 3, (3 * s) / 5, k.color);
    p.fill_circle(cx, y + (2 * s) / 3, s / 6, k.cutout);
    p.fill_circle(cx, y + (2 * s) / 3, s / 12, k.color);
}

// 52: a double ring with its top and bottom cut away, leaving two side arcs, and a pupil
void eye(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy, s / 3, 2, k.color);
    p.fill_rect(cx - s / 3, y + 2, (2 * s) / 3, s / 6, k.cutout);
    p.fill_rect(cx - s / 3, y + s - s / 6 - 2, (2 * s) / 3, s / 6, k.cutout);
    p.fill_circle(cx, cy, s / 12, k.color);
}

// 53: a capsule, a double ring below it, a stand and a foot
void mic(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    fill_rounded_rect(p, x + s / 3, y + 2, s / 3, s / 2, 2, k.color);
    ring(p, cx, cy + s / 5, s / 5, 2, k.color);
    p.line(cx, y + (3 * s) / 4, cx, y + (5 * s) / 6, k.color);
    p.line(x + s / 3, y + (5 * s) / 6, x + (2 * s) / 3, y + (5 * s) / 6, k.color);
}

// 54: a picture frame with a sun and a mountain inside
void image(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    fill_rounded_rect(p, x + 1, y + s / 8, s - 2, (3 * s) / 4, 3, k.color);
    p.fill_rect(x + 3, y + s / 8 + 2, s - 6, (3 * s) / 4 - 4, k.cutout);
    p.fill_circle(x + (3 * s) / 4, y + s / 4, (s / 2) / 7, k.color);
    p.fill_triangle(x + 3, y + (7 * s) / 8 - 2, cx, y + s / 3, x + s - 3, y + (7 * s) / 8 - 2, k.color);
}

// 55: two triangles pointing left and right that share their inner edge, a diamond
void code(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_triangle(x + s / 5, cy, cx, y + s / 5, cx, y + (4 * s) / 5, k.color);
    p.fill_triangle(x + (4 * s) / 5, cy, cx, y + s / 5, cx, y + (4 * s) / 5, k.color);
}

// 56: a screen with a prompt character in the font's natural size and a cursor line
void terminal(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    fill_rounded_rect(p, x, y, s, s, 3, k.color);
    p.fill_rect(x + 2, y + 2, s - 4, s - 4, k.cutout);
    p.text(">", x + s / 6, y + s / 6, k.color);
    p.line(x + s / 6, y + (3 * s) / 4, x + (4 * s) / 5, y + (3 * s) / 4, k.color);
}

// 57: two rings joined by a thick stroke; each ring is a disc with a hole
void link(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    p.fill_circle(x + s / 5, y + (3 * s) / 4, s / 7, k.color);
    p.fill_circle(x + (4 * s) / 5, y + s / 4, s / 7, k.color);
    thick_line(p, x + s / 5 + s / 7, y + (3 * s) / 4 - s / 10, x + (4 * s) / 5 - s / 7, y + s / 4 + s / 10, k.color);
    p.fill_circle(x + s / 5, y + (3 * s) / 4, (s / 2) / 7, k.cutout);
    p.fill_circle(x + (4 * s) / 5, y + s / 4, (s / 2) / 7, k.cutout);
}

// 58: a double ring with a vertical, a horizontal and a slanted line
void world(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy, s / 3, 2, k.color);
    p.line(cx, y + s / 6, cx, y + (5 * s) / 6, k.color);
    p.line(x + s / 6, cy, x + (5 * s) / 6, cy, k.color);
    p.line(x + s / 6 + 3, y + s / 4, x + (5 * s) / 6 - 3, y + (3 * s) / 4, k.color);
}

// 59: a map pin: a disc with a hole and a point on the row below the box
void pin(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_circle(cx, y + s / 4, s / 5, k.color);
    p.fill_triangle(cx - s / 5, y + s / 4, cx + s / 5, y + s / 4, cx, y + s, k.color);
    p.fill_circle(cx, y + s / 4, s / 12, k.cutout);
}

// 60: a paper plane: a triangle pointing right and a fold line in the same colour
void send(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_triangle(x + (7 * s) / 8, cy, x + s / 6, y + s / 5, x + s / 6, y + (4 * s) / 5, k.color);
    p.line(x + s / 6, y + (2 * s) / 3, cx, cy + s / 8, k.color);
}

// 61: a shaft and a head pointing left
void back(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_rect(cx, cy - 1, s / 2, 3, k.color);
    p.fill_triangle(x, cy, x + s / 3, y, x + s / 3, y + s, k.color);
}

// 62: a shaft and a head pointing up
void up(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_rect(cx - 1, y + s / 3, 3, s / 2, k.color);
    p.fill_triangle(cx, y, x + s / 5, y + s / 3, x + (4 * s) / 5, y + s / 3, k.color);
}

// 63: a shaft and a head pointing down, its point on the row below the box
void down(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2;
    p.fill_rect(cx - 1, y + s / 6, 3, s / 2, k.color);
    p.fill_triangle(cx, y + s, x + s / 5, y + (2 * s) / 3, x + (4 * s) / 5, y + (2 * s) / 3, k.color);
}

// 64: an upright bar and two small triangles on its right, one above the other
void bluetooth(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_rect(cx - 1, y + s / 8, 3, (3 * s) / 4, k.color);
    p.fill_triangle(cx, y + s / 6, cx, cy, x + (2 * s) / 3, y + s / 4, k.color);
    p.fill_triangle(cx, cy, cx, y + (5 * s) / 6, x + (2 * s) / 3, y + (3 * s) / 4, k.color);
}

// 65: a fuselage bar, a wing on its middle, a tail fin below its left part and a nose at its right end
void airplane(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    p.fill_rect(x + s / 8, cy - 1, (3 * s) / 4, 3, k.color);
    p.fill_triangle(cx - s / 4, cy - 1, cx + s / 4, cy - 1, cx, y + s / 8, k.color);
    p.fill_triangle(cx - s / 3, cy + 1, cx - s / 6, cy + 1, cx - s / 4, y + (5 * s) / 6, k.color);
    p.fill_triangle(x + s - 2, cy, x + s - s / 6, cy - s / 8, x + s - s / 6, cy + s / 8, k.color);
}

// 66: four bars of rising height standing on the box's last row
void signal(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    fill_rounded_rect(p, x, y + s - s / 5, s / 8, s / 5, 1, k.color);
    fill_rounded_rect(p, x + s / 4, y + s - (2 * s) / 5, s / 8, (2 * s) / 5, 1, k.color);
    fill_rounded_rect(p, x + s / 2, y + s - (3 * s) / 5, s / 8, (3 * s) / 5, 1, k.color);
    fill_rounded_rect(p, x + (3 * s) / 4, y + s - (4 * s) / 5, s / 8, (4 * s) / 5, 1, k.color);
}

// 67: a printer top, the printer body with a paper slot open on the left, and a light
void print(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cy = y + s / 2;
    fill_rounded_rect(p, x + s / 6, y + s / 6, (2 * s) / 3, s / 3, 2, k.color);
    fill_rounded_rect(p, x + s / 5, cy, (3 * s) / 5, s / 3, 2, k.color);
    p.fill_rect(x + s / 5, cy + 2, (3 * s) / 5 - 4, s / 3 - 4, k.cutout);
    p.fill_circle(x + (3 * s) / 4, y + s / 3, s / 16, k.detail);
}

// 68: a clock face's double ring, two hands, two bells at the top and their two strokes
void alarm(Pen &p, const Ink &k, Coord x, Coord y, Coord s) {
    const Coord cx = x + s / 2, cy = y + s / 2;
    ring(p, cx, cy, s / 3, 2, k.color);
    thick_line(p, cx, cy, cx, cy - s / 4, k.color);
    thick_line(p, cx, cy, cx + s / 5, cy, k.color);
    p.fill_circle(cx - s / 6, y + s / 8, s / 12, k.color);
    p.fill_circle(cx + s / 6, y + s / 8, s / 12, k.color);
    p.line(cx - s / 6 - s / 12, y + s / 10, x + 2, y + s / 5, k.color);
    p.line(cx + s / 6 + s / 12, y + s / 10, x + s - 2, y + s / 5, k.color);
}

}  // namespace

// The catalogue: the built-in names in their fixed order, each with its recipe.
constexpr Icon kCatalogue[] = {
    {"folder", folder},
    {"file", file},
    {"settings", settings},
    {"home", home},
    {"trash", trash},
    {"search", search},
    {"play", play},
    {"pause", pause},
    {"music", music},
    {"volume", volume},
    {"wifi", wifi},
    {"battery", battery},
    {"app", app},
    {"heart", heart},
    {"star", star},
    {"arrow-right", arrow_right},
    {"power", power},
    {"lock", lock},
    {"user", user},
    {"mail", mail},
    {"calendar", calendar},
    {"clock", clock},
    {"bell", bell},
    {"check", check},
    {"close", close},
    {"plus", plus},
    {"minus", minus},
    {"camera", camera},
    {"phone", phone},
    {"cloud", cloud},
    {"sun", sun},
    {"moon", moon},
    {"download", download},
    {"upload", upload},
    {"refresh", refresh},
    {"save", save},
    {"edit", edit},
    {"share", share},
    {"message", message},
    {"menu", menu},
    {"list", list},
    {"more", more},
    {"logout", logout},
    {"key", key},
    {"wallet", wallet},
    {"cart", cart},
    {"gift", gift},
    {"info", info},
    {"help", help},
    {"warning", warning},
    {"shield", shield},
    {"eye", eye},
    {"mic", mic},
    {"image", image},
    {"code", code},
    {"terminal", terminal},
    {"link", link},
    {"world", world},
    {"pin", pin},
    {"send", send},
    {"back", back},
    {"up", up},
    {"down", down},
    {"bluetooth", bluetooth},
    {"airplane", airplane},
    {"signal", signal},
    {"print", print},
    {"alarm", alarm},
};
static_assert(sizeof(kCatalogue) / sizeof(kCatalogue[0]) == kIconCount, "the catalogue has every icon");

namespace {

constexpr std::array<const char *, kIconCount> catalogue_names() {
    std::array<const char *, kIconCount> names{};
    for (int i = 0; i < kIconCount; ++i) names[static_cast<std::size_t>(i)] = kCatalogue[i].name;
    return names;
}

}  // namespace

const std::array<const char *, kIconCount> kIconNames = catalogue_names();

const Icon *find_icon(const char *name) {
    if (name == nullptr) return nullptr;
    for (const Icon &icon : kCatalogue)
        if (std::strcmp(name, icon.name) == 0) return &icon;
    return nullptr;
}

}  // namespace icons
}  // namespace velto
