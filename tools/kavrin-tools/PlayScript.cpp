/*
 * Turns the text of a play script into steps, and each malformed line into an error message with
 * its line number. ParsePlayScript splits a line into a verb and its argument, and an expect line
 * further into what is expected and its value; Validate then checks the step and fills in its
 * numbers. A bad line adds an error but no step and parsing goes on, so a caller must look at the
 * errors before it runs the steps.
 */
#include "PlayScript.h"

#include <algorithm>

#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "localization/LocaleGlobals.h"

namespace kavrin::tools {

namespace {

// The carriage return is trimmed as well, since getline leaves it at the end of each line in a
// script with Windows line ends.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// First word and the rest.
std::pair<std::string, std::string> Split(const std::string& s) {
    size_t space = s.find_first_of(" \t");
    if (space == std::string::npos) return {s, {}};
    return {s.substr(0, space), Trim(s.substr(space))};
}

// Plain decimal numbers of a sane length (no signs, no exponents).
bool IsNumber(const std::string& s, bool allowDot) {
    // Nine digits at most keep the later stoi calls in range: 999999999 still fits a 32-bit int.
    if (s.empty() || s.size() > 9) return false;
    bool dot = false;
    for (char c : s) {
        if (c == '.' && allowDot && !dot) dot = true;
        else if (c < '0' || c > '9') return false;
    }
    // A lone dot gets through the loop but holds no digit, and stod would throw on it. "5." and
    // ".5" are accepted.
    return s != ".";
}

// A day in seconds, the limit for wait, hold and drag alike.
constexpr double kLongestWait = 86400;

const std::set<std::string> kCounters = {"hints", "penalties", "codePenalties", "machineErrors", "pauses"};

// "x,y" with both parts plain numbers from 0 to 1.
std::optional<PlayPoint> Point(const std::string& s) {
    const size_t comma = s.find(',');
    if (comma == std::string::npos) return std::nullopt;
    // The split is at the first comma, so in "0.1,0.5,1" the second part is "0.5,1", which is no
    // number, and the point is refused.
    const std::string x = s.substr(0, comma), y = s.substr(comma + 1);
    if (!IsNumber(x, true) || !IsNumber(y, true)) return std::nullopt;
    PlayPoint p{std::stof(x), std::stof(y)};
    // Only the upper bound needs a test, because IsNumber admits no minus sign.
    if (p.x > 1 || p.y > 1) return std::nullopt;
    return p;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// hold NAME SECONDS
std::string ParseHold(PlayStep& s) {
    const std::vector<std::string> words = Words(s.argument);
    if (words.size() != 2 || !IsNumber(words[1], true))
        return "hold needs a key or a control and the seconds it is held (hold RightArrow 1.5)";
    s.seconds = std::stod(words[1]);
    if (s.seconds > kLongestWait) return "hold is limited to a day (86400 seconds)";
    // The argument shrinks to the name: "RightArrow 1.5" becomes "RightArrow" with 1.5 seconds.
    s.argument = words[0];
    return {};
}

// drag [NAME] X,Y X,Y [X,Y ...] [SECONDS]
std::string ParseDrag(PlayStep& s) {
    std::vector<std::string> words = Words(s.argument);
    const char* usage = "drag needs two points or more, each x,y in parts of the control (or of the screen) from 0 to 1 "
                        "(drag Pane 0.1,0.5 0.9,0.5 1.5)";
    std::string name;
    // The first word is a name when it has no comma and is no number. "Pane 0.1,0.5 0.9,0.5 1.5"
    // thus gives the name Pane, then 1.5 seconds from the last word, and two points from what is
    // left.
    if (!words.empty() && words.front().find(',') == std::string::npos && !IsNumber(words.front(), true)) {
        name = words.front();
        words.erase(words.begin());
    }
    s.seconds = kDefaultDragSeconds;
    // A last word without a comma must be the duration. It is taken off the list so that the loop
    // below meets points alone; without one the default set above stays.
    if (!words.empty() && words.back().find(',') == std::string::npos) {
        if (!IsNumber(words.back(), true)) return usage;
        s.seconds = std::stod(words.back());
        words.pop_back();
        if (s.seconds > kLongestWait) return "drag is limited to a day (86400 seconds)";
    }
    for (const std::string& w : words) {
        std::optional<PlayPoint> p = Point(w);
        if (!p) return usage;
        s.points.push_back(*p);
    }
    if (s.points.size() < 2) return usage;
    // The name is empty when the line gave none, which means the points are parts of the screen
    // and not of a control.
    s.argument = name;
    return {};
}

// Empty when the step is well formed; fills the step's numbers.
std::string Validate(PlayStep& s) {
    // This is a reference to the step's own argument, which ParseHold and ParseDrag rewrite; their
    // results are returned at once, so it is not read after the change.
    const std::string& a = s.argument;
    if (s.verb == "play" || s.verb == "pause" || s.verb == "show") return a.empty() ? "" : s.verb + " takes no argument";
    if (s.verb == "wait") {
        if (!IsNumber(a, true)) return "wait needs a number of seconds";
        s.seconds = std::stod(a);
        return s.seconds <= kLongestWait ? "" : "wait is limited to a day (86400 seconds)";
    }
    // The digits stay as text and are not turned into a number, so a code such as 007 keeps its
    // zeros.
    if (s.verb == "code") return IsNumber(a, false) && a.size() <= 8 ? "" : "code needs the digits as typed";
    if (s.verb == "hint" || s.verb == "machine") return IsNumber(a, false) ? "" : s.verb + " needs a number";
    if (s.verb == "press") return a.empty() ? "press needs a button name" : "";
    if (s.verb == "hold") return ParseHold(s);
    if (s.verb == "drag") return ParseDrag(s);
    if (s.verb == "screenshot") return a.empty() ? "screenshot needs the file to write (screenshot hall.png)" : "";
    if (s.verb == "answer")
        return a == "yes" || a == "no" || a == "left" || a == "right" ? "" : "answer takes yes, no, left or right";
    if (s.verb == "locale") {
        const std::vector<std::string>& languages = Nolvarine::LocaleGlobals::languages();
        if (std::find(languages.begin(), languages.end(), a) != languages.end()) return "";
        std::string list;
        for (const std::string& l : languages) list += " " + l;
        return "locale needs a locale name, one of the app's languages:" + list;
    }
    if (s.verb != "expect") return "unknown command \"" + s.verb + "\"";
    if (s.what == "countdown") {
        const size_t dots = a.find("..");
        // Without dots the value is a single time. "01:00..02:30" is compared as 60 and 150
        // seconds; equal ends pass, and a higher first end is refused.
        const bool ok = dots == std::string::npos
                            ? CountdownSeconds(a).has_value()
                            : CountdownSeconds(a.substr(0, dots)) && CountdownSeconds(a.substr(dots + 2)) &&
                                  *CountdownSeconds(a.substr(0, dots)) <= *CountdownSeconds(a.substr(dots + 2));
        return ok ? "" : "expect countdown needs MM:SS, or a range MM:SS..MM:SS from the lower to the higher";
    }
    if (s.what == "text" || s.what == "panel" || s.what == "sound" || s.what == "music")
        return a.empty() ? "expect " + s.what + " needs a value" : "";
    if (s.what == "end") return a.empty() || IsNumber(a, false) ? "" : "expect end takes an optional code number";
    if (s.what == "counter") {
        // "hints 2" splits into the counter's name and the number; the name must be one of
        // kCounters.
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
        // Counted before blank lines and comments are skipped, so that the numbers in messages
        // match the file.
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
            // "expect not text Hello" first splits into "not" and "text Hello"; the second split
            // gives "text" and "Hello". Validate holds a negated step to the same rules as a plain
            // one.
            if (what == "not") {
                step.negated = true;
                std::tie(what, arg) = Split(arg);
            }
            step.what = what;
            step.argument = arg;
        } else {
            step.argument = rest;
        }
        // Every bad line is told at once: an author mends them in one go.
        if (std::string problem = Validate(step); !problem.empty()) {
            script.errors.push_back(path + ":" + std::to_string(line) + ": error: " + problem);
            continue;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

std::optional<int> CountdownSeconds(const std::string& text) {
    const size_t colon = text.find(':');
    // The colon and what follows it must be three characters, so the seconds always have two
    // digits: "1:30" passes, while "1:5" and ":30" do not.
    if (colon == std::string::npos || colon == 0 || text.size() - colon != 3) return std::nullopt;
    const std::string m = text.substr(0, colon), sec = text.substr(colon + 1);
    // Six digits of minutes at most keep the sum within an int: 999999:59 is 59999999 seconds.
    // Minutes may go past 59, so "90:00" is 5400.
    if (!IsNumber(m, false) || !IsNumber(sec, false) || m.size() > 6 || std::stoi(sec) > 59) return std::nullopt;
    return std::stoi(m) * 60 + std::stoi(sec);
}

}  // namespace kavrin::tools
