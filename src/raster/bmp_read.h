// The BMP reader's core, fed from a file or from memory: the header check
// and the row copy that drawing a picture and loading one share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/byte_source.h"
#include "veltosdk.h"

namespace velto {

// What the header of an accepted file says about its pixels.
struct BmpLayout {
    int64_t data_offset;  // where stored row 0 starts; may lie outside the file
    int64_t width;        // 0 to 2^31 - 1
    int64_t rows;         // 0 to 2^31 - 1
    bool top_down;        // stored row 0 is the top row (a negative height)
    int bytes_pp;         // 3 (b, g, r) or 4 (b, g, r, a)
    int64_t row_size;     // bytes from one stored row to the next, at most 2^31 - 1
};

enum class BmpHeader { Accepted, Short, Refused };

// Reads and checks the header: uncompressed 24- or 32-bit pixels or 32-bit
// bit fields (read as b, g, r, a whatever the masks say), an information
// header of at least 40 bytes, either row order. Short when the file ends
// inside the header, Refused for every other format.
BmpHeader read_bmp_layout(ByteSource &src, BmpLayout &bmp);

// How many stored rows the file holds whole: since rows follow each other,
// the complete rows are a prefix of the file's rows.
int64_t complete_rows(const BmpLayout &bmp, int64_t file_size);

enum class BmpAlpha { SkipClear, Keep };  // 32-bit pixels with alpha 0: left out, or copied
enum class BmpCopy { Done, ReadFailed, NoMemory };

// Copies columns j_lo..j_hi - 1 of stored rows i_lo..i_hi - 1 onto the
// canvas: stored row i to canvas row y + i (top-down) or y + rows - 1 - i,
// stored column j to canvas column x + j. The caller has cut the ranges to
// the canvas and to the complete rows. A failed read stops the copy, the
// rows before it copied.
BmpCopy copy_bmp_rows(ByteSource &src, const BmpLayout &bmp, velto_canvas *canvas, int64_t x, int64_t y, int64_t i_lo,
                      int64_t i_hi, int64_t j_lo, int64_t j_hi, BmpAlpha alpha);

// Draws an accepted BMP with its top-left pixel at (x, y), 32-bit pixels
// with alpha 0 left out. -1 for a file it does not accept (nothing drawn); 0
// otherwise, with the complete rows of a file that ends early drawn.
int draw_bmp(velto_canvas *canvas, ByteSource &src, int x, int y);

}  // namespace velto
