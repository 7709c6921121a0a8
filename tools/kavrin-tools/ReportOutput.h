#pragma once
// The author's report in two forms: a table for the terminal and a page of
// its own (HTML with its charts drawn here as inline SVG; it loads nothing
// from anywhere).
#include <iosfwd>
#include <string>
#include <vector>

#include "PlaytestReport.h"

namespace kavrin::tools {

void PrintReportTable(const std::vector<AdventureReport>& reports, std::ostream& out);
std::string ReportHtml(const std::vector<AdventureReport>& reports, const std::vector<std::string>& sources);

}  // namespace kavrin::tools
