// The two pictures of the PNG workloads, shared by every program: the
// photograph of workloads.h and a flat user interface (every widget kind in
// both themes, drawn by this library), each 1920 x 1080, written once as a
// PNG file by libpng's simplified writer with its defaults (a neutral
// encoder: none of the timed encoders made the files the decoders read).
// The decoders read the files' bytes from memory; the encoders start from
// the pictures' pixels.
//
// Without libpng (BENCH_HAVE_PNG 0) there are no pictures and png_runs() is
// empty.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "velto_runs.h"

#if BENCH_HAVE_PNG
#include <png.h>
#endif

namespace bench {

#if BENCH_HAVE_PNG

struct Picture {
    const char *name;           // "photo" or "ui"
    std::vector<uint8_t> rgba;  // kWidth x kHeight r, g, b, a bytes
    std::vector<uint8_t> file;  // the PNG file's bytes
    std::string path;           // where the file was written
};

// Every widget kind once per theme, as the widgets workload paints them,
// on a canvas cleared to a desktop grey.
inline std::vector<uint8_t> make_ui_picture() {
    prepare_resources();
    velto_canvas *c = make_canvas(kWidth, kHeight);
    velto_canvas_clear(c, velto_color{0x3A, 0x3F, 0x47, 255});
    WidgetScreen s;
    velto_theme_default(&s.dark);
    velto_theme_light(&s.light);
    add_widgets(s, c, &s.dark, 0);
    add_widgets(s, c, &s.light, kWidth / 2);
    for (velto_widget *w : s.widgets) {
        if (w == nullptr) {
            std::fprintf(stderr, "a widget constructor failed\n");
            std::exit(1);
        }
        velto_widget_draw(w);
        velto_widget_destroy(w);
    }
    const uint8_t *px = reinterpret_cast<const uint8_t *>(velto_canvas_pixels(c));
    std::vector<uint8_t> out(px, px + std::size_t{4} * kWidth * kHeight);
    velto_canvas_destroy(c);
    return out;
}

inline std::vector<uint8_t> read_whole_file(const std::string &path) {
    std::vector<uint8_t> out;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) {
        uint8_t buf[65536];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.insert(out.end(), buf, buf + n);
        std::fclose(f);
    }
    if (out.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return out;
}

// Writes the pixels with png_image_write_to_file (no flags: libpng's
// default compression level and filter choice) and reads the file back.
inline Picture make_picture(const char *name, std::vector<uint8_t> rgba) {
    Picture p{name, std::move(rgba), {}, work_dir() + "/picture_" + name + ".png"};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, p.path.c_str(), 0, p.rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", p.path.c_str(), image.message);
        std::exit(1);
    }
    p.file = read_whole_file(p.path);
    return p;
}
inline const Picture &photo_picture() {
    static const Picture p = make_picture("photo", photo());
    return p;
}
inline const Picture &ui_picture() {
    static const Picture p = make_picture("ui", make_ui_picture());
    return p;
}

// The size of the file the last encoding made, for the benchmarks' size
// counter.
inline std::size_t encoded_bytes = 0;

// ---- this library's PNG workloads --------------------------------------------

inline void load_png(const Picture &p) {
    velto_canvas *c = velto_canvas_load_memory(p.file.data(), p.file.size());
    if (c == nullptr) {
        std::fprintf(stderr, "velto_canvas_load_memory: %s\n", velto_last_error());
        std::exit(1);
    }
    velto_canvas_destroy(c);
}
inline void encode_png(velto_canvas *c) {
    unsigned char *data = nullptr;
    std::size_t size = 0;
    if (velto_canvas_encode_png(c, &data, &size) != 0) {
        std::fprintf(stderr, "velto_canvas_encode_png: %s\n", velto_last_error());
        std::exit(1);
    }
    encoded_bytes = size;
    velto_free(data);
}
inline velto_canvas *photo_canvas() {
    static velto_canvas *c = canvas_from(photo_picture().rgba, kWidth, kHeight);
    return c;
}
inline velto_canvas *ui_canvas() {
    static velto_canvas *c = canvas_from(ui_picture().rgba, kWidth, kHeight);
    return c;
}
inline void run_png_load_photo() { load_png(photo_picture()); }
inline void run_png_load_ui() { load_png(ui_picture()); }
inline void run_png_encode_photo() { encode_png(photo_canvas()); }
inline void run_png_encode_ui() { encode_png(ui_canvas()); }

inline const std::vector<VeltoRun> &png_runs() {
    static const std::vector<VeltoRun> v = {
        {"png_load_photo", run_png_load_photo},
        {"png_load_ui", run_png_load_ui},
        {"png_encode_photo", run_png_encode_photo},
        {"png_encode_ui", run_png_encode_ui},
    };
    return v;
}

#else

inline std::size_t encoded_bytes = 0;
inline const std::vector<VeltoRun> &png_runs() {
    static const std::vector<VeltoRun> v;
    return v;
}

#endif

// Every named run: the drawing workloads, then the PNG ones.
inline std::vector<VeltoRun> all_runs() {
    std::vector<VeltoRun> v = velto_runs();
    v.insert(v.end(), png_runs().begin(), png_runs().end());
    return v;
}

}  // namespace bench
