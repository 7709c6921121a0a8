/*
 * Parses a play script into steps, one per command line, and checks each step as it is read.
 * Parsing stops at the first bad line, so a caller that looks at the error first runs nothing of a
 * faulty script. The checks also carry the later run: PlaySession converts numbers and picks
 * counters without testing them again.
 */
#include "PlayScript.h"

#include <set>
#include <sstream>
#include <tuple>

namespace kavrin::tools {

namespace {

std::string Trim(const std::string& s) {
    // The carriage return is stripped too, since getline leaves it on lines of files with Windows
    // line ends.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// First word and the rest.
std::pair<std::string, std::string> Split(const std::string& s) {
    // Expects trimmed input, as a leading space would give an empty first word. "expect  text Hi"
    // splits into "expect" and "text Hi".
    size_t space = s.find_first_of(" \t");
    if (space == std::string::npos) return {s, {}};
    return {s.substr(0, space), Trim(s.substr(space))};
}

// Plain decimal numbers of a sane length (no signs, no exponents).
bool IsNumber(const std::string& s, bool allowDot) {
    // Nine digits at most keeps every accepted whole number within int, so the later std::stoi
    // calls cannot overflow.
    if (s.empty() || s.size() > 9) return false;
    bool dot = false;
    for (char c : s) {
        if (c == '.' && allowDot && !dot) dot = true;
        else if (c < '0' || c > '9') return false;
    }
    return s != ".";
}

constexpr double kLongestWait = 86400;

// Must match the names in Session::Counter, which answers any name it does not test for with the
// pause count.
const std::set<std::string> kCounters = {"hints", "penalties", "codePenalties", "machineErrors", "pauses"};

// Empty when the step is well formed.
std::string Validate(const PlayStep& s) {
    const std::string& a = s.argument;
    if (s.verb == "play" || s.verb == "pause") return a.empty() ? "" : s.verb + " takes no argument";
    if (s.verb == "wait") {
        if (!IsNumber(a, true)) return "wait needs a number of seconds";
        return std::stod(a) <= kLongestWait ? "" : "wait is limited to a day (86400 seconds)";
    }
    // The digits stay text, so "0012" keeps the leading zeros that have to be typed.
    if (s.verb == "code") return IsNumber(a, false) && a.size() <= 8 ? "" : "code needs the digits as typed";
    if (s.verb == "hint" || s.verb == "machine") return IsNumber(a, false) ? "" : s.verb + " needs a number";
    if (s.verb == "press") return a.empty() ? "press needs a button name" : "";
    if (s.verb == "answer")
        return a == "yes" || a == "no" || a == "left" || a == "right" ? "" : "answer takes yes, no, left or right";
    if (s.verb == "locale") return a.empty() || a.find_first_of(" /\\.") != std::string::npos ? "locale needs a locale name" : "";
    if (s.verb != "expect") return "unknown command \"" + s.verb + "\"";
    if (s.what == "countdown" || s.what == "text" || s.what == "panel" || s.what == "sound" || s.what == "music")
        return a.empty() ? "expect " + s.what + " needs a value" : "";
    if (s.what == "end") return a.empty() || IsNumber(a, false) ? "" : "expect end takes an optional code number";
    if (s.what == "counter") {
        // "hints 2" splits into the name and the value; a missing value is empty and fails
        // IsNumber.
        auto [name, value] = Split(a);
        if (!kCounters.count(name)) return "expect counter: unknown counter \"" + name + "\" (hints, penalties, codePenalties, machineErrors, pauses)";
        return IsNumber(value, false) ? "" : "expect counter needs a name and a number";
    }
    return "unknown expectation \"" + s.what + "\"";
}

}  // namespace

PlayScript ParsePlayScript(const std::string& text, const std::string& path) {
    PlayScript script;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count as well, so reported numbers match the file.
        ++line;
        std::string s = Trim(raw);
        if (s.empty() || s[0] == '#') continue;
        PlayStep step;
        step.line = line;
        step.source = s;
        auto [verb, rest] = Split(s);
        step.verb = verb;
        if (verb == "expect") {
            auto [what, arg] = Split(rest);
            if (what == "not") {
                step.negated = true;
                // For "expect not text Hi", arg holds "text Hi" and is split again into "text" and
                // "Hi". Split returns new strings, so arg can be overwritten here.
                std::tie(what, arg) = Split(arg);
            }
            step.what = what;
            step.argument = arg;
        } else {
            step.argument = rest;
        }
        if (std::string problem = Validate(step); !problem.empty()) {
            script.error = path + ":" + std::to_string(line) + ": error: " + problem;
            return script;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

}  // namespace kavrin::tools
