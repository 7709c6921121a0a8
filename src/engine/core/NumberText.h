#pragma once
// Number text that reads and writes the same on every build and in any
// locale. The browser's C++ library has no floating-point <charconv>, so
// there these fall back on the C library (with '.' as the decimal point).
#include <string>
#include <string_view>

namespace engine {

enum class NumberParse { Ok, Invalid, OutOfRange };

// The whole of `text` must be a number ("1.5", "-2e3", "inf"); no spaces, no '+'.
// OutOfRange: too large for a double, or so small it reads as zero.
NumberParse ParseDouble(std::string_view text, double& value);
// The shortest text that reads back as the same float.
std::string FormatFloat(float value);

namespace number_text {
// The C-library versions, used by the browser build and checked against the others.
NumberParse ParseDoubleC(std::string_view text, double& value);
std::string FormatFloatC(float value);
}  // namespace number_text

}  // namespace engine
