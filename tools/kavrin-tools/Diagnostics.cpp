#include "Diagnostics.h"

#include <algorithm>
#include <tuple>

namespace kavrin::tools {

std::string Diagnostic::ToString() const {
    return path + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) + ": " +
           (severity == Severity::Error ? "error" : "warning") + ": " + message;
}

void Report::Error(const std::string& path, SourcePos pos, const std::string& message) {
    Add({path, pos, Severity::Error, message});
}

void Report::Warning(const std::string& path, SourcePos pos, const std::string& message) {
    Add({path, pos, Severity::Warning, message});
}

void Report::Add(Diagnostic d) { _items.push_back(std::move(d)); }

int Report::errorCount() const {
    return static_cast<int>(std::count_if(_items.begin(), _items.end(),
                                          [](const Diagnostic& d) { return d.severity == Severity::Error; }));
}

int Report::warningCount() const { return static_cast<int>(_items.size()) - errorCount(); }

std::vector<Diagnostic> Report::Sorted() const {
    auto key = [](const Diagnostic& d) { return std::tie(d.path, d.pos.line, d.pos.column, d.message); };
    std::vector<Diagnostic> out = _items;
    std::stable_sort(out.begin(), out.end(), [&](const Diagnostic& a, const Diagnostic& b) { return key(a) < key(b); });
    out.erase(std::unique(out.begin(), out.end(),
                          [&](const Diagnostic& a, const Diagnostic& b) {
                              return key(a) == key(b) && a.severity == b.severity;
                          }),
              out.end());
    return out;
}

void Report::Print(std::ostream& out) const {
    for (const Diagnostic& d : Sorted()) out << d.ToString() << '\n';
}

}  // namespace kavrin::tools
