// Loading fonts through FreeType: bitmap fonts (BDF, PCF, gzip-compressed
// PCF, bitmap-only OpenType) keep the bits of their first strike as stored;
// outline fonts are rendered to one bit per pixel once, here. Everything is
// copied into the kit's own record, so FreeType is done with before the
// load returns.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/error.h"
#include "core/file_read.h"
#include "text/font.h"

#ifdef VELTO_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#endif

namespace velto::text {
namespace {

#ifdef VELTO_HAVE_FREETYPE

struct LibraryCloser {
    void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

bool in_range(long v, long lo, long hi) { return v >= lo && v <= hi; }

// An integer property of a BDF or PCF font, if it has it.
bool bdf_integer(FT_Face face, const char *name, long &value) {
    BDF_PropertyRec prop;
    if (FT_Get_BDF_Property(face, name, &prop) != 0) return false;
    if (prop.type == BDF_PROPERTY_TYPE_INTEGER) return value = prop.u.integer, true;
    if (prop.type == BDF_PROPERTY_TYPE_CARDINAL) return value = static_cast<long>(prop.u.cardinal), true;
    return false;
}

// Copies every glyph of face's Unicode map (its size already chosen) into
// font; "" or the reason it cannot be.
std::string copy_glyphs(FT_Face face, FT_Int32 load_flags, velto_font &font) {
    // FreeType also picks a map of unknown encoding on the Unicode platform
    // (a JIS-encoded PCF gives one): only a map that is Unicode counts.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 || face->charmap->encoding != FT_ENCODING_UNICODE)
        return "it has no Unicode character map";
    FT_UInt index = 0;
    for (FT_ULong cp = FT_Get_First_Char(face, &index); index != 0; cp = FT_Get_Next_Char(face, cp, &index)) {
        if (cp > 0x10FFFF) continue;
        if (font.glyphs.size() >= kMaxGlyphs) return "more than 65536 glyphs";
        if (FT_Load_Glyph(face, index, load_flags) != 0) return "a glyph is corrupt";
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap &bm = slot->bitmap;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP || (bm.rows != 0 && bm.pixel_mode != FT_PIXEL_MODE_MONO))
            return "a glyph is not one bit per pixel";
        if (bm.width > kMaxGlyphSide || bm.rows > kMaxGlyphSide) return "a glyph is larger than 256 x 256";
        const long bw = static_cast<long>(bm.width), bh = static_cast<long>(bm.rows);
        const long bx = slot->bitmap_left, by = long{slot->bitmap_top} - bh;
        const long dx = slot->advance.x / 64;
        if (!in_range(bx, -kMaxOffset, kMaxOffset) || !in_range(by, -kMaxOffset, kMaxOffset) ||
            !in_range(dx, 0, kMaxOffset))
            return "a glyph's offset or advance is out of range";
        const int rb = row_bytes(static_cast<int>(bw));
        const std::size_t need = static_cast<std::size_t>(rb) * static_cast<std::size_t>(bh);
        if (font.bits.size() + need > kMaxBitBytes) return "more than 64 MiB of glyph bits";
        const Glyph g{static_cast<uint32_t>(cp), static_cast<int16_t>(bw), static_cast<int16_t>(bh),
                      static_cast<int16_t>(bx), static_cast<int16_t>(by), static_cast<int16_t>(dx),
                      static_cast<uint32_t>(font.bits.size())};
        // A glyph whose BITMAP lines are missing comes with no buffer: its
        // bits are all clear. Rows lie pitch bytes apart, bottom-up in memory
        // when pitch is negative.
        const long pitch = bm.pitch, span = pitch < 0 ? -pitch : pitch;
        if (bm.buffer != nullptr && bh > 0 && span < rb) return "a glyph's rows are shorter than its width";
        const unsigned char *top_row = bm.buffer == nullptr ? nullptr : pitch >= 0 ? bm.buffer : bm.buffer + (bh - 1) * span;
        for (long j = 0; j < bh; ++j) {
            const unsigned char *row = top_row == nullptr ? nullptr : top_row + j * pitch;
            for (int k = 0; k < rb; ++k) {
                unsigned byte = row == nullptr ? 0 : row[k];
                if (k == rb - 1 && bw % 8 != 0) byte &= 0xFFu << (8 - bw % 8);  // bits past the width are not kept
                font.bits.push_back(static_cast<uint8_t>(byte));
            }
        }
        font.glyphs.push_back(g);
        font.max_advance = std::max(font.max_advance, static_cast<int>(dx));
    }
    finish(font);
    return "";
}

// Reads count bytes at offset of the face's file as FreeType holds it (a
// gzip-compressed PCF file decompressed); false past its end.
bool stream_bytes(FT_Face face, unsigned long offset, unsigned char *out, unsigned long count) {
    const FT_Stream stream = face->stream;
    if (stream == nullptr || offset > stream->size || count > stream->size - offset) return false;
    if (stream->read != nullptr) return stream->read(stream, offset, out, count) == count;
    if (stream->base == nullptr) return false;
    std::memcpy(out, stream->base + offset, count);
    return true;
}

// A PCF file's default character: bdftopcf moves DEFAULT_CHAR out of the
// properties into the defaultChar field of the encoding table, and FreeType
// tells neither (it copies that glyph to glyph index 0, or the font's first
// glyph when there is none, so index 0 cannot say which). The table is read
// here: a little-endian table of contents of (type, format, size, offset)
// entries, the encoding table's type 1 << 5; in the table, after its
// format, five 16-bit fields in the byte order its format names, the fifth
// the default character. bdftopcf writes 0 there when the BDF file names
// none, so such a PCF file with a glyph at U+0000 takes that one, as the X
// server draws it.
bool pcf_default_char(FT_Face face, long &value) {
    const auto le32 = [](const unsigned char *b) {
        return static_cast<unsigned long>(b[0]) | static_cast<unsigned long>(b[1]) << 8 |
               static_cast<unsigned long>(b[2]) << 16 | static_cast<unsigned long>(b[3]) << 24;
    };
    unsigned char head[8];
    if (!stream_bytes(face, 0, head, 8) || std::memcmp(head, "\1fcp", 4) != 0) return false;
    const unsigned long tables = le32(head + 4);
    if (tables > 1024) return false;
    for (unsigned long t = 0; t < tables; ++t) {
        unsigned char entry[16];
        if (!stream_bytes(face, 8 + 16 * t, entry, 16)) return false;
        if (le32(entry) != 1u << 5) continue;
        unsigned char table[14];
        if (!stream_bytes(face, le32(entry + 12), table, 14)) return false;
        const bool msb_first = (le32(table) & 1u << 2) != 0;
        value = msb_first ? table[12] << 8 | table[13] : table[13] << 8 | table[12];
        return true;
    }
    return false;
}

// The metrics: from FONT_ASCENT and FONT_DESCENT where the file has them,
// else from the glyphs' bounding box; "" or the reason they are refused. The
// default glyph is DEFAULT_CHAR's where the file has that property, or the
// default character of a PCF file's encoding table.
std::string set_metrics(FT_Face face, velto_font &font) {
    long ascent = 0, descent = 0;
    const bool has_ascent = bdf_integer(face, "FONT_ASCENT", ascent);
    const bool has_descent = bdf_integer(face, "FONT_DESCENT", descent);
    long top = 0, bottom = 0;
    for (const Glyph &g : font.glyphs)
        if (g.bh > 0) top = std::max(top, long{g.by} + g.bh), bottom = std::max(bottom, -long{g.by});
    // A PCF file keeps them in its accelerator table (bdftopcf moves the
    // properties there), which FreeType gives as the strike's metrics.
    const char *format = FT_Get_Font_Format(face);
    const bool pcf = format != nullptr && std::strcmp(format, "PCF") == 0;
    if (!has_ascent) ascent = pcf ? face->size->metrics.ascender / 64 : top;
    if (!has_descent) descent = pcf ? -face->size->metrics.descender / 64 : bottom;
    if (!in_range(ascent, -kMaxOffset, kMaxOffset) || !in_range(descent, -kMaxOffset, kMaxOffset))
        return "its ascent or descent is out of range";
    if (ascent + descent < 1) return "its line height is below 1";
    font.ascent = static_cast<int>(ascent);
    font.descent = static_cast<int>(descent);
    long def = 0;
    if ((bdf_integer(face, "DEFAULT_CHAR", def) || (pcf && pcf_default_char(face, def))) && in_range(def, 0, 0x10FFFF))
        if (const Glyph *g = find(&font, static_cast<uint32_t>(def)))
            font.default_glyph = static_cast<int32_t>(g - font.glyphs.data());
    make_box(font);
    return "";
}

// The font in bytes: a bitmap font, or an outline font rendered at
// pixel_height when that is above 0. "" or the reason it is refused.
std::string build(const std::string &bytes, int pixel_height, velto_font &font) {
    FT_Library raw_lib = nullptr;
    if (FT_Init_FreeType(&raw_lib) != 0) return "FreeType cannot start";
    const Library lib(raw_lib);
    FT_Face raw_face = nullptr;
    if (FT_New_Memory_Face(lib.get(), reinterpret_cast<const FT_Byte *>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &raw_face) != 0)
        return "not a font FreeType reads, or corrupt";
    const Face face(raw_face);
    const char *format = FT_Get_Font_Format(face.get());
    std::string kind = format != nullptr ? format : "unknown";
    const bool outline = pixel_height > 0;
    int size = pixel_height;
    if (outline) {
        if (!FT_IS_SCALABLE(face.get())) return "not an outline font";
        if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixel_height)) != 0) return "cannot be sized";
        const std::string why = copy_glyphs(face.get(), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, font);
        if (!why.empty()) return why;
        FT_Int major = 0, minor = 0, patch = 0;
        FT_Library_Version(lib.get(), &major, &minor, &patch);
        char version[64];
        std::snprintf(version, sizeof version, " outline, FreeType %d.%d.%d", major, minor, patch);
        kind += version;
    } else {
        if (FT_IS_SCALABLE(face.get()) || face->num_fixed_sizes < 1)
            return "an outline font, which has no bitmap strike (velto_font_load_outline renders one)";
        if (FT_Select_Size(face.get(), 0) != 0) return "its strike cannot be chosen";
        size = face->available_sizes[0].height;
        const std::string why = copy_glyphs(face.get(), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO, font);
        if (!why.empty()) return why;
        if (kind == "TrueType" || kind == "CFF") kind = "OpenType bitmap";
    }
    if (font.glyphs.empty()) return "it has no glyphs";
    const std::string why = set_metrics(face.get(), font);
    if (!why.empty()) return why;
    font.info = std::string(face->family_name != nullptr ? face->family_name : "unnamed") + " " +
                std::to_string(size) + "px " + kind;
    return "";
}

#endif  // VELTO_HAVE_FREETYPE

// A font from bytes, or NULL with the reason "cannot load font <what>: ...".
velto_font *load(const std::string &bytes, int pixel_height, const std::string &what) noexcept {
#ifdef VELTO_HAVE_FREETYPE
    try {
        auto font = std::make_unique<velto_font>();
        const std::string why = build(bytes, pixel_height, *font);
        if (why.empty()) return font.release();
        core_set_error("cannot load font %s: %s", what.c_str(), why.c_str());
    } catch (const std::bad_alloc &) {
        core_set_error("cannot load font %s: out of memory", what.c_str());
    } catch (...) {
        core_set_error("cannot load font %s: unexpected failure", what.c_str());
    }
#else
    (void)bytes, (void)pixel_height;
    core_set_error("cannot load font %s: the kit was built without fonts (VELTO_FONTS=OFF)", what.c_str());
#endif
    return nullptr;
}

velto_font *load_file(const char *path, int pixel_height) noexcept {
    if (path == nullptr) {
        core_set_error("cannot load font: the path is NULL");
        return nullptr;
    }
    try {
        std::string bytes;
        if (read_capped_file(path, kMaxFileBytes, "load font", "64 MiB", bytes) != FileRead::Done) return nullptr;
        return load(bytes, pixel_height, quoted(path));
    } catch (...) {
        core_set_error("cannot load font %s: out of memory", quoted(path).c_str());
        return nullptr;
    }
}

}  // namespace
}  // namespace velto::text

extern "C" {

VELTO_API velto_font *velto_font_load(const char *path) { return velto::text::load_file(path, 0); }

VELTO_API velto_font *velto_font_load_memory(const void *data, size_t size) {
    if (data == nullptr || size == 0) {
        core_set_error("cannot load font from memory: no bytes");
        return nullptr;
    }
    if (size > velto::text::kMaxFileBytes) {
        core_set_error("cannot load font from memory: larger than 64 MiB");
        return nullptr;
    }
    try {
        return velto::text::load(std::string(static_cast<const char *>(data), size), 0, "from memory");
    } catch (...) {
        core_set_error("cannot load font from memory: out of memory");
        return nullptr;
    }
}

VELTO_API velto_font *velto_font_load_outline(const char *path, int pixel_height) {
    if (pixel_height < 1 || pixel_height > velto::text::kMaxGlyphSide) {
        core_set_error("cannot load font: pixel height %d is not in 1..256", pixel_height);
        return nullptr;
    }
    return velto::text::load_file(path, pixel_height);
}

}  // extern "C"
