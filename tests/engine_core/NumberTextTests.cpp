// The browser build reads and writes numbers through the C library; it must
// agree with the desktop's <charconv> on every text the content can hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/NumberText.h"

using engine::NumberParse;
using engine::ParseDouble;
using engine::number_text::FormatFloatC;
using engine::number_text::ParseDoubleC;

// Runs the C library routines next to the normal ParseDouble on the same texts and requires the
// same verdict and the same value, then checks that formatted floats read back unchanged. The odd
// texts matter as much as the numbers: spaces, a leading plus, hex and out-of-range exponents must
// be judged alike by both.
TEST(NumberText, TheFallbackReadsWhatTheDesktopReads) {
    const char* cases[] = {"0", "-0", "7", "7.0", "1.5", "-2.25", ".5", "1e2", "1E+2", "2.5e-3", "123456789012345678901234",
                           "1e308", "1e400", "-1e400", "1e-400", "4.9e-324", "inf", "nan", "",
                           " 1", "1 ", "+1", "0x10", "-0x1p3", "1.2.3", "1e", "abc", "-", ".", "1,5", "5."};
    for (const char* text : cases) {
        double desktop = -1, fallback = -1;
        NumberParse a = ParseDouble(text, desktop);
        NumberParse b = ParseDoubleC(text, fallback);
        EXPECT_EQ(a, b) << "'" << text << "'";
        // Values are compared only when both succeed, and NaN is left out because it never equals
        // itself. The signbit check is needed since -0 == 0.
        if (a == NumberParse::Ok && b == NumberParse::Ok && !std::isnan(desktop)) {
            EXPECT_EQ(desktop, fallback) << text;
            EXPECT_EQ(std::signbit(desktop), std::signbit(fallback)) << text;
        }
    }
}

TEST(NumberText, FloatsRoundTripShortest) {
    const float cases[] = {0.0f, -0.0f, 1.0f, 0.1f, -2.5f, 1e-5f, 3.4028235e38f, 1.17549435e-38f,
                           123456789.0f, 16777217.0f, 0.3f, 1.0f / 3.0f};
    for (float f : cases) {
        std::string text = FormatFloatC(f);
        double back = 0;
        ASSERT_EQ(ParseDoubleC(text, back), NumberParse::Ok) << text;
        EXPECT_EQ(static_cast<float>(back), f) << text;
        EXPECT_EQ(std::signbit(static_cast<float>(back)), std::signbit(f)) << text;
    }
    // Reading back alone would also accept a long form such as 0.100000001, so these lines pin the
    // shortest text.
    EXPECT_EQ(FormatFloatC(0.1f), "0.1");
    EXPECT_EQ(FormatFloatC(2.5f), "2.5");
    EXPECT_EQ(FormatFloatC(100.0f), "100");
}
