// velto render --set, --theme, --matrix and --scale against the C calls made
// here: the same changes through velto_scene_set and velto_scene_set_var give
// the same pixels, --matrix names its pictures by the values, --scale gives a
// scaled-up copy pixel for pixel, and a change that fails leaves no picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/velto_run.h"
#include "support/test_support.h"

namespace {

using Args = std::vector<std::string>;

// Runs the velto program in a temporary folder and checks the pictures it writes against canvases
// rendered in the test's own process. The fixture first puts a card and a theme file in the
// folder. A test then builds command line options and, beside them, the equal list of Change
// records, which expected() replays on a freshly loaded scene. expect_picture() loads the
// program's file and compares the two. The failure test compares exit status and error text
// instead, and looks for a leftover file.
struct SceneDeleter {
    void operator()(velto_scene *s) const { velto_scene_destroy(s); }
};
using Scene = std::unique_ptr<velto_scene, SceneDeleter>;

// The variable w feeds both the box's width and the text, so changing it must show in two places.
// Element order matters: the failure test expects messages that name elements[0] for the box and
// elements[1] for the slider.
const char kCard[] = R"({"width": 40, "height": 24, "vars": {"ink": "#ff0000", "w": 10, "title": "Hi"},
 "elements": [
  {"type": "fill_rect", "id": "box", "x": 2, "y": 2, "w": "${w}", "h": 5, "color": "${ink}"},
  {"widget": "slider", "id": "level", "x": 2, "y": 8, "w": 36, "value": 0.2},
  {"type": "text", "x": 2, "y": 16, "text": "${title} ${w}", "color": "text"}]})";

// A change made through the C interface: a variable (id nullptr), an
// element's key, or the theme (id "" and key "theme").
struct Change {
    // The pointers are borrowed, so a string built at run time must outlive the Change that points
    // into it.
    const char *id, *key, *json;
};

// The card with the changes made by the C calls, rendered.
vt::Canvas expected(const std::string &path, const std::vector<Change> &changes) {
    Scene scene(velto_scene_load(path.c_str()));
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // cannot be used in a function that returns a canvas.
    EXPECT_NE(scene, nullptr) << velto_last_error();
    for (const Change &c : changes) {
        // Only a null id selects the variable call; the empty id of a theme change goes on to
        // velto_scene_set.
        const int done = c.id == nullptr ? velto_scene_set_var(scene.get(), c.key, c.json)
                                         : velto_scene_set(scene.get(), c.id, c.key, c.json);
        EXPECT_EQ(done, 0) << c.key << ": " << velto_last_error();
    }
    return vt::Canvas(velto_scene_render(scene.get()));
}

class CliVariants : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (!vt::have_png()) GTEST_SKIP() << "the kit is built without PNG support";
        // The minus 1 drops the string literal's closing zero byte, which would otherwise end up
        // in the JSON file.
        vt::write_file(dir_ / "card.json", std::vector<uint8_t>(kCard, kCard + sizeof kCard - 1));
        const std::string theme = R"({"background": "#102030", "text": "#f0e0d0"})";
        vt::write_file(dir_ / "ocean.json", std::vector<uint8_t>(theme.begin(), theme.end()));
    }

    // A failed ASSERT here returns from this helper only, so the calling test goes on with its
    // next picture.
    void expect_picture(const std::string &picture, const vt::Canvas &want) {
        vt::Canvas got = vt::load(dir_ / picture);
        ASSERT_NE(got, nullptr) << picture << ": " << velto_last_error();
        ASSERT_NE(want, nullptr);
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << picture;
    }

    vt::TempDir dir_;
};

TEST_F(CliVariants, SetAndThemeGiveThePixelsOfTheSameCallsInC) {
    const std::string card = dir_ / "card.json";
    // The C call runs in the test's own working directory, so it gets the path through dir_, while
    // the program, started inside the folder, can use the bare name.
    const std::string ocean = "{\"file\": \"" + (dir_ / "ocean.json") + "\"}";
    struct Case {
        Args options;
        std::vector<Change> changes;
    };
    // A name without a dot sets a variable, and level.value sets a key of the element level. Bare
    // text such as Hello world must act as a JSON string, 20 as a number, and a quoted "12" must
    // stay a string.
    const Case cases[] = {
        {{"--set", "w=20"}, {{nullptr, "w", "20"}}},
        {{"--set", "title=Hello world"}, {{nullptr, "title", "\"Hello world\""}}},
        {{"--set", "title=\"12\""}, {{nullptr, "title", "\"12\""}}},
        {{"--set", "ink=accent", "--set", "level.value=0.9", "--set", "box.h=9"},
         {{nullptr, "ink", "\"accent\""}, {"level", "value", "0.9"}, {"box", "h", "9"}}},
        {{"--theme", "light"}, {{"", "theme", "\"light\""}}},
        {{"--theme", "ocean.json", "--set", "w=3"},
         {{"", "theme", ocean.c_str()}, {nullptr, "w", "3"}}},
    };
    for (const Case &c : cases) {
        Args args = {"render", "card.json", "-o", "out.png"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const vt::Run run = vt::velto(args, dir_.path());
        // Stops before the comparison, since out.png may still hold the previous case's picture.
        // The message reads options[1], so a case needs at least two options.
        ASSERT_EQ(run.code, 0) << c.options[1] << "\n" << run.err;
        expect_picture("out.png", expected(card, c.changes));
    }
}

TEST_F(CliVariants, MatrixRendersEveryCombinationIntoNamedPictures) {
    const std::string card = dir_ / "card.json";
    // Two themes, two widths and one colour make 2 x 2 x 1 = 4 pictures. The title comes from
    // --set, so it applies to all four but is not in their names.
    const Args args = {"render", "card.json",  "--matrix", "theme=dark,light", "--set", "title=Yo",
                       "--matrix", "w=5,30", "--matrix", "box.color=#00ff00", "-o", "out"};
    const vt::Run run = vt::velto(args, dir_.path());
    ASSERT_EQ(run.code, 0) << run.err;
    // The list is sorted as text, which puts w-30 before w-5. Comparing the whole list also
    // catches surplus files.
    EXPECT_EQ(vt::entries(dir_ / "out"),
              (std::vector<std::string>{"card.theme-dark.w-30.box.color-#00ff00.png",
                                        "card.theme-dark.w-5.box.color-#00ff00.png",
                                        "card.theme-light.w-30.box.color-#00ff00.png",
                                        "card.theme-light.w-5.box.color-#00ff00.png"}));
    for (const char *theme : {"dark", "light"})
        for (const char *w : {"5", "30"}) {
            const std::string picture =
                std::string("out/card.theme-") + theme + ".w-" + w + ".box.color-#00ff00.png";
            // Kept in a named string because the Change below holds only its pointer. The width
            // needs no quotes, being a JSON number already.
            const std::string json_theme = std::string("\"") + theme + "\"";
            expect_picture(picture, expected(card, {{nullptr, "title", "\"Yo\""},
                                                    {"", "theme", json_theme.c_str()},
                                                    {nullptr, "w", w},
                                                    {"box", "color", "\"#00ff00\""}}));
        }
}

TEST_F(CliVariants, ScaleGivesEachPixelAsABlock) {
    for (const int scale : {1, 3}) {
        const Args args = {"render", "card.json", "--scale", std::to_string(scale), "-o", "big.png"};
        const vt::Run run = vt::velto(args, dir_.path());
        ASSERT_EQ(run.code, 0) << run.err;
        vt::Canvas small = expected(dir_ / "card.json", {});
        vt::Canvas got = vt::load(dir_ / "big.png");
        ASSERT_NE(got, nullptr);
        // The size is asserted first so that the loops below stay inside the loaded picture; at
        // scale 3 it is 120 x 72.
        ASSERT_EQ(velto_canvas_width(got.get()), 40 * scale);
        ASSERT_EQ(velto_canvas_height(got.get()), 24 * scale);
        // Counting mismatches gives one failure per scale instead of one per pixel. Integer
        // division maps a block back to its source: at scale 3, x = 3, 4 and 5 all read column 1.
        int wrong = 0;
        for (int y = 0; y < 24 * scale; ++y)
            for (int x = 0; x < 40 * scale; ++x)
                wrong += velto_canvas_pixel_get(got.get(), x, y) != velto_canvas_pixel_get(small.get(), x / scale, y / scale);
        EXPECT_EQ(wrong, 0) << "scale " << scale;
    }
}

TEST_F(CliVariants, AChangeThatFailsIsToldAndLeavesNoPicture) {
    // At scale 3 this becomes 90000 x 6, or 540000 pixels: far below 2^28 in all, so it is the
    // side limit that refuses it.
    const std::string big = R"({"width": 30000, "height": 2, "elements": []})";
    vt::write_file(dir_ / "wide.json", std::vector<uint8_t>(big.begin(), big.end()));
    struct Case {
        Args options;
        int code;
        std::string err;
    };
    // Changes that the scene rejects are reported with the file, the option's text and the C
    // call's own reason. Malformed, repeated or out-of-range options end with the help hint
    // instead. Both kinds exit with 2.
    const Case cases[] = {
        {{"--set", "titel=x"}, 2, "velto render: card.json: titel=x: velto_scene_set_var: the scene has no variable 'titel'\n"},
        {{"--set", "w=wide"}, 2, "velto render: card.json: w=wide: velto_scene_set_var: elements[0].w: expected an integer\n"},
        {{"--set", "level.value=\"x\""}, 2,
         "velto render: card.json: level.value=\"x\": velto_scene_set: elements[1].value: expected a number\n"},
        {{"--set", "nobody.x=1"}, 2, "velto render: card.json: nobody.x=1: velto_scene_set: no element has the id 'nobody'\n"},
        {{"--set", "w"}, 2, "velto render: --set: 'w' is not NAME=VALUE\nTry 'velto render --help'.\n"},
        {{"--matrix", "w=1,,2"}, 2, "velto render: --matrix: 'w=1,,2' has an empty value\nTry 'velto render --help'.\n"},
        {{"--matrix", "w=1", "--matrix", "w=2"}, 2, "velto render: --matrix: w is given twice\nTry 'velto render --help'.\n"},
        {{"--scale", "0"}, 2, "velto render: --scale: 0 is out of range (1 to 64)\nTry 'velto render --help'.\n"},
        {{"--theme", "light", "--theme", "dark"}, 2,
         "velto render: option '--theme' is given twice\nTry 'velto render --help'.\n"},
    };
    for (const Case &c : cases) {
        Args args = {"render", "card.json", "-o", "bad.png"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const vt::Run run = vt::velto(args, dir_.path());
        EXPECT_EQ(run.code, c.code) << c.options[1];
        // The whole error output is compared, so an extra line or a changed wording fails the
        // case.
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(vt::exists(dir_ / "bad.png")) << c.options[1];
    }
    // A scaled picture past 65535 a side is refused before it is painted.
    const vt::Run run = vt::velto({"render", "wide.json", "--scale", "3", "-o", "bad.png"}, dir_.path());
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "velto render: cannot render 'wide.json' at --scale 3: 90000 x 6 pixels is over 65535 a side "
                       "or 2^28 in all\n");
    EXPECT_FALSE(vt::exists(dir_ / "bad.png"));
}

}  // namespace
