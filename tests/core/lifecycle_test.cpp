/*
 * Checks what switching the kit on and off logs and what outlasts it. The on/off flag and the
 * resource root live in one process-wide state, so the fixture shuts the kit down around every
 * test. Log checks run calls under capture_stderr and compare the exact text, which makes a
 * repeated or extra line fail.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/state.h"
#include "support/test_support.h"

namespace {

constexpr char kInitLine[] = "[VeltoSDK] inizializzato (v0.1.0)\n";
constexpr char kShutdownLine[] = "[VeltoSDK] chiuso\n";

class Lifecycle : public testing::Test {
protected:
    void SetUp() override { vt::capture_stderr([] { velto_shutdown(); }); }
    void TearDown() override { vt::capture_stderr([] { velto_shutdown(); }); }
};

TEST_F(Lifecycle, LogsEachTransitionOnce) {
    struct Case {
        const char *name;
        void (*calls)();
        std::string expect;
    };
    const Case cases[] = {
        {"init twice", [] { EXPECT_EQ(velto_init(), 0); EXPECT_EQ(velto_init(), 0); }, kInitLine},
        {"shutdown without init", [] { velto_shutdown(); }, ""},
        {"shutdown twice", [] { velto_init(); velto_shutdown(); velto_shutdown(); },
         std::string(kInitLine) + kShutdownLine},
        {"init, shutdown, init", [] { velto_init(); velto_shutdown(); velto_init(); },
         std::string(kInitLine) + kShutdownLine + kInitLine},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vt::capture_stderr(c.calls), c.expect) << c.name;
        // Cases such as "init twice" end with the kit on. Without this shutdown the next case's
        // first velto_init would log nothing.
        vt::capture_stderr([] { velto_shutdown(); });
    }
    EXPECT_EQ(std::strlen(kShutdownLine), 18u);
}

TEST_F(Lifecycle, VersionIsStaticAndNeedsNoInit) {
    const char *v = velto_version();
    EXPECT_STREQ(v, "0.1.0");
    // Compares the pointers, not the characters: both calls must return the same storage.
    EXPECT_EQ(velto_version(), v);
    EXPECT_FALSE(velto::state().initialized);
}

TEST_F(Lifecycle, ResourceRootIsStoredVerbatimAndSurvivesCycles) {
    vt::RootGuard guard;
    EXPECT_EQ(velto_set_resource_path("/data/res/"), 0);
    EXPECT_EQ(velto_set_resource_path(nullptr), -1);
    // The refused null above must leave the stored root alone, and the final slash is kept.
    EXPECT_EQ(velto::state().resource_path, "/data/res/");
    EXPECT_EQ(vt::capture_stderr([] { velto_init(); velto_shutdown(); }),
              std::string(kInitLine) + kShutdownLine);
    EXPECT_EQ(velto::resource_path(), "/data/res/");
    EXPECT_EQ(vt::capture_stderr([] { velto_set_resource_path("x"); }), "");  // never logs
}

}  // namespace
