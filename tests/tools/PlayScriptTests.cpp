// Play scripts are checked whole before anything runs.
#include <gtest/gtest.h>

#include "PlayScript.h"

namespace kavrin::tools {
namespace {

TEST(PlayScriptTest, StepsWithTheirLinesAndArguments) {
    PlayScript s = ParsePlayScript("# intro\n\nplay\n  code 0012  \nexpect not text Take these cards\nexpect counter hints 2\n",
                                   "a.play");
    // Stops the test here on a parse error, since the checks below index into the steps.
    ASSERT_FALSE(s.error) << *s.error;
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].line, 3);
    EXPECT_EQ(s.steps[1].argument, "0012");  // leading zeros kept: they are typed
    // "not" is taken off before the kind of expectation is read; what follows the kind is one
    // argument, inner spaces included.
    EXPECT_TRUE(s.steps[2].negated);
    EXPECT_EQ(s.steps[2].what, "text");
    EXPECT_EQ(s.steps[2].argument, "Take these cards");
    EXPECT_EQ(s.steps[3].argument, "hints 2");
}

TEST(PlayScriptTest, TheFirstBadLineIsNamed) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"play\npaly\n", "a.play:2: error: unknown command \"paly\""},
        {"wait soon\n", "a.play:1: error: wait needs a number of seconds"},
        {"wait 100000\n", "a.play:1: error: wait is limited to a day"},
        {"code 12a4\n", "a.play:1: error: code needs the digits as typed"},
        {"play now\n", "a.play:1: error: play takes no argument"},
        {"answer maybe\n", "a.play:1: error: answer takes yes, no, left or right"},
        {"locale ../x\n", "a.play:1: error: locale needs a locale name"},
        {"expect colour red\n", "a.play:1: error: unknown expectation \"colour\""},
        {"expect counter stars 3\n", "a.play:1: error: expect counter: unknown counter \"stars\""},
        {"expect end 99999999999\n", "a.play:1: error: expect end takes an optional code number"},
        {"expect text\n", "a.play:1: error: expect text needs a value"},
    };
    for (const Case& c : cases) {
        PlayScript s = ParsePlayScript(c.text, "a.play");
        ASSERT_TRUE(s.error) << c.text;
        // Compares only the beginning, so a message may go on after the expected text.
        EXPECT_EQ(s.error->rfind(c.error, 0), 0u) << *s.error;
    }
}

}  // namespace
}  // namespace kavrin::tools
