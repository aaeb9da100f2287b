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
    int bytes_pp;         // 3 (b, g, r) or 4 (b, g, r, a); 2 only for the loader's 16-bit pixels
    int64_t row_size;     // bytes from one stored row to the next, at most 2^31 - 1
};

enum class BmpHeader { Accepted, Short, Refused };

// Reads and checks the header: uncompressed 24- or 32-bit pixels or 32-bit
// bit fields (read as b, g, r, a whatever the masks say), an information
// header of at least 40 bytes, either row order. Short when the file ends
// inside the header, Refused for every other format.
BmpHeader read_bmp_layout(ByteSource &src, BmpLayout &bmp);

// One channel of a pixel as the loader reads it: the bits of mask, shifted
// down, give the index into scale, the value to 8 bits. A channel the file
// does not have has mask 0 and scale[0] = 255.
struct BmpChannel {
    uint32_t mask;
    int shift;
    uint8_t scale[256];
};

// How the loader turns stored pixels into canvas pixels.
struct BmpFormat {
    BmpChannel red, green, blue, alpha;
    // The pixels are b, g, r[, a] bytes, alpha (if any) in the fourth: the
    // byte shuffles convert them.
    bool plain;
    // No alpha mask is declared and alpha is the fourth byte: a picture
    // whose fourth bytes are all 0 is opaque.
    bool implicit_alpha;
};

// The loader's reading of the header: 16-, 24- and 32-bit pixels,
// uncompressed (16 bits: 5 bits a channel, bits 10-14 red) or in bit fields
// (the masks after a 40-byte information header, or in a larger one, the
// alpha mask from 56 bytes on), each mask contiguous, at most 8 bits, inside
// the pixel and apart from the others; the pixel data past the headers, the
// masks and the palette. Refused with the cause in why (why_size bytes) for
// every other file; the drawing call keeps read_bmp_layout's wider rule.
BmpHeader read_bmp_format(ByteSource &src, BmpLayout &bmp, BmpFormat &format, char *why, std::size_t why_size);

// Stored pixels (bytes_pp 2, 3 or 4 bytes each, little-endian) to canvas
// pixels by the masks of format: each channel's value v of n bits becomes
// (v * 255 + m / 2) / m with m = 2^n - 1, a missing channel 255.
void from_masked(const uint8_t *src, std::size_t n, int bytes_pp, const BmpFormat &format, velto_color *dst);

// How many stored rows the file holds whole: since rows follow each other,
// the complete rows are a prefix of the file's rows.
int64_t complete_rows(const BmpLayout &bmp, int64_t file_size);

enum class BmpAlpha { SkipClear, Keep };  // 32-bit pixels with alpha 0: left out, or copied
enum class BmpCopy { Done, ReadFailed, NoMemory };

// Copies columns j_lo..j_hi - 1 of stored rows i_lo..i_hi - 1 onto the
// canvas: stored row i to canvas row y + i (top-down) or y + rows - 1 - i,
// stored column j to canvas column x + j. The caller has cut the ranges to
// the canvas and to the complete rows. A failed read stops the copy, the
// rows before it copied. Pixels are b, g, r[, a] bytes, or, when format is
// given and is not plain, converted by its masks (alpha then unused).
BmpCopy copy_bmp_rows(ByteSource &src, const BmpLayout &bmp, velto_canvas *canvas, int64_t x, int64_t y, int64_t i_lo,
                      int64_t i_hi, int64_t j_lo, int64_t j_hi, BmpAlpha alpha, const BmpFormat *format = nullptr);

// Draws an accepted BMP with its top-left pixel at (x, y), 32-bit pixels
// with alpha 0 left out. -1 for a file it does not accept (nothing drawn); 0
// otherwise, with the complete rows of a file that ends early drawn.
int draw_bmp(velto_canvas *canvas, ByteSource &src, int x, int y);

}  // namespace velto
