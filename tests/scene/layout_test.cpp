// Rows and columns: random trees of them laid out by the kit, held against
// the rule worked out here on its own, straight from its text, box by box
// (velto_scene_element_box for every id) and pixel by pixel (against a scene
// of the same elements at the rule's absolute positions); the box of every
// other kind of element; and the rows' faults with their exact reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scene/scene_fixtures.h"
#include "support/random.h"

namespace {

// ---- a tree of rows and columns, and the rule ----

enum class Kind { FillRect, Button, Label, Text, Circle, Icon, Row, Column };

// One struct serves all kinds: kind decides which fields count, and the rest keep their defaults.
// lay_out and tree_text read the same Node, so the rule and the kit work from one input. Sizes are
// 64-bit so that sums and products of shares stay exact here.
struct Node {
    Kind kind = Kind::FillRect;
    std::string id;
    // 0 means no share of the free space. tree_text then leaves the key out, since the kit refuses
    // a written grow of 0.
    int grow = 0;
    // False means the key is left out of the scene text and the size comes from natural, or from
    // the parent through grow or stretch.
    bool has_w = false, has_h = false;
    int64_t w = 0, h = 0;
    // A row or column.
    int64_t x = 0, y = 0;  // outside another one
    // The order is the one the scene text uses for its array. With pad_array false, just pad[0] is
    // written, so all four entries must then be equal or the rule and the kit would see different
    // paddings.
    int64_t gap = 0, pad[4] = {};  // top, right, bottom, left
    bool pad_array = false;
    std::string align = "start", justify = "start";
    std::vector<Node> kids;
    // The others.
    std::string text;
    // scale belongs to Text, r to Circle and size to Icon.
    int64_t scale = 1, r = 0, size = 0;
    std::string color = "accent";
};

bool is_flow(const Node &n) { return n.kind == Kind::Row || n.kind == Kind::Column; }
// The elements drawn at a w and an h, which stretch and grow set.
bool takes_sizes(const Node &n) { return is_flow(n) || n.kind == Kind::FillRect || n.kind == Kind::Button; }

// A 64-bit counterpart of velto_rect with an equality, so results of the kit are converted to it
// before they are compared.
struct Box {
    int64_t x, y, w, h;
    bool operator==(const Box &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// A label's box, as velto_widget_bounds gives it.
Box label_box(const std::string &text) {
    // The widget is made at (0, 0) just to be measured and is not drawn here, so a 1 x 1 canvas
    // will do. A label's size thus comes from the kit itself, not from a formula of this test.
    vt::Canvas c = vt::make_canvas(1, 1);
    velto_theme t;
    velto_theme_default(&t);
    velto_widget *w = velto_widget_label(c.get(), &t, text.c_str(), 0, 0);
    int bx = 0, by = 0, bw = 0, bh = 0;
    velto_widget_bounds(w, &bx, &by, &bw, &bh);
    // Destroyed by hand, while the canvas and the theme it was made with are still in scope.
    velto_widget_destroy(w);
    return {0, 0, bw, bh};
}

// A child's size along one axis: its w or h, else its natural size.
int64_t natural(const Node &n, bool width) {
    // A given size wins, for a row or column too: its children and padding then have no say in it.
    if (width ? n.has_w : n.has_h) return width ? n.w : n.h;
    // Counts bytes, which equals the number of cells because the random texts hold just the
    // letters A to Z.
    const int64_t cells = static_cast<int64_t>(n.text.size());
    switch (n.kind) {
    case Kind::FillRect:
    case Kind::Button: return 0;  // left out only where grow or stretch gives it
    case Kind::Label: return width ? label_box(n.text).w : label_box(n.text).h;
    // Six pixels a cell less the blank one after the last: 3 cells at scale 2 give (18 - 1) x 2 =
    // 34 wide and 14 high. Without the check an empty text would come out at minus one times the
    // scale.
    case Kind::Text: return width ? (cells > 0 ? (6 * cells - 1) * n.scale : 0) : 7 * n.scale;
    // The centre pixel plus r on either side, so r = 3 gives 7.
    case Kind::Circle: return 2 * n.r + 1;
    case Kind::Icon: return n.size;
    case Kind::Row:
    case Kind::Column: break;
    }
    // True when the side asked for runs the way the children are laid: the width of a row, the
    // height of a column. Children add up along that side; across it the largest one decides.
    const bool along = (n.kind == Kind::Row) == width;
    int64_t sum = 0;
    for (const Node &k : n.kids) sum = along ? sum + natural(k, width) : std::max(sum, natural(k, width));
    // One gap fewer than there are children. The emptiness check comes first because size() - 1 is
    // unsigned and would wrap at 0. Children 5 and 7 wide, gap 2 and side paddings of 1 give a row
    // 5 + 7 + 2 + 2 = 16 wide.
    if (along && !n.kids.empty()) sum += n.gap * static_cast<int64_t>(n.kids.size() - 1);
    return sum + (width ? n.pad[1] + n.pad[3] : n.pad[0] + n.pad[2]);
}

// C++ division rounds towards zero, while centring needs rounding down: -3 / 2 is -1, and the
// correction makes it -2. Without it a child larger than its row by an odd number would sit one
// pixel off. b must not be 0.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// What the rule makes of a tree: every id's box, and the leaves at their
// boxes, in document order. fault: a padding larger than its box.
struct Laid {
    // Keyed by id, so ids must differ across all trees laid into one Laid; a repeated id would
    // overwrite the earlier box.
    std::map<std::string, Box> boxes;
    // Points into the caller's trees, which must neither move nor go away while this is in use.
    // The order matters as well: it is the order in which overlapping leaves are painted.
    std::vector<std::pair<const Node *, Box>> leaves;
    // Set by whichever row fails and not cleared again. The rest of the tree is still walked, so
    // boxes and leaves are incomplete once this is true.
    bool fault = false;
};

// How often the trees reach each part of the rule, so that a change to the
// trees cannot quietly leave one out.
struct Reached {
    int overflow = 0;           // free < 0 under center, end or space-between
    int grow_left_over = 0;     // grow with pixels left over
    int spread_left_over = 0;   // space-between with pixels left over
    int centred_larger = 0;     // center of a child larger than the inner box, an odd difference
    int stretched = 0;          // stretch setting a size
    int stretch_as_start = 0;   // stretch of a child without that size
};
// Shared by all calls of lay_out and not reset between seeds; the random test reads the totals
// after its last seed.
Reached reached;

// Takes the box the parent decided and works inwards: take off the padding, find the free space,
// hand it out by grow or else by justify, align across, then recurse. A nested row is laid out in
// the box passed in, not at its natural size, which is how grow and stretch reach deeper levels.
void lay_out(const Node &n, const Box &box, Laid &out) {
    out.boxes[n.id] = box;
    if (!is_flow(n)) {
        out.leaves.push_back({&n, box});
        return;
    }
    const bool row = n.kind == Kind::Row;
    // The inner box is the box less the padding.
    const Box inner{box.x + n.pad[3], box.y + n.pad[0], box.w - n.pad[1] - n.pad[3], box.h - n.pad[0] - n.pad[2]};
    // Tested before the return for no children, because an empty row with too much padding is a
    // fault too. An inner size of exactly 0 is allowed.
    if (inner.w < 0 || inner.h < 0) {
        out.fault = true;
        return;
    }
    const std::size_t count = n.kids.size();
    // Past this point count is at least 1, so count - 1 cannot wrap.
    if (count == 0) return;
    std::vector<int64_t> main(count);
    int64_t free = row ? inner.w : inner.h, total_grow = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Growing children count at their natural size as well: a share is added to that size and
        // does not replace it.
        main[i] = natural(n.kids[i], row);
        free -= main[i];
        total_grow += n.kids[i].grow;
    }
    free -= n.gap * static_cast<int64_t>(count - 1);
    // With free below 0 none of the branches further down applies, so the children start at the
    // inner edge at their natural sizes and run past the end, whatever justify says.
    if (free < 0 && n.justify != "start") ++reached.overflow;
    if (free > 0 && total_grow > 0 && free % total_grow != 0) ++reached.grow_left_over;
    if (free > 0 && total_grow == 0 && n.justify == "space-between" && count > 2 &&
        free % static_cast<int64_t>(count - 1) != 0)
        ++reached.spread_left_over;
    // gaps[i] is the space after child i. The last entry moves nothing, as no child follows it.
    std::vector<int64_t> gaps(count, n.gap);
    int64_t start = row ? inner.x : inner.y;
    // Grow comes before justify: once some child grows, the whole free space is handed out and
    // justify has nothing left to place.
    if (free > 0 && total_grow > 0) {
        // floor(free x n / total n) each, the pixels left over one each in order.
        int64_t given = 0;
        // With free = 10 and grows of 1 and 2 the shares are 3 and 6, so given is 9. The pixel
        // left over goes to the first child, which ends with 4 more and the second with 6 more.
        for (std::size_t i = 0; i < count; ++i) {
            const int64_t share = free * n.kids[i].grow / total_grow;
            main[i] += share;
            given += share;
        }
        // One pass is enough: rounding down loses less than one pixel for each growing child, so
        // fewer pixels are left than there are growing children.
        for (std::size_t i = 0; i < count && given < free; ++i)
            if (n.kids[i].grow > 0) ++main[i], ++given;
    } else if (free > 0 && n.justify == "center") {
        // free is positive here, so plain division rounds down and an odd pixel falls behind the
        // children: 5 free pixels put 2 before them and 3 after.
        start += free / 2;
    } else if (free > 0 && n.justify == "end") {
        start += free;
    } else if (free > 0 && n.justify == "space-between" && count > 1) {
        // With 7 free pixels and 4 children, each is 2 and 1 is left over, so the three gaps grow
        // by 3, 2 and 2. The count > 1 in the condition keeps this from dividing by 0; a lone
        // child stays at the start.
        const int64_t each = free / static_cast<int64_t>(count - 1);
        int64_t left_over = free - each * static_cast<int64_t>(count - 1);
        for (std::size_t i = 0; i + 1 < count; ++i) gaps[i] += each + (left_over-- > 0 ? 1 : 0);
    }
    const int64_t cross = row ? inner.h : inner.w, cross_start = row ? inner.y : inner.x;
    int64_t at = start;
    for (std::size_t i = 0; i < count; ++i) {
        const Node &k = n.kids[i];
        // Across the row a child begins with its natural size at the inner edge, and align then
        // changes its place or its size. That is also what an align of start amounts to.
        int64_t thick = natural(k, !row), from = cross_start;
        // An inner size of 10 and a child of 13 differ by -3, which floors to -2: the child
        // reaches 2 pixels out before the inner box and 1 after it.
        if (n.align == "center") from += floor_div(cross - thick, 2);
        if (n.align == "center" && cross - thick < 0 && (cross - thick) % 2 != 0) ++reached.centred_larger;
        if (n.align == "stretch") ++(takes_sizes(k) ? reached.stretched : reached.stretch_as_start);
        if (n.align == "end") from += cross - thick;
        // Stretch replaces a given cross size too, not just one left out. Kinds without a w and h
        // keep their natural size at the start edge.
        if (n.align == "stretch" && takes_sizes(k)) thick = cross;
        // main and cross swap places between a row and a column; this is where they turn back into
        // x, y, w and h.
        lay_out(k, row ? Box{at, from, main[i], thick} : Box{from, at, thick, main[i]}, out);
        at += main[i] + gaps[i];
    }
}

// ---- the tree as scene text ----

std::string quoted(const std::string &s) { return "\"" + s + "\""; }
std::string num(int64_t v) { return std::to_string(v); }

// Used by both tree_text and placed_text, so the two scenes describe a leaf's look in the same
// words and differ in its placement. Strings go in without escaping, so texts and colours must
// hold no quotes or backslashes.
std::string leaf_keys(const Node &n) {
    switch (n.kind) {
    case Kind::FillRect: return "\"type\": \"fill_rect\", \"color\": " + quoted(n.color);
    case Kind::Button: return "\"widget\": \"button\", \"text\": " + quoted(n.text);
    case Kind::Label: return "\"widget\": \"label\", \"text\": " + quoted(n.text);
    case Kind::Text:
        return "\"type\": \"text\", \"text\": " + quoted(n.text) + ", \"scale\": " + num(n.scale) +
               ", \"color\": " + quoted(n.color);
    case Kind::Circle: return "\"type\": \"fill_circle\", \"r\": " + num(n.r) + ", \"color\": " + quoted(n.color);
    case Kind::Icon:
        return "\"type\": \"icon\", \"name\": \"star\", \"size\": " + num(n.size) + ", \"color\": " + quoted(n.color);
    case Kind::Row:
    case Kind::Column: break;
    }
    return "";
}

// The tree as the kit reads it: rows and columns, the children without x or y.
std::string tree_text(const Node &n, bool top) {
    std::string s = "{\"id\": " + quoted(n.id);
    // Written for a top-level row alone: the kit refuses an x or y on an element that a row
    // places.
    if (top) s += ", \"x\": " + num(n.x) + ", \"y\": " + num(n.y);
    if (n.has_w) s += ", \"w\": " + num(n.w);
    if (n.has_h) s += ", \"h\": " + num(n.h);
    if (n.grow > 0) s += ", \"grow\": " + num(n.grow);
    if (!is_flow(n)) return s + ", " + leaf_keys(n) + "}";
    s += std::string(", \"type\": ") + (n.kind == Kind::Row ? "\"row\"" : "\"column\"");
    s += ", \"gap\": " + num(n.gap) + ", \"align\": " + quoted(n.align) + ", \"justify\": " + quoted(n.justify);
    // Both spellings of padding are exercised: four numbers, or one number that stands for all
    // sides.
    if (n.pad_array)
        s += ", \"padding\": [" + num(n.pad[0]) + ", " + num(n.pad[1]) + ", " + num(n.pad[2]) + ", " +
             num(n.pad[3]) + "]";
    else
        s += ", \"padding\": " + num(n.pad[0]);
    s += ", \"elements\": [";
    // Children are written in the order lay_out visits them, so both scenes paint their leaves in
    // the same order.
    for (std::size_t i = 0; i < n.kids.size(); ++i) s += (i ? ", " : "") + tree_text(n.kids[i], false);
    return s + "]}";
}

// A leaf at its box as a plain element: x and y, its w and h where it has them,
// a circle by its centre.
std::string placed_text(const Node &n, const Box &b) {
    std::string s = "{" + leaf_keys(n);
    // The box starts r before the centre, so a box at x = 4 with r = 3 gives cx = 7.
    if (n.kind == Kind::Circle) return s + ", \"cx\": " + num(b.x + n.r) + ", \"cy\": " + num(b.y + n.r) + "}";
    // Kinds without a w and h are placed by the top left of their box, even where grow has made
    // the box longer than what is drawn.
    s += ", \"x\": " + num(b.x) + ", \"y\": " + num(b.y);
    if (takes_sizes(n)) s += ", \"w\": " + num(b.w) + ", \"h\": " + num(b.h);
    return s + "}";
}

// ---- random trees ----

const char *const kAligns[] = {"start", "center", "end", "stretch"};
const char *const kJustifies[] = {"start", "center", "end", "space-between"};
// Named colours and written-out ones are mixed. The draw in child goes up to the last index, 5, so
// a change of length here needs a change there.
const char *const kColors[] = {"accent", "text", "border", "#f38ba8", "#a6e3a1", "#f9e2af"};

// Builds trees from a seed. The random state and the id counter carry on from one top() to the
// next, so a draw added, removed or moved shifts what comes after it for a given seed, and with it
// the counts in Reached.
class Trees {
public:
    explicit Trees(uint64_t seed) : rnd_(seed) {}

    Node top() {
        // No parent and no growth, as grow is refused outside a row.
        Node n = flow(0, nullptr, false);
        // Some trees start left of or above the canvas, so cutting at its edge takes part in the
        // pixel comparison.
        n.x = rnd_.in(-10, 60);
        n.y = rnd_.in(-10, 50);
        return n;
    }

private:
    vt::Random rnd_;
    int ids_ = 0;

    std::string text(int64_t longest) {
        std::string s;
        for (int64_t i = rnd_.in(0, longest); i > 0; --i) s += static_cast<char>('A' + rnd_.in(0, 25));
        return s;
    }

    // A w or h: left out for grow or stretch to give, or small, or now and
    // then too large for its row.
    void size_of(Node &n, bool width, bool may_leave_out) {
        // References to the fields of the chosen side, so one body serves both the main and the
        // cross side.
        bool &has = width ? n.has_w : n.has_h;
        int64_t &v = width ? n.w : n.h;
        // Where leaving out is not allowed the size is given without a draw. A value is still
        // drawn for a size left out, and natural then ignores it and takes 0.
        has = !(may_leave_out && rnd_.one_in(2));
        // 0 is among the sizes, so boxes without any pixels occur. The large range is there to
        // overfill rows.
        v = rnd_.one_in(8) ? rnd_.in(60, 200) : rnd_.in(0, 24);
    }

    // A child of parent, depth rows deep; growing only where the parent lets
    // its children grow (in half the rows none does, for justify to act).
    Node child(int depth, const Node &parent, bool grows) {
        // The top row is at depth 0 and the deepest at depth 3, whose children are all leaves;
        // this bound is what ends the recursion.
        if (depth < 3 && rnd_.one_in(4)) return flow(depth + 1, &parent, grows);
        Node n;
        // Relies on the order of Kind: values 0 to 5 are the leaves, with Row and Column after
        // them.
        n.kind = static_cast<Kind>(rnd_.in(0, 5));
        n.id = "n" + std::to_string(ids_++);
        n.color = kColors[rnd_.in(0, 5)];
        // Any kind of leaf may grow. This must be settled before size_of is called, since it
        // decides whether the main size may be left out.
        if (grows && rnd_.one_in(3)) n.grow = static_cast<int>(rnd_.in(1, 3));
        const bool row = parent.kind == Kind::Row;
        switch (n.kind) {
        case Kind::FillRect:
        case Kind::Button:
            // The main side may be left out when it grows, the cross side
            // when the row stretches.
            size_of(n, row, n.grow > 0);
            // A cross size left out without stretch would be refused as missing, so the parent's
            // align has to be known by now.
            size_of(n, !row, parent.align == "stretch");
            n.text = text(3);
            break;
        case Kind::Label: n.text = text(5); break;
        case Kind::Text:
            n.text = text(6);
            // Scale 0 is included, which by the rule gives a text box of no width and no height.
            n.scale = rnd_.in(0, 2);
            break;
        case Kind::Circle: n.r = rnd_.in(0, 6); break;
        case Kind::Icon: n.size = rnd_.in(0, 16); break;
        case Kind::Row:
        case Kind::Column: break;
        }
        return n;
    }

    Node flow(int depth, const Node *parent, bool grows) {
        Node n;
        n.kind = rnd_.one_in(2) ? Kind::Row : Kind::Column;
        n.id = "n" + std::to_string(ids_++);
        n.gap = rnd_.one_in(3) ? 0 : rnd_.in(0, 4);
        n.pad_array = rnd_.one_in(2);
        n.pad[0] = rnd_.in(0, 3);
        // Without the array form the sides copy pad[0], matching the single number tree_text
        // writes.
        for (int i = 1; i < 4; ++i) n.pad[i] = n.pad_array ? rnd_.in(0, 3) : n.pad[0];
        n.align = kAligns[rnd_.in(0, 3)];
        n.justify = kJustifies[rnd_.in(0, 3)];
        if (parent != nullptr && grows && rnd_.one_in(3)) n.grow = static_cast<int>(rnd_.in(1, 3));
        // Left out, a row's sizes are its natural ones; given, at least its
        // padding (a smaller box is a fault of its own, below).
        for (const bool width : {true, false}) {
            // Skipping leaves has_w or has_h false, so that side stays natural.
            if (!rnd_.one_in(2)) continue;
            (width ? n.has_w : n.has_h) = true;
            (width ? n.w : n.h) = (width ? n.pad[1] + n.pad[3] : n.pad[0] + n.pad[2]) +
                                  (rnd_.one_in(4) ? rnd_.in(0, 10) : rnd_.in(10, 120));
        }
        // Drawn once for the whole row. If no child grows, free space is left for justify to
        // place.
        const bool kids_grow = rnd_.one_in(2);
        // child reads this row's kind and align, so both must be set before the first child is
        // made. A row may end up with no children.
        for (int64_t i = rnd_.in(0, 4); i > 0; --i) n.kids.push_back(child(depth, n, kids_grow));
        return n;
    }
};

// EXPECT is used because gtest's ASSERT macros need a function that returns void. On failure the
// result is a null canvas, which the caller has to check.
vt::Canvas render(const std::string &text) {
    st::Scene scene = st::parse(text);
    EXPECT_NE(scene, nullptr) << velto_last_error() << "\n" << text;
    return vt::Canvas(scene ? velto_scene_render(scene.get()) : nullptr);
}

TEST(SceneLayout, RandomTreesFollowTheRuleBoxByBoxAndPixelByPixel) {
    int checked = 0, refused = 0;
    for (uint64_t seed = 1; seed <= 1000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Trees trees(seed);
        std::vector<Node> tops;
        // Odd seeds get two trees and even seeds one. All of them are built before any is laid
        // out, because laid.leaves points into this vector and a later push_back could move the
        // nodes.
        for (int64_t i = 1 + static_cast<int64_t>(seed % 2); i > 0; --i) tops.push_back(trees.top());
        Laid laid;
        std::string rows, placed;
        for (const Node &t : tops) {
            // A top-level row has no parent to size it, so its box is its given or natural size at
            // its own x and y.
            lay_out(t, Box{t.x, t.y, natural(t, true), natural(t, false)}, laid);
            rows += (rows.empty() ? "" : ", ") + tree_text(t, true);
        }
        const std::string text = st::scene_text(rows, "", 160, 120);
        if (laid.fault) {
            // A padding larger than the box a row was given by stretch or grow.
            st::Scene scene = st::parse(text);
            EXPECT_EQ(scene, nullptr) << text;
            // The phrase fits both the wider and the taller form of the message; the exact reasons
            // are held in FaultsNameTheValueAndWhy.
            EXPECT_NE(std::string(velto_last_error()).find(" than the box ("), std::string::npos) << velto_last_error();
            ++refused;
            continue;
        }
        // Only leaves go into the second scene. Equal pictures therefore also show that rows and
        // columns paint nothing of their own.
        for (const auto &[leaf, box] : laid.leaves) placed += (placed.empty() ? "" : ", ") + placed_text(*leaf, box);

        st::Scene scene = st::parse(text);
        ASSERT_NE(scene, nullptr) << velto_last_error() << "\n" << text;
        // Covers rows and columns as well as leaves, which the pixels alone could not do.
        for (const auto &[id, want] : laid.boxes) {
            velto_rect got{};
            ASSERT_EQ(velto_scene_element_box(scene.get(), id.c_str(), &got), 0) << id << ": " << velto_last_error();
            EXPECT_EQ((Box{got.x, got.y, got.w, got.h}), want) << id << " in\n" << text;
        }
        vt::Canvas got(velto_scene_render(scene.get()));
        vt::Canvas want = render(st::scene_text(placed, "", 160, 120));
        ASSERT_NE(got, nullptr);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(velto_canvas_compare(got.get(), want.get(), nullptr), 0) << text << "\nplaced:\n" << placed;
        ++checked;
    }
    // The trees reach both outcomes and every part of the rule.
    EXPECT_GT(checked, 800);
    // Together with the bound above: most seeds must lay out, and at least one must be refused, or
    // one of the two paths would go untested.
    EXPECT_GT(refused, 0);
    const std::pair<const char *, int> parts[] = {
        {"overflow", reached.overflow},          {"grow's pixels left over", reached.grow_left_over},
        {"spread left over", reached.spread_left_over}, {"centred and larger", reached.centred_larger},
        {"stretched", reached.stretched},        {"stretch as start", reached.stretch_as_start},
    };
    // These totals depend on the seeds and on the draws in Trees, so a failure here can mean that
    // the trees changed, not the layout.
    for (const auto &[part, times] : parts) EXPECT_GT(times, 10) << part;
}

}  // namespace

namespace {

// One faulty scene: the elements as text, and the complete message the kit must give, position
// included.
struct Broken {
    const char *name;
    std::string elements;
    std::string reason;
};

TEST(SceneLayout, FaultsNameTheValueAndWhy) {
    // Each reason starts with line and column in the whole scene text, so a change to what
    // scene_text writes before the elements shifts them all. The first element starts at column
    // 42. In the first case its child starts 45 characters on, at 87, and the child's type value 9
    // further, at 96. A missing key is reported at the element's opening brace, a bad value at the
    // value.
    const Broken cases[] = {
        {"a line in a row",
         R"({"type": "row", "x": 0, "y": 0, "elements": [{"type": "line", "x0": 0, "y0": 0, "x1": 4, "y1": 4, )"
         R"("color": "text"}]})",
         R"(1:96 elements[0].elements[0].type: a "line" has no box, so a row cannot place it)"},
        {"a clear in a row", R"({"type": "row", "x": 0, "y": 0, "elements": [{"type": "clear", "color": "text"}]})",
         R"(1:96 elements[0].elements[0].type: a "clear" has no box, so a row cannot place it)"},
        {"x on a child",
         R"({"type": "column", "x": 0, "y": 0, "elements": [{"type": "fill_rect", "x": 3, "w": 4, "h": 4, )"
         R"("color": "text"}]})",
         "1:117 elements[0].elements[0].x: not allowed in a column, which places its elements"},
        {"a circle's centre on a child",
         R"({"type": "row", "x": 0, "y": 0, "elements": [{"type": "fill_circle", "cy": 3, "r": 4, )"
         R"("color": "text"}]})",
         "1:117 elements[0].elements[0].cy: not allowed in a row, which places its elements"},
        {"x on a row in a column",
         R"({"type": "column", "x": 0, "y": 0, "elements": [{"type": "row", "x": 1, "elements": []}]})",
         "1:111 elements[0].elements[0].x: not allowed in a column, which places its elements"},
        {"grow 0", R"({"type": "row", "x": 0, "y": 0, "elements": [{"widget": "button", "h": 9, "grow": 0}]})",
         "1:124 elements[0].elements[0].grow: expected an integer from 1 to 2147483647"},
        {"grow outside a row", R"({"type": "fill_rect", "x": 0, "y": 0, "w": 4, "h": 4, "grow": 1, "color": "text"})",
         R"(1:104 elements[0]: unknown key "grow" (valid here: type, color, x, y, w, h, id))"},
        {"a bad align name", R"({"type": "row", "x": 0, "y": 0, "align": "middle", "elements": []})",
         R"(1:83 elements[0].align: expected "start", "center", "end" or "stretch")"},
        {"a bad justify name", R"({"type": "row", "x": 0, "y": 0, "justify": "around", "elements": []})",
         R"(1:85 elements[0].justify: expected "start", "center", "end" or "space-between")"},
        {"a padding of three", R"({"type": "row", "x": 0, "y": 0, "padding": [1, 2, 3], "elements": []})",
         "1:85 elements[0].padding: expected an integer or an array of four integers [top, right, bottom, left]"},
        {"a padding as a text", R"({"type": "row", "x": 0, "y": 0, "padding": "wide", "elements": []})",
         "1:85 elements[0].padding: expected an integer or an array of four integers [top, right, bottom, left]"},
        {"a negative padding", R"({"type": "row", "x": 0, "y": 0, "padding": [1, 2, -3, 4], "elements": []})",
         "1:92 elements[0].padding[2]: expected an integer from 0 to 2147483647"},
        {"a negative gap", R"({"type": "row", "x": 0, "y": 0, "gap": -1, "elements": []})",
         "1:81 elements[0].gap: expected an integer from 0 to 2147483647"},
        {"a row's x left out", R"({"type": "row", "y": 0, "elements": []})", "1:42 elements[0].x: missing"},
        {"a w neither given nor grown",
         R"({"type": "row", "x": 0, "y": 0, "elements": [{"widget": "button", "h": 9}]})",
         R"(1:87 elements[0].elements[0].w: missing (or "grow" for a share of the row))"},
        {"a w neither given nor stretched",
         R"({"type": "column", "x": 0, "y": 0, "elements": [{"widget": "button", "h": 9}]})",
         R"(1:90 elements[0].elements[0].w: missing (or "align": "stretch" on the column))"},
        {"a padding wider than the box", R"({"type": "row", "x": 0, "y": 0, "w": 6, "padding": 4, "elements": []})",
         "1:93 elements[0].padding: left 4 and right 4 are wider than the box (6)"},
        {"a padding taller than a stretched box",
         R"({"type": "row", "x": 0, "y": 0, "h": 5, "align": "stretch", "elements": [{"type": "column", )"
         R"("padding": [3, 0, 3, 0], "elements": []}]})",
         "1:145 elements[0].elements[0].padding: top 3 and bottom 3 are taller than the box (5)"},
        {"a child placed past the int range",
         R"({"type": "row", "x": 2147483600, "y": 0, "elements": [{"type": "fill_rect", "w": 40, "h": 4, )"
         R"("color": "text"}, {"type": "fill_rect", "w": 40, "h": 4, "color": "text"}, {"type": "fill_rect", )"
         R"("w": 40, "h": 4, "color": "text"}]})",
         "1:210 elements[0].elements[2]: placed at x = 2147483680, past the int range"},
        {"a circle's centre past the int range",
         R"({"type": "row", "x": 2147483647, "y": 0, "elements": [{"type": "fill_circle", "r": 3, )"
         R"("color": "text"}]})",
         "1:96 elements[0].elements[0]: placed with its centre at x = 2147483650, past the int range"},
        {"a text too wide for an int",
         R"({"type": "row", "x": 0, "y": 0, "elements": [{"type": "text", "text": "abc", "scale": 2000000000, )"
         R"("color": "text"}]})",
         "1:87 elements[0].elements[0]: its width 34000000000 is past the int range"},
        {"a row too long for an int",
         R"({"type": "row", "x": 0, "y": 0, "elements": [{"type": "fill_rect", "w": 2000000000, "h": 4, )"
         R"("color": "text"}, {"type": "fill_rect", "w": 2000000000, "h": 4, "color": "text"}]})",
         "1:42 elements[0]: its width 4000000000 is past the int range"},
        {"an id used twice",
         R"({"type": "rect", "id": "a", "x": 0, "y": 0, "w": 4, "h": 4, "color": "text"}, {"type": "row", )"
         R"("id": "a", "x": 0, "y": 0, "elements": []})",
         R"(1:142 elements[1].id: the id "a" is already used by elements[0])"},
    };
    for (const Broken &b : cases) {
        SCOPED_TRACE(b.name);
        const std::string text = st::scene_text(b.elements);
        EXPECT_EQ(st::parse(text), nullptr);
        // Compared whole, so a change of wording or of position fails the case.
        EXPECT_EQ(std::string(velto_last_error()), b.reason) << text;
    }
}

// The box of each kind of element outside rows: its x and y and the size it
// is drawn at, in scene coordinates.
TEST(SceneLayout, EveryElementHasABoxInSceneCoordinates) {
    // Held for the length of the test, since the picture element names a resource, pic.
    const st::Resources resources;
    const std::string text = st::scene_text(R"(
        {"type": "pixel", "id": "pixel", "x": 3, "y": 4, "color": "text"},
        {"type": "line", "id": "line", "x0": 9, "y0": 2, "x1": 3, "y1": 5, "color": "text"},
        {"type": "thick_line", "id": "thick", "x0": 3, "y0": 2, "x1": 9, "y1": 2, "thickness": 4, "color": "text"},
        {"type": "fill_triangle", "id": "triangle", "x0": 5, "y0": 1, "x1": 1, "y1": 9, "x2": 8, "y2": 6,
         "color": "text"},
        {"type": "circle", "id": "circle", "cx": 10, "cy": 12, "r": 3, "color": "text"},
        {"type": "clear", "id": "clear", "color": "surface"},
        {"type": "text", "id": "text", "text": "ab\ncd", "x": 2, "y": 3, "scale": 2, "color": "text"},
        {"type": "icon", "id": "icon", "name": "home", "x": 1, "y": 2, "size": 9, "color": "text"},
        {"type": "picture", "id": "picture", "resource": "pic", "x": 5, "y": 6},
        {"widget": "slider", "id": "slider", "x": 4, "y": 5, "w": 30, "value": 0.5},
        {"widget": "label", "id": "label", "text": "Hi", "x": 4, "y": 5},
        {"type": "view", "id": "view", "x": -5, "y": 10, "w": 40, "h": 30, "elements": [
          {"type": "clear", "id": "view clear", "color": "text"},
          {"type": "rect", "id": "in view", "x": 2, "y": 3, "w": 4, "h": 5, "color": "accent"},
          {"type": "row", "id": "row in view", "x": 1, "y": 1, "elements": [
            {"type": "fill_rect", "id": "in row", "w": 3, "h": 3, "color": "text"}]}
        ]})");
    st::Scene scene = st::parse(text);
    ASSERT_NE(scene, nullptr) << velto_last_error();
    struct Case {
        const char *id;
        velto_rect box;
    };
    // Both ends count: the line from x = 9 to x = 3 is 9 - 3 + 1 = 7 wide, whichever end comes
    // first. The circle at cx = 10 with r = 3 starts at 7 and is 7 across. Elements in the view
    // are moved by (0, 10), so the row at (1, 1) lands at (1, 11), and its child with it.
    const Case cases[] = {
        {"pixel", {3, 4, 1, 1}},
        {"line", {3, 2, 7, 4}},
        {"thick", {2, 1, 10, 4}},  // the squares reach 1 before each point and 2 after
        {"triangle", {1, 1, 8, 9}},
        {"circle", {7, 9, 7, 7}},
        {"clear", {0, 0, 64, 48}},
        {"text", {2, 3, 46, 14}},  // 4 cells (the newline takes none), 23 x 7 at scale 2
        {"icon", {1, 2, 9, 9}},
        {"picture", {5, 6, 127, 64}},
        {"slider", {4, 5, 30, 9}},  // its w; its knob reaches past it
        {"label", {4, 5, 11, 7}},
        {"view", {-5, 10, 40, 30}},
        {"view clear", {-5, 10, 40, 30}},
        {"in view", {2, 13, 4, 5}},  // the view's (0, 0) is its cut top-left, (0, 10)
        {"row in view", {1, 11, 3, 3}},
        {"in row", {1, 11, 3, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // Filled with -1, which no case expects, so a call that reports success without writing
        // the box is caught.
        velto_rect got{-1, -1, -1, -1};
        ASSERT_EQ(velto_scene_element_box(scene.get(), c.id, &got), 0) << velto_last_error();
        EXPECT_EQ((Box{got.x, got.y, got.w, got.h}), (Box{c.box.x, c.box.y, c.box.w, c.box.h}));
    }
}

TEST(SceneLayout, ElementBoxRefusals) {
    // Both oversized elements parse; the range is checked when the box is asked for. The pixel
    // lands at 2147483647 + 10 = 2147483657, and the circle is 2 x 2147483647 + 1 = 4294967295
    // across.
    st::Scene scene = st::parse(st::scene_text(R"(
        {"type": "view", "x": 10, "y": 0, "w": 64, "h": 48, "elements": [
          {"type": "pixel", "id": "far", "x": 2147483647, "y": 0, "color": "text"}]},
        {"type": "circle", "id": "huge", "cx": 0, "cy": 0, "r": 2147483647, "color": "text"})"));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    velto_rect box{};
    EXPECT_EQ(velto_scene_element_box(nullptr, "far", &box), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_element_box: scene is NULL");
    EXPECT_EQ(velto_scene_element_box(scene.get(), nullptr, &box), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_element_box: id is NULL");
    EXPECT_EQ(velto_scene_element_box(scene.get(), "far", nullptr), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_element_box: box is NULL");
    EXPECT_EQ(velto_scene_element_box(scene.get(), "near", &box), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_element_box: no element has the id 'near'");
    EXPECT_EQ(velto_scene_element_box(scene.get(), "far", &box), -1);
    EXPECT_STREQ(velto_last_error(),
                 "velto_scene_element_box: the box of 'far', 1 x 1 at (2147483657, 0), lies past the int range");
    EXPECT_EQ(velto_scene_element_box(scene.get(), "huge", &box), -1);
    EXPECT_STREQ(velto_last_error(),
                 "velto_scene_element_box: the box of 'huge', 4294967295 x 4294967295 at (-2147483647, "
                 "-2147483647), lies past the int range");
}

// Widgets placed by a row are the scene's widgets like any other: found by id
// and by position, and live on a screen.
TEST(SceneLayout, WidgetsInARowAreFoundHitAndLive) {
    // The row has no padding, so 60 less the toggle's 20 and the gap of 2 leaves 38, and the
    // button takes it all. It covers x = 2 to 39, the gap 40 and 41, and the toggle starts at 42.
    st::Scene scene = st::parse(st::scene_text(R"(
        {"type": "row", "x": 2, "y": 2, "w": 60, "gap": 2, "align": "stretch", "elements": [
          {"widget": "button", "id": "a", "text": "A", "grow": 1, "h": 12},
          {"widget": "toggle", "id": "b", "w": 20}
        ]})"));
    ASSERT_NE(scene, nullptr) << velto_last_error();
    // The index counts widgets in document order; the row around them takes no number.
    EXPECT_EQ(velto_scene_find(scene.get(), "a"), 0);
    EXPECT_EQ(velto_scene_find(scene.get(), "b"), 1);
    velto_rect a{}, b{};
    ASSERT_EQ(velto_scene_element_box(scene.get(), "a", &a), 0);
    ASSERT_EQ(velto_scene_element_box(scene.get(), "b", &b), 0);
    EXPECT_EQ((Box{a.x, a.y, a.w, a.h}), (Box{2, 2, 38, 12}));
    EXPECT_EQ((Box{b.x, b.y, b.w, b.h}), (Box{42, 2, 20, 12}));  // stretched to the row's natural height
    // The last column and row of the button: 2 + 38 - 1 = 39 and 2 + 12 - 1 = 13.
    EXPECT_EQ(velto_scene_widget_at(scene.get(), 39, 13), 0);
    EXPECT_EQ(velto_scene_widget_at(scene.get(), 42, 2), 1);
    EXPECT_EQ(velto_scene_widget_at(scene.get(), 40, 5), -1);  // the gap

    vt::Canvas canvas = vt::make_canvas(64, 48);
    velto_screen *screen = velto_scene_screen(scene.get(), canvas.get());
    ASSERT_NE(screen, nullptr) << velto_last_error();
    velto_rect dirty[4];
    EXPECT_GE(velto_screen_render(screen, dirty, 4), 1);
    vt::Canvas painted(velto_scene_render(scene.get()));
    // The screen's first drawing must match a plain render of the scene. This comes before the
    // pointer input, which may change how the toggle looks.
    EXPECT_EQ(velto_canvas_compare(canvas.get(), painted.get(), nullptr), 0);
    // Pressed and released at one point inside the toggle, which covers x = 42 to 61 and y = 2 to
    // 13, to make a click.
    velto_screen_pointer(screen, 50, 6, 1);
    velto_screen_pointer(screen, 50, 6, 0);
    velto_event e{};
    // The loop below empties the queue and remembers a click on widget 1, so other events may come
    // before or after it.
    bool clicked = false;
    while (velto_screen_poll(screen, &e) == 1) clicked = clicked || (e.kind == VELTO_EVENT_CLICK && e.widget == 1);
    EXPECT_TRUE(clicked);
    // A raw pointer, so it is freed by hand, before the canvas and the scene it was made from go
    // out of scope.
    velto_screen_destroy(screen);
}

}  // namespace
