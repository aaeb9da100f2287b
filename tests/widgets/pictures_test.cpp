// The widgets as pictures: an ASCII map of every kind at a small size, in a
// theme whose nine colours differ, and golden sheets of every kind in both
// built-in themes and in the states that change their look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/test_support.h"

namespace {

// Nine colours that differ from each other, from a new canvas's black and
// from the title bar's dots, so that a step in the wrong colour shows.
constexpr velto_theme kTheme = {
    {10, 20, 30, 255},    // background
    {20, 30, 40, 255},    // surface
    {30, 40, 50, 255},    // text
    {40, 50, 60, 255},    // accent
    {50, 60, 70, 255},    // border
    {60, 70, 80, 255},    // button
    {70, 80, 90, 255},    // button_hover
    {80, 90, 100, 255},   // button_text
    {90, 100, 110, 255},  // error
};

// One character per theme colour, and r, y, g for the title bar's dots.
const std::vector<vt::Ink> kLegend = {
    {kTheme.background, ':'}, {kTheme.surface, '-'},       {kTheme.text, '#'},          {kTheme.accent, '@'},
    {kTheme.border, '+'},     {kTheme.button, '='},        {kTheme.button_hover, '~'},  {kTheme.button_text, '%'},
    {kTheme.error, '!'},      {{243, 139, 168, 255}, 'r'}, {{249, 226, 175, 255}, 'y'}, {{166, 227, 161, 255}, 'g'},
};

using Make = std::function<velto_widget *(velto_canvas *, const velto_theme *)>;

// Hands the widget back, so a one-expression lambda in the tables below can build it, fill it and
// return it. The vector belongs to this call and is gone once it returns, so drawing later relies
// on the widget holding its own copy of the numbers.
velto_widget *with_data(velto_widget *w, std::vector<double> values) {
    // The setter takes a pointer and an int count, hence the cast from size_t. The call has to
    // come before the widget is drawn, since the bars are painted from the data held at that
    // moment.
    velto_widget_set_data(w, values.data(), static_cast<int>(values.size()));
    return w;
}

// One row of the table below, filled by position: the sentence, the canvas size, the maker, the
// map. The fields must keep this order, or the braces in kPictures no longer match them.
struct Picture {
    const char *shows;
    // The size is chosen to leave untouched pixels around the widget, so that paint straying past
    // its edge changes the map. The window of 20 x 14 at (1, 1), for instance, gets a canvas of 22
    // x 16, which leaves one free pixel on each side.
    int w, h;  // the canvas; every widget stands at (1, 1)
    // Called once by the test with a fresh canvas and kTheme. It returns a raw pointer that the
    // caller has to destroy.
    Make make;
    // The rows run together into one string without line breaks, because adjacent literals are
    // joined. Pixel (x, y) is therefore character y * w + x: the label's first '#', at (1, 1) on a
    // canvas 13 wide, is character 14. A row that is one character short shifts all that follow,
    // so each literal must be exactly w long and there must be h of them.
    const char *map;
};

// ':' background, '-' surface, '#' text, '@' accent, '+' border, '=' button,
// '~' button_hover, '%' button_text, '.' untouched.
// clang-format off
const Picture kPictures[] = {
    {"window: a body whose accent title bar, 12 rows high, carries the title in background", 22, 16,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_window(c, t, "A", 1, 1, 20, 14); },
     "......................"
     ".@@@@@@@@@@@@@@@@@@@@."
     ".@@@@@@@@@@@@@@@@@@@@."
     ".@@@@@@@@@@@@@@@@@@@@."
     ".@@@@@:::@@@@@@@@@@@@."
     ".@@@@:@@@:@@@@@@@@@@@."
     ".@@@@:@@@:@@@@@@@@@@@."
     ".@@@@:@@@:@@@@@@@@@@@."
     ".@@@@:::::@@@@@@@@@@@."
     ".@@@@:@@@:@@@@@@@@@@@."
     ".@@@@:@@@:@@@@@@@@@@@."
     ".@@@@@@@@@@@@@@@@@@@@."
     ".@@@@@@@@@@@@@@@@@@@@."
     ".+------------------+."
     ".++++++++++++++++++++."
     "......................"},
    {"panel: a surface with a border", 10, 7,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_panel(c, t, 1, 1, 8, 5); },
     ".........."
     ".++++++++."
     ".+------+."
     ".+------+."
     ".+------+."
     ".++++++++."
     ".........."},
    {"label: the text alone", 13, 9,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_label(c, t, "Hi", 1, 1); },
     "............."
     ".#...#...#..."
     ".#...#......."
     ".#...#..##..."
     ".#####...#..."
     ".#...#...#..."
     ".#...#...#..."
     ".#...#..###.."
     "............."},
    {"button: a button-coloured box with a border and its label centred", 15, 13,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_button(c, t, "A", 1, 1, 13, 11); },
     "..............."
     ".+++++++++++++."
     ".+===========+."
     ".+====%%%====+."
     ".+===%===%===+."
     ".+===%===%===+."
     ".+===%===%===+."
     ".+===%%%%%===+."
     ".+===%===%===+."
     ".+===%===%===+."
     ".+===========+."
     ".+++++++++++++."
     "..............."},
    {"toggle, on: an accent track with the knob at its right end", 18, 10,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_toggle(c, t, 1, 1, 16, 8, 1); },
     ".................."
     ".++++++++++++++++."
     ".+@@@@@@@@@@@@@@+."
     ".+@@@@@@@@@@@:@@+."
     ".+@@@@@@@@@@:::@+."
     ".+@@@@@@@@@:::::+."
     ".+@@@@@@@@@@:::@+."
     ".+@@@@@@@@@@@:@@+."
     ".++++++++++++++++."
     ".................."},
    {"checkbox, checked: a 9 x 9 box with an accent tick, the label to its right", 20, 11,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_checkbox(c, t, "A", 1, 1, 1); },
     "...................."
     ".+++++++++.........."
     ".+.......@.....###.."
     ".+......@+....#...#."
     ".+......@+....#...#."
     ".+.....@.+....#...#."
     ".+@....@.+....#####."
     ".+.@..@..+....#...#."
     ".+..@.@..+....#...#."
     ".++++@++++.........."
     "...................."},
    {"slider at 0.5: the left half of the track in accent, the knob at its middle", 14, 11,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_slider(c, t, 1, 1, 12, 0.5); },
     ".............."
     ".......@......"
     ".....@@@@@...."
     "....@@@@@@@..."
     ".@@@@@@@@@@++."
     ".@@@@@@@@@@@+."
     ".@@@@@@@@@@++."
     "....@@@@@@@..."
     ".....@@@@@...."
     ".......@......"
     ".............."},
    {"progress at 0.5: the left half of the inside filled", 14, 7,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_progress(c, t, 1, 1, 12, 5, 0.5); },
     ".............."
     ".++++++++++++."
     ".+@@@@@.....+."
     ".+@@@@@.....+."
     ".+@@@@@.....+."
     ".++++++++++++."
     ".............."},
    {"textbox: a surface field with a border and its text at the left", 14, 13,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_textbox(c, t, "A", 1, 1, 12, 11); },
     ".............."
     ".++++++++++++."
     ".+----------+."
     ".+---###----+."
     ".+--#---#---+."
     ".+--#---#---+."
     ".+--#---#---+."
     ".+--#####---+."
     ".+--#---#---+."
     ".+--#---#---+."
     ".+----------+."
     ".++++++++++++."
     ".............."},
    {"icon of size 10: the heart at 8 pixels, inset by one, in accent", 12, 12,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_icon(c, t, "heart", 1, 1, 10); },
     "............"
     "............"
     "............"
     "....@...@..."
     "...@@@.@@@.."
     "..@@@@@@@@@."
     "...@@@@@@@.."
     "....@@@@@..."
     "......@....."
     "......@....."
     "............"
     "............"},
    {"image: the 4 x 3 picture at its own size", 6, 5,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_image(c, t, "pic.bmp", 1, 1); },
     "......"
     ".#@@@."
     ".@@@@."
     ".@@@+."
     "......"},
    {"separator of width 6: a border line of 7 pixels", 9, 3,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_separator(c, t, 1, 1, 6); },
     "........."
     ".+++++++."
     "........."},
    {"card: a bordered surface with an accent strip down its left edge", 10, 7,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_card(c, t, 1, 1, 8, 5); },
     ".........."
     ".@@@+++++."
     ".@@@----+."
     ".@@@----+."
     ".@@@----+."
     ".@@@+++++."
     ".........."},
    {"radio, selected: a ring with an accent dot, the label to its right", 20, 11,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_radio(c, t, "A", 1, 1, 1); },
     "...................."
     "....+++............."
     "...+...+.......###.."
     "..+..@..+.....#...#."
     ".+..@@@..+....#...#."
     ".+.@@@@@.+....#...#."
     ".+..@@@..+....#####."
     "..+..@..+.....#...#."
     "...+...+......#...#."
     "....+++............."
     "...................."},
    {"dropdown, open: an accent border, the choice and a downward triangle", 22, 13,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_dropdown(c, t, "A", 1, 1, 20, 11, 1); },
     "......................"
     ".@@@@@@@@@@@@@@@@@@@@."
     ".@------------------@."
     ".@---###---#######--@."
     ".@--#---#---#####---@."
     ".@--#---#----###----@."
     ".@--#---#----###----@."
     ".@--#####-----#-----@."
     ".@--#---#-----#-----@."
     ".@--#---#-----------@."
     ".@------------------@."
     ".@@@@@@@@@@@@@@@@@@@@."
     "......................"},
    {"spinner at 0.25: a ring with the accent dot at the bottom", 14, 15,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_spinner(c, t, 1, 1, 12, 0.25); },
     ".............."
     ".............."
     ".............."
     "......+++....."
     ".....+...+...."
     "....+.....+..."
     "...+.......+.."
     "...+.......+.."
     "...+.......+.."
     "....+..@..+..."
     ".....+@@@+...."
     ".....@@@@@...."
     "......@@@....."
     ".......@......"
     ".............."},
    {"rating at 0.4: two accent stars of five", 47, 9,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_rating(c, t, 1, 1, 0.4); },
     "..............................................."
     "...@.........@.........+.........+.........+..."
     "...@.........@.........+.........+.........+..."
     "..@@@.......@@@.......+++.......+++.......+++.."
     ".@@@@@.....@@@@@.....+++++.....+++++.....+++++."
     ".@@@@@.....@@@@@.....+++++.....+++++.....+++++."
     "..@@@.......@@@.......+++.......+++.......+++.."
     "..@@@.......@@@.......+++.......+++.......+++.."
     "..............................................."},
    {"stepper: a minus box, the amount 5, a plus box", 38, 14,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_stepper(c, t, 1, 1, 36, 12, 5); },
     "......................................"
     ".++++++++++++............++++++++++++."
     ".+..........+............+..........+."
     ".+..........+...#####....+..........+."
     ".+..........+...#........+....##....+."
     ".+..........+...####.....+....##....+."
     ".+..#######.+.......#....+..#######.+."
     ".+..#######.+.......#....+..#######.+."
     ".+..........+...#...#....+....##....+."
     ".+..........+....###.....+....##....+."
     ".+..........+............+....##....+."
     ".+..........+............+..........+."
     ".++++++++++++............++++++++++++."
     "......................................"},
    {"tabs, the second selected: filled, an accent bar on top and an accent title", 22, 13,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_tabs(c, t, "A|B", 1, 1, 20, 11, 1); },
     "......................"
     ".++++++++++++++++++++."
     ".+........++@@@@@@@@+."
     ".+..###...++-@@@@---+."
     ".+.#...#..++-@---@--+."
     ".+.#...#..++-@---@--+."
     ".+.#...#..++-@@@@---+."
     ".+.#####..++-@---@--+."
     ".+.#...#..++-@---@--+."
     ".+.#...#..++-@@@@---+."
     ".+........++--------+."
     ".++++++++++++++++++++."
     "......................"},
    {"avatar: an accent disc with a border and the initial in background", 15, 15,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_avatar(c, t, "A", 1, 1, 12); },
     "..............."
     "......+++......"
     "....++@@@++...."
     "...+@@@@@@@+..."
     "..+@@@:::@@@+.."
     "..+@@:@@@:@@+.."
     ".+@@@:@@@:@@@+."
     ".+@@@:@@@:@@@+."
     ".+@@@:::::@@@+."
     "..+@@:@@@:@@+.."
     "..+@@:@@@:@@+.."
     "...+@@@@@@@+..."
     "....++@@@++...."
     "......+++......"
     "..............."},
    {"badge: an accent pill holding 7 in background", 16, 13,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_badge(c, t, 1, 1, 7); },
     "................"
     "......@..@......"
     "...@@:::::@@@..."
     "..@@@@@@@:@@@@.."
     "..@@@@@@:@@@@@.."
     "..@@@@@:@@@@@@.."
     ".@@@@@:@@@@@@@@."
     "..@@@@:@@@@@@@.."
     "..@@@@:@@@@@@@.."
     "..@@@@@@@@@@@@.."
     "...@@@@@@@@@@..."
     "......@..@......"
     "................"},
    {"titlebar: the title at the left, three fixed-colour dots at the right", 32, 11,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_titlebar(c, t, "A", 1, 1, 30, 9); },
     "................................"
     ".++++++++++++++++++++++++++++++."
     ".+---###---r-------y-------g--+."
     ".+--#---#rrrrr---yyyyy---ggggg+."
     ".+--#---#rrrrr---yyyyy---ggggg+."
     ".+--#---rrrrrrr-yyyyyyy-ggggggg."
     ".+--#####rrrrr---yyyyy---ggggg+."
     ".+--#---#rrrrr---yyyyy---ggggg+."
     ".+--#---#--r-------y-------g--+."
     ".++++++++++++++++++++++++++++++."
     "................................"},
    {"list item, selected: button_hover fill, accent border, the text and a small triangle", 22, 13,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_list_item(c, t, "A", nullptr, 1, 1, 20, 11, 1); },
     "......................"
     ".@@@@@@@@@@@@@@@@@@@@."
     ".@~~~~~~~~~~~~~~~~~~@."
     ".@~~~~###~~+++++~~~~@."
     ".@~~~#~~~#~~+++~~~~~@."
     ".@~~~#~~~#~~+++~~~~~@."
     ".@~~~#~~~#~~~+~~~~~~@."
     ".@~~~#####~~~+~~~~~~@."
     ".@~~~#~~~#~~~+~~~~~~@."
     ".@~~~#~~~#~~~~~~~~~~@."
     ".@~~~~~~~~~~~~~~~~~~@."
     ".@@@@@@@@@@@@@@@@@@@@."
     "......................"},
    {"menu, the first selected: button_hover behind it and an accent underline", 22, 13,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_menu(c, t, "A|B", 1, 1, 20, 11, 0); },
     "......................"
     ".~~~~~~~~~~..........."
     ".~~~~~~~~~~..........."
     ".~~~###~~~~..####....."
     ".~~#~~~#~~~..#...#...."
     ".~~#~~~#~~~..#...#...."
     ".~~#~~~#~~~..####....."
     ".~~#####~~~..#...#...."
     ".~~#~~~#~~~..#...#...."
     ".~~#~~~#~~~..####....."
     ".@@@@@@@@@@..........."
     ".@@@@@@@@@@..........."
     "......................"},
    {"bars 0.5, 1 and 0.25: three accent bars in a border", 14, 10,
     [](velto_canvas *c, const velto_theme *t) { return with_data(velto_widget_bars(c, t, 1, 1, 12, 8), {0.5, 1, 0.25}); },
     ".............."
     ".++++++++++++."
     ".+...@@@....+."
     ".+...@@@....+."
     ".+@@.@@@....+."
     ".+@@.@@@....+."
     ".+@@.@@@.@@@+."
     ".+..........+."
     ".++++++++++++."
     ".............."},
    {"search: a field with the search icon in border, then the text", 26, 14,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_search(c, t, "A", 1, 1, 24, 12); },
     ".........................."
     ".++++++++++++++++++++++++."
     ".+----------------------+."
     ".+--------------###-----+."
     ".+-------------#---#----+."
     ".+----+++------#---#----+."
     ".+---+-+-+-----#---#----+."
     ".+---+++++-----#####----+."
     ".+---+-+++-----#---#----+."
     ".+----++++-----#---#----+."
     ".+-------++-------------+."
     ".+--------+-------------+."
     ".++++++++++++++++++++++++."
     ".........................."},
    {"tooltip: a box with the text and a pointer below its middle", 15, 14,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_tooltip(c, t, "A", 1, 1); },
     "..............."
     ".+++++++++++++."
     ".+-----------+."
     ".+----###----+."
     ".+---#---#---+."
     ".+---#---#---+."
     ".+---#---#---+."
     ".+---#####---+."
     ".+---#---#---+."
     ".+---#---#---+."
     ".+++++++++++++."
     "....-------...."
     "......---......"
     ".......-......."},
    {"statusbar: a surface strip with a border line along its top", 17, 11,
     [](velto_canvas *c, const velto_theme *t) { return velto_widget_statusbar(c, t, "A", 1, 1, 14, 9); },
     "................."
     ".+++++++++++++++."
     ".-----###------.."
     ".----#---#-----.."
     ".----#---#-----.."
     ".----#---#-----.."
     ".----#####-----.."
     ".----#---#-----.."
     ".----#---#-----.."
     ".--------------.."
     "................."},
};
// clang-format on

TEST(WidgetPictures, EveryKindAtASmallSize) {
    // Declared outside the inner block because it has to last through the loop: the image row
    // names only "pic.bmp", and the file behind that name is written into this folder.
    vt::IconsFolder icons;
    {
        // The image widget's picture: accent with a text pixel at the top
        // left and a border pixel at the bottom right.
        vt::Canvas pic = vt::make_canvas(4, 3);
        // Clearing comes first, as it covers the whole canvas and would wipe out the two single
        // pixels set after it.
        velto_canvas_clear(pic.get(), kTheme.accent);
        // The two odd pixels sit in opposite corners, so a picture that came out mirrored or
        // turned upside down would not match the map.
        velto_canvas_pixel(pic.get(), 0, 0, kTheme.text);
        // The last column and last row of a 4 x 3 picture are 3 and 2, so this also shows that the
        // image is painted to its far corner and not cut short.
        velto_canvas_pixel(pic.get(), 3, 2, kTheme.border);
        // The canvas is freed at the end of this block, so the file is all that is left for the
        // image widget to find. A failed save ends the test here, before the image row could fail
        // for a reason that has nothing to do with widgets.
        ASSERT_EQ(velto_canvas_save_bmp(pic.get(), icons.path("pic.bmp").c_str()), 0);
    }
    // Each row gets a canvas of its own, so nothing painted by one widget can show up in the map
    // of the next, and pixels that a widget leaves alone stay as they were on a new canvas.
    for (const Picture &p : kPictures) {
        // Adds the row's sentence to each failure reported in this pass of the loop. Without it a
        // mismatch would not say which kind it belongs to, as all rows share the same check.
        SCOPED_TRACE(p.shows);
        vt::Canvas c = vt::make_canvas(p.w, p.h);
        velto_widget *w = p.make(c.get(), &kTheme);
        // A constructor that gives null ends the whole test, so the rows after it are not tried; a
        // map that differs is only recorded and the loop goes on.
        ASSERT_NE(w, nullptr);
        velto_widget_draw(w);
        // The widget can go before the comparison because the map is read from the canvas, where
        // the painted pixels remain. Destroying it here also keeps the widget from leaking
        // whatever the check below finds.
        velto_widget_destroy(w);
        // The canvas is turned into characters through kLegend and compared with the expected
        // string. The width goes along because the string itself has no row breaks.
        EXPECT_TRUE(vt::same_map(vt::map(c.get(), kLegend), p.map, p.w));
    }
}

// ---- golden sheets ------------------------------------------------------

// A widget made for the top-left corner (x, y) of its place on the sheet.
using Place = std::function<velto_widget *(velto_canvas *, const velto_theme *, int x, int y)>;

// One widget on a golden sheet together with the space reserved for it. The room only steers the
// layout in widget_sheet and is not passed to the maker, which repeats the widget's own size in
// its call; the two numbers have to be kept in step by hand.
struct Shot {
    // It can be larger than the size in the maker's call: the separator of width 60 reserves 61,
    // since it paints one pixel more than its width, and the window of height 8 reserves 14
    // because its title bar reaches below its box.
    int w, h;  // the room it takes on the sheet, what it paints past its box included
    // Gets the corner of the reserved room, not necessarily of the widget. The sliders and
    // spinners add an inset to it, so that knobs or dots at their ends stay within the room.
    Place make;
};

// Returns its argument so that it can wrap a constructor call inside a lambda. The flag is set
// before widget_sheet draws the widget, which is what brings the hover look onto the sheet.
velto_widget *hovered(velto_widget *w) {
    velto_widget_set_hover(w, 1);
    return w;
}

// The same wrapping for the active state, used by the search field below to show its second look.
velto_widget *activated(velto_widget *w) {
    velto_widget_set_active(w, 1);
    return w;
}

// One row per kind, in kind order: the kind in its states side by side.
std::vector<std::vector<Shot>> sheet_rows() {
    using C = velto_canvas *;
    using T = const velto_theme *;
    // The order and the sizes here decide where everything lands, so inserting a shot or changing
    // its room moves what comes after it, and both golden sheets then differ. A row needs 8 + the
    // sum of (w + 8) pixels and must stay within the 420 of the sheet; the widest, three tabs or
    // list items of 120, come to 392. A slider's knob reaches 4 pixels to each side of its centre
    // in the picture above, which is why a track of 60 starts 5 pixels into a room of 70.
    return {
        {{90, 44, [](C c, T t, int x, int y) { return velto_widget_window(c, t, "Window", x, y, 90, 44); }},
         {90, 14, [](C c, T t, int x, int y) { return velto_widget_window(c, t, "Low", x, y, 90, 8); }}},
        {{50, 30, [](C c, T t, int x, int y) { return velto_widget_panel(c, t, x, y, 50, 30); }}},
        {{30, 7, [](C c, T t, int x, int y) { return velto_widget_label(c, t, "Label", x, y); }}},
        {{60, 20, [](C c, T t, int x, int y) { return velto_widget_button(c, t, "Button", x, y, 60, 20); }},
         {60, 20, [](C c, T t, int x, int y) { return hovered(velto_widget_button(c, t, "Hover", x, y, 60, 20)); }}},
        {{36, 16, [](C c, T t, int x, int y) { return velto_widget_toggle(c, t, x, y, 36, 16, 0); }},
         {36, 16, [](C c, T t, int x, int y) { return velto_widget_toggle(c, t, x, y, 36, 16, 1); }}},
        {{30, 9, [](C c, T t, int x, int y) { return velto_widget_checkbox(c, t, "No", x, y, 0); }},
         {30, 9, [](C c, T t, int x, int y) { return velto_widget_checkbox(c, t, "Yes", x, y, 1); }}},
        {{70, 9, [](C c, T t, int x, int y) { return velto_widget_slider(c, t, x + 5, y, 60, 0.0); }},
         {70, 9, [](C c, T t, int x, int y) { return velto_widget_slider(c, t, x + 5, y, 60, 0.5); }},
         {70, 9, [](C c, T t, int x, int y) { return velto_widget_slider(c, t, x + 5, y, 60, 1.0); }},
         {70, 9, [](C c, T t, int x, int y) { return hovered(velto_widget_slider(c, t, x + 5, y, 60, 1.0)); }}},
        {{60, 8, [](C c, T t, int x, int y) { return velto_widget_progress(c, t, x, y, 60, 8, 0.0); }},
         {60, 8, [](C c, T t, int x, int y) { return velto_widget_progress(c, t, x, y, 60, 8, 0.5); }},
         {60, 8, [](C c, T t, int x, int y) { return velto_widget_progress(c, t, x, y, 60, 8, 1.0); }}},
        {{70, 18, [](C c, T t, int x, int y) { return velto_widget_textbox(c, t, "Text", x, y, 70, 18); }},
         {70, 18, [](C c, T t, int x, int y) { return hovered(velto_widget_textbox(c, t, "Hover", x, y, 70, 18)); }}},
        {{8, 8, [](C c, T t, int x, int y) { return velto_widget_icon(c, t, "heart", x, y, 8); }},
         {9, 9, [](C c, T t, int x, int y) { return velto_widget_icon(c, t, "heart", x, y, 9); }},
         {32, 33, [](C c, T t, int x, int y) { return velto_widget_icon(c, t, "settings", x, y, 32); }},
         {32, 33, [](C c, T t, int x, int y) { return velto_widget_icon(c, t, "no such icon", x, y, 32); }}},
        {{8, 6, [](C c, T t, int x, int y) { return velto_widget_image(c, t, "pic.bmp", x, y); }}},
        {{61, 1, [](C c, T t, int x, int y) { return velto_widget_separator(c, t, x, y, 60); }}},
        {{60, 30, [](C c, T t, int x, int y) { return velto_widget_card(c, t, x, y, 60, 30); }}},
        {{30, 9, [](C c, T t, int x, int y) { return velto_widget_radio(c, t, "No", x, y, 0); }},
         {30, 9, [](C c, T t, int x, int y) { return velto_widget_radio(c, t, "Yes", x, y, 1); }}},
        {{70, 18, [](C c, T t, int x, int y) { return velto_widget_dropdown(c, t, "Closed", x, y, 70, 18, 0); }},
         {70, 18, [](C c, T t, int x, int y) { return velto_widget_dropdown(c, t, "Open", x, y, 70, 18, 1); }}},
        {{28, 28, [](C c, T t, int x, int y) { return velto_widget_spinner(c, t, x + 2, y + 2, 24, 0.0); }},
         {28, 28, [](C c, T t, int x, int y) { return velto_widget_spinner(c, t, x + 2, y + 2, 24, 0.25); }},
         {28, 28, [](C c, T t, int x, int y) { return velto_widget_spinner(c, t, x + 2, y + 2, 24, 0.5); }},
         {28, 28, [](C c, T t, int x, int y) { return velto_widget_spinner(c, t, x + 2, y + 2, 24, 1.0); }}},
        {{45, 7, [](C c, T t, int x, int y) { return velto_widget_rating(c, t, x, y, 0.0); }},
         {45, 7, [](C c, T t, int x, int y) { return velto_widget_rating(c, t, x, y, 0.5); }},
         {45, 7, [](C c, T t, int x, int y) { return velto_widget_rating(c, t, x, y, 1.0); }}},
        {{80, 18, [](C c, T t, int x, int y) { return velto_widget_stepper(c, t, x, y, 80, 18, 42); }},
         {80, 18, [](C c, T t, int x, int y) { return velto_widget_stepper(c, t, x, y, 80, 18, -7); }}},
        {{120, 18, [](C c, T t, int x, int y) { return velto_widget_tabs(c, t, "One|Two|Three", x, y, 120, 18, 0); }},
         {120, 18, [](C c, T t, int x, int y) { return velto_widget_tabs(c, t, "One|Two|Three", x, y, 120, 18, 1); }},
         {120, 18, [](C c, T t, int x, int y) { return velto_widget_tabs(c, t, "One|Two|Three", x, y, 120, 18, -1); }}},
        {{25, 25, [](C c, T t, int x, int y) { return velto_widget_avatar(c, t, "AB", x, y, 24); }},
         {25, 25, [](C c, T t, int x, int y) { return velto_widget_avatar(c, t, nullptr, x, y, 24); }}},
        {{14, 11, [](C c, T t, int x, int y) { return velto_widget_badge(c, t, x, y, 7); }},
         {26, 11, [](C c, T t, int x, int y) { return velto_widget_badge(c, t, x, y, 123); }}},
        {{160, 20, [](C c, T t, int x, int y) { return velto_widget_titlebar(c, t, "Title", x, y, 160, 20); }}},
        {{120, 22,
          [](C c, T t, int x, int y) { return velto_widget_list_item(c, t, "Plain", nullptr, x, y, 120, 22, 0); }},
         {120, 22,
          [](C c, T t, int x, int y) { return velto_widget_list_item(c, t, "Icon", "folder", x, y, 120, 22, 0); }},
         {120, 22,
          [](C c, T t, int x, int y) { return velto_widget_list_item(c, t, "Selected", "star", x, y, 120, 22, 1); }}},
        {{160, 16,
          [](C c, T t, int x, int y) { return velto_widget_menu(c, t, "File|Edit|View|Help", x, y, 160, 16, 2); }},
         {160, 16,
          [](C c, T t, int x, int y) { return velto_widget_menu(c, t, "File|Edit|View|Help", x, y, 160, 16, -1); }}},
        {{80, 40,
          [](C c, T t, int x, int y) {
              // Uneven heights with one full bar, so that a wrong order, scale or baseline shows
              // in the picture.
              return with_data(velto_widget_bars(c, t, x, y, 80, 40), {0.35, 0.8, 0.55, 1.0, 0.2, 0.65, 0.9, 0.45});
          }},
         {50, 40,
          [](C c, T t, int x, int y) {
              // 1.5, -1 and NaN lie outside the range of a bar, and the sheet fixes how they look
              // next to an ordinary 0.5 and an empty 0.
              return with_data(velto_widget_bars(c, t, x, y, 50, 40), {0.5, 1.5, -1.0, std::nan(""), 0.0});
          }}},
        {{100, 20, [](C c, T t, int x, int y) { return velto_widget_search(c, t, "Find", x, y, 100, 20); }},
         {100, 20,
          [](C c, T t, int x, int y) { return activated(velto_widget_search(c, t, "Active", x, y, 100, 20)); }}},
        {{31, 12, [](C c, T t, int x, int y) { return velto_widget_tooltip(c, t, "Hint", x, y); }}},
        {{161, 14, [](C c, T t, int x, int y) { return velto_widget_statusbar(c, t, "Ready", x, y, 160, 14); }}},
    };
}

// Every kind on the theme's background, one row per kind.
vt::Canvas widget_sheet(const velto_theme &theme) {
    // The gap is used on the outer edges as well as between shots and rows. The width is fixed and
    // checked row by row, while the height is worked out from the rows.
    constexpr int kGap = 8, kWidth = 420;
    // Built once and kept, because the list is walked twice: first to measure the sheet, then to
    // paint it.
    const std::vector<std::vector<Shot>> rows = sheet_rows();
    // Starts with the top margin. Each row then adds its own height and one gap, so the gap of the
    // last row becomes the bottom margin.
    int height = kGap;
    for (const auto &row : rows) {
        // A row is as high as its tallest shot. The windows need max(44, 14) = 44, which takes the
        // height from 8 to 60, and the panel's 30 then takes it to 98.
        int tallest = 0;
        for (const Shot &s : row) tallest = std::max(tallest, s.h);
        height += tallest + kGap;
    }
    // The canvas can only be made now that the height is known, as its size is given at creation.
    vt::Canvas c = vt::make_canvas(kWidth, height);
    // Widgets such as the label and the separator leave the ground around them alone, so the sheet
    // needs the theme's own background under them before the first one is drawn.
    velto_canvas_clear(c.get(), theme.background);
    // The second walk has to advance by the same rule as the measuring loop above; a change to one
    // without the other would push rows off the bottom or leave an empty strip there.
    int y = kGap;
    for (const auto &row : rows) {
        // Each row begins again at the left margin. For the windows x goes 8, then 8 + 90 + 8 =
        // 106, and ends at 204.
        int x = kGap, tallest = 0;
        for (const Shot &s : row) {
            // The widget lives only for this pass of the loop, well within the lifetime of the
            // canvas and of the caller's theme, both of which it is given by pointer.
            velto_widget *w = s.make(c.get(), &theme, x, y);
            // An ASSERT cannot be used here: it returns without a value, and this function returns
            // a canvas.
            EXPECT_NE(w, nullptr);
            velto_widget_draw(w);
            velto_widget_destroy(w);
            // Advances by the reserved room rather than the widget's own width, so that what is
            // painted past the box does not run into the next shot.
            x += s.w + kGap;
            tallest = std::max(tallest, s.h);
        }
        // By now x includes the gap after the last shot, so the check also keeps the right margin
        // free. Paint beyond the canvas would otherwise be missing from the golden picture without
        // a word.
        EXPECT_LE(x, kWidth) << "a row of the sheet is too wide";
        y += tallest + kGap;
    }
    // Hands the finished sheet to the caller together with its ownership. The widgets are already
    // destroyed, and only their pixels are left.
    return c;
}

// Gives each sheet test a picture for the image widget. GoogleTest makes a new fixture object for
// every test, so each one writes its own file and neither depends on the other having run.
class WidgetSheets : public ::testing::Test {
protected:
    // Runs after icons_ has been constructed and before the test body, so the file is in place
    // when the sheet's image widget is made.
    void SetUp() override {
        // The image widget's picture: a few colours of both themes' kind.
        vt::Canvas pic = vt::make_canvas(8, 6);
        // The three steps paint over one another, so their order matters: the ground first, then
        // the shapes on it.
        velto_canvas_clear(pic.get(), {250, 180, 60, 255});
        // Rows 3 to 5 of the 6, the lower half across the full width of 8.
        velto_canvas_fill_rect(pic.get(), 0, 3, 8, 3, {40, 120, 70, 255});
        // With its centre in row 1 and a radius of 1 the disc stays in rows 0 to 2, clear of the
        // lower half. It sits right of the middle, so a mirrored picture would look different.
        velto_canvas_fill_circle(pic.get(), 5, 1, 1, {255, 250, 230, 255});
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no sheet is
        // compared while its picture is missing.
        ASSERT_EQ(velto_canvas_save_bmp(pic.get(), icons_.path("pic.bmp").c_str()), 0);
    }
    // A member rather than a local of SetUp, because the folder is still needed in the test body,
    // when widget_sheet makes and draws the image.
    vt::IconsFolder icons_;
};

// Fixes the look of every shot in the library's default theme; a change to a single pixel's colour
// or to the layout concerns the whole sheet, as it is compared as one picture.
TEST_F(WidgetSheets, EveryKindInTheDarkTheme) {
    // Stands ahead of the painting, which would be wasted work if there is no way to compare the
    // result with a golden picture.
    VT_SKIP_WITHOUT_PNG();
    velto_theme theme;
    // The struct has no values until this call fills it in, so it must come before the sheet reads
    // the background or hands the theme to a widget.
    velto_theme_default(&theme);
    // The sheet is a temporary that lives until the end of the full expression, so the raw pointer
    // taken from it stays valid for the whole comparison.
    EXPECT_TRUE(vt::matches_golden(widget_sheet(theme).get(), "widgets_dark"));
}

// Uses the same rows as the dark sheet. The layout does not depend on the theme, so both sheets
// have the same size and each shot stands at the same place in both, which makes them easy to
// compare side by side.
TEST_F(WidgetSheets, EveryKindInTheLightTheme) {
    VT_SKIP_WITHOUT_PNG();
    velto_theme theme;
    velto_theme_light(&theme);
    // The golden name differs from the dark one, so that each theme is held against its own
    // picture.
    EXPECT_TRUE(vt::matches_golden(widget_sheet(theme).get(), "widgets_light"));
}

}  // namespace
