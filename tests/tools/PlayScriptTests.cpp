// Play scripts are checked whole before anything runs.
#include <gtest/gtest.h>

#include "PlayScript.h"

namespace kavrin::tools {
namespace {

TEST(PlayScriptTest, StepsWithTheirLinesAndArguments) {
    PlayScript s = ParsePlayScript("# intro\n\nplay\n  code 0012  \nexpect not text Take these cards\nexpect counter hints 2\n",
                                   "a.play");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].line, 3);
    EXPECT_EQ(s.steps[1].argument, "0012");  // leading zeros kept: they are typed
    // The word "not" becomes this flag and is dropped from the step: the kind of expectation is
    // the next word, and the rest of the line, spaces included, is one argument.
    EXPECT_TRUE(s.steps[2].negated);
    EXPECT_EQ(s.steps[2].what, "text");
    EXPECT_EQ(s.steps[2].argument, "Take these cards");
    EXPECT_EQ(s.steps[3].argument, "hints 2");
}

TEST(PlayScriptTest, EveryBadLineIsNamed) {
    struct Case {
        const char* text;
        // The start of the message only, so the parser may add detail after it. Some limits behind
        // the cases: a day is 86400 seconds, so a wait of 100000 is too long; a countdown range
        // may not run from 29:58 back to 29:50; a point at 1.5 is refused while 0 and 1 are
        // accepted in the test below.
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
        {"expect countdown 29:5\n", "a.play:1: error: expect countdown needs MM:SS"},
        {"expect countdown 29:58..29:50\n", "a.play:1: error: expect countdown needs MM:SS, or a range"},
        {"hold RightArrow\n", "a.play:1: error: hold needs a key or a control and the seconds"},
        {"drag Pane 0.1,0.5\n", "a.play:1: error: drag needs two points or more"},
        {"drag Pane 0.1,0.5 1.5,0.5\n", "a.play:1: error: drag needs two points or more"},
        {"drag Pane 0.1,0.5 0.9,0.5 soon\n", "a.play:1: error: drag needs two points or more"},
        {"screenshot\n", "a.play:1: error: screenshot needs the file to write"},
    };
    for (const Case& c : cases) {
        PlayScript s = ParsePlayScript(c.text, "a.play");
        // Exactly one error is expected for each bad script, so a bad line must not set off
        // further messages.
        ASSERT_EQ(s.errors.size(), 1u) << c.text;
        EXPECT_EQ(s.errors[0].rfind(c.error, 0), 0u) << s.errors[0];
    }
    // All of them at once, each at its line; the good lines are kept.
    PlayScript s = ParsePlayScript("play\npaly\nwait 1\nexpect colour red\n\ncode x\n", "a.play");
    ASSERT_EQ(s.errors.size(), 3u);
    EXPECT_EQ(s.errors[0].rfind("a.play:2:", 0), 0u);
    EXPECT_EQ(s.errors[1].rfind("a.play:4:", 0), 0u);
    EXPECT_EQ(s.errors[2].rfind("a.play:6:", 0), 0u);
    // The steps kept are "play" and "wait 1"; a caller therefore has to look at the errors, since
    // a script with bad lines still carries steps.
    EXPECT_EQ(s.steps.size(), 2u);
}

// The control's name and the closing seconds of a drag are both optional, and points are the words
// with a comma: "Pane 0,0.5 1,0.5 0,0.6 2" is a name, three points and 2 seconds.
TEST(PlayScriptTest, HoldDragAndRangesAreReadWithTheirNumbers) {
    PlayScript s = ParsePlayScript(
        "hold RightArrow 1.5\ndrag Pane 0,0.5 1,0.5 0,0.6 2\ndrag 0.5,0.1 0.5,0.9\nexpect countdown 29:48..29:50\n", "a.play");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].argument, "RightArrow");
    EXPECT_DOUBLE_EQ(s.steps[0].seconds, 1.5);
    EXPECT_EQ(s.steps[1].argument, "Pane");
    ASSERT_EQ(s.steps[1].points.size(), 3u);
    EXPECT_FLOAT_EQ(s.steps[1].points[2].y, 0.6f);
    EXPECT_DOUBLE_EQ(s.steps[1].seconds, 2);
    EXPECT_EQ(s.steps[2].argument, "");  // on the whole screen
    // No number follows the points in this drag, so the default duration is filled in.
    EXPECT_DOUBLE_EQ(s.steps[2].seconds, kDefaultDragSeconds);
    EXPECT_EQ(CountdownSeconds("29:48"), 29 * 60 + 48);
    // Minutes may go past 59, giving 100 * 60 = 6000, but seconds stop at 59, so 29:60 is refused
    // and not read as 30:00.
    EXPECT_EQ(CountdownSeconds("100:00"), 6000);
    EXPECT_FALSE(CountdownSeconds("29:60"));
}

}  // namespace
}  // namespace kavrin::tools
