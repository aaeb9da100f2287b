// velto render against velto_scene_load and velto_scene_render called here:
// one scene into a file, many into a folder on several threads, and scenes
// that fail, with the reason the kit gives and no picture left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/velto_run.h"
#include "support/test_support.h"

namespace {

using Args = std::vector<std::string>;

// unique_ptr skips its deleter for a null pointer, so a Scene holding a failed load has nothing to
// destroy.
struct SceneDeleter {
    void operator()(velto_scene *s) const { velto_scene_destroy(s); }
};
using Scene = std::unique_ptr<velto_scene, SceneDeleter>;

// Quotes each argument so that an empty one, or one with a space, still shows in a failure
// message: {"render", "a b.json"} becomes velto 'render' 'a b.json'. Inner quotes are not escaped,
// so the line is for reading and not for pasting into a shell.
std::string shown(const Args &args) {
    std::string line = "velto";
    for (const std::string &a : args) line += " '" + a + "'";
    return line;
}

// Writes the characters as they are, with no terminating zero and no newline added.
void put_text(const std::string &path, const std::string &text) {
    vt::write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A scene of seeded random shapes, text and widgets over a background with
// some transparency, so that a format that dropped alpha would show.
std::string random_scene(unsigned seed) {
    // The engine's numbers are fixed by the standard, but the distributions and the order in which
    // the operands of a + chain are evaluated are not. A seed therefore repeats its scene within
    // one build, not necessarily across compilers. That is enough here, since the program and the
    // kit both read the same written file and no stored picture is compared.
    std::mt19937 random(seed);
    auto n = [&](int lo, int hi) { return std::to_string(std::uniform_int_distribution<int>(lo, hi)(random)); };
    auto colour = [&]() {
        // Room for '#', eight hex digits and the terminating zero. The engine yields 32 bits, so
        // %08x never needs more than eight digits.
        char text[10];
        std::snprintf(text, sizeof text, "#%08x", static_cast<unsigned>(random()));
        return std::string(text);
    };
    std::string s = "{\n  \"width\": " + n(20, 90) + ", \"height\": " + n(20, 70) + ",\n";
    // put_scenes counts its seeds up from 1000, so neighbouring scenes alternate between the two
    // themes, starting with dark.
    s += std::string("  \"theme\": \"") + (seed % 2 == 0 ? "dark" : "light") + "\",\n";
    s += "  \"background\": \"" + colour() + "\",\n  \"elements\": [\n";
    const int count = std::uniform_int_distribution<int>(1, 12)(random);
    for (int i = 0; i < count; ++i) {
        // The remainder runs from 0 to 5; the value 5 has no case of its own and lands in default,
        // the progress widget.
        switch (random() % 6) {
            case 0:
                // Positions start below zero and reach past small canvases, so shapes get cut at
                // the edges or miss the picture altogether: x = 80 on a canvas 20 wide draws
                // nothing. Widths and heights of 0 occur too.
                s += "    {\"type\": \"fill_rect\", \"x\": " + n(-10, 80) + ", \"y\": " + n(-10, 60) +
                     ", \"w\": " + n(0, 40) + ", \"h\": " + n(0, 40) + ", \"color\": \"" + colour() + "\"}";
                break;
            case 1:
                s += "    {\"type\": \"line\", \"x0\": " + n(-10, 90) + ", \"y0\": " + n(-10, 70) +
                     ", \"x1\": " + n(-10, 90) + ", \"y1\": " + n(-10, 70) + ", \"color\": \"" + colour() + "\"}";
                break;
            case 2:
                s += "    {\"type\": \"fill_circle\", \"cx\": " + n(0, 80) + ", \"cy\": " + n(0, 60) +
                     ", \"r\": " + n(0, 20) + ", \"color\": \"accent\"}";
                break;
            case 3:
                s += "    {\"type\": \"text\", \"text\": \"Hi " + n(0, 99) + "\", \"x\": " + n(0, 60) +
                     ", \"y\": " + n(0, 50) + ", \"color\": \"text\", \"scale\": " + n(1, 2) + "}";
                break;
            case 4:
                s += "    {\"widget\": \"button\", \"text\": \"OK\", \"x\": " + n(0, 50) + ", \"y\": " + n(0, 40) +
                     ", \"w\": " + n(10, 40) + ", \"h\": " + n(8, 20) +
                     ", \"hover\": " + (random() % 2 ? "true" : "false") + "}";
                break;
            default:
                // A single digit after "0." gives values from 0.0 to 0.9, so a full bar of 1 is
                // not covered.
                s += "    {\"widget\": \"progress\", \"x\": " + n(0, 50) + ", \"y\": " + n(0, 50) +
                     ", \"w\": " + n(10, 40) + ", \"h\": " + n(4, 10) + ", \"value\": 0." + n(0, 9) + "}";
                break;
        }
        // JSON allows no comma after the last element, so the last one gets a bare newline. With
        // count = 1 no comma is written at all.
        s += i + 1 < count ? ",\n" : "\n";
    }
    return s + "  ]\n}\n";
}

// The lines of text, sorted.
std::vector<std::string> sorted_lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The picture of the scene file at path as the kit renders it.
vt::Canvas rendered(const std::string &path) {
    Scene scene(velto_scene_load(path.c_str()));
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so cannot be used
    // in a function that returns a Canvas. The test goes on after a failed load, and
    // expect_picture_of then stops on a null canvas.
    EXPECT_NE(scene, nullptr) << path << ": " << velto_last_error();
    return vt::Canvas(velto_scene_render(scene.get()));
}

class CliRender : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running. It covers the BMP checks as well,
        // since they share tests with PNG output.
        if (!vt::have_png()) GTEST_SKIP() << "the kit is built without PNG support";
    }

    // The lines velto render, run in dir_, prints for the warnings of the
    // scenes of names (parts of the random scenes lie off their canvas),
    // with the lines of more, sorted.
    std::vector<std::string> warnings_of(const std::vector<std::string> &names, std::vector<std::string> more = {}) {
        for (const std::string &name : names) {
            Scene scene(velto_scene_load((dir_ / name).c_str()));
            if (scene == nullptr) continue;
            const std::string prefix = (dir_ / name) + ":";
            std::istringstream lines(velto_scene_warnings(scene.get()));
            for (std::string line; std::getline(lines, line);)
                more.push_back("warning: " + name + ":" + line.substr(prefix.size()));
        }
        std::sort(more.begin(), more.end());
        return more;
    }

    // Writes scenes NAME.json for the names with seeded random contents.
    void put_scenes(const std::vector<std::string> &names) {
        // The seed follows the position in the list and not the name: the first scene has seed
        // 1000 and the second 1001. A lone "screen.json" and a "good1.json" at the head of a list
        // thus hold the same scene.
        for (size_t i = 0; i < names.size(); ++i)
            put_text(dir_ / names[i], random_scene(1000 + static_cast<unsigned>(i)));
    }

    // The picture file at picture holds exactly the pixels of the scene file at scene.
    void expect_picture_of(const std::string &scene, const std::string &picture) {
        // The scene is rendered before the picture is loaded, so that the error text printed for a
        // missing picture is the one from loading it. The ASSERTs below leave only this helper; a
        // caller's loop carries on with its next picture.
        vt::Canvas want = rendered(dir_ / scene);
        vt::Canvas got = vt::load(dir_ / picture);
        ASSERT_NE(want, nullptr) << scene;
        ASSERT_NE(got, nullptr) << picture << ": " << velto_last_error();
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << scene << " -> " << picture;
    }

    // Scenes are written here and the program runs with this as its working folder, so the bare
    // names in the argument lists and the paths built with dir_ / name mean the same files.
    vt::TempDir dir_;
};

TEST_F(CliRender, OneSceneBecomesThePictureOfItsExtension) {
    put_scenes({"screen.json"});
    for (const char *out : {"screen.png", "screen.bmp", "SCREEN.PNG", "folder/", "screen.json.png"}) {
        const Args args = {"render", "screen.json", "-o", out};
        const vt::Run run = vt::velto(args, dir_.path());
        ASSERT_EQ(run.code, 0) << shown(args) << "\n" << run.err;
        EXPECT_EQ(run.out, "") << shown(args);
        EXPECT_EQ(sorted_lines(run.err), warnings_of({"screen.json"})) << shown(args);
        const std::string picture = std::string(out) == "folder/" ? "folder/screen.png" : out;
        expect_picture_of("screen.json", picture);
    }
}

TEST_F(CliRender, SeveralScenesFillAFolderOnFourThreadsAsOnOne) {
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) names.push_back("scene-" + std::to_string(i) + ".json");
    names.push_back("plain.scene");  // no .json to take off
    put_scenes(names);
    Args args = {"render"};
    args.insert(args.end(), names.begin(), names.end());
    Args four = args, one = args, bmp = args;
    four.insert(four.end(), {"-o", "four", "-j", "4"});
    one.insert(one.end(), {"--output=one/made/here", "-j1"});
    bmp.insert(bmp.end(), {"-o", "bmp", "--jobs", "4", "--format", "bmp"});
    for (const Args &a : {four, one, bmp}) {
        const vt::Run run = vt::velto(a, dir_.path());
        ASSERT_EQ(run.code, 0) << shown(a) << "\n" << run.err;
        EXPECT_EQ(run.out, "") << shown(a);
        // Standard error is no terminal: no progress bar, only the warnings.
        EXPECT_EQ(sorted_lines(run.err), warnings_of(names)) << shown(a);
    }
    std::vector<std::string> want_four, want_bmp;
    for (const std::string &name : names) {
        const std::string stem = name == "plain.scene" ? name : name.substr(0, name.size() - 5);
        want_four.push_back(stem + ".png");
        want_bmp.push_back(stem + ".bmp");
        expect_picture_of(name, "four/" + stem + ".png");
        expect_picture_of(name, "bmp/" + stem + ".bmp");
        EXPECT_EQ(vt::read_file(dir_ / ("four/" + stem + ".png")),
                  vt::read_file(dir_ / ("one/made/here/" + stem + ".png")));
    }
    std::sort(want_four.begin(), want_four.end());
    std::sort(want_bmp.begin(), want_bmp.end());
    EXPECT_EQ(vt::entries(dir_ / "four"), want_four);
    EXPECT_EQ(vt::entries(dir_ / "bmp"), want_bmp);
}

// Every scene of the documentation rendered from another working folder:
// pictures named relative to the scene's folder, and by resource from the
// root given with --resources (a logo of the test's own, since the one of
// docs/scenes/Resources is a BMP and not kept in the repository).
TEST_F(CliRender, TheDocumentationScenesAsTheKitRendersThem) {
    std::vector<std::string> scenes;
    for (const auto &entry : std::filesystem::directory_iterator(VELTO_DOCS_SCENES_DIR))
        if (entry.path().extension() == ".json") scenes.push_back(entry.path().string());
    // A directory iterator gives no particular order; sorting makes the argument list the same
    // from run to run.
    std::sort(scenes.begin(), scenes.end());
    // Without a lower bound an empty or wrong folder would leave little or nothing to compare, and
    // the loop below would pass.
    ASSERT_GT(scenes.size(), 30u);
    std::filesystem::create_directories(dir_ / "Resources/Icons");
    vt::Canvas logo = vt::make_canvas(12, 8);
    velto_canvas_fill_rect(logo.get(), 2, 2, 6, 4, {250, 200, 40, 255});
    velto_canvas_fill_rect(logo.get(), 0, 0, 3, 3, {0, 0, 0, 0});  // left out when drawn
    ASSERT_EQ(velto_canvas_save_bmp_rgba(logo.get(), (dir_ / "Resources/Icons/logo.bmp").c_str()), 0);

    Args args = {"render", "-j", "4", "-o", "docs", "--resources", "Resources"};
    args.insert(args.end(), scenes.begin(), scenes.end());
    const vt::Run run = vt::velto(args, dir_.path());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");
    const vt::RootGuard root;
    // The program ran in a process of its own, so its --resources had no effect here. The same
    // root must be set in this process before rendered is called, or the two sides would look for
    // the logo in different places.
    ASSERT_EQ(velto_set_resource_path((dir_ / "Resources").c_str()), 0);
    for (const std::string &scene : scenes) {
        vt::Canvas want = rendered(scene);
        vt::Canvas got = vt::load(dir_ / ("docs/" + std::filesystem::path(scene).stem().string() + ".png"));
        ASSERT_TRUE(want && got) << scene;
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << scene;
    }
}

// The broken scene's reason is the kit's, with its file, line and column;
// the scene leaves no picture; the other scenes are still rendered.
TEST_F(CliRender, ABrokenSceneIsToldWithItsLineAndColumnAndLeavesNoPicture) {
    put_scenes({"good1.json", "good2.json"});
    put_text(dir_ / "broken.json",
             "{\n"
             "  \"width\": 10, \"height\": 10,\n"
             "  \"elements\": [{\"type\": \"fill_rect\", \"x\": 1, \"y\": 1, \"w\": \"wide\", \"h\": 2, \"color\": "
             "\"#ff0000\"}]\n"
             "}\n");
    ASSERT_EQ(velto_scene_load((dir_ / "broken.json").c_str()), nullptr);
    const std::string reason = velto_last_error();
    const std::string where = (dir_ / "broken.json") + ":3:";
    ASSERT_EQ(reason.compare(0, where.size(), where), 0) << reason;
    const std::string said = "velto render: broken.json" + reason.substr(where.size() - 3) + "\n";

    struct Case {
        Args args;
        std::vector<std::pair<std::string, std::string>> made;  // scene, picture
    };
    const Case cases[] = {
        {{"render", "broken.json", "-o", "broken.png"}, {}},
        {{"render", "good1.json", "broken.json", "good2.json", "-o", "out", "-j", "2"},
         {{"good1.json", "out/good1.png"}, {"good2.json", "out/good2.png"}}},
        {{"render", "broken.json", "good1.json", "-o", "out1", "-j", "1"}, {{"good1.json", "out1/good1.png"}}},
    };
    for (const Case &c : cases) {
        const vt::Run run = vt::velto(c.args, dir_.path());
        EXPECT_EQ(run.code, 2) << shown(c.args);
        std::vector<std::string> good;
        for (const auto &made : c.made) good.push_back(made.first);
        EXPECT_EQ(sorted_lines(run.err), warnings_of(good, {said.substr(0, said.size() - 1)})) << shown(c.args);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(vt::exists(dir_ / "broken.png"));
        EXPECT_FALSE(vt::exists(dir_ / "out/broken.png"));
        EXPECT_FALSE(vt::exists(dir_ / "out1/broken.png"));
        for (const auto &made : c.made) expect_picture_of(made.first, made.second);
    }
}

// Every fault of a scene is told, a line each with the command's name and
// the file's.
TEST_F(CliRender, EveryFaultOfASceneIsToldOnALineOfItsOwn) {
    put_text(dir_ / "faults.json",
             "{\"width\": 10, \"height\": 10, \"elements\": [\n"
             "  {\"type\": \"pixel\", \"x\": 0, \"y\": \"a\", \"color\": \"text\"},\n"
             "  {\"widget\": \"buton\", \"x\": 0, \"y\": 0, \"w\": 9, \"h\": 9}]}\n");
    const vt::Run run = vt::velto({"render", "faults.json", "-o", "faults.png"}, dir_.path());
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err,
              "velto render: faults.json:2:34 elements[0].y: expected an integer\n"
              "velto render: faults.json:3:14 elements[1].widget: unknown widget kind \"buton\"; did you mean "
              "\"button\"?\n");
    EXPECT_FALSE(vt::exists(dir_ / "faults.png"));
}

// Warnings are told after "warning: " and the picture is saved; --strict
// makes them faults: exit 2 and no picture, with --events too.
TEST_F(CliRender, WarningsAreToldAndStrictMakesThemFaults) {
    put_text(dir_ / "warned.json",
             "{\"width\": 100, \"height\": 40, \"elements\": [\n"
             "  {\"widget\": \"button\", \"text\": \"OK\", \"x\": 500, \"y\": 10, \"w\": 40, \"h\": 20},\n"
             "  {\"type\": \"text\", \"text\": \"H\u00e9llo\", \"x\": 2, \"y\": 2, \"color\": \"text\"}]}\n");
    put_text(dir_ / "none.json", "[]");
    const std::string outside =
        "warned.json:2:3 elements[0]: wholly outside the 100 x 40 canvas (its box: 40 x 20 at 500, 10)";
    const std::string glyph =
        "warned.json:3:28 elements[1].text: the built-in font has no glyph for U+00E9 in \"H\u00e9llo\"";

    const vt::Run plain = vt::velto({"render", "warned.json", "-o", "warned.png"}, dir_.path());
    EXPECT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.err, "warning: " + outside + "\nwarning: " + glyph + "\n");
    expect_picture_of("warned.json", "warned.png");

    for (const Args &args : {Args{"render", "warned.json", "-o", "strict.png", "--strict"},
                             Args{"render", "warned.json", "--events", "none.json", "-o", "strict.png", "--strict"}}) {
        const vt::Run strict = vt::velto(args, dir_.path());
        EXPECT_EQ(strict.code, 2) << shown(args);
        EXPECT_EQ(strict.err, "velto render: " + outside + "\nvelto render: " + glyph + "\n") << shown(args);
        EXPECT_FALSE(vt::exists(dir_ / "strict.png")) << shown(args);
    }
    const vt::Run events =
        vt::velto({"render", "warned.json", "--events", "none.json", "-o", "events.png"}, dir_.path());
    EXPECT_EQ(events.code, 0) << events.err;
    EXPECT_EQ(events.err, "warning: " + outside + "\nwarning: " + glyph + "\n");
}

TEST_F(CliRender, AMissingSceneOrAPictureThatCannotBeWrittenFails) {
    put_scenes({"screen.json"});
    struct Case {
        Args args;
        const char *message;
    };
    // The messages are matched with their quotes and with the path as it was typed, not as a full
    // path.
    const Case cases[] = {
        {{"render", "missing.json", "-o", "missing.png"}, "'missing.json'"},
        {{"render", "screen.json", "-o", "no/such/folder/screen.png"}, "'no/such/folder/screen.png'"},
    };
    for (const Case &c : cases) {
        // Comparing the whole tree before and after catches a partial picture or a temporary file,
        // and also shows that the missing parents of a single output file are not created, unlike
        // those of an output folder.
        const std::vector<std::string> before = vt::entries(dir_.path());
        const vt::Run run = vt::velto(c.args, dir_.path());
        EXPECT_EQ(run.code, 2) << shown(c.args);
        EXPECT_NE(run.err.find(std::string("velto render: ")), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << shown(c.args) << "\n" << run.err;
        EXPECT_EQ(vt::entries(dir_.path()), before) << shown(c.args);
    }
}

// Under a file-size limit (ulimit -f) the save fails as a write does: exit
// code 2 and the reason, the old picture kept, no temporary file left; the
// signal the limit raises does not end the program.
TEST_F(CliRender, ASavePastTheFileSizeLimitFailsAndKeepsTheOldPicture) {
    put_scenes({"screen.json"});
    put_text(dir_ / "screen.bmp", "the old picture");
    const std::vector<std::string> before = vt::entries(dir_.path());
    // ulimit -f 1 is 1024 bytes (512 in POSIX mode): less than the BMP's header and rows.
    const vt::Run run = vt::run_program(
        "/bin/bash", {"-c", "ulimit -f 1 && exec \"$0\" render screen.json -o screen.bmp", VELTO_PROGRAM},
        dir_.path());
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_NE(run.err.find("velto render: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_EQ(vt::entries(dir_.path()), before);
    const std::vector<uint8_t> kept = vt::read_file(dir_ / "screen.bmp");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old picture");
}

// --budget sets the most pixels a scene may cost; over it, the scene is
// refused with its cost and leaves no picture, and the other scenes render.
TEST_F(CliRender, ABudgetRefusesTheScenesThatCostMore) {
    put_text(dir_ / "small.json", R"({"width": 10, "height": 10, "elements": []})");
    put_text(dir_ / "large.json", R"({"width": 20, "height": 10, "elements": [{"type": "clear", "color": "text"}]})");
    const vt::Run run = vt::velto({"render", "small.json", "large.json", "-o", "out", "--budget", "399"}, dir_.path());
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "velto render: cannot render 'large.json': velto_scene_render: the scene costs 400 pixels to "
                       "paint, over its budget of 399 (velto_scene_set_budget)\n");
    EXPECT_EQ(vt::entries(dir_ / "out"), std::vector<std::string>{"small.png"});
    const vt::Run enough = vt::velto({"render", "large.json", "-o", "large.png", "--budget=400"}, dir_.path());
    EXPECT_EQ(enough.code, 0) << enough.err;
    expect_picture_of("large.json", "large.png");
    for (const char *bad : {"-1", "x", "", "18446744073709551616", "1e9"}) {
        const vt::Run refused = vt::velto({"render", "small.json", "-o", "s.png", "--budget", bad}, dir_.path());
        EXPECT_EQ(refused.code, 2) << bad;
        EXPECT_NE(refused.err.find("velto render: --budget: '" + std::string(bad) +
                                   "' is not a count of pixels from 0 to 18446744073709551615"),
                  std::string::npos)
            << refused.err;
    }
}

// ---- velto render --events ----------------------------------------------------

struct ScreenDeleter {
    void operator()(velto_screen *s) const { velto_screen_destroy(s); }
};
using Screen = std::unique_ptr<velto_screen, ScreenDeleter>;

// A form of widgets that answer the pointer, keys and text.
const char kForm[] = R"({
  "width": 96, "height": 48, "background": "#203040",
  "elements": [
    {"widget": "toggle", "x": 2, "y": 2, "w": 20, "h": 10},
    {"widget": "textbox", "text": "ab", "x": 26, "y": 2, "w": 60, "h": 12},
    {"widget": "slider", "x": 4, "y": 20, "w": 80, "value": 0.3},
    {"widget": "checkbox", "text": "On", "x": 4, "y": 32},
    {"widget": "button", "text": "OK", "x": 60, "y": 30, "w": 30, "h": 14}
  ]
})";

// The steps of a script over kForm, as separate texts: strings that hold
// brackets, commas, braces and escaped quotes, steps without "down" (the
// button as it is, so a drag over steps), a step spread over lines.
const std::vector<std::string> kSteps = {
    R"({"pointer": [10, 6], "down": true})",
    R"({"pointer": [10, 6], "down": false})",
    R"({"key": "tab"})",
    R"({"text": "[x], {\"y\"}"})",
    R"({"key": "left"})",
    R"({"key": "backspace"})",
    "{\"text\"\r\n  : \"\\u00e9\\\\\"}",
    R"({"pointer": [20, 22], "down": true})",
    R"({"pointer": [50, 22]})",
    R"({"pointer": [70, 23], "down": false})",
    R"({"pointer": [8, 35], "down": true})",
    R"({"pointer": [8, 35]})",
    R"({"pointer": [8, 35], "down": false})",
    R"({"key": "escape"})",
};

// The steps as one script text, BOM and CR LF line ends included.
std::string script_of(const std::vector<std::string> &steps, size_t count) {
    std::string text = "\xEF\xBB\xBF[\r\n";
    for (size_t i = 0; i < count; ++i) text += "  " + steps[i] + (i + 1 < count ? " ,\r\n" : "\r\n");
    return text + "]\r\n";
}

// The picture of scene text after script as the C calls give it.
vt::Canvas played(const std::string &scene_text, const std::string &script) {
    Scene scene(velto_scene_parse(scene_text.c_str()));
    EXPECT_NE(scene, nullptr) << velto_last_error();
    if (!scene) return nullptr;
    vt::Canvas canvas = vt::make_canvas(velto_scene_width(scene.get()), velto_scene_height(scene.get()));
    Screen screen(velto_scene_screen(scene.get(), canvas.get()));
    EXPECT_NE(screen, nullptr) << velto_last_error();
    if (!screen) return nullptr;
    EXPECT_GE(velto_screen_play(screen.get(), script.c_str()), 0) << velto_last_error();
    velto_rect dirty;
    EXPECT_GE(velto_screen_render(screen.get(), &dirty, 1), 0);
    return canvas;
}

// -o gets the picture after the whole script, --frames one after each step,
// each the C calls' picture of the steps up to it (played as one script).
TEST_F(CliRender, EventsGiveThePictureOfTheScreenAfterTheScriptAndFramesAfterEachStep) {
    put_text(dir_ / "form.json", kForm);
    put_text(dir_ / "script.json", script_of(kSteps, kSteps.size()));
    const vt::Canvas want = played(kForm, script_of(kSteps, kSteps.size()));
    ASSERT_NE(want, nullptr);
    ASSERT_FALSE(vt::same_pixels(want.get(), played(kForm, "[]").get())) << "the script changes nothing";
    for (const Args &args : {Args{"render", "form.json", "--events", "script.json", "-o", "after.png"},
                             Args{"render", "--events=script.json", "form.json", "-o", "after.bmp"},
                             Args{"render", "form.json", "--events", "script.json", "-o", "all.png", "--frames",
                                  "made/frames"}}) {
        const vt::Run run = vt::velto(args, dir_.path());
        ASSERT_EQ(run.code, 0) << shown(args) << "\n" << run.err;
        EXPECT_EQ(run.out + run.err, "") << shown(args);
    }
    for (const char *picture : {"after.png", "after.bmp", "all.png"}) {
        const vt::Canvas got = vt::load(dir_ / picture);
        ASSERT_NE(got, nullptr) << picture;
        EXPECT_TRUE(vt::same_pixels(got.get(), want.get())) << picture;
    }
    std::vector<std::string> names;
    for (size_t k = 1; k <= kSteps.size(); ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "%04zu.png", k);
        names.push_back(name);
        const vt::Canvas got = vt::load(dir_ / ("made/frames/" + names.back()));
        const vt::Canvas step = played(kForm, script_of(kSteps, k));
        ASSERT_TRUE(got && step) << names.back();
        EXPECT_TRUE(vt::same_pixels(got.get(), step.get())) << names.back() << " after " << kSteps[k - 1];
    }
    EXPECT_EQ(vt::entries(dir_ / "made/frames"), names);

    // An empty script: the scene's own picture, and no frames.
    put_text(dir_ / "empty.json", " [ ] ");
    const vt::Run empty = vt::velto({"render", "form.json", "--events", "empty.json", "--frames", "none"}, dir_.path());
    ASSERT_EQ(empty.code, 0) << empty.err;
    EXPECT_EQ(vt::entries(dir_ / "none"), std::vector<std::string>{});
}

// A script that does not read is told as the kit tells it, with the
// script's path in front, and leaves no picture and no frames; so does a
// missing script, and a step that fails while it plays (a field's text past
// its limit) is told with its place in the script.
TEST_F(CliRender, AScriptThatDoesNotReadOrPlayIsToldWithItsPlaceAndLeavesNoPicture) {
    put_text(dir_ / "form.json", kForm);
    std::filesystem::create_directories(dir_ / "folder.json");
    struct Case {
        const char *name;
        std::string script;
    };
    const Case cases[] = {
        {"an unknown key", "[\n  {\"key\": \"tab\"},\n  {\"key\": \"tabb\"}\n]\n"},
        {"no array", "{\"key\": \"tab\"}"},
        {"a syntax fault", "[{\"key\": \"tab\"},\n {\"pointer\": [1, 2]]"},
        {"down on a key", "[{\"key\": \"tab\", \"down\": true}]"},
    };
    for (const Case &c : cases) {
        put_text(dir_ / "bad.json", c.script);
        velto_theme theme;
        velto_theme_default(&theme);
        vt::Canvas pixel = vt::make_canvas(1, 1);
        Screen screen(velto_screen_create(pixel.get(), &theme));
        ASSERT_EQ(velto_screen_play(screen.get(), c.script.c_str()), -1) << c.name;
        const std::string said = std::string("velto render: bad.json:") + velto_last_error() + "\n";
        for (const Args &args : {Args{"render", "form.json", "--events", "bad.json", "-o", "out.png"},
                                 Args{"render", "form.json", "--events", "bad.json", "-o", "out.png", "--frames", "f"}}) {
            const vt::Run run = vt::velto(args, dir_.path());
            EXPECT_EQ(run.code, 2) << c.name << ": " << shown(args);
            EXPECT_EQ(run.err, said) << c.name << ": " << shown(args);
            EXPECT_FALSE(vt::exists(dir_ / "out.png")) << c.name;
            EXPECT_FALSE(vt::exists(dir_ / "f")) << c.name;
        }
    }

    const std::string nul("[{\"text\": \"a\0b\"}]", 17);
    put_text(dir_ / "nul.json", nul);
    const std::string typed = "[{\"key\": \"tab\"},\n {\"key\": \"tab\"},\n {\"text\": \"" + std::string(70000, 'x') + "\"}]";
    put_text(dir_ / "long.json", typed);
    const char kTooLong[] = "velto_screen_text: the field's text would pass 65536 bytes\n";
    struct Refusal {
        Args args;
        std::string said;
    };
    const Refusal refusals[] = {
        {{"render", "form.json", "--events", "missing.json", "-o", "out.png"},
         "velto render: cannot open 'missing.json': No such file or directory\n"},
        {{"render", "form.json", "--events", "folder.json", "-o", "out.png"},
         "velto render: cannot open 'folder.json': Is a directory\n"},
        {{"render", "form.json", "--events", "nul.json", "-o", "out.png"},
         "velto render: nul.json:1:13 events: a NUL byte, which a JSON text cannot hold\n"},
        {{"render", "form.json", "--events", "long.json", "-o", "out.png"},
         std::string("velto render: long.json: ") + kTooLong},
        {{"render", "form.json", "--events", "long.json", "-o", "out.png", "--frames", "f"},
         std::string("velto render: long.json:3:2 [2]: ") + kTooLong},
    };
    for (const Refusal &r : refusals) {
        const vt::Run run = vt::velto(r.args, dir_.path());
        EXPECT_EQ(run.code, 2) << shown(r.args);
        EXPECT_EQ(run.err, r.said) << shown(r.args);
        EXPECT_FALSE(vt::exists(dir_ / "out.png")) << shown(r.args);
    }
    // The steps played before the one that failed keep their frames.
    EXPECT_EQ(vt::entries(dir_ / "f"), (std::vector<std::string>{"0001.png", "0002.png"}));
}

TEST_F(CliRender, EventsTakeOneSceneAndFramesNeedEvents) {
    put_text(dir_ / "form.json", kForm);
    put_text(dir_ / "script.json", "[]");
    struct Case {
        Args args;
        const char *said;
    };
    const Case cases[] = {
        {{"render", "form.json", "--frames", "f", "-o", "out.png"}, "--frames needs --events SCRIPT"},
        {{"render", "form.json", "form.json", "--events", "script.json", "-o", "out.png"},
         "--events plays its script on one scene, not on 2"},
        {{"render", "form.json", "--events", "script.json"}, "-o OUT is missing"},
        {{"render", "form.json", "--events", "script.json", "-o", "out.png", "--format", "bmp"},
         "--format is for a folder of pictures, not for --events"},
        {{"render", "form.json", "--events", "script.json", "-o", "out.gif"}, "'out.gif' does not end in .png or .bmp"},
        {{"render", "form.json", "--events", "script.json", "--frames="}, "--frames: the path is empty"},
    };
    for (const Case &c : cases) {
        const vt::Run run = vt::velto(c.args, dir_.path());
        EXPECT_EQ(run.code, 2) << shown(c.args);
        EXPECT_EQ(run.err, std::string("velto render: ") + c.said + "\nTry 'velto render --help'.\n") << shown(c.args);
        EXPECT_EQ(vt::entries(dir_.path()), (std::vector<std::string>{"form.json", "script.json"}));
    }
}

#ifdef VELTO_CLI_HAS_VIEWER
// With no display to show a window on, velto view says so and ends at once
// (SDL would otherwise take its offscreen driver and wait in a window nobody
// sees); a driver asked for by name is still taken.
TEST_F(CliRender, ViewWithoutADisplayEndsAtOnceWithTheReason) {
    put_scenes({"screen.json"});
    const vt::EnvGuard display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    const vt::Run run = vt::run_program("/usr/bin/timeout", {"5", VELTO_PROGRAM, "view", "screen.json"}, dir_.path());
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "velto view: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
    EXPECT_EQ(run.out, "");
}
#endif

}  // namespace
