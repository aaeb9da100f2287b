// Every scene of the documentation (docs/scenes/*.json) loads and renders,
// and where its picture is committed beside it, renders to exactly that
// picture: the examples in docs/scenes.md cannot go stale. The example
// screens (examples/scenes/*.json) render to their pictures in docs/screens,
// and the same screens as they were placed by hand in the 5x7 text, before
// rows, columns and fonts (tests/scene/hand-placed), still render to theirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "scene/scene_fixtures.h"

namespace {

// Loads and renders every scene of folder and compares each with the PNG
// picture_of gives for it; the number of scenes.
int check_scenes(const std::filesystem::path &folder,
                 const std::function<std::filesystem::path(const std::filesystem::path &)> &picture_of) {
    int scenes = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++scenes;
        st::Scene scene(velto_scene_load(entry.path().c_str()));
#ifndef VELTO_TEST_HAVE_PNG
        // A scene with a PNG picture cannot load in a kit built without PNG files.
        if (scene == nullptr && std::string(velto_last_error()).find("without PNG support") != std::string::npos) continue;
#endif
#ifndef VELTO_TEST_HAVE_FONTS
        // Nor a scene in a loaded font in a kit built without fonts.
        if (scene == nullptr && std::string(velto_last_error()).find("without fonts") != std::string::npos) continue;
#endif
        EXPECT_NE(scene, nullptr) << velto_last_error();
        if (scene == nullptr) continue;
        vt::Canvas got(velto_scene_render(scene.get()));
        EXPECT_NE(got, nullptr);
#ifdef VELTO_TEST_HAVE_PNG
        vt::Canvas want(velto_canvas_load(picture_of(entry.path()).c_str()));
        EXPECT_NE(want, nullptr) << velto_last_error();
        EXPECT_EQ(velto_canvas_compare(got.get(), want.get(), nullptr), 0);
#else
        (void)picture_of;
#endif
    }
    return scenes;
}

// The picture committed beside a scene: the same name ending in .png.
std::filesystem::path picture_beside(const std::filesystem::path &scene) {
    return std::filesystem::path(scene).replace_extension(".png");
}

TEST(SceneDocs, EveryDocumentedSceneRendersToItsPicture) {
    const std::filesystem::path dir = VELTO_DOCS_SCENES_DIR;
    const vt::RootGuard root;
    // The image widget and resource pictures of the examples come from here.
    ASSERT_EQ(velto_set_resource_path((dir / "Resources").c_str()), 0);
    const int scenes = check_scenes(dir, picture_beside);
    EXPECT_GE(scenes, 40);
}

TEST(SceneDocs, EveryExampleScreenRendersToItsPicture) {
    const std::filesystem::path pictures = VELTO_SCREENS_DIR;
    const int scenes = check_scenes(VELTO_EXAMPLE_SCENES_DIR, [&](const std::filesystem::path &p) {
        return pictures / p.filename().replace_extension(".png");
    });
    EXPECT_EQ(scenes, 6);
}

TEST(SceneDocs, EveryHandPlacedScreenRendersToItsPicture) {
    const int scenes = check_scenes(VELTO_HAND_PLACED_SCENES_DIR, picture_beside);
    EXPECT_EQ(scenes, 6);
}

}  // namespace
