// velto_last_error: every failing call of each area leaves a reason that
// names the call or the path and the cause, and each thread keeps its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/error.h"
#include "support/test_support.h"

namespace {

// A text no call of the kit sets: a case that leaves it did not set a reason.
constexpr char kStale[] = "(the reason from before the call)";

// Matching a part lets a case leave out a tail it does not fix, as "velto_canvas_view: the
// rectangle" does.
bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST(LastError, EveryAreaSaysWhyACallFailed) {
    vt::RootGuard guard;
    vt::TempDir root;  // holds no folder at all: every lookup fails
    // The folder is empty, with no UI, Icons or Sounds in it, so a name that is otherwise
    // acceptable fails with ENOENT, and the reasons below can spell out the whole path.
    ASSERT_EQ(velto_set_resource_path(root.path().c_str()), 0);
    vt::Canvas c = vt::make_canvas(8, 8);
    velto_theme t;
    velto_theme_default(&t);
    char small[10];

    struct Case {
        const char *area;
        std::function<bool()> fails;  // true when the call gave its failure result
        std::string reason;           // a part of the reason
    };
    // Several inputs sit right beside a limit: 97392 ms is one above the longest tone, and x = 8
    // is the first column past a canvas 8 wide. "Folder" differs from a built-in name only by its
    // capital. The line break in "fold\ner" has to come back as a backslash and an n, which keeps
    // the reason on one line.
    const Case cases[] = {
        {"core", [] { return velto_set_resource_path(nullptr) == -1; }, "velto_set_resource_path: path is NULL"},

        {"theme", [] { return velto_theme_load(nullptr, "x") == -1; }, "velto_theme_load: theme is NULL"},
        {"theme", [&] { return velto_theme_load(&t, nullptr) == -1; }, "velto_theme_load: name is NULL"},
        {"theme", [&] { return velto_theme_load(&t, "missing.json") == -1; },
         "cannot load '" + root.path() + "/UI/missing.json': No such file or directory"},
        {"theme", [&] { return velto_theme_save(&t, "x.json") == -1; },
         "cannot create '" + root.path() + "/UI/x.json': No such file or directory"},
        {"theme", [&] { return velto_theme_save(&t, "../x.json") == -1; },
         "cannot save theme '../x.json': the name leaves the resource folder"},
        {"theme", [&] { return velto_theme_parse(&t, nullptr) == -1; }, "velto_theme_parse: text is NULL"},
        {"theme", [&] { return velto_theme_format(&t, small, sizeof small) == -1; },
         "velto_theme_format: a buffer of 10 bytes cannot hold the 265 of the text and its NUL"},
        {"theme", [&] { return velto_theme_load_file(&t, "/nonexistent/t.json") == -1; },
         "cannot load '/nonexistent/t.json': No such file or directory"},
        {"theme", [&] { return velto_theme_save_file(&t, nullptr) == -1; }, "velto_theme_save_file: path is NULL"},

        {"icons", [] { return velto_draw_icon(nullptr, "folder", 0, 0, 8, vt::kInk) == -1; },
         "velto_draw_icon: canvas is NULL"},
        {"icons", [&] { return velto_draw_icon_ex(c.get(), nullptr, 0, 0, 8, vt::kInk, vt::kInk, vt::kInk) == -1; },
         "velto_draw_icon_ex: name is NULL"},
        {"icons", [&] { return velto_draw_icon(c.get(), "folder", 0, 0, 0, vt::kInk) == -1; },
         "velto_draw_icon: size 0 is less than 1"},
        {"icons", [&] { return velto_draw_icon(c.get(), "Folder", 0, 0, 8, vt::kInk) == -1; },
         "velto_draw_icon: no built-in icon is named 'Folder'"},
        {"icons", [&] { return velto_draw_icon_ex(c.get(), "fold\ner", 0, 0, 8, vt::kInk, vt::kInk, vt::kInk) == -1; },
         "velto_draw_icon_ex: no built-in icon is named 'fold\\ner'"},

        {"raster", [] { return velto_canvas_create(0, 4) == nullptr; }, "velto_canvas_create: size 0 x 4 is below 1"},
        {"raster", [] { return velto_canvas_save_bmp(nullptr, "x.bmp") == -1; }, "velto_canvas_save_bmp: canvas is NULL"},
        {"raster", [&] { return velto_canvas_save_bmp_rgba(c.get(), nullptr) == -1; },
         "velto_canvas_save_bmp_rgba: path is NULL"},
        {"raster", [&] { return velto_canvas_save_png(c.get(), nullptr) == -1; }, "velto_canvas_save_png: path is NULL"},
        {"raster", [&] { return velto_canvas_save_bmp(c.get(), (root.path() + "/no/x.bmp").c_str()) == -1; },
         "cannot create '" + root.path() + "/no/x.bmp': No such file or directory"},
        {"raster", [&] { return velto_icon_draw_bitmap(c.get(), "../x", 0, 0) == -1; },
         "velto_icon_draw_bitmap: the name '../x' leaves the resource folder"},
        {"raster", [&] { return velto_icon_draw_bitmap(c.get(), "logo", 0, 0) == -1; },
         "cannot open '" + root.path() + "/Icons/logo': No such file or directory"},
        {"raster", [] { return velto_canvas_load("/nonexistent/a.png") == nullptr; },
         "cannot open '/nonexistent/a.png': No such file or directory"},
        {"raster", [&] { return velto_canvas_view(c.get(), 8, 0, 1, 1) == nullptr; }, "velto_canvas_view: the rectangle"},
        {"raster", [] { return velto_canvas_encode_png(nullptr, nullptr, nullptr) == -1; },
         "velto_canvas_encode_png: canvas is NULL"},

        {"widgets", [&] { return velto_widget_button(nullptr, &t, "ok", 0, 0, 9, 9) == nullptr; },
         "velto_widget_button: canvas is NULL"},
        {"widgets", [&] { return velto_widget_tooltip(c.get(), nullptr, "tip", 0, 0) == nullptr; },
         "velto_widget_tooltip: theme is NULL"},

        {"sound", [] { return velto_play_sound(nullptr) == -1; }, "velto_play_sound: name is NULL"},
        {"sound", [] { return velto_play_music("../song") == -1; },
         "cannot play music '../song': the name leaves the resource folder"},
        {"sound", [] { return velto_play_sound("nothing") == -1; },
         "cannot play '" + root.path() + "/Sounds/nothing': No such file or directory"},
        {"sound", [] { return velto_play_tone(0.0, 100) == -1; },
         "velto_play_tone: the frequency 0 Hz is not a finite number above 0"},
        {"sound", [] { return velto_play_tone(440.0, 97392) == -1; },
         "velto_play_tone: the duration 97392 ms is not within 1 to 97391 ms"},
    };
    // The whole loop runs under the capture, so a line logged by any case would show. Only the
    // sound that is not found is expected to log, and its text is compared down to the newline.
    const std::string log = vt::capture_stderr([&] {
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(k.area) + ": " + k.reason);
            // Without this reset a call that sets nothing would leave the reason of the case
            // before, which could match by chance. The text goes in through "%s" so that nothing
            // in it is read as a format.
            core_set_error("%s", kStale);
            EXPECT_TRUE(k.fails());
            EXPECT_TRUE(contains(velto_last_error(), k.reason)) << "the reason: " << velto_last_error();
        }
    });
    EXPECT_EQ(log, "[VeltoSDK] suono non trovato: " + root.path() + "/Sounds/nothing\n") << "the one log line";
}

TEST(LastError, ASuccessLeavesTheReasonAsItWas) {
    // A real failure provides the reason. It is then copied into a string, so that the text
    // compared at the end cannot change along with the library's own.
    ASSERT_EQ(velto_set_resource_path(nullptr), -1);
    const std::string reason = velto_last_error();
    vt::RootGuard guard;
    vt::Canvas c = vt::make_canvas(8, 8);
    EXPECT_EQ(velto_set_resource_path("/somewhere"), 0);
    EXPECT_EQ(velto_draw_icon(c.get(), "folder", 0, 0, 8, vt::kInk), 0);
    EXPECT_EQ(velto_last_error(), reason);
}

TEST(LastError, AFailureInOneThreadLeavesTheOthersReason) {
    ASSERT_EQ(velto_set_resource_path(nullptr), -1);
    const std::string mine = velto_last_error();
    // The thread writes both strings and this one reads them only after join, which orders the
    // accesses without a lock.
    std::string fresh, theirs;
    std::thread([&] {
        fresh = velto_last_error();  // a thread that has not failed yet has no reason
        vt::Canvas c = vt::make_canvas(4, 4);
        EXPECT_EQ(velto_draw_icon(c.get(), "no-such-icon", 0, 0, 4, vt::kInk), -1);
        theirs = velto_last_error();
    }).join();
    EXPECT_EQ(fresh, "");
    EXPECT_EQ(theirs, "velto_draw_icon: no built-in icon is named 'no-such-icon'");
    // The thread failed after mine was taken, so a reason shared between threads would read as the
    // icon's text here.
    EXPECT_EQ(velto_last_error(), mine);
}

TEST(LastError, ThreadsFailingAtOnceEachReadTheirOwnReason) {
    // Every thread fails over and over with names of its own and reads the
    // reason back after each call: a shared text would show another's name.
    constexpr int kThreads = 6, kRounds = 2000;
    // Each thread counts in an element of its own, so no lock is needed; that would not hold for a
    // vector<bool>, whose elements can share a byte.
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while the threads run; wrong is captured
    // by reference and stays alive until they are joined.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([i, &wrong] {
            vt::Canvas c = vt::make_canvas(2, 2);
            for (int k = 0; k < kRounds; ++k) {
                // Thread 2 in round 17 asks for "t2-17". No two of the 6 * 2000 calls share a
                // name, so the text of another thread, or one of its own from an earlier round,
                // counts as wrong.
                const std::string name = "t" + std::to_string(i) + "-" + std::to_string(k);
                velto_draw_icon(c.get(), name.c_str(), 0, 0, 1, vt::kInk);
                if (velto_last_error() != "velto_draw_icon: no built-in icon is named '" + name + "'") ++wrong[i];
            }
        });
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

TEST(LastError, LongReasonsAreCutAndErrnoIsKept) {
    const std::string name(10000, 'n');
    vt::Canvas c = vt::make_canvas(2, 2);
    // Set after the canvas is made, as making it might change errno.
    errno = EDOM;
    EXPECT_EQ(velto_draw_icon(c.get(), name.c_str(), 0, 0, 1, vt::kInk), -1);
    // errno is read before the reason is copied, since building the string can allocate.
    EXPECT_EQ(errno, EDOM);
    const std::string reason = velto_last_error();
    // The 44 characters before the name, its 10000 and the closing quote would make 10045. The
    // text ends at 8191, which with its NUL fills 8192 bytes.
    EXPECT_EQ(reason.size(), 8191u);
    // rfind with position 0 can match only at the very start, so this checks that the cut has
    // taken the end.
    EXPECT_EQ(reason.rfind("velto_draw_icon: no built-in icon is named 'nnn", 0), 0u);
}

}  // namespace
