// The icon catalogue and the two drawing entry points: argument checks,
// unknown names, colours and the cut-out sampling of velto_draw_icon.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

using vt::kInk;

// Holds the icon calls of the C interface to a fixed catalogue and to exact pixels. kNames is the
// reference for the order of the list, for the lookup by name and for a loop that draws each icon
// through both entry points, so a new icon has to be entered here at its place and the counts of
// 68 raised with it. The drawing tests start from fresh canvases and compare them with a blank
// map, with a second canvas painted another way, or at single probe pixels; keyhole does the last
// for the sampled cut-out.
const char *const kNames[68] = {
    "folder",   "file",    "settings", "home",         // 1-4
    "trash",    "search",  "play",     "pause",        // 5-8
    "music",    "volume",  "wifi",     "battery",      // 9-12
    "app",      "heart",   "star",     "arrow-right",  // 13-16
    "power",    "lock",    "user",     "mail",         // 17-20
    "calendar", "clock",   "bell",     "check",        // 21-24
    "close",    "plus",    "minus",    "camera",       // 25-28
    "phone",    "cloud",   "sun",      "moon",         // 29-32
    "download", "upload",  "refresh",  "save",         // 33-36
    "edit",     "share",   "message",  "menu",         // 37-40
    "list",     "more",    "logout",   "key",          // 41-44
    "wallet",   "cart",    "gift",     "info",         // 45-48
    "help",     "warning", "shield",   "eye",          // 49-52
    "mic",      "image",   "code",     "terminal",     // 53-56
    "link",     "world",   "pin",      "send",         // 57-60
    "back",     "up",      "down",     "bluetooth",    // 61-64
    "airplane", "signal",  "print",    "alarm",        // 65-68
};

constexpr velto_color kWhite = {255, 255, 255, 255};
// Body, detail and cut-out differ from each other and from white, so the colour of one pixel tells
// which role painted it.
constexpr velto_color kBody = {200, 30, 30, 255};
constexpr velto_color kDetail = {30, 200, 30, 255};
constexpr velto_color kCutout = {30, 30, 200, 255};

TEST(IconList, GivesTheSixtyEightNamesInCatalogueOrder) {
    // Starts at a value no list can have, so a call that leaves count alone fails the check below.
    int count = -1;
    const char **names = velto_icon_list(&count);
    ASSERT_EQ(count, 68);
    ASSERT_NE(names, nullptr);
    for (int i = 0; i < 68; ++i) EXPECT_STREQ(names[i], kNames[i]) << "entry " << i + 1;
    EXPECT_EQ(velto_icon_list(nullptr), names);  // the same table, nothing written
}

TEST(IconExists, MatchesWholeNamesExactly) {
    for (const char *name : kNames) EXPECT_EQ(velto_icon_exists(name), 1) << name;
    // Near misses of real names: another case, a space or character added, a bare prefix, the
    // empty string, a control byte in the middle.
    const char *const not_names[] = {"Folder",       "folder ", " folder", "",        "arrow",
                                     "arrow-right-", "alarms",  "UP",      "fold\ner"};
    for (const char *name : not_names) EXPECT_EQ(velto_icon_exists(name), 0) << '"' << name << '"';
    EXPECT_EQ(velto_icon_exists(nullptr), 0);
}

TEST(DrawIcon, RejectedArgumentsDrawNothing) {
    vt::Canvas c = vt::make_canvas(40, 40);
    // Taken once before the refused calls and compared once after them, so a mark left by any of
    // them shows. An unknown name is among them because it draws an outline at a valid size, but
    // must not at a size below 1.
    const std::string blank = vt::map(c.get());
    for (int size : {0, -1, -1000}) {
        EXPECT_EQ(velto_draw_icon(c.get(), "folder", 10, 10, size, kInk), -1) << size;
        EXPECT_EQ(velto_draw_icon_ex(c.get(), "folder", 10, 10, size, kInk, kInk, kInk), -1) << size;
        EXPECT_EQ(velto_draw_icon(c.get(), "no-such-icon", 10, 10, size, kInk), -1) << size;
    }
    EXPECT_EQ(velto_draw_icon(c.get(), nullptr, 10, 10, 16, kInk), -1);
    EXPECT_EQ(velto_draw_icon_ex(c.get(), nullptr, 10, 10, 16, kInk, kInk, kInk), -1);
    EXPECT_EQ(velto_draw_icon(nullptr, "folder", 10, 10, 16, kInk), -1);
    EXPECT_EQ(velto_draw_icon_ex(nullptr, "folder", 10, 10, 16, kInk, kInk, kInk), -1);
    EXPECT_EQ(vt::map(c.get()), blank);
    // 1 is the smallest size accepted. These calls come after the comparison with blank because
    // they are allowed to paint.
    EXPECT_EQ(velto_draw_icon(c.get(), "folder", 10, 10, 1, kInk), 0);
    EXPECT_EQ(velto_draw_icon_ex(c.get(), "folder", 10, 10, 1, kInk, kInk, kInk), 0);
}

TEST(DrawIcon, UnknownNameDrawsTheBoxOutlineInTheBodyColour) {
    for (bool ex : {false, true}) {
        vt::Canvas got = vt::make_canvas(30, 30), want = vt::make_canvas(30, 30);
        // The capital F makes the name unknown. The call fails with -1 and still paints, so the
        // result code alone does not say that the canvas is unchanged. Detail and cut-out differ
        // from the body here, so an outline in either would not match.
        const int rc = ex ? velto_draw_icon_ex(got.get(), "Folder", 10, 10, 16, kInk, kDetail, kCutout)
                          : velto_draw_icon(got.get(), "Folder", 10, 10, 16, kInk);
        EXPECT_EQ(rc, -1);
        velto_canvas_rect(want.get(), 10, 10, 16, 16, kInk);
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << (ex ? "velto_draw_icon_ex" : "velto_draw_icon");
    }
}

TEST(DrawIcon, RefusalsSayWhichCallAndWhy) {
    vt::Canvas c = vt::make_canvas(8, 8);
    struct Case {
        bool ex;
        velto_canvas *canvas;
        const char *name;
        int size;
        const char *reason;  // after the call's name and ": "
    };
    const Case cases[] = {
        {false, nullptr, "folder", 8, "canvas is NULL"},
        {true, nullptr, "folder", 8, "canvas is NULL"},
        {false, c.get(), nullptr, 8, "name is NULL"},
        {true, c.get(), nullptr, 8, "name is NULL"},
        {false, c.get(), "folder", 0, "size 0 is less than 1"},
        {true, c.get(), "no-such-icon", -1000, "size -1000 is less than 1"},  // the size is checked first
        {false, c.get(), "Folder", 8, "no built-in icon is named 'Folder'"},
        {true, c.get(), "", 8, "no built-in icon is named ''"},
        {true, c.get(), "star\t", 8, "no built-in icon is named 'star\\t'"},  // control bytes escaped
    };
    for (const Case &k : cases) {
        const int rc = k.ex ? velto_draw_icon_ex(k.canvas, k.name, 0, 0, k.size, kInk, kDetail, kCutout)
                            : velto_draw_icon(k.canvas, k.name, 0, 0, k.size, kInk);
        const std::string want = std::string(k.ex ? "velto_draw_icon_ex: " : "velto_draw_icon: ") + k.reason;
        // The message is read right after the call under test, before another library call could
        // replace it.
        EXPECT_EQ(rc, -1) << want;
        EXPECT_EQ(velto_last_error(), want);
    }
}

// The keyhole of "lock" at (x, y, 24) is a cut-out disc at (x + 12, y + 15).
velto_color keyhole(int x, int y, velto_color top_left, velto_color ground = kWhite) {
    vt::Canvas c = vt::make_canvas(40, 40);
    velto_canvas_clear(c.get(), ground);
    // The corner is set after the clear, which would overwrite it, and before the drawing, which
    // samples it. For a position off the canvas there is no such pixel to set.
    velto_canvas_pixel(c.get(), x, y, top_left);
    EXPECT_EQ(velto_draw_icon(c.get(), "lock", x, y, 24, kInk), 0);
    // Shows that the icon was drawn at all and that the keyhole is a hole in it; without this, a
    // white result on white ground would prove nothing.
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), x + 12, y + 12), kInk);  // the body above the keyhole
    return velto_canvas_pixel_get(c.get(), x + 12, y + 15);
}

TEST(DrawIcon, CutOutsTakeTheColourUnderTheTopLeftCorner) {
    constexpr velto_color kBlack = {0, 0, 0, 255};
    EXPECT_EQ(keyhole(10, 10, kWhite), kWhite);
    // Exactly the top-left pixel is sampled, not the background around it.
    EXPECT_EQ(keyhole(10, 10, velto_color{90, 80, 70, 255}), (velto_color{90, 80, 70, 255}));
    // A partly transparent corner is used as it is; only alpha 0 becomes opaque black.
    EXPECT_EQ(keyhole(10, 10, velto_color{90, 80, 70, 128}), (velto_color{90, 80, 70, 128}));
    EXPECT_EQ(keyhole(10, 10, velto_color{90, 80, 70, 0}), kBlack);
    // Here the ground has alpha 0 as well, so black cannot come from what surrounds the corner.
    EXPECT_EQ(keyhole(10, 10, velto_color{90, 80, 70, 0}, velto_color{1, 2, 3, 0}), kBlack);
    // Off the canvas the sample is all zero, hence black, whatever the canvas shows.
    EXPECT_EQ(keyhole(-5, 10, kWhite), kBlack);
    // The probes still land on the canvas: from (10, -1) the body is read at (22, 11) and the
    // keyhole at (22, 14).
    EXPECT_EQ(keyhole(10, -1, kWhite), kBlack);
}

TEST(DrawIcon, IsDrawIconExWithTheBodyAsDetailAndTheSampledCutout) {
    const velto_color under = {12, 34, 56, 255};
    for (const char *name : kNames) {
        vt::Canvas a = vt::make_canvas(40, 40), b = vt::make_canvas(40, 40);
        for (velto_canvas *c : {a.get(), b.get()}) {
            velto_canvas_clear(c, kWhite);
            // The fill covers columns 0 to 19 and the icon box columns 7 to 30, so the box
            // straddles both colours. Cut-outs over the white part must still take the colour at
            // (7, 9), which sampling pixel by pixel would get wrong. Both canvases need the same
            // ground, since pixels the icon leaves out are compared too.
            velto_canvas_fill_rect(c, 0, 0, 20, 40, under);  // the box's corner lies on this half
        }
        EXPECT_EQ(velto_draw_icon(a.get(), name, 7, 9, 24, kBody), 0) << name;
        EXPECT_EQ(velto_draw_icon_ex(b.get(), name, 7, 9, 24, kBody, kBody, under), 0) << name;
        EXPECT_TRUE(vt::same_pixels(a.get(), b.get())) << name;
    }
}

TEST(DrawIconEx, PaintsBodyDetailAndCutoutWhereTheRecipesPutThem) {
    struct Probe {
        const char *name;
        int x, y;  // a pixel of the icon drawn at (0, 0) with size 24
        velto_color expect;
    };
    const Probe probes[] = {
        {"folder", 12, 15, kBody},   {"folder", 8, 4, kDetail},     // body, tab
        {"lock", 12, 16, kCutout},   {"lock", 6, 20, kBody},        // keyhole, body
        {"camera", 12, 12, kDetail}, {"camera", 3, 12, kBody},      // lens, body
        {"battery", 5, 10, kBody},   {"battery", 12, 10, kCutout},  // level, empty part
        {"mail", 12, 12, kDetail},   {"mail", 12, 15, kCutout},     // flap meeting point, inside
    };
    for (const Probe &p : probes) {
        // A fresh canvas for each probe keeps an earlier icon from supplying the expected colour.
        vt::Canvas c = vt::make_canvas(24, 24);
        ASSERT_EQ(velto_draw_icon_ex(c.get(), p.name, 0, 0, 24, kBody, kDetail, kCutout), 0);
        EXPECT_EQ(velto_canvas_pixel_get(c.get(), p.x, p.y), p.expect) << p.name << " at " << p.x << "," << p.y;
    }
}

// The star icon of size 24 at (38, 38) is the star helper at (50, 50) with radius 10.
TEST(DrawIconEx, StarIconPaintsTheFiveNotches) {
    vt::Canvas c = vt::make_canvas(100, 100);
    ASSERT_EQ(velto_draw_icon_ex(c.get(), "star", 38, 38, 24, kInk, kDetail, kCutout), 0);
    // The same count that the fill_star test expects for centre (50, 50) and radius 10: the box
    // corner 38 plus half the size, 12, gives 50.
    EXPECT_EQ(vt::touched(c.get()).size(), 138u);
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 50, 40), kInk);  // the top point
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 55, 58), kInk);  // the lower right point
    // Only the notches between the points are filled, so the centre keeps the paper colour.
    EXPECT_EQ(velto_canvas_pixel_get(c.get(), 50, 50), vt::kPaper);
}

}  // namespace
