// The canvas pen's text steps in a loaded font. They live with the fonts,
// above the pen they extend, so that the raster area's pen never calls up
// into the text area.
#include "raster/canvas.h"
#include "raster/pen.h"

namespace velto {

// A start that does not fit an int draws nothing: such a text would need
// more than 2^31 pixels of advance to reach a canvas.
void CanvasPen::font_text(const velto_font *f, const char *s, Coord x, Coord y, velto_color c) {
    if (fits_int(x) && fits_int(y)) velto_font_draw(canvas_, f, s, static_cast<int>(x), static_cast<int>(y), 1, c);
}

// The clip box narrowed to the box for the one draw, then put back.
void CanvasPen::font_text_in(const velto_font *f, const char *s, Coord x, Coord y, Coord bx, Coord by, Coord bw,
                             Coord bh, velto_color c) {
    if (bw < 1 || bh < 1) return;
    const ClipBox kept = canvas_->clip;
    Coord x0 = bx, y0 = by, x1 = bx + bw - 1, y1 = by + bh - 1;
    if (!kept.clip(x0, y0, x1, y1)) return;
    // Inside the clip box, so each bound fits an int.
    canvas_->clip = ClipBox{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 + 1),
                            static_cast<int>(y1 + 1)};
    font_text(f, s, x, y, c);
    canvas_->clip = kept;
}

}  // namespace velto
