/*
 * Checks how the resource root is chosen and how a category and a name become a path. Each test
 * sets the root through velto_set_resource_path, then compares the exact string that
 * velto::resource_path or velto::resolve_resource returns. The lookup tests build real files in a
 * temporary folder, because the answer depends on which files can be read at that moment.
 */
#include <gtest/gtest.h>

#include "core/state.h"
#include "support/test_support.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ResourceRoot, PrecedenceOfStoredRootEnvironmentAndDefault) {
    vt::RootGuard guard;
    struct Case {
        const char *stored;
        const char *env;  // null: unset
        const char *root;
    };
    // A stored root is used as it stands, while the environment value gets "/Resources" added
    // after losing at most one final slash: "/opt/app//" becomes "/opt/app/" and then
    // "/opt/app//Resources". Empty and unset both fall back to the default.
    const Case cases[] = {
        {"", nullptr, "./Resources"},
        {"", "", "./Resources"},
        {"", "/opt/app/", "/opt/app/Resources"},
        {"", "/opt/app", "/opt/app/Resources"},
        {"", "/opt/app//", "/opt/app//Resources"},  // only one separator is dropped
        {"", "/", "//Resources"},
        {"/data/res/", "/opt/app", "/data/res/"},  // a stored root is the folder itself
        {"rel", nullptr, "rel"},
    };
    for (const Case &c : cases) {
        vt::EnvGuard env("VELTOSDK_PATH", c.env);
        ASSERT_EQ(velto_set_resource_path(c.stored), 0);
        EXPECT_EQ(velto::resource_path(), c.root) << "stored '" << c.stored << "' env " << (c.env ? c.env : "unset");
    }
}

// No file exists here, yet a name with a dot, even a final one as in "beep.", is simply joined to
// the folder. The doubled slash comes from the root's own final slash.
TEST(ResolveResource, NamesWithADotAreNotLookedUp) {
    vt::RootGuard guard;
    vt::EnvGuard env("VELTOSDK_PATH", nullptr);
    velto_set_resource_path("");
    EXPECT_EQ(velto::resolve_resource("Sounds", "beep.wav"), "./Resources/Sounds/beep.wav");
    velto_set_resource_path("/data/res/");
    EXPECT_EQ(velto::resolve_resource("Music", "song.mp3"), "/data/res//Music/song.mp3");
    EXPECT_EQ(velto::resolve_resource("Sounds", "beep."), "/data/res//Sounds/beep.");
    EXPECT_EQ(velto::resolve_resource("Sounds", "../x.wav"), "/data/res//Sounds/../x.wav");
}

// Files are added from the last choice to the first, aiff, mp3, wav, so each new one must win over
// those already there.
TEST(ResolveResource, ExtensionsAreTriedInFixedOrder) {
    vt::TempDir dir;
    vt::RootGuard guard;
    velto_set_resource_path(dir.path().c_str());
    const std::string sounds = dir / "Sounds", ui = dir / "UI";
    ASSERT_EQ(mkdir(sounds.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(ui.c_str(), 0700), 0);

    // With no match the plain path without an extension is returned, not an empty string.
    EXPECT_EQ(velto::resolve_resource("Sounds", "beep"), sounds + "/beep");  // nothing there
    vt::write_file(sounds + "/beep.aiff", {1});
    EXPECT_EQ(velto::resolve_resource("Sounds", "beep"), sounds + "/beep.aiff");
    vt::write_file(sounds + "/beep.mp3", {1});
    EXPECT_EQ(velto::resolve_resource("Sounds", "beep"), sounds + "/beep.mp3");
    vt::write_file(sounds + "/beep.wav", {1});
    EXPECT_EQ(velto::resolve_resource("Sounds", "beep"), sounds + "/beep.wav");

    // The list is the same for every category: a picture comes before a theme.
    vt::write_file(ui + "/dark.json", {1});
    vt::write_file(ui + "/dark.bmp", {1});
    EXPECT_EQ(velto::resolve_resource("UI", "dark"), ui + "/dark.bmp");

    // An empty name tries files named only by an extension.
    vt::write_file(ui + "/.png", {1});
    EXPECT_EQ(velto::resolve_resource("UI", ""), ui + "/.png");
}

TEST(ResolveResource, UnreadableFileCountsAsAbsent) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    vt::TempDir dir;
    vt::RootGuard guard;
    velto_set_resource_path(dir.path().c_str());
    ASSERT_EQ(mkdir((dir / "Sounds").c_str(), 0700), 0);
    vt::write_file(dir / "Sounds/beep.wav", {1});
    // Mode 0 keeps the wav in place but unreadable, so the search must go on to the mp3.
    chmod((dir / "Sounds/beep.wav").c_str(), 0);
    vt::write_file(dir / "Sounds/beep.mp3", {1});
    EXPECT_EQ(velto::resolve_resource("Sounds", "beep"), dir / "Sounds/beep.mp3");
}

// The same name is resolved before and after the file appears, so a remembered miss would fail the
// second check.
TEST(ResolveResource, SeesFilesCreatedBetweenCalls) {
    vt::TempDir dir;
    vt::RootGuard guard;
    velto_set_resource_path(dir.path().c_str());
    ASSERT_EQ(mkdir((dir / "Icons").c_str(), 0700), 0);
    EXPECT_EQ(velto::resolve_resource("Icons", "logo"), dir / "Icons/logo");
    vt::write_file(dir / "Icons/logo.png", {1});
    EXPECT_EQ(velto::resolve_resource("Icons", "logo"), dir / "Icons/logo.png");
}

}  // namespace
