/*
 * Passes each log line to the live LogCapture objects and, when echo is on, to stderr. Captures
 * register their own address on construction and take it out on destruction, so Write finds no
 * dead ones in the list.
 */
#include "Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
struct LogState {
    std::vector<LogCapture*> captures;
    bool echo = false;
};
LogState& State() {
    static LogState* s = new LogState();  // outlives every static object that may log at exit
    return *s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Log::Info(const std::string& line) { Write(LogLevel::Info, line); }
void Log::Warning(const std::string& line) { Write(LogLevel::Warning, line); }
void Log::Error(const std::string& line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, const std::string& line) {
    auto& s = State();
    for (LogCapture* c : s.captures) {
        // Text and level are pushed together, so the same index in both lists belongs to one line.
        // The prefix is added to the echo only.
        c->lines.push_back(line);
        c->levels.push_back(level);
    }
    if (s.echo) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
}

void Log::SetEcho(bool echo) { State().echo = echo; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& v = State().captures;
    // Erased by address rather than popped from the end, so captures may end in any order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(const std::string& fragment) const {
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
