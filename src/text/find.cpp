// velto_font_find: the font fontconfig matches to a pattern, loaded as its
// file is (a bitmap font as it is stored, an outline font rendered at the
// pattern's pixel size). Each call reads fontconfig's configuration afresh
// into a configuration of its own, so FONTCONFIG_FILE is honoured every
// time and nothing of fontconfig outlives the call.
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "core/error.h"
#include "text/font.h"

#ifdef VELTO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace velto::text {
namespace {

#ifdef VELTO_HAVE_FONTCONFIG

// The pixel size an outline font is rendered at when the pattern names
// neither a pixel size nor a size in points.
constexpr double kDefaultPixelSize = 16;

struct ConfigCloser {
    void operator()(FcConfig *config) const { FcConfigDestroy(config); }
};
struct PatternCloser {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Config = std::unique_ptr<FcConfig, ConfigCloser>;
using Pattern = std::unique_ptr<FcPattern, PatternCloser>;

// The font of the pattern, or NULL with the reason; what is the pattern as
// the reason shows it.
velto_font *find_pattern(const char *text, const std::string &what) {
    const Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8 *>(text)));
    if (!pattern) {
        core_set_error("cannot find font %s: fontconfig cannot parse the pattern", what.c_str());
        return nullptr;
    }
    double size = 0;
    if (FcPatternGetDouble(pattern.get(), FC_PIXEL_SIZE, 0, &size) != FcResultMatch &&
        FcPatternGetDouble(pattern.get(), FC_SIZE, 0, &size) != FcResultMatch &&
        !FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, kDefaultPixelSize))
        throw std::bad_alloc();
    const Config config(FcInitLoadConfigAndFonts());
    if (!config) {
        core_set_error("cannot find font %s: fontconfig's configuration cannot be loaded", what.c_str());
        return nullptr;
    }
    if (!FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern)) throw std::bad_alloc();
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8 *file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        core_set_error("cannot find font %s: fontconfig matches no font file", what.c_str());
        return nullptr;
    }
    const char *path = reinterpret_cast<const char *>(file);
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch && index != 0) {
        core_set_error("cannot find font %s: its match is face %d of %s, and only a file's first face is read",
                       what.c_str(), index, quoted(path).c_str());
        return nullptr;
    }
    FcBool scalable = FcFalse;
    velto_font *font = nullptr;
    if (FcPatternGetBool(match.get(), FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
        double pixels = 0;
        FcPatternGetDouble(match.get(), FC_PIXEL_SIZE, 0, &pixels);
        // Rounded to the nearest whole pixel, a half up; anything outside
        // 0.5..256.5 (NaN included) becomes 0, which the loader refuses.
        const bool in_range = pixels >= 0.5 && pixels < kMaxGlyphSide + 0.5;
        const int height = in_range ? static_cast<int>(std::floor(pixels + 0.5)) : 0;
        font = velto_font_load_outline(path, height);
    } else {
        font = velto_font_load(path);
    }
    if (font == nullptr) {
        const std::string why = velto_last_error();
        core_set_error("cannot find font %s: %s", what.c_str(), why.c_str());
    }
    return font;
}

#endif  // VELTO_HAVE_FONTCONFIG

}  // namespace
}  // namespace velto::text

extern "C" VELTO_API velto_font *velto_font_find(const char *pattern) {
    if (pattern == nullptr) {
        core_set_error("cannot find font: the pattern is NULL");
        return nullptr;
    }
    try {
        const std::string what = velto::quoted(pattern);
#ifdef VELTO_HAVE_FONTCONFIG
        return velto::text::find_pattern(pattern, what);
#else
        core_set_error("cannot find font %s: the kit was built without fontconfig (VELTO_FONTCONFIG=OFF)",
                       what.c_str());
#endif
    } catch (...) {
        core_set_error("cannot find font: out of memory");
    }
    return nullptr;
}
