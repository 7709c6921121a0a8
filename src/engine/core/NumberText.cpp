/*
 * Converts between numbers and text along two routes: <charconv> where the library has it, and the
 * C library in the KAVRIN_WEB build. The C route is compiled in both cases, and its formatter
 * checks each candidate text with its own parser. Both parsers set the output to 0 first, so a
 * failed parse leaves 0 behind.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if !KAVRIN_WEB
#include <charconv>
#endif
#if defined(__GLIBC__)
#include <locale.h>
#endif

namespace engine {

namespace number_text {

NumberParse ParseDoubleC(std::string_view text, double& value) {
    value = 0;
    if (text.empty()) return NumberParse::Invalid;
    // strtod also takes leading spaces, a '+' and hexadecimal: none of them is a number here.
    char c = text.front();
    if (!(c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 'i' || c == 'I' || c == 'n' || c == 'N'))
        return NumberParse::Invalid;
    std::string_view digits = c == '-' ? text.substr(1) : text;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        return NumberParse::Invalid;
    }
    std::string s(text);
    char* end = nullptr;
    // strtod reports range errors through errno only and does not clear it on success, so an old
    // value must go first.
    errno = 0;
#if defined(__GLIBC__)
    // Created once and kept, so parsing does not depend on the locale the program has set.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    double v = strtod_l(s.c_str(), &end, cLocale);
#else
    double v = std::strtod(s.c_str(), &end);  // the C library here has no other decimal point
#endif
    // The whole text must be consumed: "1.5x" stops at the x, and an embedded NUL also ends the
    // scan early.
    if (end != s.c_str() + s.size()) return NumberParse::Invalid;
    // ERANGE can also come with a tiny but non-zero result; that value is kept.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return NumberParse::OutOfRange;
    value = v;
    return NumberParse::Ok;
}

std::string FormatFloatC(float value) {
    // Handled first because NaN never equals itself, so the read-back test below could not succeed
    // for it.
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    // snprintf follows the current locale and may write a comma; it must become '.' before the
    // read-back.
    auto fix = [](char* p) {
        for (; *p; ++p)
            if (*p == ',') *p = '.';
    };
    auto readsBack = [value](const char* text) {
        double back = 0;
        return ParseDoubleC(text, back) == NumberParse::Ok && static_cast<float>(back) == value;
    };
    // The fewest significant digits that read back, then the shorter of the
    // scientific and the plain spelling of them (as <charconv> chooses).
    char sci[48];
    int digits = 1;
    // Nine significant digits are enough to tell any two floats apart, so the search ends there at
    // the latest.
    for (; digits <= 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        fix(sci);
        if (readsBack(sci)) break;
    }
    const char* e = std::strchr(sci, 'e');
    int exponent = e ? std::atoi(e + 1) : 0;
    char plain[64];
    // Decimals needed to show the same digits: 0.1 has one digit and exponent -1, so 1 - 1 + 1 = 1
    // decimal. For 1500, two digits and exponent 3 give -2, raised to 0.
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    fix(plain);
    // 1500 beats "1.5e+03"; 1e20 would take 21 digits, so "1e+20" stays.
    if (readsBack(plain) && std::strlen(plain) <= std::strlen(sci)) return plain;
    return sci;
}

}  // namespace number_text

NumberParse ParseDouble(std::string_view text, double& value) {
#if KAVRIN_WEB
    return number_text::ParseDoubleC(text, value);
#else
    value = 0;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) return NumberParse::OutOfRange;
    // from_chars stops at the first character it cannot use, so trailing text shows as an early
    // `end`.
    if (ec != std::errc() || end != text.data() + text.size()) return NumberParse::Invalid;
    value = v;
    return NumberParse::Ok;
#endif
}

std::string FormatFloat(float value) {
#if KAVRIN_WEB
    return number_text::FormatFloatC(value);
#else
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
#endif
}

}  // namespace engine
