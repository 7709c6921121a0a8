/*
 * Converts JSON text to plain values and walks a record's field table to bind its members. The
 * templates in Binder.h choose the conversion from the field's type and pass in its range and type
 * name. Numbers go through two steps here: a syntax check that separates bad format (logged, zero
 * returned) from the range check that follows, which throws and so ends the whole binding. Nothing
 * is kept between calls.
 */
#include "Binder.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace kavrin::binder {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Only ASCII letters are folded; bytes of other characters must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

void LogFormatError(const std::string& text, const char* typeName) {
    engine::Log::Info("Can't convert '" + text + "' to type " + typeName);
}

[[noreturn]] void ThrowTooLarge(const std::string& text, const char* typeName) {
    throw ConversionError("Value '" + text + "' was either too large or too small for type " + typeName);
}

// Optional sign then decimal digits only. Sets `negative`, returns the
// magnitude, or nothing for a text in another format. `overflow` is set when
// the magnitude does not fit 64 bits.
std::optional<unsigned long long> ParseDecimal(std::string_view s, bool& negative, bool& overflow) {
    negative = false;
    overflow = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    unsigned long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        unsigned digit = static_cast<unsigned>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. With value
        // 1844674407370955161, a digit 5 still fits and a digit 6 does not. The loop goes on after
        // an overflow so that a later stray character still makes the text a format error; the
        // returned value is then meaningless, and callers must look at `overflow` first.
        if (value > (std::numeric_limits<unsigned long long>::max() - digit) / 10) overflow = true;
        else value = value * 10 + digit;
    }
    return value;
}

// JSON-like number forms, with an optional "+" and ".5" / "5." accepted.
bool IsFloatText(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    // Digits on both sides of the point count together, so ".5" and "5." pass while "." and "-"
    // fail.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == s.size();
}

// For a number the reader could not hold: true when it is too large (as
// opposed to too close to zero).
bool IsHugeMagnitude(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    long long exponent = 0;
    size_t e = s.find_first_of("eE");
    if (e != std::string_view::npos) {
        bool neg = false, over = false;
        auto v = ParseDecimal(s.substr(e + 1), neg, over);
        // The clamp keeps the cast and the sums below within range even for an absurdly long
        // exponent.
        long long mag = over || !v || *v > 100000000ull ? 100000000ll : static_cast<long long>(*v);
        exponent = neg ? -mag : mag;
        s = s.substr(0, e);
    }
    size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    size_t firstNonZero = whole.find_first_not_of('0');
    // Computes the power of ten of the first non-zero digit: "0012e400" gives 4 - 2 - 1 + 400 =
    // 401, so huge, while "1e-400" gives -400.
    if (firstNonZero != std::string_view::npos) return static_cast<long long>(whole.size() - firstNonZero) - 1 + exponent > 0;
    if (dot == std::string_view::npos) return false;
    std::string_view frac = s.substr(dot + 1);
    size_t nz = frac.find_first_not_of('0');
    if (nz == std::string_view::npos) return false;
    // Same measure for a number below one: "0.001e400" has two zeros after the point, giving -2 -
    // 1 + 400 = 397.
    return -static_cast<long long>(nz) - 1 + exponent > 0;
}

}  // namespace

bool ToBool(const std::string& text) {
    std::string_view t = Trim(text);
    if (EqualsIgnoreCase(t, "true")) return true;
    if (EqualsIgnoreCase(t, "false")) return false;
    LogFormatError(text, "bool");
    return false;
}

long long ToSigned(const std::string& text, long long min, long long max, const char* typeName) {
    bool negative = false, overflow = false;
    auto magnitude = ParseDecimal(Trim(text), negative, overflow);
    if (!magnitude) {
        LogFormatError(text, typeName);
        return 0;
    }
    // Negating `min` directly would overflow for the lowest long long. Adding one first avoids
    // that: for -128 it is 127, then 128.
    unsigned long long limit = negative ? static_cast<unsigned long long>(-(min + 1)) + 1 : static_cast<unsigned long long>(max);
    if (overflow || *magnitude > limit) ThrowTooLarge(text, typeName);
    if (!negative) return static_cast<long long>(*magnitude);
    // The same detour backwards: 128 becomes -127 - 1. Zero is handled apart because 0 - 1 would
    // wrap in unsigned arithmetic.
    return *magnitude == 0 ? 0 : -static_cast<long long>(*magnitude - 1) - 1;
}

unsigned long long ToUnsigned(const std::string& text, unsigned long long max, const char* typeName) {
    bool negative = false, overflow = false;
    auto magnitude = ParseDecimal(Trim(text), negative, overflow);
    if (!magnitude) {
        LogFormatError(text, typeName);
        return 0;
    }
    // "-0" is accepted as 0, but "-1" counts as out of range and throws instead of being logged.
    if (overflow || *magnitude > max || (negative && *magnitude != 0)) ThrowTooLarge(text, typeName);
    return *magnitude;
}

double ToFloating(const std::string& text, bool single, const char* typeName) {
    std::string_view t = Trim(text);
    if (!IsFloatText(t)) {
        LogFormatError(text, typeName);
        return 0;
    }
    std::string_view digits = t.front() == '+' ? t.substr(1) : t;
    double value = 0;
    engine::NumberParse parsed = engine::ParseDouble(digits, value);
    if (parsed == engine::NumberParse::OutOfRange) {
        // "1e400" throws, whereas "1e-400" quietly becomes zero with its sign kept.
        if (IsHugeMagnitude(digits)) ThrowTooLarge(text, typeName);
        return digits.front() == '-' ? -0.0 : 0.0;
    }
    if (parsed != engine::NumberParse::Ok) {
        LogFormatError(text, typeName);
        return 0;
    }
    // The smallest magnitude that a float rounds to infinity.
    if (single && std::fabs(value) >= 0x1.ffffffp+127) ThrowTooLarge(text, typeName);
    return value;
}

char ToChar(const std::string& text) {
    // Not trimmed, so a single space is a valid value; a character of several UTF-8 bytes is not.
    if (text.size() == 1) return text[0];
    LogFormatError(text, "char");
    return '\0';
}

// Each comma-separated piece is a name or a number, and the values are combined with a bitwise or:
// "Code,2" for CodeType gives 1 | 2 = 3, the value of Flag. Numbers are checked against the range
// only, not against the member list. A piece that yields no value, such as "1x", rejects the whole
// text.
long long ToEnum(const std::string& text, const EnumInfo& info, long long min, long long max) {
    long long result = 0;
    std::string_view rest = text;
    for (;;) {
        size_t comma = rest.find(',');
        std::string_view piece = Trim(rest.substr(0, comma));
        std::optional<long long> value;
        if (!piece.empty() && ((piece.front() >= '0' && piece.front() <= '9') || piece.front() == '-' || piece.front() == '+')) {
            bool negative = false, overflow = false;
            if (auto magnitude = ParseDecimal(piece, negative, overflow)) {
                unsigned long long limit = negative ? static_cast<unsigned long long>(-(min + 1)) + 1 : static_cast<unsigned long long>(max);
                if (overflow || *magnitude > limit) ThrowTooLarge(text, info.typeName);
                value = negative ? (*magnitude == 0 ? 0 : -static_cast<long long>(*magnitude - 1) - 1)
                                 : static_cast<long long>(*magnitude);
            }
        } else {
            for (const EnumMember& m : info.members)
                if (EqualsIgnoreCase(piece, m.name)) {
                    value = m.value;
                    break;
                }
        }
        if (!value) break;
        result |= *value;
        if (comma == std::string_view::npos) return result;
        rest = rest.substr(comma + 1);
    }
    throw ConversionError("Requested value '" + text + "' was not found in " + info.typeName);
}

// The table drives the loop, not the document: members without a field are skipped silently, and
// fields without a member keep their current value. `record` must point to the very type `info`
// describes, because each `bind` casts it back unchecked.
void BindRecord(void* record, const RecordInfo& info, const engine::JsonNode& node) {
    for (const FieldInfo& f : info.fields) {
        if (f.ignored) continue;
        const engine::JsonNode* member = node.Find(f.name);
        if (member) f.bind(record, *member);
    }
}

// Returns normally, so the field stays empty and binding continues with the next one.
void LogTwoDimensionsMissing() {
    engine::Log::Info("2 dimension arrays should have been allocated before NodeToObject has been called");
}

// Reached from StringToObject for types with no text form, such as a record listed as
// comma-separated text.
void ThrowCannotCast(const char* typeName) {
    throw ConversionError(std::string("Don't know how to cast string to type:") + typeName);
}

void ThrowNotAnObject(const char* typeName, const engine::JsonNode& node) {
    std::string what = node.IsArray() ? "an array" : "'" + node.Text() + "'";
    throw ConversionError(std::string("Can't bind ") + what + " to type " + typeName + ": an object is needed");
}

}  // namespace kavrin::binder
