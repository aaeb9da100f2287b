// Every scene of the documentation (docs/scenes/*.json) loads and renders,
// and where its picture is committed beside it, renders to exactly that
// picture: the examples in docs/scenes.md cannot go stale.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scene/scene_fixtures.h"

namespace {

TEST(SceneDocs, EveryDocumentedSceneRendersToItsPicture) {
    const std::filesystem::path dir = VELTO_DOCS_SCENES_DIR;
    const vt::RootGuard root;
    // The image widget and resource pictures of the examples come from here.
    ASSERT_EQ(velto_set_resource_path((dir / "Resources").c_str()), 0);
    int scenes = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++scenes;
        st::Scene scene(velto_scene_load(entry.path().c_str()));
        ASSERT_NE(scene, nullptr) << velto_last_error();
        vt::Canvas got(velto_scene_render(scene.get()));
        ASSERT_NE(got, nullptr);
#ifdef VELTO_TEST_HAVE_PNG
        const std::filesystem::path png = std::filesystem::path(entry.path()).replace_extension(".png");
        vt::Canvas want(velto_canvas_load(png.c_str()));
        ASSERT_NE(want, nullptr) << velto_last_error();
        EXPECT_EQ(velto_canvas_compare(got.get(), want.get(), nullptr), 0);
#endif
    }
    EXPECT_GE(scenes, 40);
}

}  // namespace
