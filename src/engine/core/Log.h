#pragma once
// Debug log: one line per call, captured by tests.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct Log {
    static void Info(const std::string& line);     // Debug.Log
    static void Warning(const std::string& line);  // Debug.LogWarning
    static void Error(const std::string& line);    // Debug.LogError
    static void Write(LogLevel level, const std::string& line);
    // Also echo to stderr (the desktop program turns this on; tests keep it off).
    static void SetEcho(bool echo);
};

// While alive, every log line is also appended to `lines` (nesting allowed).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;    // the texts exactly as logged
    std::vector<LogLevel> levels;      // level of each line
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
};

}  // namespace engine
