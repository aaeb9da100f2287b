// A kit built without jsoncpp: every scene call gives its failure result and
// says why.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// Makes the scene calls with the kit's scene support left out and checks the result that stands
// for failure: a null pointer, -1, or 0 for the sizes and the widget count. Where the reason is
// checked too, velto_last_error is read straight after the call, before another failing call can
// replace the text. Each message starts with the name of the call that failed, so one left over
// from an earlier call would not match.
TEST(SceneWithoutSupport, EveryCallFailsWithTheReason) {
    // The scene text is valid JSON, so the null result cannot be put down to a malformed scene.
    EXPECT_EQ(velto_scene_parse(R"({"width": 1, "height": 1, "elements": []})"), nullptr);
    EXPECT_STREQ(velto_last_error(), "velto_scene_parse: the kit was built without scene support");
    EXPECT_EQ(velto_scene_load("scene.json"), nullptr);
    EXPECT_STREQ(velto_last_error(), "velto_scene_load: the kit was built without scene support");
    vt::Canvas canvas = vt::make_canvas(2, 2);
    EXPECT_EQ(velto_scene_draw(nullptr, canvas.get()), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_draw: the kit was built without scene support");
    EXPECT_EQ(velto_scene_render(nullptr), nullptr);
    EXPECT_EQ(velto_scene_widget_at(nullptr, 0, 0), -1);
    EXPECT_EQ(velto_scene_find(nullptr, "a"), -1);
    velto_rect box{};
    EXPECT_EQ(velto_scene_element_box(nullptr, "a", &box), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_element_box: the kit was built without scene support");
    EXPECT_EQ(velto_scene_set(nullptr, "a", "x", "1"), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_set: the kit was built without scene support");
    EXPECT_EQ(velto_scene_set_var(nullptr, "a", "1"), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_set_var: the kit was built without scene support");
    EXPECT_EQ(velto_scene_widget_kind(nullptr, 0), -1);
    EXPECT_EQ(velto_scene_set_hover(nullptr, 0, 1), -1);
    EXPECT_EQ(velto_scene_set_active(nullptr, 0, 1), -1);
    EXPECT_EQ(velto_scene_get_active(nullptr, 0), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_get_active: the kit was built without scene support");
    EXPECT_EQ(velto_scene_set_budget(nullptr, 1), -1);
    EXPECT_STREQ(velto_last_error(), "velto_scene_set_budget: the kit was built without scene support");
    EXPECT_EQ(velto_scene_width(nullptr), 0);
    EXPECT_EQ(velto_scene_height(nullptr), 0);
    EXPECT_EQ(velto_scene_widget_count(nullptr), 0);
    // There is no result to compare: the call only has to return when given null.
    velto_scene_destroy(nullptr);
}

}  // namespace
