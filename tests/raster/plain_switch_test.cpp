// VELTO_PLAIN, as a user sets it: in the environment of a new process, read
// at its first drawing call. The probe program makes one call of each kind
// and counts those that took their plain rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/test_support.h"

namespace {

TEST(PlainSwitch, OnlyOneAtTheStartSendsEveryDrawingCallToItsPlainRule) {
    struct Case {
        const char *value;  // nullptr: not set
        const char *rule;   // what the probe must see
    };
    const Case cases[] = {
        {"1", "plain"},  {nullptr, "fast"}, {"0", "fast"},  {"", "fast"},   {"true", "fast"},
        {"yes", "fast"}, {"01", "fast"},    {"1 ", "fast"}, {" 1", "fast"}, {"2", "fast"},
    };
    for (const Case &k : cases) {
        const int rc = vt::in_child([&k] {
            if (k.value != nullptr)
                setenv("VELTO_PLAIN", k.value, 1);
            else
                unsetenv("VELTO_PLAIN");
            execl(VELTO_PLAIN_PROBE, VELTO_PLAIN_PROBE, k.rule, static_cast<char *>(nullptr));
            return 127;
        });
        EXPECT_EQ(rc, 0) << "VELTO_PLAIN " << (k.value != nullptr ? "\"" + std::string(k.value) + "\"" : "unset")
                         << " should give the " << k.rule << " rules";
    }
}

}  // namespace
