// Shared by the scene tests: scenes as owned pointers, a scene text around a
// list of elements, and a resource root holding a picture and a theme file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace st {

struct SceneDeleter {
    void operator()(velto_scene *s) const { velto_scene_destroy(s); }
};
using Scene = std::unique_ptr<velto_scene, SceneDeleter>;

inline Scene parse(const std::string &text) { return Scene(velto_scene_parse(text.c_str())); }

// A width x height scene of the given elements; more holds further members
// of the scene object, each followed by a comma ("\"theme\": \"light\", ").
inline std::string scene_text(const std::string &elements, const std::string &more = "", int width = 64,
                              int height = 48) {
    return "{\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) + ", " + more +
           "\"elements\": [" + elements + "]}";
}

inline std::string fixture(const std::string &name) { return std::string(VELTO_TESTDATA_DIR) + "/" + name; }

// A 32-bit BMP with clear, opaque and partly clear pixels, and a PNG whose
// transparent colour makes clear pixels: drawn, both leave out the clear ones.
inline const std::string kBmp = "bmpsuite/q/rgba32-1.bmp";
inline const std::string kPng = "pngsuite/tbrn2c08.png";

// The text of a theme file that sets three colours.
inline const std::string kOceanTheme =
    "{\n  \"background\": \"#102030\",\n  \"accent\": \"#40c0a0\",\n  \"text\": \"#f0e0d0\"\n}\n";

// A resource root for the test's lifetime: Icons/pic.bmp (the BMP fixture)
// and the theme file UI/ocean.json.
class Resources {
public:
    Resources() {
        std::filesystem::create_directory(dir_ / "Icons");
        std::filesystem::create_directory(dir_ / "UI");
        vt::write_file(dir_ / "Icons/pic.bmp", vt::read_file(fixture(kBmp)));
        vt::write_file(dir_ / "UI/ocean.json", std::vector<uint8_t>(kOceanTheme.begin(), kOceanTheme.end()));
        velto_set_resource_path(dir_.path().c_str());
    }
    const vt::TempDir &dir() const { return dir_; }

private:
    vt::RootGuard guard_;
    vt::TempDir dir_;
};

}  // namespace st
