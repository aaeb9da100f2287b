// The canvas pen's icon step. It lives with the catalogue, below the
// widgets that use it and above the pen it draws through, so that the
// raster area's pen never calls back up into the icons.
#include "icons/icons.h"
#include "raster/pen.h"

namespace velto {

void CanvasPen::icon(const char *name, Coord x, Coord y, Coord size, velto_color c) {
    // A size below 1 draws nothing; a box beyond the int range is off every
    // canvas narrower than about 2^31 pixels.
    if (size < 1 || !fits_int(x) || !fits_int(y) || !fits_int(size)) return;
    icons::draw_icon(canvas_, name, static_cast<int>(x), static_cast<int>(y), static_cast<int>(size), c);
}

}  // namespace velto
