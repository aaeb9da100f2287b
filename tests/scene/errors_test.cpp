// Broken scenes: each gives NULL and the exact reason, LINE:COLUMN PATH: WHAT,
// pointing at the value at fault; texts and files far over the limits are
// refused without being read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scene/scene_fixtures.h"

namespace {

// One row of the tables below: a scene text that must not parse and the complete message expected
// for it. The rows go through expect_refused one at a time, so a new case needs no code beyond its
// row.
struct Broken {
    // Appears in the failure output through SCOPED_TRACE, which is how a failing row is found in a
    // table whose rows share one loop and one assertion line.
    const char *name;
    // A std::string rather than a literal, since some rows are put together at run time by s() or
    // from the path of a temporary folder.
    std::string text;
    // Compared as a whole, so position, path, wording and any suggestion must match. When a scene
    // has several faults reported, their lines are joined by a newline here too.
    std::string reason;
};

// s(...) is a 64 x 48 scene of the given elements.
std::string s(const std::string &elements) { return st::scene_text(elements); }

// Parses the text and reads velto_last_error() straight after, before another call can replace the
// message. Both checks are EXPECT, so a row that fails is reported with its text and the loops
// still run the remaining rows.
void expect_refused(const Broken &b) {
    SCOPED_TRACE(b.name);
    st::Scene scene = st::parse(b.text);
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(std::string(velto_last_error()), b.reason) << b.text;
}

TEST(SceneErrors, BadJsonGivesTheParsersPositionAndReason) {
    // 1e999 is beyond the range of a double, so it fails as JSON before x is looked at as an
    // integer. The nesting row writes 64 brackets inside the scene object, which makes 65 levels,
    // one over the limit, and its reason carries 1:1 instead of the place of the bracket.
    const Broken cases[] = {
        {"missing comma", "{\"width\": 10,\n \"height\": 10 \"elements\": []}",
         "2:15 scene: not valid JSON: Missing ',' or '}' in object declaration"},
        {"trailing comma", R"({"width": 10, "height": 10, "elements": [],})",
         "1:43 scene: not valid JSON: a trailing comma before '}'"},
        {"duplicate key", R"({"width": 10, "width": 10, "height": 10, "elements": []})",
         "1:15 scene: not valid JSON: Duplicate key: 'width'"},
        {"text after the object", R"({"width": 10, "height": 10, "elements": []} {})",
         "1:45 scene: not valid JSON: Extra non-whitespace after JSON value."},
        {"empty text", "", "1:1 scene: not valid JSON: Syntax error: value, object or array expected."},
        {"a number too large for a double", s(R"({"type": "pixel", "x": 1e999, "y": 0, "color": "text"})"),
         "1:65 scene: not valid JSON: '1e999' is not a number."},
        {"arrays nested 65 deep", "{\"width\": 1, \"height\": 1, \"elements\": " + std::string(64, '[') +
                                      std::string(64, ']') + "}",
         "1:1 scene: arrays and objects nest deeper than 64 levels"},
        {"not an object", "[1, 2]", "1:1 scene: expected an object"},
    };
    for (const Broken &b : cases) expect_refused(b);
}

// The columns of the rows made with s() follow from the scene text around them: its opening up to
// the bracket of "elements" takes 41 columns, so the first element starts at 42. In a pixel, 23
// more characters come before the value of x, hence 1:65. A change to what s() writes in front of
// the elements moves these columns.
TEST(SceneErrors, WrongTypesAndRangesNameTheValue) {
    // The edges are tried one step outside: 65536 for a side, 2147483648 and -2147483649 for an
    // int. 65535 x 4097 is 268496895, just over 2^28 = 268435456, though both sides are within
    // their own range. 1.5 is no integer at all, while 2^64 and -1e300 are whole numbers and must
    // get the range reason, not a wrapped value.
    const Broken cases[] = {
        {"width as a text", R"({"width": "64", "height": 48, "elements": []})", "1:11 width: expected an integer"},
        {"width zero", R"({"width": 0, "height": 48, "elements": []})",
         "1:11 width: expected an integer from 1 to 65535"},
        {"height too large", R"({"width": 64, "height": 65536, "elements": []})",
         "1:25 height: expected an integer from 1 to 65535"},
        {"too many pixels", R"({"width": 65535, "height": 4097, "elements": []})",
         "1:28 height: expected at most 2^28 pixels in all (width x height)"},
        {"elements not an array", R"({"width": 64, "height": 48, "elements": {}})", "1:41 elements: expected an array"},
        {"element not an object", s("7"), "1:42 elements[0]: expected an object"},
        {"fraction", s(R"({"type": "pixel", "x": 1.5, "y": 0, "color": "text"})"),
         "1:65 elements[0].x: expected an integer"},
        {"int above the range", s(R"({"type": "pixel", "x": 2147483648, "y": 0, "color": "text"})"),
         "1:65 elements[0].x: expected an integer from -2147483648 to 2147483647"},
        {"int below the range", s(R"({"type": "pixel", "x": 0, "y": -2147483649, "color": "text"})"),
         "1:73 elements[0].y: expected an integer from -2147483648 to 2147483647"},
        {"int above 64 bits", s(R"({"type": "pixel", "x": 18446744073709551616, "y": 0, "color": "text"})"),
         "1:65 elements[0].x: expected an integer from -2147483648 to 2147483647"},
        {"a huge exponent", s(R"({"type": "pixel", "x": -1e300, "y": 0, "color": "text"})"),
         "1:65 elements[0].x: expected an integer from -2147483648 to 2147483647"},
        {"a boolean for a number", s(R"({"widget": "slider", "x": 0, "y": 0, "w": 9, "value": true})"),
         "1:96 elements[0].value: expected a number"},
        {"a number for a boolean", s(R"({"widget": "button", "x": 0, "y": 0, "w": 9, "h": 9, "hover": 1})"),
         "1:104 elements[0].hover: expected true or false"},
        {"a number for a text", s(R"({"widget": "button", "text": 5, "x": 0, "y": 0, "w": 9, "h": 9})"),
         "1:71 elements[0].text: expected a text"},
        {"a text holding NUL", s(R"({"type": "text", "text": "a\u0000b", "x": 0, "y": 0, "color": "text"})"),
         "1:67 elements[0].text: expected a text without NUL characters"},
        {"data of texts", s(R"({"widget": "bars", "x": 0, "y": 0, "w": 9, "h": 9, "data": [1, "2"]})"),
         "1:105 elements[0].data[1]: expected a number"},
        {"a colour name that is none", s(R"({"type": "pixel", "x": 0, "y": 0, "color": "red"})"),
         "1:85 elements[0].color: expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name)"},
        {"a colour of five digits", s(R"({"type": "pixel", "x": 0, "y": 0, "color": "#12345"})"),
         "1:85 elements[0].color: expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name)"},
        {"a colour with a letter past f", s(R"({"type": "pixel", "x": 0, "y": 0, "color": "#12345g"})"),
         "1:85 elements[0].color: expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name)"},
        {"background as a number", R"({"width": 64, "height": 48, "background": 3, "elements": []})",
         "1:43 background: expected a colour (\"#rrggbb\", \"#rrggbbaa\" or a theme colour name)"},
        {"schema as a number", R"({"$schema": 1, "width": 64, "height": 48, "elements": []})",
         "1:13 $schema: expected a text"},
    };
    for (const Broken &b : cases) expect_refused(b);
}

// Sizes are 0 and up: a negative one draws nothing with the C call, so it can
// only be a mistake. Coordinates and the rounded rectangle's radius (negative:
// the largest) take any int.
TEST(SceneErrors, NegativeSizesAreRefused) {
    // The shared tail of the reasons in this table; only position and path differ from row to row.
    // A size of 0 lies inside this range, so it is not among the refused values.
    const std::string range = ": expected an integer from 0 to 2147483647";
    // The position is the minus sign of the value. For the rect, the element starts at column 42
    // and 38 characters precede -1, which gives 1:80.
    const Broken cases[] = {
        {"rect w", s(R"({"type": "rect", "x": 0, "y": 0, "w": -1, "h": 2, "color": "text"})"),
         "1:80 elements[0].w" + range},
        {"fill rect h", s(R"({"type": "fill_rect", "x": 0, "y": 0, "w": 1, "h": -2, "color": "text"})"),
         "1:93 elements[0].h" + range},
        {"circle r", s(R"({"type": "circle", "cx": 0, "cy": 0, "r": -3, "color": "text"})"),
         "1:84 elements[0].r" + range},
        {"thick line thickness",
         s(R"({"type": "thick_line", "x0": 0, "y0": 0, "x1": 1, "y1": 1, "thickness": -1, "color": "text"})"),
         "1:114 elements[0].thickness" + range},
        {"text scale", s(R"({"type": "text", "text": "a", "x": 0, "y": 0, "color": "text", "scale": -1})"),
         "1:114 elements[0].scale" + range},
        {"icon size", s(R"({"type": "icon", "name": "home", "x": 0, "y": 0, "size": -8, "color": "text"})"),
         "1:99 elements[0].size" + range},
        {"view h", s(R"({"type": "view", "x": 0, "y": 0, "w": 5, "h": -1, "elements": []})"),
         "1:88 elements[0].h" + range},
        {"widget w", s(R"({"widget": "panel", "x": 0, "y": 0, "w": -10, "h": 5})"),
         "1:83 elements[0].w" + range},
        {"widget size", s(R"({"widget": "avatar", "x": 0, "y": 0, "size": -1})"), "1:87 elements[0].size" + range},
    };
    for (const Broken &b : cases) expect_refused(b);
}

// Three kinds of position occur here. An unknown key is reported at the key itself, an unknown
// name at its value, and a missing key at the start of the object that lacks it, as there is no
// value to point to: a rect without color gives 1:42, the column of its opening brace, with the
// path elements[0].color.
TEST(SceneErrors, UnknownAndMissingNamesAreCaught) {
    // Line breaks and indentation inside the raw strings are part of the scene text. The row with
    // the repeated id expects 2:40, so indenting its second line differently changes the column.
    // The zz and aa row keeps the keys out of alphabetical order on purpose of the check: sorted
    // reporting would fail it. "Home" shows that icon names are matched with their case, and an
    // empty icon name gets no suggestion.
    const Broken cases[] = {
        {"unknown scene key", R"({"width": 64, "height": 48, "elements": [], "widht": 3})",
         "1:54 scene: unknown key \"widht\"; did you mean \"width\"?"},
        {"unknown element key", s(R"({"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "colour": "text"})"),
         "1:101 elements[0]: unknown key \"colour\"; did you mean \"color\"?"},
        {"every unknown key, in the text's order", s(R"({"type": "pixel", "zz": 1, "aa": 2, "x": 0, "y": 0})"),
         "1:66 elements[0]: unknown key \"zz\" (valid here: type, color, x, y, id)\n"
         "1:75 elements[0]: unknown key \"aa\" (valid here: type, color, x, y, id)"},
        {"a key of another widget kind", s(R"({"widget": "panel", "x": 0, "y": 0, "w": 1, "h": 1, "text": "a"})"),
         "1:102 elements[0]: unknown key \"text\" "
         "(valid here: widget, x, y, w, h, id, hover, active, value, amount, data, font)"},
        {"missing width", R"({"height": 48, "elements": []})", "1:1 width: missing"},
        {"missing elements", R"({"width": 64, "height": 48})", "1:1 elements: missing"},
        {"missing colour", s(R"({"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1})"), "1:42 elements[0].color: missing"},
        {"missing widget size", s(R"({"widget": "button", "x": 0, "y": 0, "w": 9})"), "1:42 elements[0].h: missing"},
        {"missing icon colour", s(R"({"type": "icon", "name": "home", "x": 0, "y": 0, "size": 8, "body": "text"})"),
         "1:42 elements[0].detail: missing"},
        {"neither widget nor type", s("{}"), "1:42 elements[0]: expected a \"widget\" or a \"type\" key"},
        {"both widget and type", s(R"({"widget": "panel", "type": "rect"})"),
         "1:42 elements[0]: \"widget\" and \"type\" exclude each other"},
        {"one colour and three", s(R"({"type": "icon", "name": "home", "x": 0, "y": 0, "size": 8, "color": "text",
                                        "cutout": "text"})"),
         "1:42 elements[0]: \"color\" and \"body\", \"detail\", \"cutout\" exclude each other"},
        {"unknown type", s(R"({"type": "circel", "cx": 0, "cy": 0, "r": 1, "color": "text"})"),
         "1:51 elements[0].type: unknown type \"circel\"; did you mean \"circle\"?"},
        {"unknown widget kind", s(R"({"widget": "buton", "x": 0, "y": 0, "w": 9, "h": 9})"),
         "1:53 elements[0].widget: unknown widget kind \"buton\"; did you mean \"button\"?"},
        {"unknown icon", s(R"({"type": "icon", "name": "hom", "x": 0, "y": 0, "size": 8, "color": "text"})"),
         "1:67 elements[0].name: unknown icon \"hom\"; did you mean \"home\"?"},
        {"unknown icon of an icon widget", s(R"({"widget": "icon", "name": "Home", "x": 0, "y": 0, "size": 8})"),
         "1:69 elements[0].name: unknown icon \"Home\"; did you mean \"home\"?"},
        {"unknown icon of a list item",
         s(R"({"widget": "list_item", "icon": "", "x": 0, "y": 0, "w": 9, "h": 9})"),
         "1:74 elements[0].icon: unknown icon \"\""},
        {"a second widget of one id",
         s(R"({"widget": "panel", "id": "a", "x": 0, "y": 0, "w": 1, "h": 1},
              {"widget": "card", "id": "a", "x": 0, "y": 0, "w": 1, "h": 1})"),
         "2:40 elements[1].id: the id \"a\" is already used by widget 0"},
        {"unknown theme", R"({"width": 64, "height": 48, "theme": "blue", "elements": []})",
         "1:38 theme: expected \"dark\", \"light\" or an object"},
        {"unknown base", R"({"width": 64, "height": 48, "theme": {"base": "grey"}, "elements": []})",
         "1:47 theme.base: expected \"dark\" or \"light\""},
        {"unknown theme colour",
         R"({"width": 64, "height": 48, "theme": {"colors": {"acent": "#000000"}}, "elements": []})",
         "1:59 theme.colors: unknown key \"acent\"; did you mean \"accent\"?"},
        {"resource and file", R"({"width": 64, "height": 48, "theme": {"resource": "a", "file": "b"}, "elements": []})",
         "1:38 theme: \"resource\" and \"file\" exclude each other"},
    };
    for (const Broken &b : cases) expect_refused(b);
}

// Resource names are looked up below the root folder, pictures in Icons/ and themes in UI/, and
// the reasons show the joined path. A "file" is reported with the path as the scene gives it.
TEST(SceneErrors, FilesThatDoNotLoadAreNamedWithTheirPaths) {
    // Has to live until the loop at the end is done: the files are read during parsing, and the
    // expected reasons contain this folder's path.
    const st::Resources resources;
    // Five bytes of plain text under a .bmp name, so the refusal has to come from the contents and
    // not from the extension.
    vt::write_file(resources.dir() / "Icons/text.bmp", {'h', 'e', 'l', 'l', 'o'});
    const std::string root = resources.dir().path();
    // Sparse: refused from its size, no block of it read.
    const int fd = open((root + "/Icons/huge.bmp").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // 2^30 + 1 bytes, a single byte over 1 GiB, so a limit that is off by more than that shows up.
    ASSERT_EQ(ftruncate(fd, (off_t{1} << 30) + 1), 0);
    close(fd);
    // The temporary path varies in length from run to run, but the columns hold, because each
    // position is the start of the value and the path comes after it. The file behind
    // ../UI/ocean.json exists, as the second row opens it by its full path; the resource row is
    // therefore refused for its name, not for a missing file.
    const Broken cases[] = {
        {"missing picture file", s(R"({"type": "picture", "file": "/nonexistent/a.png", "x": 0, "y": 0})"),
         "1:70 elements[0].file: cannot open '/nonexistent/a.png': No such file or directory"},
        {"a picture that is not one",
         s(R"({"type": "picture", "file": ")" + root + R"(/UI/ocean.json", "x": 0, "y": 0})"),
         "1:70 elements[0].file: cannot load '" + root + "/UI/ocean.json': not a BMP or PNG picture"},
        {"missing resource", s(R"({"type": "picture", "resource": "nope", "x": 0, "y": 0})"),
         "1:74 elements[0].resource: cannot open '" + root + "/Icons/nope': No such file or directory"},
        {"a resource that is not a BMP", s(R"({"type": "picture", "resource": "text.bmp", "x": 0, "y": 0})"),
         "1:74 elements[0].resource: cannot draw '" + root +
             "/Icons/text.bmp': not an uncompressed 24- or 32-bit BMP picture"},
        {"a resource over 1 GiB", s(R"({"type": "picture", "resource": "huge.bmp", "x": 0, "y": 0})"),
         "1:74 elements[0].resource: cannot open '" + root + "/Icons/huge.bmp': larger than 1 GiB"},
        {"a resource outside the folder", s(R"({"type": "picture", "resource": "../UI/ocean.json", "x": 0, "y": 0})"),
         "1:74 elements[0].resource: the name '../UI/ocean.json' leaves the resource folder"},
        {"missing picture of an image widget", s(R"({"widget": "image", "name": "gone", "x": 0, "y": 0})"),
         "1:70 elements[0].name: cannot open '" + root + "/Icons/gone': No such file or directory"},
        {"missing theme resource",
         R"({"width": 64, "height": 48, "theme": {"resource": "nope"}, "elements": []})",
         "1:51 theme.resource: cannot load '" + root + "/UI/nope': No such file or directory"},
        {"missing theme file",
         R"({"width": 64, "height": 48, "theme": {"file": "/nonexistent/t.json"}, "elements": []})",
         "1:47 theme.file: cannot load '/nonexistent/t.json': No such file or directory"},
    };
    for (const Broken &b : cases) expect_refused(b);
}

// "elements[0].elements[0]" and so on, n views deep.
std::string view_path(int n) {
    // The path already names the outermost view, which is why the loop starts at 1: n = 1 adds
    // nothing, and n = 3 gives "elements[0].elements[0].elements[0]".
    std::string path = "elements[0]";
    for (int i = 1; i < n; ++i) path += ".elements[0]";
    return path;
}

TEST(SceneErrors, ViewsNestAtMostEightDeep) {
    // Builds n views, each the sole element of the one around it, the innermost empty. Ten views
    // make 22 levels of JSON (the scene object, its array and two for each view), well below the
    // 64 allowed, so the limit on views is what answers.
    auto views = [](int n) {
        std::string open, close;
        for (int i = 0; i < n; ++i) {
            open += "{\"type\": \"view\", \"x\": 1, \"y\": 1, \"w\": 40, \"h\": 40, \"elements\": [";
            close += "]}";
        }
        return s(open + close);
    };
    // Eight is the deepest nesting accepted, so this half of the test catches a limit set one too
    // low.
    st::Scene eight = st::parse(views(8));
    EXPECT_NE(eight, nullptr) << velto_last_error();
    // Ten views instead of nine, to show that the report names the first view over the limit and
    // that the tenth, inside it, adds no second reason. The expected column is 42 + 8 * 64 = 554.
    EXPECT_EQ(st::parse(views(10)), nullptr);
    // The ninth view is the first too deep; each view's text starts 64 bytes after its parent's.
    EXPECT_EQ(std::string(velto_last_error()),
              "1:" + std::to_string(42 + 8 * 64) + " " + view_path(9) + ": views nest at most 8 deep");
}

TEST(SceneErrors, AtMostOneHundredThousandElementsInAll) {
    const std::string pixel = R"({"type": "pixel", "x": 0, "y": 0, "color": "text"})";
    // The comma goes before each pixel but the first, since a trailing comma would be refused as
    // invalid JSON. A pixel with its comma takes 51 bytes, so 100000 of them are about 5 MB and
    // stay under the limit on text size.
    auto pixels = [&](std::size_t n) {
        std::string list;
        for (std::size_t i = 0; i < n; ++i) list += (i ? "," : "") + pixel;
        return list;
    };
    // 99999 at the top and one in a view: the limit exactly.
    const std::string view = R"({"type": "view", "x": 0, "y": 0, "w": 1, "h": 1, "elements": [)" + pixel + "]}";
    // The view counts as an element as well: 99998 pixels, the view and the pixel in it make
    // 100000.
    EXPECT_NE(st::parse(s(pixels(99998) + "," + view)), nullptr) << velto_last_error();
    // Here 99999 pixels and the view already make 100000, so the first pixel inside the view is
    // the one too many. The second pixel inside must not add another reason.
    const std::string over = s(pixels(99999) + "," + R"({"type": "view", "x": 0, "y": 0, "w": 1, "h": 1,
        "elements": [)" + pixel + "," + pixel + "]}");
    EXPECT_EQ(st::parse(over), nullptr);
    // Compares from the first space on, leaving out LINE:COLUMN, which depends on the lengths of
    // the generated text; the path alone identifies the element.
    EXPECT_EQ(std::string(velto_last_error()).substr(std::string(velto_last_error()).find(' ')),
              " elements[99999].elements[0]: more than 100000 elements in the scene");
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The padding is spaces after a complete scene, which JSON allows, so size is the sole ground for
// refusing the longer texts.
TEST(SceneErrors, TextsOverSixteenMebibytesAreRefusedUnread) {
    // Exactly 16 MiB: a scene padded with spaces still parses.
    std::string text = s("");
    text.resize(16 * kMiB, ' ');
    EXPECT_NE(st::parse(text), nullptr) << velto_last_error();
    // One byte over, 16777217 in all.
    text.push_back(' ');
    EXPECT_EQ(st::parse(text), nullptr);
    EXPECT_STREQ(velto_last_error(), "1:1 scene: more than 16 MiB (16777216 bytes) of text");
    // Far over the limit the reason is the same, as it names the limit and not the length of the
    // text.
    text.resize(100 * kMiB, ' ');
    EXPECT_EQ(st::parse(text), nullptr);
    EXPECT_STREQ(velto_last_error(), "1:1 scene: more than 16 MiB (16777216 bytes) of text");
}

// The file counterpart of the test above: the reason is the same, with the path in front. The file
// holds nothing but zero bytes, so reading and parsing it would end in a JSON reason instead.
TEST(SceneLoad, AFileOverTheLimitIsRefusedFromItsSize) {
    const vt::TempDir dir;
    const std::string path = dir / "huge.json";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(100 * kMiB)), 0);  // sparse: no blocks written
    close(fd);
    EXPECT_EQ(velto_scene_load(path.c_str()), nullptr);
    EXPECT_EQ(std::string(velto_last_error()), path + ":1:1 scene: more than 16 MiB (16777216 bytes) of text");
}

// Two forms of reason: a fault inside the text is PATH:LINE:COLUMN and so on, while a file that
// cannot be opened has no position and is named in quotes.
TEST(SceneLoad, ReasonsStartWithThePath) {
    const vt::TempDir dir;
    const std::string path = dir / "screen.json";
    const std::string text = "{\n  \"width\": 64,\n  \"height\": 48,\n  \"elements\": [\n"
                             "    {\"type\": \"rect\", \"x\": 0, \"y\": 0, \"w\": 2.5, \"h\": 1, \"color\": \"text\"}\n"
                             "  ]\n}\n";
    vt::write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(velto_scene_load(path.c_str()), nullptr);
    // The rect is on the fifth line behind four spaces, so its brace is in column 5; 38 characters
    // later, in column 43, stands 2.5.
    EXPECT_EQ(std::string(velto_last_error()), path + ":5:43 elements[0].w: expected an integer");

    EXPECT_EQ(velto_scene_load((dir / "none.json").c_str()), nullptr);
    EXPECT_EQ(std::string(velto_last_error()), "cannot open '" + (dir / "none.json") + "': No such file or directory");
}

// A folder, a FIFO or a device named as a scene: refused without blocking,
// as what it is not.
TEST(SceneLoad, OnlyARegularFileIsAScene) {
    const vt::TempDir dir;
    const std::string fifo = dir / "fifo.json";
    // Nothing ever opens this FIFO for writing. A plain blocking open for reading would wait for a
    // writer, so a loader that did that would hang the test here rather than fail it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Pairs of a path and its whole reason. The folder alone gets the addition in brackets.
    const std::string cases[][2] = {
        {dir.path(), "cannot open '" + dir.path() + "': not a regular file (a folder)"},
        {fifo, "cannot open '" + fifo + "': not a regular file"},
        {"/dev/null", "cannot open '/dev/null': not a regular file"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(velto_scene_load(c[0].c_str()), nullptr) << c[0];
        EXPECT_EQ(std::string(velto_last_error()), c[1]);
    }
}

// Relative paths in a scene file are the file's folder's; in a parsed text,
// the working directory's.
TEST(SceneLoad, RelativePathsAreTakenFromTheScenesFolder) {
    // The scene names two files by relative paths, a picture and a theme, so that both kinds are
    // covered. The expected picture is then drawn with plain canvas calls and compared with the
    // rendered scene.
    const vt::TempDir dir;
    std::filesystem::create_directory(dir / "pics");
    vt::write_file(dir / "pics/a.bmp", vt::read_file(st::fixture(st::kBmp)));
    vt::write_file(dir / "pics/ocean.json", std::vector<uint8_t>(st::kOceanTheme.begin(), st::kOceanTheme.end()));
    // The second argument is a run of scene keys put in beside the size and the elements, hence
    // the comma and space at its end.
    const std::string text = st::scene_text(R"({"type": "picture", "file": "pics/a.bmp", "x": 1, "y": 2})",
                                            R"("theme": {"file": "pics/ocean.json"}, )");
    vt::write_file(dir / "scene.json", std::vector<uint8_t>(text.begin(), text.end()));
    st::Scene loaded(velto_scene_load((dir / "scene.json").c_str()));
    ASSERT_NE(loaded, nullptr) << velto_last_error();

    // The expected background comes from the same theme text, parsed directly over the default
    // theme. If the loaded scene had not taken its theme from pics/ocean.json, the cleared
    // background would be a way to notice.
    velto_theme theme;
    velto_theme_default(&theme);
    ASSERT_EQ(velto_theme_parse(&theme, st::kOceanTheme.c_str()), 0);
    vt::Canvas want = vt::make_canvas(64, 48);
    velto_canvas_clear(want.get(), theme.background);
    vt::Canvas picture(velto_canvas_load((dir / "pics/a.bmp").c_str()));
    // The whole picture goes to 1, 2, the x and y of the scene's picture element, with the keyed
    // blit.
    velto_canvas_blit_keyed(want.get(), 1, 2, picture.get(), 0, 0, velto_canvas_width(picture.get()),
                            velto_canvas_height(picture.get()));
    vt::Canvas got(velto_scene_render(loaded.get()));
    EXPECT_EQ(velto_canvas_compare(got.get(), want.get(), nullptr), 0);

    // Parsed, the same text looks in the working directory, where there is no pics/.
    EXPECT_EQ(st::parse(text), nullptr);
}

// The neutral result depends on what a call returns: NULL for pointers, 0 for sizes and the widget
// count, and -1 for indexes and status, where 0 would be a valid answer.
TEST(SceneCalls, NullArgumentsGiveTheNeutralResultAndAReason) {
    EXPECT_EQ(velto_scene_parse(nullptr), nullptr);
    EXPECT_STREQ(velto_last_error(), "velto_scene_parse: text is NULL");
    EXPECT_EQ(velto_scene_load(nullptr), nullptr);
    EXPECT_STREQ(velto_last_error(), "velto_scene_load: path is NULL");
    // Must simply return; there is no result to check.
    velto_scene_destroy(nullptr);
    EXPECT_EQ(velto_scene_width(nullptr), 0);
    EXPECT_EQ(velto_scene_height(nullptr), 0);
    EXPECT_EQ(velto_scene_widget_count(nullptr), 0);
    EXPECT_EQ(velto_scene_render(nullptr), nullptr);
    EXPECT_STREQ(velto_last_error(), "velto_scene_render: scene is NULL");
    vt::Canvas canvas = vt::make_canvas(4, 4);
    EXPECT_EQ(velto_scene_draw(nullptr, canvas.get()), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_draw: scene is NULL");
    // A valid scene without elements, needed so that the calls below get past the scene argument
    // and fail on the NULL canvas or id.
    st::Scene scene = st::parse(s(""));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(velto_scene_draw(scene.get(), nullptr), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_draw: canvas is NULL");
    EXPECT_EQ(velto_scene_widget_at(nullptr, 0, 0), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_widget_at: scene is NULL");
    EXPECT_EQ(velto_scene_find(nullptr, "a"), -1);
    EXPECT_EQ(velto_scene_find(scene.get(), nullptr), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_find: id is NULL");
    EXPECT_EQ(velto_scene_widget_kind(nullptr, 0), -1);
    EXPECT_EQ(velto_scene_set_hover(nullptr, 0, 1), -1);
    EXPECT_EQ(velto_scene_set_active(nullptr, 0, 1), -1);
    EXPECT_EQ(velto_scene_get_active(nullptr, 0), -1);
    // The reason names its function, so this shows that the last call set it and that it is not
    // left over from one of the calls before.
    EXPECT_STREQ(velto_last_error(), "velto_scene_get_active: scene is NULL");
}

}  // namespace
