// The icons as pictures: ASCII maps of a dozen icons at 16 pixels, chosen so
// that between them they use every drawing operation of the recipes, and
// golden sheets of every icon at several sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/test_support.h"

namespace {

// Checks icon drawing in two ways. The first test draws each listed icon alone on a fresh canvas,
// turns the pixels into characters by colour and compares them with a map written in the source.
// The other two lay out the whole icon list on one sheet and compare that with a stored picture.
// Both sheets share one layout function, which takes the sizes and a callback that makes the
// actual icon call, so the three-colour and one-colour entry points go through the same grid.
constexpr velto_color kBody = {200, 30, 30, 255};
// The three colours have to differ from one another, since colour is all that tells body, detail
// and cut-out apart in a map. They are opaque so that a later shape replaces what lies under it
// instead of mixing into a fourth colour that has no character.
constexpr velto_color kDetail = {30, 200, 30, 255};
constexpr velto_color kCutout = {30, 30, 200, 255};

// One expected picture. The name is handed to the draw call as it stands, so it must be one the
// library knows, or the test stops there.
struct Picture {
    const char *name;
    // Only printed when a check fails; nothing compares it with the pixels, so it has to be kept
    // in step with the map by hand.
    const char *shows;  // what a reader should see, and which operations draw it
    // Adjacent literals join into one string of 18 * 18 = 324 characters with no line breaks, so
    // row r, column c is at r * 18 + c. The folder's first '+' is in row 3, column 4, at index 58;
    // less the frame, that is pixel (3, 2) of the icon's box.
    const char *map;    // the box with a one-pixel frame around it
};

// '#' body, '+' detail, 'o' cut-out, '.' untouched. Each map covers the
// 16-pixel box and a one-pixel frame, where shapes that reach out show.
// clang-format off
const Picture kPictures[] = {
    {"folder", "a tab (detail) above the left end of a body; rounded rectangles",
     ".................."
     ".................."
     ".................."
     "....++++++........"
     "...++++++++......."
     "....++++++........"
     ".....########....."
     "...############..."
     "...############..."
     "..##############.."
     "..##############.."
     "..##############.."
     "..##############.."
     "...############..."
     "...############..."
     ".....########....."
     ".................."
     ".................."},
    {"file", "a sheet whose top right corner a triangle cuts away, and three text lines (detail)",
     ".................."
     ".................."
     "......####oooo...."
     "....#######ooo...."
     "....########oo...."
     "...##########o#..."
     "...##########o#..."
     "...############..."
     "...############..."
     "...###++++++++#..."
     "...############..."
     "...############..."
     "...###++++++++#..."
     "....##########...."
     "....##########...."
     "......++++++++...."
     ".................."
     ".................."},
    {"settings", "a gear: a ring three outlines thick, eight square teeth, a hub hole (cut-out disc)",
     ".................."
     ".................."
     "........###......."
     "........###......."
     "....###.###.###..."
     "....###########..."
     "....###########..."
     ".....###...###...."
     "..#####..o..#####."
     "..#####.ooo.#####."
     "..#####..o..#####."
     ".....###...###...."
     "....###########..."
     "....###########..."
     "....###.###.###..."
     "........###......."
     "........###......."
     ".................."},
    {"home", "a roof triangle over the body, and a door cut out down past the body's bottom edge",
     ".................."
     ".................."
     ".................."
     ".........#........"
     "........###......."
     ".......#####......"
     "......#######....."
     ".....#########...."
     "....###########..."
     "...#############.."
     "....#########....."
     "...###########...."
     "...#####oo####...."
     "...####oooo###...."
     "....###oooo##....."
     ".....##oooo#......"
     ".......oooo......."
     "........oo........"},
    {"battery", "a body with a terminal nub reaching one pixel out at the right; inside, a cut-out "
                "whose left two thirds the level fills again",
     ".................."
     ".................."
     ".................."
     ".................."
     "....#######......."
     "...#########...##."
     "..###########.####"
     "..#####oo####.####"
     "..#####oo####..##."
     "..#####oo####....."
     "..###########....."
     "...#########......"
     "....#######......."
     ".................."
     ".................."
     ".................."
     ".................."
     ".................."},
    {"heart", "two discs over a triangle pointing down",
     ".................."
     ".................."
     ".................."
     ".....#.......#...."
     "...#####...#####.."
     "..#######.#######."
     "..#######.#######."
     ".#################"
     "..###############."
     "..###############."
     "...#############.."
     ".....#########...."
     "......#######....."
     ".......#####......"
     "........###......."
     ".........#........"
     ".........#........"
     ".................."},
    {"star", "five triangles filling a pentagon except the five-pointed star inside it",
     ".................."
     ".................."
     ".................."
     ".........#........"
     "........#.#......."
     ".......##.##......"
     "......###.###....."
     ".....####.####...."
     "....#.........#..."
     ".....###...###...."
     ".....##.....##...."
     "......#..#..#....."
     "......#.###.#....."
     "......#######....."
     ".................."
     ".................."
     ".................."
     ".................."},
    {"mail", "an envelope: the inside cut out, two thick flap lines (detail) meeting at the centre",
     ".................."
     ".................."
     ".................."
     ".................."
     ".................."
     ".....########....."
     "...############..."
     "...#++ooooooo++..."
     "..##++++ooo++++#.."
     "..##oo+++++++o##.."
     "...#oooo+++ooo#..."
     "...############..."
     ".....########....."
     ".................."
     ".................."
     ".................."
     ".................."
     ".................."},
    {"check", "two thick lines: a short stroke down to the right, a long one up to the top right",
     ".................."
     ".................."
     ".................."
     ".................."
     ".................#"
     "................##"
     "...............##."
     "..............##.."
     ".............##..."
     ".#..........##...."
     ".###........#....."
     "..###......##....."
     "....##....##......"
     ".....###.##......."
     "......####........"
     "........#........."
     ".................."
     ".................."},
    {"warning", "a triangle of three lines around an exclamation mark: a bar and a dot",
     ".................."
     ".................."
     ".................."
     ".........#........"
     "........#.#......."
     "........#.#......."
     ".......#####......"
     ".......#####......"
     "......#.###.#....."
     "......#.###.#....."
     ".....#.......#...."
     ".....#...#...#...."
     "....#...###...#..."
     "....#..#####..#..."
     "...#############.."
     ".........#........"
     ".................."
     ".................."},
    {"terminal", "a screen frame with the prompt '>' in the 5x7 font and a cursor line",
     ".................."
     "....##########...."
     "..##############.."
     "..#o#oooooooooo#.."
     ".##oo#ooooooooo##."
     ".##ooo#oooooooo##."
     ".##oooo#ooooooo##."
     ".##ooo#oooooooo##."
     ".##oo#ooooooooo##."
     ".##o#oooooooooo##."
     ".##oooooooooooo##."
     ".##oooooooooooo##."
     ".##oooooooooooo##."
     ".#############o##."
     "..#oooooooooooo#.."
     "..##############.."
     "....##########...."
     ".................."},
    {"moon", "a disc with a bite taken out at the right by a cut-out disc: a crescent",
     ".................."
     ".................."
     ".................."
     "..........o......."
     ".......ooooooo...."
     "....##ooooooooo..."
     "...###ooooooooo..."
     "...###ooooooooo..."
     "...##ooooooooooo.."
     "..####ooooooooo..."
     "...###ooooooooo..."
     "...###ooooooooo..."
     "...####ooooooo...."
     "....######o......."
     ".......#.........."
     ".................."
     ".................."
     ".................."},
};
// clang-format on

TEST(IconPictures, ADozenIconsAtSixteenPixels) {
    // The maps are written for exactly these numbers: a different size or frame width means
    // redrawing every one of them.
    constexpr int kSize = 16, kSide = kSize + 2;
    for (const Picture &p : kPictures) {
        SCOPED_TRACE(std::string(p.name) + ": " + p.shows);
        // A new canvas for each picture, so that no pixel of the previous icon can show up in this
        // map.
        vt::Canvas c = vt::make_canvas(kSide, kSide);
        // Drawing at (1, 1) puts the box in columns and rows 1 to 16 and leaves 0 and 17 as the
        // frame. A failed draw ends the whole test, because a map of it would mean nothing.
        ASSERT_EQ(velto_draw_icon_ex(c.get(), p.name, 1, 1, kSize, kBody, kDetail, kCutout), 0);
        const std::string got = vt::map(c.get(), {{kBody, '#'}, {kDetail, '+'}, {kCutout, 'o'}});
        // Expects rather than asserts, so one wrong picture does not hide the results of the icons
        // after it.
        EXPECT_TRUE(vt::same_map(got, p.map, kSide));
    }
}

// ---- golden sheets ------------------------------------------------------

constexpr velto_color kSheetPaper = {246, 246, 242, 255};
// Differs from the paper so that the edges of each box can be seen. It is also the colour that the
// one-colour icons find at their corner and use for their cut-outs.
constexpr velto_color kSheetBox = {218, 224, 234, 255};
constexpr velto_color kSheetInk = {60, 60, 60, 255};

using DrawIcon = std::function<void(velto_canvas *, const char *name, int x, int y, int s)>;

// Every icon in a grid of cells, its name underneath, drawn at each of the
// sizes on a tinted box (so that what reaches out of the box shows); the
// boxes of a cell share their bottom row.
vt::Canvas icon_sheet(const std::vector<int> &sizes, int columns, const DrawIcon &draw) {
    constexpr int kGap = 6, kLabel = 12;
    int cell_w = kGap, tallest = 0;
    // A cell has a gap before its first box and one after each box. For sizes 8, 13, 16, 24 and 48
    // that is 6 + 109 + 5 * 6 = 145 pixels, with 48 as the tallest.
    for (int s : sizes) cell_w += s + kGap, tallest = std::max(tallest, s);
    // With a tallest box of 48 this is 6 + 48 + 6 + 12 = 72 rows.
    const int cell_h = kGap + tallest + kGap + kLabel;
    int count = 0;
    // This call sets the count, so it has to come before the canvas is sized. The list also fixes
    // the order of the cells, so an icon added or moved changes both golden pictures.
    const char **names = velto_icon_list(&count);
    // The division rounds up and happens before the multiplication: 13 icons in 6 columns give 18
    // / 6 = 3 rows, the last one partly empty.
    vt::Canvas c = vt::make_canvas(columns * cell_w, (count + columns - 1) / columns * cell_h);
    velto_canvas_clear(c.get(), kSheetPaper);
    for (int i = 0; i < count; ++i) {
        // Here bottom is the first row below the boxes, not their last row. In the 145 by 72 grid
        // of 6 columns, icon 7 is in column 1 of row 1, so left is 145 + 6 = 151 and bottom is 72
        // + 6 + 48 = 126.
        const int left = i % columns * cell_w + kGap, bottom = i / columns * cell_h + kGap + tallest;
        int x = left;
        for (int s : sizes) {
            // The box must be filled before the icon is drawn: it would otherwise cover the icon,
            // and the one-colour call would pick up the paper colour for its cut-outs.
            velto_canvas_fill_rect(c.get(), x, bottom - s, s, s, kSheetBox);
            draw(c.get(), names[i], x, bottom - s, s);
            // The same step that the cell width was summed from. In the first cell the boxes start
            // at 6, 20, 39, 61 and 91, and the last step lands on 145, where the next cell begins.
            x += s + kGap;
        }
        // Written after the cell's icons, so a shape that reaches down into the label strip ends
        // up under the name.
        velto_text_draw(c.get(), names[i], left, bottom + kGap, kSheetInk);
    }
    return c;
}

// Body, detail and cut-out in three colours, the cut-out translucent: the
// alpha an icon writes is part of the picture.
TEST(IconPictures, EveryIconInThreeColoursAtFiveSizes) {
    VT_SKIP_WITHOUT_PNG();
    const vt::Canvas sheet =
        icon_sheet({8, 13, 16, 24, 48}, 6, [](velto_canvas *c, const char *name, int x, int y, int s) {
            // An assertion would only leave this lambda, not the test, so a failed draw is
            // recorded and the sheet is still finished and compared. The brace lists may contain
            // commas inside the macro because they sit within the parentheses of the call.
            EXPECT_EQ(
                velto_draw_icon_ex(c, name, x, y, s, {30, 60, 150, 255}, {230, 110, 20, 255}, {255, 215, 80, 200}), 0);
        });
    EXPECT_TRUE(vt::matches_golden(sheet.get(), "icons"));
}

// The one-colour entry point at the smallest and at odd sizes: the
// cut-outs take the box colour found at the top-left corner.
TEST(IconPictures, EveryIconInOneColourAtSmallAndOddSizes) {
    VT_SKIP_WITHOUT_PNG();
    // These sizes make cells of 6 + 60 + 7 * 6 = 108 by 6 + 31 + 6 + 12 = 55 pixels, so the sheet
    // is 8 * 108 = 864 wide.
    const vt::Canvas sheet =
        icon_sheet({1, 2, 3, 5, 7, 11, 31}, 8, [](velto_canvas *c, const char *name, int x, int y, int s) {
            // Takes no cut-out colour. The corner it reads is the tinted box that the sheet has
            // just filled, so cut-outs look like holes through to the box; at size 1 that corner
            // pixel is the entire box.
            EXPECT_EQ(velto_draw_icon(c, name, x, y, s, {120, 30, 90, 255}), 0);
        });
    // Stored under a name of its own, since the two sheets differ in size and content.
    EXPECT_TRUE(vt::matches_golden(sheet.get(), "icons_small"));
}

}  // namespace
