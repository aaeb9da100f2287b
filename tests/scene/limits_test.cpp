// What a scene may cost: a picture file is read once however the scene
// spells its path, the text holds a bounded number of JSON values, and
// painting is refused when the pixels the elements may write are over the
// scene's budget.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "scene/scene_fixtures.h"

namespace {

std::string s(const std::string &elements) { return st::scene_text(elements); }

// A picture named under many spellings (and through a hard link and a
// symbolic link) is one file: read once, and painted as the one spelling.
TEST(SceneLimits, APictureIsReadOncePerFileWhateverItsSpelling) {
    const st::Resources resources;
    const vt::TempDir dir;
    vt::write_file(dir / "p.png", vt::read_file(st::fixture(st::kPng)));
    std::filesystem::create_directory(dir / "sub");
    ASSERT_EQ(link((dir / "p.png").c_str(), (dir / "hard.png").c_str()), 0);
    std::filesystem::create_symlink(dir / "p.png", dir / "soft.png");
    const std::string folder = dir.path();
    const std::vector<std::string> files = {folder + "/p.png",      folder + "/./p.png",    folder + "//p.png",
                                            folder + "/sub/../p.png", folder + "/.//./p.png", folder + "/hard.png",
                                            folder + "/soft.png"};
    const std::vector<std::string> resources_named = {"pic.bmp", "./pic.bmp", ".//pic.bmp", "././/pic.bmp"};
    std::string elements;
    for (const std::string &f : files)
        elements += R"({"type": "picture", "file": ")" + f + R"(", "x": 1, "y": 2},)";
    for (const std::string &r : resources_named)
        elements += R"({"type": "picture", "resource": ")" + r + R"(", "x": 30, "y": 4},)";
    elements += R"({"widget": "image", "name": "./pic.bmp", "x": 40, "y": 20})";

    const uint64_t before = velto::scene::picture_files_read();
    st::Scene many = st::parse(s(elements));
    ASSERT_NE(many, nullptr) << velto_last_error();
    EXPECT_EQ(velto::scene::picture_files_read() - before, 2u) << "one PNG file and one BMP file";

    st::Scene once = st::parse(s(R"({"type": "picture", "file": ")" + folder + R"(/p.png", "x": 1, "y": 2},
        {"type": "picture", "resource": "pic.bmp", "x": 30, "y": 4},
        {"widget": "image", "name": "pic.bmp", "x": 40, "y": 20})"));
    ASSERT_NE(once, nullptr) << velto_last_error();
    vt::Canvas a(velto_scene_render(many.get())), b(velto_scene_render(once.get()));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(velto_canvas_compare(a.get(), b.get(), nullptr), 0);
}

// The cost of a 64 x 48 scene of one element is the background's 3072
// pixels and the element's: a budget of exactly that paints it, one pixel
// less refuses it with the reason.
TEST(SceneLimits, EachElementCostsThePixelsItMayWriteCutToItsView) {
    const st::Resources resources;
    struct Case {
        const char *element;
        uint64_t cost;
    };
    const Case cases[] = {
        {R"({"type": "pixel", "x": 900, "y": 0, "color": "text"})", 1},
        {R"({"type": "line", "x0": 0, "y0": 0, "x1": 10, "y1": 3, "color": "text"})", 11},
        {R"({"type": "line", "x0": -100000, "y0": 5, "x1": 100000, "y1": 9, "color": "text"})", 64},
        {R"({"type": "thick_line", "x0": 10, "y0": 10, "x1": 20, "y1": 10, "thickness": 3, "color": "text"})", 13 * 3},
        {R"({"type": "rect", "x": 10, "y": 10, "w": 5, "h": 4, "color": "text"})", 18},
        {R"({"type": "rect", "x": 1, "y": 1, "w": 2, "h": 2, "color": "text"})", 4},
        {R"({"type": "fill_rect", "x": -10, "y": -10, "w": 20, "h": 20, "color": "text"})", 100},
        {R"({"type": "rounded_rect", "x": 60, "y": 40, "w": 10, "h": 10, "radius": 3, "color": "text"})", 32},
        {R"({"type": "circle", "cx": 32, "cy": 24, "r": 100, "color": "text"})", 808},
        {R"({"type": "circle", "cx": 32, "cy": 24, "r": 2147483647, "color": "text"})", 8 * (64 + 48)},
        {R"({"type": "fill_circle", "cx": 0, "cy": 0, "r": 5, "color": "text"})", 36},
        {R"({"type": "fill_triangle", "x0": 0, "y0": 0, "x1": 10, "y1": 0, "x2": 0, "y2": 10, "color": "text"})",
         121},
        {R"({"type": "clear", "color": "text"})", 3072},
        {R"({"type": "text", "text": "abc", "x": 0, "y": 0, "scale": 2, "color": "text"})", 3 + 36 * 16},
        {R"({"type": "icon", "name": "home", "x": 60, "y": 0, "size": 16, "color": "text"})", 4 * 16},
        {R"({"type": "picture", "resource": "pic", "x": 60, "y": 40})", 4 * 8},
        {R"({"type": "view", "x": 10, "y": 10, "w": 20, "h": 20, "elements": [{"type": "clear", "color": "text"}]})",
         400},
        {R"({"type": "view", "x": -10, "y": -10, "w": 20, "h": 20, "elements": [
            {"type": "fill_rect", "x": 0, "y": 0, "w": 64, "h": 64, "color": "text"}]})",
         100},
        {R"({"type": "view", "x": 70, "y": 0, "w": 20, "h": 20, "elements": [{"type": "clear", "color": "text"}]})",
         0},
        {R"({"widget": "button", "text": "OK", "x": 50, "y": 40, "w": 20, "h": 10})", 2 + 14 * 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.element);
        st::Scene scene = st::parse(s(c.element));
        ASSERT_NE(scene, nullptr) << velto_last_error();
        const uint64_t cost = 3072 + c.cost;
        ASSERT_EQ(velto_scene_set_budget(scene.get(), cost), 0);
        vt::Canvas painted(velto_scene_render(scene.get()));
        EXPECT_NE(painted, nullptr) << velto_last_error();
        ASSERT_EQ(velto_scene_set_budget(scene.get(), cost - 1), 0);
        EXPECT_EQ(velto_scene_render(scene.get()), nullptr);
        EXPECT_EQ(std::string(velto_last_error()),
                  "velto_scene_render: the scene costs " + std::to_string(cost) +
                      " pixels to paint, over its budget of " + std::to_string(cost - 1) +
                      " (velto_scene_set_budget)");
    }
}

// The default budget is 2^32 pixels: the background and 15 clears of the
// largest scene, 2^28 pixels each, are within it; one clear more is not, and
// the canvas is left as it was.
TEST(SceneLimits, TheDefaultBudgetIsTwoToTheThirtyTwoPixels) {
    auto clears = [](int n) {
        std::string list;
        for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + R"({"type": "clear", "color": "#ff0000"})";
        return st::scene_text(list, "", 16384, 16384);
    };
    vt::Canvas canvas = vt::make_canvas(2, 2);
    const velto_color green{0, 255, 0, 255};
    velto_canvas_clear(canvas.get(), green);
    st::Scene over = st::parse(clears(16));
    ASSERT_NE(over, nullptr) << velto_last_error();
    EXPECT_EQ(velto_scene_draw(over.get(), canvas.get()), -1);
    EXPECT_STREQ(velto_last_error(),
                 "velto_scene_draw: the scene costs 4563402752 pixels to paint, over its budget of 4294967296 "
                 "(velto_scene_set_budget)");
    EXPECT_EQ(velto_canvas_pixel_get(canvas.get(), 1, 1).g, 255);
    st::Scene within = st::parse(clears(15));
    ASSERT_NE(within, nullptr) << velto_last_error();
    EXPECT_EQ(velto_scene_draw(within.get(), canvas.get()), 0) << velto_last_error();
    EXPECT_EQ(velto_canvas_pixel_get(canvas.get(), 1, 1).r, 255);
    ASSERT_EQ(velto_scene_set_budget(over.get(), UINT64_MAX), 0);
    EXPECT_EQ(velto_scene_draw(over.get(), canvas.get()), 0) << velto_last_error();
    EXPECT_EQ(velto_scene_set_budget(nullptr, 1), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_set_budget: scene is NULL");
}

// At most 2000000 JSON values and member names: the text is refused before
// jsoncpp builds a tree of it, at the first value over the limit.
TEST(SceneLimits, ATextHoldsAtMostTwoMillionValuesAndNames) {
    // The scene, its element and their names and values hold 20; the data
    // array holds the rest.
    auto bars = [](std::size_t numbers) {
        std::string data;
        data.reserve(numbers * 2);
        for (std::size_t i = 0; i < numbers; ++i) data += i ? ",0" : "0";
        return R"({"width": 64, "height": 48, "elements": [{"widget": "bars", "x": 0, "y": 0, "w": 10, "h": 10, )"
               R"("data": [)" + data + "]}]}";
    };
    EXPECT_NE(st::parse(bars(2000000 - 20)), nullptr) << velto_last_error();
    const std::string over = bars(2000000 - 19);
    EXPECT_EQ(st::parse(over), nullptr);
    EXPECT_EQ(std::string(velto_last_error()), "1:" + std::to_string(over.size() - 4) +
                                                   " scene: more than 2000000 JSON values and member names in the text");
}

}  // namespace
