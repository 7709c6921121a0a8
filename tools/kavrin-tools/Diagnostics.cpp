/*
 * Findings are stored raw, in the order they arrive, and the work is done when they are read: both
 * counts and the printed list go through the same sorted copy, so the totals agree with the lines
 * a reader sees. Control characters are escaped only as text goes out, so sorting and the check
 * for repeats compare the original strings. Notes are kept apart, uncounted and unsorted.
 */
#include "Diagnostics.h"

#include <algorithm>
#include <tuple>

namespace kavrin::tools {

std::string EscapeControls(const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because plain char may be signed: 0xC2 would then be negative, fail the C1
        // test and pass the one for c < 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls arrive in UTF-8 as 0xC2 0x80..0x9F: a terminal obeys them too.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7F) out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else if (c1) {
            const auto d = static_cast<unsigned char>(text[++i]);
            out += std::string("\\u00") + hex[d >> 4] + hex[d & 15];
        } else out += static_cast<char>(c);
    }
    return out;
}

std::string Diagnostic::ToString() const {
    return EscapeControls(path) + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " +
           (severity == Severity::Error ? "error" : "warning") + ": " + EscapeControls(message);
}

void Report::Error(const std::string& path, SourcePos pos, const std::string& message) {
    Add({path, pos, Severity::Error, message});
}

void Report::Warning(const std::string& path, SourcePos pos, const std::string& message) {
    Add({path, pos, Severity::Warning, message});
}

void Report::Add(Diagnostic d) { _items.push_back(std::move(d)); }

// Counted as printed: a fault found twice on the same path is one line.
int Report::errorCount() const {
    const std::vector<Diagnostic> all = Sorted();
    return static_cast<int>(std::count_if(all.begin(), all.end(),
                                          [](const Diagnostic& d) { return d.severity == Severity::Error; }));
}

// Relies on there being just two severities. Each count sorts the whole list afresh.
int Report::warningCount() const { return static_cast<int>(Sorted().size()) - errorCount(); }

std::vector<Diagnostic> Report::Sorted() const {
    auto key = [](const Diagnostic& d) { return std::tie(d.path, d.pos.line, d.pos.column, d.message); };
    std::vector<Diagnostic> out = _items;
    std::stable_sort(out.begin(), out.end(), [&](const Diagnostic& a, const Diagnostic& b) { return key(a) < key(b); });
    out.erase(std::unique(out.begin(), out.end(),
                          [&](const Diagnostic& a, const Diagnostic& b) {
                              // Severity is not part of the sort key, so it is compared here: an
                              // error and a warning with the same place and message both stay.
                              return key(a) == key(b) && a.severity == b.severity;
                          }),
              out.end());
    return out;
}

void Report::Print(std::ostream& out) const {
    for (const Diagnostic& d : Sorted()) out << d.ToString() << '\n';
}

void Report::PrintNotes(std::ostream& out) const {
    for (const std::string& n : _notes) out << EscapeControls(n) << '\n';
}

}  // namespace kavrin::tools
