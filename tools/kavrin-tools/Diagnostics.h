#pragma once
// What the tools report, in one stable, greppable form:
//   path:line:col: error|warning: message
// Reports are sorted by file, then position, so two runs over the same
// content print the same lines in the same order.
#include <ostream>
#include <string>
#include <vector>

namespace kavrin::tools {

// Control characters from content (escape sequences, bells, line breaks)
// written as visible escapes, so that what is printed cannot steer the
// terminal or forge a report line.
std::string EscapeControls(const std::string& text);

struct SourcePos {
    int line = 1;    // 1-based
    int column = 1;  // 1-based, in characters
};

enum class Severity { Warning, Error };

struct Diagnostic {
    std::string path;
    SourcePos pos;
    Severity severity = Severity::Error;
    std::string message;

    std::string ToString() const;
};

class Report {
public:
    void Error(const std::string& path, SourcePos pos, const std::string& message);
    void Warning(const std::string& path, SourcePos pos, const std::string& message);
    void Add(Diagnostic d);

    int errorCount() const;
    int warningCount() const;
    bool hasErrors() const { return errorCount() > 0; }

    // Sorted by path, line, column, then message; exact repeats dropped.
    std::vector<Diagnostic> Sorted() const;
    void Print(std::ostream& out) const;

    // Facts worth a line of their own, no fault (the shortest way through a
    // deck), printed after the findings in the order they were added.
    void Note(const std::string& line) { _notes.push_back(line); }
    const std::vector<std::string>& notes() const { return _notes; }
    void PrintNotes(std::ostream& out) const;

private:
    std::vector<Diagnostic> _items;
    std::vector<std::string> _notes;
};

}  // namespace kavrin::tools
